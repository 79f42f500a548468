// The PS tree, activation, scaling, the resource check through joints and
// controllers, and the editor marks and texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "assembly/Assembly.h"
#include "audio/SoundSet.h"
#include "common/ScratchFolder.h"
#include "common/SharedOwners.h"
#include "foundation/SLVLogger.h"
#include "foundation/StringArray.h"
#include "gameplay/Controller.h"
#include "particles/PS.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "world/SceneEditMode.h"
#include "world/SceneLists.h"
#include "world/SceneStep.h"
#include "world/scene/SceneLinkTables.h"

using namespace SLV;

namespace {

// A new child's name and random seed both depend on the parent's state at the moment of the call,
// so the order of the AddChildPS calls matters throughout.
TEST(PSTree, ChildrenAreNamedAndSeededFromTheirParent)
{
    PS root;
    // With the selection at 0 the default name simply repeats; child names need not be unique.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(root.AddChildPS()->mName, "child PS 1") << i;
    EXPECT_EQ(root.mSelectedChildPS, 0);
    // The text before the number is kept and the number goes up by one, so "spark 4" leads to
    // "spark 5" even though child 0 is not the selected one.
    root.mChildPSs.data[0]->mName = "spark 4";
    root.mSelectedChildPS = 1;
    EXPECT_EQ(root.AddChildPS()->mName, "spark 5");

    // Each seed is half the parent's state after one more step.
    PS parent;
    parent.mRandomGenerator.SetSeed(1234);
    // The copy replays the parent's steps on its own, so the expected seeds can be worked out
    // after both children exist.
    RandomGenerator copy = parent.mRandomGenerator;
    PS* first = parent.AddChildPS();
    PS* second = parent.AddChildPS();
    // One step matches the first child and a second step the second child; adding a child
    // therefore advances the parent's generator exactly once.
    copy.GetRandom();
    EXPECT_EQ(first->mRandomGenerator.GetSeed(), copy.GetState() / 2);
    copy.GetRandom();
    EXPECT_EQ(second->mRandomGenerator.GetSeed(), copy.GetState() / 2);
    EXPECT_NE(first->mRandomGenerator.GetSeed(), second->mRandomGenerator.GetSeed());
}

// Tree indexes run depth first with the root at 0: root 0, a 1, deep 2, b 3. They count from the
// root whichever PS is asked, and an index outside the tree gives null.
TEST(PSTree, TreeIndexesNamesAndDeletion)
{
    PS root;
    root.mName = "root";
    PS* a = root.AddChildPS();
    PS* b = root.AddChildPS();
    PS* a1 = a->AddChildPS();
    a->mName = "a";
    b->mName = "b";
    a1->mName = "deep";
    EXPECT_EQ(a1->GetPSInTree(0), &root);
    EXPECT_EQ(root.GetPSInTree(2), a1);
    EXPECT_EQ(root.GetPSInTree(3), b);
    EXPECT_EQ(root.GetPSInTree(4), nullptr);
    EXPECT_EQ(root.GetPSInTree(-1), nullptr);
    EXPECT_EQ(b->GetIndexInTree(), 3);
    EXPECT_EQ(root.GetIndexInTree(), 0);
    // The second argument is the name of the direct parent, which tells apart equal names in
    // different branches.
    EXPECT_EQ(root.FindChildPSByName("deep", "a"), a1);
    EXPECT_EQ(root.FindChildPSByName("deep", "b"), nullptr);
    EXPECT_TRUE(root.IsDescendant(a1));
    EXPECT_FALSE(a->IsDescendant(b));
    EXPECT_EQ(root.GetChildPSsListArray(), "['a','b']");
    // %2E is an escaped dot. Each level below the root adds three dots, so "deep" at depth 2 has
    // six, and the list covers the whole tree although a1 was asked.
    EXPECT_EQ(a1->GetChildPSsTreeArray(), "['root','%2E%2E%2Ea','%2E%2E%2E%2E%2E%2Edeep','%2E%2E%2Eb']");

    // The only child, selected, deleted: no selection.
    a->mSelectedChildPS = 0;
    a->DeleteSelectedChildPS();
    EXPECT_EQ(a->mChildPSs.count, 0);
    EXPECT_EQ(a->mSelectedChildPS, -1);
    // The selection is on b at index 1. Removing a shifts b to index 0, and the selection must
    // follow it down to keep naming the same child.
    root.mSelectedChildPS = 1;
    root.DeleteChildPS(a);
    EXPECT_EQ(root.mSelectedChildPS, 0);
    EXPECT_EQ(root.GetSelectedChildPSName(), "b");

    PS grid;
    // The first value is raised from 0 to 1, while 3 is kept.
    grid.SetMultiTexture(0, 3);
    EXPECT_EQ(grid.mMultiTexture[0], 1);
    EXPECT_EQ(grid.mMultiTexture[1], 3);
}

// Particles in every fade state: the fade-in leaves those already fading in
// alone, the fade-out takes those fading in or staying (and sleepers only
// when fading in), and the children follow over (0.6, 1.4).
TEST(PSTree, FadesOfAllParticles)
{
    PS root;
    PS* child = root.AddChildPS();
    for (int i = 0; i < 4; ++i)
        root.EmitOne(false);
    child->EmitOne(false);
    // Fade records do not exist until fading is switched on; the fade-in below has to create one
    // for each live slot before the loop reads them.
    ASSERT_EQ(root.mFades.count, 0);

    root.FadeInAllParticles();
    ASSERT_TRUE(root.mDoFadeAlpha);
    EXPECT_EQ(root.mFadeAlphaFadeInMin, 0.6f);
    EXPECT_EQ(root.mFadeAlphaFadeInMax, 1.4f);
    // The live list is linked by slot index and a negative index ends it. The same index reaches a
    // particle's fade and colour records.
    for (int32_t s = root.mLiveHead; s >= 0; s = root.mSlots.data[s].mNext)
    {
        const ParticleFade& fade = root.mFades.data[s];
        EXPECT_TRUE(fade.mFadingIn);
        EXPECT_FALSE(fade.mStaying);
        EXPECT_EQ(fade.mAlpha, float(root.mColors.data[s].mAlpha));
        // The rate is alpha per unit of time, 255 divided by a duration picked from the range:
        // about 182 for 1.4 and 425 for 0.6.
        EXPECT_TRUE(fade.mRate >= 255.0f / 1.4f && fade.mRate <= 255.0f / 0.6f) << fade.mRate;
    }

    // One fading in, one staying, one already fading out, one asleep and staying.
    int32_t slots[4];
    int32_t n = 0;
    // The slot numbers are collected before one particle is put to sleep, because that one must
    // still be reachable by its index afterwards. The four root particles fill the array exactly.
    for (int32_t s = root.mLiveHead; s >= 0; s = root.mSlots.data[s].mNext)
        slots[n++] = s;
    // The values are alpha, rate, fading in, staying. Both flags at 0 mean the particle is fading
    // out.
    root.mFades.data[slots[1]] = {200.0f, 0.5f, 0, 1};
    root.mFades.data[slots[2]] = {100.0f, 7.0f, 0, 0};
    root.mFades.data[slots[3]] = {255.0f, 0.5f, 0, 1};
    root.MoveToSleeping(slots[3]);
    const float rate = root.mFades.data[slots[0]].mRate;
    // An alpha of 30 lies well below the full value, so a fade restarted by mistake would show in
    // the checks below.
    root.mFades.data[slots[0]].mAlpha = 30.0f;
    root.FadeInAllParticles();
    EXPECT_EQ(root.mFades.data[slots[0]].mRate, rate);  // already fading in
    EXPECT_EQ(root.mFades.data[slots[0]].mAlpha, 30.0f);

    // With fade-out already on, its range stays.
    root.mFadeAlphaFadeOutMin = root.mFadeAlphaFadeOutMax = 2.0f;
    root.SetDoFadeAlpha(true);
    // The fade-in above may have changed these records, so all four states are set again before
    // the fade-out.
    root.mFades.data[slots[0]] = {30.0f, 300.0f, 1, 0};
    root.mFades.data[slots[1]] = {200.0f, 0.5f, 0, 1};
    root.mFades.data[slots[2]] = {100.0f, 7.0f, 0, 0};
    root.mFades.data[slots[3]] = {255.0f, 0.5f, 0, 1};
    root.FadeOutAllParticles(5.0f, 5.0f);
    EXPECT_EQ(root.mFadeAlphaFadeOutMin, 2.0f);
    for (int k : {0, 1})
    {
        EXPECT_FALSE(root.mFades.data[slots[k]].mFadingIn) << k;
        EXPECT_FALSE(root.mFades.data[slots[k]].mStaying) << k;
        EXPECT_EQ(root.mFades.data[slots[k]].mRate, 127.5f) << k;
    }
    EXPECT_EQ(root.mFades.data[slots[2]].mRate, 7.0f);    // fading out already
    EXPECT_TRUE(root.mFades.data[slots[3]].mStaying);     // asleep and staying
    EXPECT_TRUE(child->mDoFadeAlpha);
    // The child gets the fixed range, neither the root's 2.0 nor the 5.0 passed in.
    EXPECT_EQ(child->mFadeAlphaFadeOutMin, 0.6f);
    EXPECT_EQ(child->mFadeAlphaFadeOutMax, 1.4f);
}

// After unpacking: file parts found among the stored names take the new
// names, others keep theirs, all behind the prefix; a name that would leave
// the texture folder is refused.
TEST(PSTree, TextureAndSoundNamesAreRemappedOverTheTree)
{
    PS root;
    PS* child = root.AddChildPS();
    root.mTextureName = "Old\\spark.png";
    root.mGlowTextureName = "glow.png";
    child->mTrailTextureName = "Other\\trail.png";
    SoundSet* set = child->mSoundSets.Add();
    set->AddSound("Old\\hit.wav");
    set->AddSound("keep.wav");
    StringArray stored;
    StringArray renamed;
    // The two lists are matched by index, so each stored name must be added together with its new
    // name.
    stored.Add("spark.png");
    renamed.Add("spark 2.png");
    stored.Add("hit.wav");
    renamed.Add("hit 3.wav");
    root.RemapTextureNames(stored, renamed, "Pack\\");
    EXPECT_EQ(root.mTextureName, "Pack\\spark 2.png");
    EXPECT_EQ(root.mGlowTextureName, "Pack\\glow.png");
    EXPECT_EQ(child->mTrailTextureName, "Pack\\trail.png");
    // An empty name means no texture and must stay empty; putting the prefix on it would turn it
    // into a folder path.
    EXPECT_EQ(child->mTextureName, "");
    root.RemapSoundFileNames(stored, renamed, "Pack\\");
    EXPECT_EQ(set->mSoundNames.strings[0], "Pack\\hit 3.wav");
    EXPECT_EQ(set->mSoundNames.strings[1], "Pack\\keep.wav");

    // The match for spark.png now climbs out of the folder. The prefix is empty, so an unchanged
    // name can only mean that the replacement was turned down.
    renamed.strings[0] = "..\\..\\escape.png";
    root.mTextureName = "spark.png";
    root.RemapTextureNames(stored, renamed, "");
    EXPECT_EQ(root.mTextureName, "spark.png");
}

// Writing a package: each texture of the tree is copied beside it once and the
// systems point at the copies; a name that leaves the texture folder copies
// nothing and stays as it was.
TEST(PSTree, TexturesOfTheTreeAreCopiedIntoThePackageFolder)
{
    // The logger has to exist before the copying starts, so that the error counted at the end is
    // recorded in it.
    SLVLogger logger;
    test::TempDataFolder folder;
    for (const char* name : {"spark.png", "glow.png", "trail.png"})
        folder.WriteFile(std::string("Textures/Sparks/") + name, "picture");
    // This file really exists just above the texture folder, so the copy is not skipped merely for
    // want of a source.
    folder.WriteFile("secret.png", "secret");
    PS root;
    root.mTextureName = "Sparks\\spark.png";
    root.mGlowTextureName = "Sparks\\glow.png";
    PS* child = root.AddChildPS();
    // The same picture as the root's: four usable names in the tree must give only three files,
    // yet both systems must point at the copy.
    child->mTextureName = "Sparks\\spark.png";
    child->mTrailTextureName = "Sparks\\trail.png";
    child->mGlowTextureName = "..\\secret.png";
    WStringArray copied;
    root.CopyTexturesToFolder(copied, u"Package\\", folder.DrivePath() + u"\\Textures");
    EXPECT_EQ(root.mTextureName, "Package\\spark.png");
    EXPECT_EQ(root.mGlowTextureName, "Package\\glow.png");
    EXPECT_EQ(root.mTrailTextureName, "");
    EXPECT_EQ(child->mTextureName, "Package\\spark.png");
    EXPECT_EQ(child->mTrailTextureName, "Package\\trail.png");
    EXPECT_EQ(child->mGlowTextureName, "..\\secret.png");
    const std::filesystem::path package = std::filesystem::path(folder.NativePath()) / "Textures" / "Package";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(package))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 3);
    // The refused name accounts for the single error; the root's empty trail name must not add
    // another.
    EXPECT_EQ(logger.errors.count, 1);
}

