/*
 * Checks the data assemblies keep about each other and about themselves: target links, vectors and
 * values, the list of constructs, and resource shares with their HUD bars. The fixture makes a
 * scene but never steps it, since links and names need only the assembly table. Most Collect
 * methods fill a scratch list on the assembly, which the next Collect call of that kind
 * overwrites, so each result is read before the next call.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <memory>
#include <vector>

#include "assembly/Assembly.h"
#include "assembly/Construct.h"
#include "common/Paths.h"
#include "common/SharedOwners.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/materials/Material.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/SceneWorldCalls.h"

namespace SLV {
namespace {

// Assemblies of a scene that is never set up: the world table, no grid.
class AssemblyTargetsTest : public ::testing::Test
{
protected:
    void SetUp() override { mScene = test::MakeScene(); }
    // The assemblies are deleted while the scene still exists, because Core() reaches the table
    // through mScene. Going from the end keeps the remaining indices valid.
    void TearDown() override
    {
        for (int32_t i = ListsOf(Core()).mAssemblies.count - 1; i >= 0; --i)
            ListsOf(Core()).mAssemblies.Delete(ListsOf(Core()).mAssemblies.data[i]);
        mScene.reset();
    }
    Assembly* NewAssembly(const std::string& name)
    {
        Assembly* assembly = ListsOf(Core()).mAssemblies.Add();
        PutInScene(*assembly, NamesOf(test::CoreOf(*mScene)));
        // Links record this blueprint name as the name of their target.
        assembly->mBlueprint.mName = name;
        return assembly;
    }
    static std::vector<std::string> Names(const StringArray& list)
    {
        // Only the first count strings are current; the container may hold more.
        return std::vector<std::string>(list.strings.begin(), list.strings.begin() + list.count);
    }

    // Declared before mScene, so it is built earlier and destroyed later.
    SLVLogger mLogger;
    SceneCore& Core() { return test::CoreOf(*mScene); }
    test::OwnScene mScene;
};

// One call writes two entries: the target on the gate and the gate in the lever's mTargetedBy.
// Removal must take both, or one side would keep a link the other no longer knows.
TEST_F(AssemblyTargetsTest, LinksAreKeptOnBothSidesOnceEach)
{
    Assembly* gate = NewAssembly("Gate");
    Assembly* lever = NewAssembly("Lever");
    EXPECT_FALSE(gate->AddTargetAssembly(gate, "opener", "")) << "never itself";
    EXPECT_FALSE(gate->AddTargetAssembly(nullptr, "opener", ""));
    EXPECT_TRUE(gate->AddTargetAssembly(lever, "opener", "handle"));
    EXPECT_FALSE(gate->AddTargetAssembly(lever, "opener", "handle"));
    ASSERT_EQ(gate->mTargets.count, 1);
    ASSERT_EQ(lever->mTargetedBy.count, 1);
    EXPECT_EQ(gate->mTargets.data[0]->mTargetName, "Lever");
    EXPECT_EQ(gate->mTargets.data[0]->mTargetAssemblyId, lever->mID);
    EXPECT_EQ(lever->mTargetedBy.data[0]->mTargetName, "Gate");
    EXPECT_EQ(lever->mTargetedBy.data[0]->mTargetAssemblyId, gate->mID);
    EXPECT_EQ(gate->mTargetedBy.count, 0);

    // Name, connector and assembly must all match; a different connector removes nothing.
    EXPECT_FALSE(gate->RemoveTargetAssembly("opener", "other", lever));
    EXPECT_TRUE(gate->RemoveTargetAssembly("opener", "handle", lever));
    EXPECT_EQ(gate->mTargets.count, 0);
    EXPECT_EQ(lever->mTargetedBy.count, 0);

    // The name is part of what makes a link distinct, so the same pair may be linked twice under
    // different names.
    gate->AddTargetAssembly(lever, "a", "");
    gate->AddTargetAssembly(lever, "b", "");
    gate->DelAllTargetAssemblies();
    EXPECT_EQ(lever->mTargetedBy.count, 0) << "counterparts go too";
}

// Three links are made: the tower by "top", the wall by "top" and the wall by an empty connector.
// Deleting the tower leaves its entry on the base, so lookups by assembly skip it while those by
// recorded name or connector still see it.
TEST_F(AssemblyTargetsTest, DeletedTargetsShowAsDeletedAndLeaveTheAssemblyTables)
{
    Assembly* base = NewAssembly("Base");
    Assembly* tower = NewAssembly("Tower");
    Assembly* wall = NewAssembly("Wall");
    base->AddTargetAssembly(tower, "guard", "top");
    base->AddTargetAssembly(wall, "guard", "top");
    base->AddTargetAssembly(wall, "guard", "");
    ASSERT_TRUE(ListsOf(Core()).mAssemblies.Delete(tower));

    std::string expected = "[";
    AppendJsArrayItem(expected, "guard (deleted) Tower");
    AppendJsArrayItem(expected, "guard (id:" + std::to_string(wall->mID) + ") Wall");
    AppendJsArrayItem(expected, "guard (id:" + std::to_string(wall->mID) + ") Wall");
    CloseJsArray(expected);
    EXPECT_EQ(base->GetTargetsListArray(), expected);

    const std::string guard = "guard";
    const std::string top = "top";
    // A null filter matches everything, whereas a pointer to a string must match its text.
    base->CollectTargetAssemblies(&guard, nullptr);
    ASSERT_EQ(base->mTargetScratch.count, 2) << "the deleted one left out, the wall listed twice";
    EXPECT_EQ(base->mTargetScratch.data[0], wall);
    // Only the wall's "top" link is left: the tower is gone and the wall's other connector is
    // empty.
    base->CollectTargetAssemblies(&guard, &top);
    EXPECT_EQ(base->mTargetScratch.count, 1);
    base->CollectTargetAssemblies(nullptr, nullptr);
    EXPECT_EQ(base->mTargetScratch.count, 2);
    // Names are listed once each, so the wall's two links give one "Wall", and the deleted tower
    // still appears under its recorded name.
    base->CollectTargetAssemblyNames(&guard, nullptr, true);
    EXPECT_EQ(Names(base->mTargetNameScratch), (std::vector<std::string>{"Tower", "Wall"}));
    EXPECT_EQ(base->GetTargetAssembly("guard"), wall);
    EXPECT_EQ(base->GetTargetAssembly("other"), nullptr);

    // Connectors: distinct, the empty one counting as a value; the first non-empty one alone.
    base->CollectTargetAssemblyConnectors(nullptr, nullptr);
    EXPECT_EQ(Names(base->mTargetNameScratch), (std::vector<std::string>{"top", ""}));
    base->CollectTargetAssemblyConnectors(&guard, wall);
    EXPECT_EQ(Names(base->mTargetNameScratch), (std::vector<std::string>{"top", ""}));
    EXPECT_EQ(base->GetTargetAssemblyConnector(&guard, nullptr), "top");
    // The base is not among its own targets, so no link matches and the result is empty.
    EXPECT_EQ(base->GetTargetAssemblyConnector(&guard, base), "");

    // Assemblies are listed once per link, so the base appears twice here, while its name below
    // appears once.
    wall->CollectTargetedByAssemblies(nullptr, nullptr);
    ASSERT_EQ(wall->mTargetScratch.count, 2);
    wall->CollectTargetedByAssemblyNames(nullptr, nullptr);
    EXPECT_EQ(Names(wall->mTargetNameScratch), (std::vector<std::string>{"Base"}));
}

// Offsets are stored for gravity pointing down and turned by the angle between that and the
// gravity at the assembly. Gravity along +x is a quarter turn counterclockwise, so (1, 0) becomes
// (0, 1) and (3, 0) becomes (0, 3).
TEST_F(AssemblyTargetsTest, TargetVectorsTurnWithTheGravityAtTheAssembly)
{
    Assembly* beacon = NewAssembly("Beacon");
    beacon->AddTargetVector("door", {1.0f, 0.0f});
    beacon->AddTargetVector("", {0.0f, 2.0f});
    beacon->AddTargetVector("door", {3.0f, 0.0f});
    EXPECT_EQ(beacon->GetTargetVector(0), VectorF(1.0f, 0.0f)) << "downward gravity turns nothing";

    test::OwnerOf<SceneFields>(*mScene).mGravity = VectorF(20.0f, 0.0f);  // a quarter turn
    const VectorF turned = beacon->GetTargetVector(0);
    EXPECT_NEAR(turned.mX, 0.0f, 1e-5f);
    EXPECT_NEAR(turned.mY, 1.0f, 1e-5f);
    // Three vectors were added, so index 3 is past the end and gives a zero vector.
    EXPECT_EQ(beacon->GetTargetVector(3), VectorF());
    EXPECT_EQ(beacon->GetTargetVectorName(1), "");
    const std::string door = "door";
    // The name picks entries 0 and 2, so the second result is the turned (3, 0).
    beacon->CollectTargetVectors(&door);
    ASSERT_EQ(beacon->mVectorScratch.count, 2);
    EXPECT_NEAR(beacon->mVectorScratch.data[1].mY, 3.0f, 1e-5f);
    beacon->CollectTargetVectorNames();
    EXPECT_EQ(Names(beacon->mTargetNameScratch), (std::vector<std::string>{"door", ""}));

    // This assembly is never put in a scene, so the sideways gravity set above does not reach it.
    Assembly loose;
    loose.AddTargetVector("door", {1.0f, 0.0f});
    EXPECT_EQ(loose.GetTargetVector(0), VectorF(1.0f, 0.0f)) << "outside a scene: the offset";

    TargetValues* values = beacon->mTargetValues.AddNew();
    *values = TargetValues{"door", true, 2.5f, "open"};
    EXPECT_TRUE(beacon->GetTargetValueBool("door"));
    EXPECT_EQ(beacon->GetTargetValueNumber("door"), 2.5f);
    EXPECT_EQ(beacon->GetTargetValueString("door"), "open");
    EXPECT_EQ(beacon->GetTargetValueString("window"), "");
    EXPECT_FALSE(beacon->GetTargetValueBool("window"));
}

// The selection is an index, so a delete has to keep it inside the list. With three entries and 2
// selected, deleting 2 gives 1, deleting 0 then gives 0, and deleting the last entry gives -1.
TEST(ConstructListTest, SelectionFollowsAddsAndDeletes)
{
    ConstructList list;
    Construct* first = list.Add();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(list.selected, 0);
    EXPECT_EQ(first->mLifetime, 20.0f);
    EXPECT_FALSE(first->mHologramInvalid);
    EXPECT_EQ(first->mAssemblyID, -1);
    first->SetBlueprintFile("Crane.png");
    EXPECT_EQ(first->mBlueprintName, "Crane");
    EXPECT_EQ(first->ToString(), "Construct, BP name: Crane");

    list.Add();
    list.Add();
    EXPECT_EQ(list.selected, 0) << "only the first add selects";
    // An index past the end is refused and changes nothing.
    EXPECT_FALSE(list.Delete(5));
    EXPECT_EQ(list.count, 3);
    list.selected = 2;
    ASSERT_TRUE(list.Delete(2));
    EXPECT_EQ(list.selected, 1) << "the new last";
    list.selected = 1;
    ASSERT_TRUE(list.Delete(0));
    EXPECT_EQ(list.selected, 0) << "one less after the gap";
    ASSERT_TRUE(list.Delete(0));
    EXPECT_EQ(list.selected, -1);
    EXPECT_EQ(list.count, 0);
}

// The metal MO weighs 3 and splits 0.75 to 0.25, while the bare MO weighs 1 and counts in full
// towards each resource. The four shares are therefore 0.8125, 0.4375, 0.25 and 0.25, which add up
// to more than 1.
TEST_F(AssemblyTargetsTest, ResourceSharesTextsAndHudBars)
{
    Assembly* crane = NewAssembly("Crane");
    EXPECT_EQ(crane->GetResourceShare(0), 0.0f) << "no MOs";
    EXPECT_EQ(crane->GetResourceMass(2), 0.0f);
    EXPECT_EQ(crane->GetMOSelected_Name(), "");

    Material steel;
    steel.mResMetals = 0.75f;
    steel.mResCarbon = 0.25f;
    MO metal, bare;
    metal.mName = "Arm";
    metal.mMass = 3.0f;
    metal.mPhysicsMaterial = &steel;
    bare.mName = "Hook";
    bare.mMass = 1.0f;
    crane->AddMO(&metal);
    crane->AddMO(&bare);
    EXPECT_FLOAT_EQ(crane->GetResourceMass(0), 3.0f * 0.75f + 1.0f) << "no material counts wholly";
    EXPECT_FLOAT_EQ(crane->GetResourceShare(0), 3.25f / 4.0f);
    EXPECT_FLOAT_EQ(crane->GetResourceShare(2), 0.25f);
    EXPECT_FLOAT_EQ(crane->GetTotalResMetalsMass(), 2.25f) << "the blueprint file's total skips the bare MO";

    crane->mSelectedMO = 9;
    EXPECT_EQ(crane->GetMOSelected_Name(), "Arm") << "a stale selection falls back to MO 0";
    EXPECT_EQ(crane->ToString(), "Assembly, name: \"Crane\"; 2 MOs, 0 joints, 0 PSs, 0 lights");

    // Each fill bar spans round(54 x share) pixels of its 54-pixel picture.
    crane->DrawResourceBars();
    // In pixels these come to 44, 24, 14 and 14; 54 x 0.25 is 13.5, which std::round takes up to
    // 14.
    const float shares[4] = {3.25f / 4.0f, (0.75f + 1.0f) / 4.0f, 0.25f, 0.25f};
    for (int i = 0; i < 4; ++i)
    {
        // Meshes come in pairs, the background at the even index and its fill bar at the odd one.
        const Mesh& background = crane->mResourceBarMeshes[2 * i];
        const Mesh& bar = crane->mResourceBarMeshes[2 * i + 1];
        ASSERT_GE(bar.mVertices.count, 4);
        ASSERT_GE(background.mVertices.count, 4);
        float low = 1e9f, high = -1e9f;
        for (int k = 0; k < 4; ++k)
        {
            low = std::fmin(low, bar.mVertices.data[k].mX);
            high = std::fmax(high, bar.mVertices.data[k].mX);
        }
        // Bars start at x = 5 and are 64 apart, so the four begin at 5, 69, 133 and 197.
        EXPECT_FLOAT_EQ(low, 5.0f + 64.0f * float(i)) << i;
        EXPECT_FLOAT_EQ(high - low, std::round(54.0f * shares[i])) << i;
    }
    // Both MOs are locals of this test, so the assembly has to release them before TearDown
    // deletes it.
    crane->RemoveMO(&metal);
    crane->RemoveMO(&bare);
}

// The bar widths are worked out from a 54-pixel picture, so a resized file would no longer fit
// them. For i = 1 the pair is 2b.png, the larger background, and 3.png, the fill. stbi_info reads
// the sizes without decoding the pixels.
TEST(HudBarPicturesTest, ShippedBarsHaveTheirSizes)
{
    for (int i = 0; i < 4; ++i)
    {
        const std::string folder = test::SourceDir() + "/data/Textures/UI/hud_res_bar_";
        int w = 0, h = 0, channels = 0;
        ASSERT_TRUE(stbi_info((folder + std::to_string(2 * i) + "b.png").c_str(), &w, &h, &channels)) << i;
        EXPECT_EQ(VectorI(w, h), VectorI(55, 6)) << i;
        ASSERT_TRUE(stbi_info((folder + std::to_string(2 * i + 1) + ".png").c_str(), &w, &h, &channels)) << i;
        EXPECT_EQ(VectorI(w, h), VectorI(54, 5)) << i;
    }
}

}  // namespace
}  // namespace SLV
