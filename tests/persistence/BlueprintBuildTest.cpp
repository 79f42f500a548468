/*
 * Builds small blueprints from test pictures and checks the MOs that come out: their colours, crop
 * points, layout along joints, rebuilds and holograms. Entries are added to an assembly's
 * blueprint, Build() makes MOs from them in entry order, and some results, such as crop points and
 * positions, are written back into the entries. A later Build() with the refresh argument set
 * brings the existing MOs in line with a changed blueprint; the arguments after it ask for a move
 * only or for a hologram.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/RandomGenerator.h"
#include "gameplay/SceneContent.h"
#include "particles/PS.h"
#include "persistence/BlueprintFileIO.h"
#include "persistence/BlueprintFixture.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "platform/win/WinApi.h"
#include "render/Texture.h"
#include "world/SceneLists.h"
#include "world/SceneStep.h"

namespace SLV {
namespace {

using BlueprintBuildTest = test::BlueprintFixture;

TEST_F(BlueprintBuildTest, ColoursTouchTexturesOnlyWhenAsked)
{
    struct Case
    {
        uint8_t hue, variance;
        bool own;
    };
    // With hue and variance both zero the MOs share one unedited texture; either of them above
    // zero gives the MOs textures of their own.
    const Case cases[] = {{0, 0, false}, {255, 0, true}, {0, 40, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.hue) * 1000 + c.variance);
        Assembly* a = NewAssembly("Pair");
        AddMO(a->mBlueprint, "A", "box.png", {0.0f, 0.0f});
        AddMO(a->mBlueprint, "B", "box.png", {3.0f, 0.0f});
        a->mBlueprint.mHue = c.hue;
        a->mBlueprint.mRandomHueShift = c.variance;
        ASSERT_TRUE(Build(a));
        MO* first = a->mMOs.data[0];
        MO* second = a->mMOs.data[1];
        ASSERT_NE(first->mTexture, nullptr);
        EXPECT_EQ(first->mTextureIsPrivate, c.own);
        EXPECT_EQ(first->mTexture == second->mTexture, !c.own);
        if (!c.own)
        {
            EXPECT_EQ(first->mTexture->mEditOps.count, 0);
        }
        Own<SceneContent>().DeleteAssembly(a);
    }
}

TEST_F(BlueprintBuildTest, AVarianceDrawsOneValuePerBuildWhateverTheMOCount)
{
    auto stateAfterBuild = [&](uint8_t variance) {
        StepOf(mCore)->mRandom.SetSeed(77);
        Assembly* a = NewAssembly("Many");
        for (int i = 0; i < 3; ++i)
            AddMO(a->mBlueprint, "M" + std::to_string(i), "box.png", {float(i) * 3.0f, 0.0f});
        a->mBlueprint.mRandomHueShift = variance;
        Build(a);
        const int32_t state = StepOf(mCore)->mRandom.GetState();
        Own<SceneContent>().DeleteAssembly(a);
        return state;
    };
    const int32_t plain = stateAfterBuild(0);
    const int32_t varied = stateAfterBuild(100);
    // Seeded with the plain build's final state, this generator takes one more step. The varied
    // build must end in the same state, so its three MOs share a single draw. The comparison
    // relies on SetSeed() taking up a value from GetState() unchanged.
    RandomGenerator oneMore;
    oneMore.SetSeed(plain);
    oneMore.GetRandom();
    EXPECT_EQ(varied, oneMore.GetState());
}

TEST_F(BlueprintBuildTest, ATransparentStoredPixelMovesToTheFirstOpaqueOne)
{
    Write("corner.png", test::ArtPng({"....", "..##", "..##", "...."}));
    Assembly* a = NewAssembly("Corner");
    BlueprintMO& entry = AddMO(a->mBlueprint, "C", "corner.png", {});
    // Pixel (0, 0) is transparent in this picture, so it cannot stay the crop point. The crop
    // values stored with it are cleared when the point moves.
    entry.mCropPointX = 0;
    entry.mCropPointY = 0;
    entry.mCropX = 1;
    entry.mCropY = 1;
    entry.mCropXX = 2;
    entry.mCropYY = 2;
    ASSERT_TRUE(Build(a));
    // Row 1 from the top holds the first opaque pixel: column 2, y 2 from the bottom.
    EXPECT_EQ(entry.mCropPointX, 2);
    EXPECT_EQ(entry.mCropPointY, 2);
    EXPECT_EQ(entry.mCropX + entry.mCropY + entry.mCropXX + entry.mCropYY, 0);
    EXPECT_EQ(entry.GetTextureKey(), entry.mTextureFile + ">2,2");
}

TEST_F(BlueprintBuildTest, MOsAreLaidOutAlongTheJointsInTheCurrentPose)
{
    Assembly* a = NewAssembly("Arm");
    AddMO(a->mBlueprint, "A", "box.png", {}, true);
    AddMO(a->mBlueprint, "B", "box.png", {7.0f, 7.0f});
    BlueprintJoint& joint = AddJoint(a->mBlueprint, "J", "A", "B", {1.0f, 0.0f}, {0.0f, 0.0f});
    // B's stored position (7, 7) does not count. B goes where its own joint offset (0, 0) meets
    // the offset (1, 0) on A, and it takes the quarter turn of this pose as its orientation.
    joint.mPoses.mList.data[0]->mAngle = std::numbers::pi_v<float> / 2.0f;
    ASSERT_TRUE(Build(a));
    const MO* b = a->GetMOByName("B");
    EXPECT_NEAR(b->mPosition.mX, 1.0f, 1e-4f);
    EXPECT_NEAR(b->mPosition.mY, 0.0f, 1e-4f);
    EXPECT_NEAR(b->mOrientation, std::numbers::pi_v<float> / 2.0f, 1e-4f);
    // The entry follows the layout.
    EXPECT_NEAR(a->mBlueprint.mMOs.data[1]->mPosition.mX, 1.0f, 1e-4f);
}

TEST_F(BlueprintBuildTest, ARefreshFollowsDeletedAndAddedEntriesInEntryOrder)
{
    Assembly* a = NewAssembly("Row");
    for (const char* name : {"A", "B", "C"})
        AddMO(a->mBlueprint, name, "box.png", {});
    ASSERT_TRUE(Build(a));
    // Kept as an ID because B's MO is gone after the refresh and a pointer to it would dangle.
    const int32_t idOfB = a->mMOs.data[1]->mID;
    Blueprint& b = a->mBlueprint;
    b.mMOs.Delete(1);
    // The entries become New, A, C. One MO has to go and one has to be made in front, so the
    // scene's list stays at three.
    BlueprintMO* added = b.mMOs.InsertNew(0);
    added->mName = "New";
    added->mTextureFile = Texture("red.png");
    ASSERT_TRUE(Build(a, {}, 0.0f, true));
    EXPECT_EQ(ListsOf(mCore)->mMOs.GetMOByID(idOfB), nullptr);
    EXPECT_EQ(ListsOf(mCore)->mMOs.count, 3);
    ASSERT_EQ(a->mMOs.count, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(a->mMOs.data[i]->mName, b.mMOs.data[i]->mName);
}

TEST_F(BlueprintBuildTest, MoveOnlyKeepsShapeMassAndHiddenState)
{
    Assembly* a = NewAssembly("Mover");
    AddMO(a->mBlueprint, "A", "box.png", {});
    ASSERT_TRUE(Build(a));
    MO* mo = a->mMOs.data[0];
    // Mass and hidden state are set on the MO and not in its entry, so they last only if the next
    // build moves this MO instead of making it again.
    mo->mMass = 123.0f;
    mo->Hide();
    const int32_t points = mo->mShape.mOutlineCount;
    AddMO(a->mBlueprint, "B", "box.png", {3.0f, 0.0f});
    ASSERT_TRUE(Build(a, {10.0f, 2.0f}, 0.0f, true, true));
    EXPECT_EQ(a->mMOs.data[0], mo);
    EXPECT_EQ(mo->mPosition, VectorF(10.0f, 2.0f));
    EXPECT_EQ(mo->mMass, 123.0f);
    EXPECT_TRUE(mo->mHidden);
    EXPECT_EQ(mo->mShape.mOutlineCount, points);
    // The new entry of the same call is built in full.
    ASSERT_EQ(a->mMOs.count, 2);
    EXPECT_GE(a->mMOs.data[1]->mShape.mOutlineCount, 3);
}

TEST_F(BlueprintBuildTest, AHologramTintsEveryMOAndHangsAMeshPSOnEach)
{
    // The library's hologram mesh, written for the test and removed after it.
    const std::string folder = win::NativePath(ResolvePath(u"DATA:Particle Systems"));
    // Remembered so that the clean-up removes the folder only if this test made it. A mesh file
    // that is already there stops the test before the clean-up could delete it.
    const bool hadFolder = std::filesystem::exists(folder);
    ASSERT_FALSE(std::filesystem::exists(folder + "/Blueprint Hologram Mesh.png"));
    Assembly* mesh = NewAssembly("Blueprint Hologram Mesh");
    mesh->mBlueprint.mPSs.AddNew()->mName = "Mesh";
    ASSERT_TRUE(Build(mesh));
    File picture;
    const bool saved = Own<BlueprintFileIO>().SaveBlueprintFile(u"Particle Systems", mesh, picture, false,
                                                                "Solvane Particle System", false, false, RectF());
    Own<SceneContent>().DeleteAssembly(mesh);

    Assembly* a = NewAssembly("Ghost");
    for (int i = 0; i < 3; ++i)
        AddMO(a->mBlueprint, "M" + std::to_string(i), "box.png", {float(i) * 3.0f, 0.0f});
    // The results are kept and checked after the files are removed, because a failing ASSERT
    // returns from the test at once and would leave the mesh file behind.
    const bool built = Build(a, {}, 0.0f, false, false, true);
    std::error_code ignored;
    std::filesystem::remove(folder + "/Blueprint Hologram Mesh.png", ignored);
    std::filesystem::remove(folder + "/backups/Blueprint Hologram Mesh.png", ignored);
    if (!hadFolder)
        std::filesystem::remove_all(folder, ignored);
    ASSERT_TRUE(saved);
    ASSERT_TRUE(built);
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        MO* mo = a->mMOs.data[i];
        ASSERT_EQ(mo->mLinkedPSs.count, 1);
        EXPECT_EQ(mo->mLinkedPSs.data[0]->mName, "Blueprint Hologram Mesh");
        ASSERT_TRUE(mo->mTextureIsPrivate);
        ASSERT_GT(mo->mTexture->mRGBAPixels.count, 0);
        // White tinted grey by (100, 120, 255).
        const uint8_t* p = reinterpret_cast<const uint8_t*>(mo->mTexture->mRGBAPixels.data);
        EXPECT_EQ(p[0], 100);
        EXPECT_EQ(p[1], 120);
        EXPECT_EQ(p[2], 255);
    }
}

}  // namespace
}  // namespace SLV