TEST(PSTree, ScalingWeights)
{
    PS ps;
    ps.SetScalingRatio(2.0f);
    // A ratio of zero is ignored and the earlier 2 stays in force.
    ps.SetScalingRatio(0.0f);
    EXPECT_EQ(ps.mScalingRatio, 2.0f);
    struct Case
    {
        float mWeight, mFactor;
    };
    // With ratio 2, weights from 0 to 1 fit 1 + weight * (ratio - 1), so 0.5 gives 1.5. The same
    // line would reach 0 at weight -1, but the expected factor is 1/3: negative weights shrink the
    // value without wiping it out.
    for (const Case& c : {Case{1.0f, 2.0f}, Case{0.0f, 1.0f}, Case{0.5f, 1.5f}, Case{-1.0f, 1.0f / 3.0f}})
    {
        ps.SetScalingRatioWeight(c.mWeight);
        EXPECT_FLOAT_EQ(ps.mScaling[ScaleWeight], c.mFactor) << c.mWeight;
        // The flag marks factors that change something; a factor of exactly 1 leaves it off.
        EXPECT_EQ(ps.mScalingUsed[ScaleWeight], c.mFactor != 1.0f) << c.mWeight;
        EXPECT_FLOAT_EQ(ps.GetEffectiveParticleWeight(), ps.mParticleWeight * c.mFactor) << c.mWeight;
    }
}

