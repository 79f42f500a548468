/*
 * Builds a small playable scene on the shared owners for each case and takes it down again. SetUp
 * goes from the bottom up: physics cleared, ground, the player's body with its tools, the
 * controller, and last the two library blueprints. A case then aims and presses simulated buttons
 * while Steps runs the whole scene update, or calls Shoot to run the Atomizer without one.
 * SaveBlueprint writes real files and notes their paths in mWritten, which TearDown deletes once
 * the scene is empty. The scene outlives the case, so whatever is added here has to be removed in
 * TearDown.
 */
#include "gameplay/ToolsFixture.h"

#include <filesystem>
#include <unistd.h>

#include "assembly/Assembly.h"
#include "assembly/Construct.h"
#include "common/SharedOwners.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerList.h"
#include "gameplay/SceneConstructs.h"
#include "gameplay/SceneContent.h"
#include "gameplay/ScenePlayers.h"
#include "gameplay/SceneTools.h"
#include "gameplay/SceneUpdate.h"
#include "persistence/BlueprintFileIO.h"
#include "physics/MO.h"
#include "platform/win/WinApi.h"
#include "world/PileScene.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneSetUp.h"
#include "world/SceneWorldCalls.h"

namespace SLV::test {

namespace fs = std::filesystem;

namespace {

// Blueprint names of the particle systems SetUp links to the player's torso; a name for which none
// can be added is skipped without failing the case.
const char* const ToolPSs[] = {"Tool Atomizer Metals",  "Tool Atomizer Carbon",  "Tool Atomizer Water",
                               "Tool Atomizer Silicon", "Tool Atomizer Scan",    "Tool Assembler Metals",
                               "Tool Assembler Scan",   "Tool Atomizer Metals Warmup"};

}  // namespace

void ToolsTest::SetUp()
{
    TextureFolderTest::SetUp();
    // A solid picture of 60 by 60 that SaveBlueprint uses as the texture of its boxes, so it has
    // to be written before the first blueprint is saved.
    Write("box.png", ArtPng(std::vector<std::string>(60, std::string(60, '#'))));
    mCore = &SharedCore();
    mContent = &Shared<SceneContent>();
    mConstructs = &Shared<SceneConstructs>();
    mTools = &Shared<SceneTools>();
    mUpdate = &Shared<SceneUpdate>();
    mPlayers = &Shared<ScenePlayers>();
    SceneCore& s = *mCore;
    ClearScenePhysics(s);
    // Half metals and half carbon, with no water or silicon, so a case can tell which resources
    // the ground may yield.
    mGroundMaterial.SetResMetals(0.5f);
    mGroundMaterial.SetResCarbon(0.5f);
    mGroundMaterial.SetResWater(0.0f);
    mGroundMaterial.SetResSilicon(0.0f);
    mGround.mPhysicsMaterial = &mGroundMaterial;
    mGround.mAtomizable = true;
    AddGround(s, mGround, 60.0f);

    // The player: one box standing on the ground with its tools.
    mBody = mContent->LoadAssemblyFromLibrary({});
    mBody->mBlueprint.mName = "Kelvan";
    mBody->mBlueprint.mTags.Add("Kelvan");
    // The centre is half a side above GroundY, so the lower edge is at 100.5 - 0.5 = 100, right on
    // the ground.
    MO* torso = Box({PlayerX, GroundY + 0.5f}, 1.0f, mBody);
    for (const char* name : ToolPSs)
        if (PS* ps = mContent->AddBlueprintPS(name, mBody, "", 0, false))
            mContent->LinkPSToMO(ps, torso, VectorF(0.0f, 0.3f), 0.0f);
    mPlayer = mPlayers->AddController(mBody, true, true);
    mPlayer->mSimulatedInputOnly = true;
    mPlayer->mAimMode = 2;
    Aim({PlayerX + 3.0f, GroundY + 0.5f});

    // The process ID in the names keeps test processes that run side by side from overwriting or
    // deleting each other's blueprints in the shared folder.
    const std::string pid = std::to_string(getpid());
    // With sides of 0.5 the boxes reach from -0.25 to 0.25 and from 0.35 to 0.85, which leaves a
    // gap of 0.1; a height of 0.25 puts their lower edges at 0.
    mCrate = SaveBlueprint("Crate" + pid, {{0.0f, 0.25f}, {0.6f, 0.25f}});
    mPost = SaveBlueprint("Post" + pid, {{0.0f, 0.25f}}, true);
}

void ToolsTest::TearDown()
{
    SceneCore& s = *mCore;
    mConstructs->DeleteAllConstructs();
    // Goes from the last to the first, so that an assembly leaving the list does not shift those
    // still to be visited.
    for (int32_t i = ListsOf(s).mAssemblies.count - 1; i >= 0; --i)
        mContent->DeleteAssembly(ListsOf(s).mAssemblies.data[i]);
    RuntimeOf(s).mControllers->Clear();
    ClearScenePhysics(s);
    Shared<SceneSetUp>().Reset();
    // With an error code, remove does not throw, and a path where no file was made is no error;
    // mWritten may therefore name files that were never written.
    std::error_code ec;
    for (const std::string& file : mWritten)
        fs::remove(file, ec);
    TextureFolderTest::TearDown();
}

// Fills in the blueprint of a temporary assembly, builds it, saves it and deletes the assembly
// again, so only the files remain. The returned name is the one Spawn and Choose take.
std::string ToolsTest::SaveBlueprint(const std::string& base, const std::vector<VectorF>& boxes, bool terrainMount,
                                     const std::string& tag)
{
    SceneCore& s = *mCore;
    Assembly* a = ListsOf(s).mAssemblies.Add();
    PutInScene(*a, NamesOf(s));
    Blueprint& b = a->mBlueprint;
    b.mName = base;
    if (!tag.empty())
        b.mTags.Add(tag);
    for (size_t i = 0; i < boxes.size(); ++i)
    {
        BlueprintMO& mo = *b.mMOs.AddNew();
        mo.mName = "Part" + std::to_string(i);
        // Each UTF-16 unit is cut down to one char, which keeps the name whole only while it is
        // plain ASCII.
        const std::u16string texture = Name("box.png");
        mo.mTextureFile = std::string(texture.begin(), texture.end());
        mo.mPosition = boxes[i];
        mo.mMaster = i == 0;
    }
    if (terrainMount)
    {
        // The joint names just one object, Part0, and leaves its other side to the terrain mount.
        // It therefore needs at least one box in the list.
        BlueprintJoint& joint = *b.mJoints.AddNew();
        joint.mName = "Foot";
        joint.mObjAName = "Part0";
        joint.mObjAPos = VectorF(0.0f, -0.3f);  // just below the box
        joint.mAutoMountToTerrain = true;
        // The idle pose has to exist before index 0 can be selected.
        joint.mPoses.EnsureIdlePose();
        joint.mPoses.mSelected = 0;
    }
    // Built once so that the file's header carries the blueprint's mass.
    EXPECT_TRUE(Shared<BlueprintFileIO>().BuildAssemblyFromBlueprint(a, {}));
    File picture;
    const std::string png = ArtPng({"#"});
    picture.SaveBytes(png.data(), int(png.size()));
    EXPECT_TRUE(Shared<BlueprintFileIO>().SaveBlueprintFile(u"Blueprints", a, picture, false, "Solvane Blueprint",
                                                            false, false, RectF()));
    mContent->DeleteAssembly(a);
    const std::string folder = win::NativePath(ResolvePath(u"DATA:Blueprints"));
    mWritten.push_back(folder + "/" + base + ".png");
    mWritten.push_back(folder + "/backups/" + base + ".png");
    mWritten.push_back(win::NativePath(ResolvePath(u"DATA:Scripts\\Blueprints")) + "/" + base + ".lua");
    return base + ".png";
}

MO* ToolsTest::Box(VectorF centre, float side, Assembly* assembly)
{
    MO* mo = AddBox(*mCore, centre, side);
    EXPECT_NE(mo, nullptr);
    if (mo && assembly)
    {
        assembly->AddMO(mo);
        mo->mAssemblyLinked = assembly;
        // The new part changes where the assembly is, so the stored position is marked stale.
        assembly->mApproxPosValid = false;
    }
    return mo;
}

Assembly* ToolsTest::Spawn(const std::string& file, VectorF at)
{
    Assembly* a = mContent->LoadAssemblyFromLibrary({.mFileName = file, .mPosition = at});
    EXPECT_NE(a, nullptr) << file;
    return a;
}

void ToolsTest::Shoot(VectorF aim)
{
    Aim(aim);
    // Set by hand because no update runs here to build the warm-up; each call is a single run of
    // the Atomizer.
    mBody->mAtomizerWarmup = 1.0f;
    mTools->RunAtomizer(mBody);
}

void ToolsTest::Steps(int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        mUpdate->Update();
}

void ToolsTest::Press(int32_t bit) { mPlayer->SimBtnPress(bit); }
void ToolsTest::Release(int32_t bit) { mPlayer->SimBtnRelease(bit); }
// The steps after the press let the update see the button held, and those after the release let it
// see the button up. Without them the press would be undone before any update had read it.
void ToolsTest::Click(int32_t bit)
{
    Press(bit);
    Steps(2);
    Release(bit);
    Steps(2);
}

// Both points are set because Shoot uses the aim with no update in between, while later steps find
// the device's point in agreement with it.
void ToolsTest::Aim(VectorF point)
{
    mPlayer->mDeviceAimPoint = point;
    mPlayer->mAimPoint = point;
}

Construct* ToolsTest::Choose(const std::string& file, VectorF aim)
{
    Aim(aim);
    // Cuts the four characters of ".png", so "Crate7.png" chooses "Crate7"; file has to be a name
    // as SaveBlueprint returns it.
    mPlayer->SetChosenBlueprint(file.substr(0, file.size() - 4));
    Steps(1);
    return mPlayer->mPlacingConstruct;
}

int32_t ToolsTest::ConstructCount() const { return mConstructs->List().count; }
// The index must lie from 0 to ConstructCount() - 1; it is not checked here.
Construct* ToolsTest::ConstructAt(int32_t index) const { return mConstructs->List().data[index]; }

}  // namespace SLV::test