// Googletest builds a new fixture for each test, so frame numbers and edit-IDs set in one test do
// not carry over to the next.
class PSSceneTest : public ::testing::Test
{
protected:
    void SetUp() override { mScene = test::MakeScene(); }
    SceneCore& Core() const { return test::CoreOf(*mScene); }
    test::OwnScene mScene;
};

TEST_F(PSSceneTest, ActivationNotesFramesUnlessAStructure)
{
    PS ps;
    ps.mScene = mScene.get();
    ps.mLinks = ListsOf(Core()).mPSs.mLinks;
    ps.mParentPS = nullptr;
    StepOf(Core()).mFrame = 42;
    // An always active PS ignores the request to switch off, so the flag has to be cleared before
    // the real deactivation.
    ps.mAlwaysActive = true;
    ps.SetActive(false);
    EXPECT_TRUE(ps.mActive);
    ps.mAlwaysActive = false;
    ps.SetActive(false);
    EXPECT_FALSE(ps.mActive);
    EXPECT_EQ(ps.mDeactivationFrame, 42);
    EXPECT_EQ(ps.mActivationFrame, -1);

    Assembly structure;
    structure.mBlueprint.mTags.Add(std::string("Structure"));
    ps.mAssemblyLinked = &structure;
    // For an assembly tagged "Structure" both frames end at -1, so the 42 noted earlier must be
    // cleared as well and not just left alone.
    ps.SetActive(true);
    EXPECT_EQ(ps.mActivationFrame, -1);
    EXPECT_EQ(ps.mDeactivationFrame, -1);
    ps.SetActive(false);
    EXPECT_EQ(ps.mActivationFrame, -1);
    EXPECT_EQ(ps.mDeactivationFrame, -1);
    // The assembly is declared after the PS and is destroyed first; unlinking keeps the PS from
    // holding a pointer to a dead object.
    ps.mAssemblyLinked = nullptr;

    // Included in the scene: a fresh edit-ID when it has none.
    EditModeOf(Core()).mNextEditId = 9;
    // The PS takes the next free number, 9, and the counter moves on to 10 so that the number is
    // not handed out twice.
    ps.SetIncludeInScene(true);
    EXPECT_EQ(ps.mSceneID, 9);
    EXPECT_EQ(EditModeOf(Core()).mNextEditId, 10);
}

// MOs joined in a chain a - b - c - d; c and d belong to assemblies with controllers.
class PSResourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Join(mJoints[0], mMOs[0], mMOs[1]);
        Join(mJoints[1], mMOs[1], mMOs[2]);
        Join(mJoints[2], mMOs[2], mMOs[3]);
        // A controller is reached from an MO through its assembly. The first two MOs have none, so
        // the walk must get to the third before it meets a controller.
        mAssemblies[0].mController = &mControllers[0];
        mAssemblies[1].mController = &mControllers[1];
        mMOs[2].mAssemblyLinked = &mAssemblies[0];
        mMOs[3].mAssemblyLinked = &mAssemblies[1];
        mPS.mMOLinked = &mMOs[0];
        mPS.mLinks = &mLinks.particles;
        for (MO& mo : mMOs)
            mo.mLinks = &mLinks.physics;
        for (Assembly& assembly : mAssemblies)
            assembly.mLinks = &mLinks.physics;
    }
    // Members are destroyed in reverse order, the joints before the MOs. The joint lists are
    // emptied first so that no MO still points at a dead joint.
    void TearDown() override
    {
        for (MO& mo : mMOs)
            mo.mJoints.SetSize(0, 0);
    }
    // The joint knows both MOs and each MO lists the joint, so a walk can cross it from either
    // end.
    static void Join(Joint& joint, MO& a, MO& b)
    {
        joint.mMOA = &a;
        joint.mMOB = &b;
        a.AddJoint(&joint);
        b.AddJoint(&joint);
    }
    // Aurium is left out because the tests stock it on the MOs and not on the controllers.
    static void Stock(Controller& c, float amount)
    {
        c.mResMetals = c.mResCarbon = c.mResWater = c.mResSilicon = amount;
    }

    MO mMOs[4];
    Joint mJoints[3];
    Assembly mAssemblies[2];
    Controller mControllers[2];
    const SceneLinkTables mLinks;
    // Declared last and so destroyed first, while the MO and the link table it points to still
    // exist.
    PS mPS;
};

TEST_F(PSResourceTest, SourcesAreFoundBreadthFirstAndPay)
{
    mPS.mMetalsPerParticle = 2.0f;
    mPS.mWaterPerParticle = 1.0f;
    mPS.mAuriumPerParticle = 0.5f;
    mMOs[1].mAurium = 0.25f;  // too little
    mMOs[3].mAurium = 3.0f;
    Stock(mControllers[0], 1.0f);  // nearer, too little
    Stock(mControllers[1], 5.0f);
    // With true the call only checks, so the stock must still be 5 afterwards; with false it also
    // pays.
    EXPECT_TRUE(mPS.CheckAndConsumeResources(true));
    EXPECT_EQ(mControllers[1].mResMetals, 5.0f);
    EXPECT_TRUE(mPS.CheckAndConsumeResources(false));
    // One controller pays for everything: 5 - 2 = 3 metals and 5 - 1 = 4 water. The nearer one had
    // enough water but too little metal, so it is passed over entirely.
    EXPECT_EQ(mControllers[1].mResMetals, 3.0f);
    EXPECT_EQ(mControllers[1].mResWater, 4.0f);
    EXPECT_EQ(mControllers[1].mResCarbon, 5.0f);
    EXPECT_EQ(mControllers[0].mResMetals, 1.0f);
    // Aurium comes from a single MO too: 0.25 is below the 0.5 needed, so the last MO pays and 3.0
    // becomes 2.5.
    EXPECT_EQ(mMOs[3].mAurium, 2.5f);
    EXPECT_GT(mControllers[1].mBlinkChangeOfAurium, 0.0f);

    // A mount joint that does not mount to objects ends the walk there.
    mJoints[2].mIsMountJoint = true;
    // Only the nearer controller is left within reach, and its 1 metal does not cover the 2
    // needed.
    EXPECT_FALSE(mPS.CheckAndConsumeResources(false));
    EXPECT_GT(mControllers[0].mBlinkEmptyOfMetals, 0.0f);
    EXPECT_EQ(mControllers[0].mBlinkEmptyOfCarbon, 0.0f);  // not asked for
    EXPECT_EQ(mControllers[0].mBlinkEmptyOfWater, 0.0f);   // 1 in stock is enough for 1
    mControllers[0].mResCarbon = -1.0f;                    // a negative stock warns for the others
    // Reset so that the check below sees a new warning; a check that only asks still sets the
    // warnings.
    mControllers[0].mBlinkEmptyOfMetals = 0.0f;
    EXPECT_FALSE(mPS.CheckAndConsumeResources(true));
    EXPECT_GT(mControllers[0].mBlinkEmptyOfWater, 0.0f);
    EXPECT_GT(mControllers[0].mBlinkEmptyOfMetals, 0.0f);
    // Mounting to objects opens the joint again, and the far controller's remaining 3 metals and 4
    // water are enough.
    mJoints[2].mAutoMountToObjects = true;
    EXPECT_TRUE(mPS.CheckAndConsumeResources(true));

    // Aurium short: the warning of the controller where the walk stopped.
    mMOs[3].mAurium = 0.0f;
    mControllers[1].mBlinkEmptyOfAurium = 0.0f;
    EXPECT_FALSE(mPS.CheckAndConsumeResources(true));
    EXPECT_GT(mControllers[1].mBlinkEmptyOfAurium, 0.0f);

    // Without a linked MO the check fails; with nothing to pay it passes.
    mPS.mMOLinked = nullptr;
    EXPECT_FALSE(mPS.CheckAndConsumeResources(true));
    mPS.mMOLinked = &mMOs[0];
    // The MOs are still short of aurium here, but a cost of zero asks for no source at all.
    mPS.mMetalsPerParticle = mPS.mWaterPerParticle = mPS.mAuriumPerParticle = 0.0f;
    EXPECT_TRUE(mPS.CheckAndConsumeResources(false));
}

TEST(PSMarks, ColoursWedgeAndCircle)
{
    PS ps;
    ps.mPosition = VectorF(1, 1);
    ps.mLine = VectorF(0, 2);
    ps.SetStartSpeed(10.0f);
    ps.mScattering = 0.5f;
    ps.mBounceOffTerrain = true;
    ps.DrawEditorMarks(false);
    // A reference, so the later checks see the mesh as each call rebuilds it: the counts go from
    // 24 to 28 and do not add up.
    const Mesh& mesh = ps.mEditorMesh;
    EXPECT_EQ(mesh.mPrimitive, PrimitiveLines);
    // Two vertices for each line segment, here 12 segments.
    EXPECT_EQ(mesh.mVertices.count, 2 * (3 + 1 + 8));  // arrow, line, two squares
    EXPECT_EQ(mesh.mColors.data[0], ColorRGBA(180, 180, 255, 155));

    ps.mBounceOffTerrain = ps.mBounceOffMOs = false;
    ps.DrawEditorMarks(false);
    EXPECT_EQ(mesh.mColors.data[0], ColorRGBA(255, 255, 255, 155));

    ps.DrawEditorMarks(true);
    EXPECT_EQ(mesh.mVertices.count, 2 * (3 + 2 + 1 + 8));
    EXPECT_EQ(mesh.mColors.data[0], ColorRGBA(255, 155, 55, 255));
    // The arrow takes vertices 0 to 5 and the wedge 6 to 9, so 7 is the end of the first wedge
    // line and 10 starts the next mark.
    EXPECT_EQ(mesh.mColors.data[7].mAlpha, 0);  // the wedge fades out
    EXPECT_EQ(mesh.mColors.data[10], ColorRGBA(255, 255, 0, 255));

    ps.mParticleStartPosition = 5;
    ps.DrawEditorMarks(true);
    // The circle adds 32 segments at the end, which is why the last colour belongs to it.
    EXPECT_EQ(mesh.mVertices.count, 2 * (3 + 2 + 1 + 8 + 32));
    EXPECT_EQ(mesh.mColors.data[mesh.mColors.count - 1], ColorRGBA(255, 255, 0, 85));
}

TEST(PSMarks, DescriptionNamesWhatThePSIsLinkedTo)
{
    const SceneLinkTables links;
    PS ps;
    ps.mLinks = &links.particles;
    ps.mLayer = -3;
    ps.mName = "smoke";
    ps.AddParticle({0, 0}, 1.0f, ColorRGBA(1, 1, 1, 1));
    // One particle in each PS: both texts show 1 as their own count and 2 in brackets for the
    // tree.
    ps.AddChildPS()->AddParticle({0, 0}, 1.0f, ColorRGBA(1, 1, 1, 1));
    std::ostringstream alone;
    ps.WriteDescription(alone);
    EXPECT_EQ(alone.str(), "PS, layer: -3; name: \"smoke\"; particles: 1 ( 1 + 0 ) /[ 2 ]; emitting ON: No; "
                           "linked to MO: No; linked to assembly: No");

    MO mo;
    mo.mName = "hull";
    Assembly assembly;
    assembly.mBlueprint.mName = "ship";
    ps.mMOLinked = &mo;
    ps.mAssemblyLinked = &assembly;
    std::ostringstream linked;
    // The links were set on the parent alone, after the child was made, so the child's text has to
    // look them up through its parent.
    ps.mChildPSs.data[0]->WriteDescription(linked);
    EXPECT_EQ(linked.str(), "PS, layer: -3; name: \"child PS 1\"; particles: 1 ( 1 + 0 ) /[ 2 ]; "
                            "emitting ON: No; linked to MO: \"hull\"; linked to assembly: \"ship\"");
    // The MO and the assembly are destroyed before the PS, so the links are cleared first.
    ps.mMOLinked = nullptr;
    ps.mAssemblyLinked = nullptr;
}

}  // namespace
