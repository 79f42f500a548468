// The scene's per-frame drawing lists, texture collection, copies from other
// scenes' lists and the editor utilities, on the program's one set-up scene.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "assembly/Assembly.h"
#include "common/SharedOwners.h"
#include "foundation/SLVLogger.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneCopies.h"
#include "gameplay/SceneDrawLists.h"
#include "gameplay/SceneServices.h"
#include "particles/PS.h"
#include "physics/MO.h"
#include "render/Mesh.h"
#include "render/Texture.h"
#include "world/Light.h"
#include "world/LightList.h"
#include "world/SceneCameras.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneTerrain.h"
#include "world/TO.h"

namespace SLV::test {
namespace {

// Exercises the scene's services on one SceneCore that outlives the single tests, so a change
// stays until something undoes it. A test usually fills the scene's lists, calls SceneDrawLists,
// SceneCopies or SceneTerrain, and reads the outcome from the scratch arrays, lists and flags they
// leave behind. TearDown empties the object lists and resets the editing flags and the game
// camera. State it does not cover, such as the loading fade, the activity's blueprints or the
// layers, must be put back by the test that changes it.
class SceneDrawListsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A logger is made only when the program has none; the fixture owns that one, so it goes
        // away with the test.
        if (!gSLVLogger)
            mLogger = std::make_unique<SLVLogger>();
        mCore = &SharedCore();
    }
    void TearDown() override
    {
        SceneCore& s = *mCore;
        SceneContent& content = Shared<SceneContent>();
        SceneTerrain& terrain = Shared<SceneTerrain>();
        SceneCameras& cameras = Shared<SceneCameras>();
        // These loops count down because a deletion shortens the list, and this way the entries
        // still to be visited keep their places.
        for (int32_t i = ListsOf(s).mAssemblies.count - 1; i >= 0; --i)
            content.DeleteAssembly(ListsOf(s).mAssemblies.data[i]);
        // A texture may be a local of the test body, destroyed before TearDown runs. Clearing the
        // pointers first keeps the deletion of MOs, and of lights below, from following a dangling
        // one.
        for (int32_t i = ListsOf(s).mMOs.count - 1; i >= 0; --i)
            ListsOf(s).mMOs.data[i]->mTexture = nullptr;
        content.DeleteAllMOs(false);
        for (int32_t i = ListsOf(s).mLights.GetCount() - 1; i >= 0; --i)
        {
            ListsOf(s).mLights.GetAt(i)->mTexture = nullptr;
            content.DeleteLightAt(i, false);
        }
        for (int32_t i = ListsOf(s).mPSs.mPSs.count - 1; i >= 0; --i)
            content.DeletePSAt(i, false);
        for (int32_t i = terrain.mTOs.count - 1; i >= 0; --i)
            terrain.DeleteTO(i);
        // The edited PS may be one the loop above has deleted, so the pointer must not reach the
        // next test.
        EditModeOf(s).mEditedPS = nullptr;
        Shared<SceneCopies>().mSaveBPRequested = false;
        Shared<SceneEditorState>().mSaveBPAssembly = nullptr;
        EditModeOf(s).mBlueprintEditLightsOn = false;
        cameras.mGameCamera.mZoom = 1.28f;
        cameras.mGameCamera.mPosition = VectorF(512.0f, 512.0f);
    }

    // An empty world assembly whose position files it in the world grid, with
    // MOs of the given draw-order keys.
    Assembly* AddAssemblyAt(const VectorF& position, std::initializer_list<int32_t> keys)
    {
        SceneCore& s = *mCore;
        SceneContent& content = Shared<SceneContent>();
        Assembly* a = content.LoadAssemblyFromLibrary({.mPosition = position});
        EXPECT_NE(a, nullptr);
        for (int32_t key : keys)
        {
            MO* mo = content.AddMO(false);
            mo->mDrawOrderKey = key;
            a->AddMO(mo);
        }
        // The position is written and marked valid before AddAssembly, because the MOs are given
        // none here and the grid must file the assembly under this one.
        a->mApproxPos = position;
        a->mApproxPosValid = true;
        ListsOf(s).mWorldGrid.AddAssembly(a);
        // Left inactive, the assembly can be listed only through the grid; the active set is
        // listed whatever the view and would mask a wrong grid search.
        Shared<SceneServices>().SetAssemblyActive(a, false);
        return a;
    }

    std::unique_ptr<SLVLogger> mLogger;
    SceneCore* mCore = nullptr;
};

TEST_F(SceneDrawListsTest, VisibleListsFollowTheViewAndTheZoom)
{
    SceneDrawLists& drawLists = Shared<SceneDrawLists>();
    SceneCameras& cameras = Shared<SceneCameras>();
    // The keys are added out of order, so that the sorted 1, 3, 5 differs from the order of
    // insertion.
    Assembly* near = AddAssemblyAt(VectorF(512.0f, 512.0f), {5, 1, 3});
    Assembly* corner = AddAssemblyAt(VectorF(0.5f, 0.5f), {2});
    cameras.mGameCamera.mPosition = VectorF(512.0f, 512.0f);

    cameras.mGameCamera.mZoom = 10.9f;
    drawLists.ComputeVisibleMOs(cameras.GetFinalCamera());
    drawLists.SortVisibleMOs();
    ASSERT_EQ(drawLists.mAssemblyScratch.count, 1);
    EXPECT_EQ(drawLists.mAssemblyScratch.data[0], near);
    ASSERT_EQ(drawLists.mMOScratch.count, 3);
    for (int32_t i = 0, expected[] = {1, 3, 5}; i < 3; ++i)
        EXPECT_EQ(drawLists.mMOScratch.data[i]->mDrawOrderKey, expected[i]);

    // The zoom limit lies between 10.9 and 11.0. The scratch arrays still hold the previous result
    // here, so the zero counts also show that they are emptied when nothing is drawn.
    cameras.mGameCamera.mZoom = 11.0f;
    drawLists.ComputeVisibleMOs(cameras.GetFinalCamera());
    drawLists.SortVisibleMOs();
    EXPECT_EQ(drawLists.mAssemblyScratch.count, 0);
    EXPECT_EQ(drawLists.mMOScratch.count, 0);

    // A view over the left edge, far above fragment 0, still lists what fragment 0 holds.
    cameras.mGameCamera.mZoom = 1.28f;
    cameras.mGameCamera.mPosition = VectorF(5.0f, 900.0f);
    drawLists.ComputeVisibleMOs(cameras.GetFinalCamera());
    ASSERT_EQ(drawLists.mAssemblyScratch.count, 1);
    EXPECT_EQ(drawLists.mAssemblyScratch.data[0], corner);
    // Over fragment 0 itself its assemblies are listed once.
    cameras.mGameCamera.mPosition = VectorF(5.0f, 5.0f);
    drawLists.ComputeVisibleMOs(cameras.GetFinalCamera());
    ASSERT_EQ(drawLists.mAssemblyScratch.count, 1);
    EXPECT_EQ(drawLists.mAssemblyScratch.data[0], corner);
    cameras.mGameCamera.mPosition = VectorF(5.0f, 900.0f);

    // The active set is listed whatever the view, once.
    Shared<SceneServices>().SetAssemblyActive(near, true);
    // Two entries: corner through the grid as before, and near because it is active.
    drawLists.ComputeVisibleMOs(cameras.GetFinalCamera());
    EXPECT_EQ(drawLists.mAssemblyScratch.count, 2);
    // Now near is both active and in view, the case that could list it twice.
    cameras.mGameCamera.mPosition = VectorF(512.0f, 512.0f);
    drawLists.ComputeVisibleMOs(cameras.GetFinalCamera());
    EXPECT_EQ(drawLists.mAssemblyScratch.count, 1);
}

TEST_F(SceneDrawListsTest, AViewOutsideTheGridListsNothingWithAnError)
{
    SceneCameras& cameras = Shared<SceneCameras>();
    SceneDrawLists& drawLists = Shared<SceneDrawLists>();
    AddAssemblyAt(VectorF(512.0f, 512.0f), {1});
    // A NaN compares false with every number, so a range test such as x < 0 || x >= width would
    // let it pass. The assembly at (512, 512) gives the zero count its meaning.
    cameras.mGameCamera.mPosition = VectorF(std::numeric_limits<float>::quiet_NaN(), 512.0f);
    drawLists.ComputeVisibleMOs(cameras.GetFinalCamera());
    EXPECT_EQ(drawLists.mAssemblyScratch.count, 0);
    EXPECT_EQ(SLVLogger::GetLastError(), "ComputeVisibleMOs out of grid error");
}

TEST_F(SceneDrawListsTest, UsedTexturesRepeatOnlyForMOs)
{
    SceneContent& content = Shared<SceneContent>();
    Texture shared, lightTexture;
    for (int i = 0; i < 2; ++i)
    {
        content.AddMO(false)->mTexture = &shared;
        Light* light = content.AddLight(VectorF(100.0f + float(i), 100.0f), 2.0f);
        ASSERT_NE(light, nullptr);
        light->mTexture = &lightTexture;
    }
    BasicArray<Texture*> list;
    Shared<SceneDrawLists>().CollectUsedTextures(list);
    int mos = 0, lights = 0;
    // Counted by address, since the list may also hold other textures of the scene. Each texture
    // is used twice, so a count of 1 means the duplicate was dropped.
    for (int32_t i = 0; i < list.count; ++i)
    {
        mos += list.data[i] == &shared;
        lights += list.data[i] == &lightTexture;
    }
    EXPECT_EQ(mos, 2);
    EXPECT_EQ(lights, 1);
}

TEST_F(SceneDrawListsTest, ClonedLightsKeepAnEditIdOnlyWhileItIsFree)
{
    SceneCore& s = *mCore;
    SceneContent& content = Shared<SceneContent>();
    Light* present = content.AddLight(VectorF(10.0f, 10.0f), 2.0f);
    present->SetIncludeInScene(true);
    present->mSceneID = 5;
    // 20 lies above the ids 5, 9 and 11 used here, so a fresh id can be told from a kept one.
    EditModeOf(s).mNextEditId = 20;

    LightList source;
    for (int32_t id : {5, 9})
    {
        Light* light = source.AddLight(true);
        light->mSceneID = id;
        light->mSelected = true;
    }
    source.AddLight(true)->mSceneID = 11;  // not selected: not copied
    Light* excluded = source.AddLight(false);
    excluded->mSelected = true;  // not in the scene: not copied

    ASSERT_TRUE(Shared<SceneCopies>().CloneSelectedLightsFrom(source));
    // The light already present stays at index 0 and the two copies follow in source order, 5
    // before 9; the indexes below rely on that.
    ASSERT_EQ(ListsOf(s).mLights.GetCount(), 3);
    const Light* collided = ListsOf(s).mLights.GetAt(1);
    const Light* free = ListsOf(s).mLights.GetAt(2);
    // Loaded lights arrive unmarked: a colliding edit-ID gives way to a fresh one.
    EXPECT_GE(collided->mSceneID, 20);
    EXPECT_EQ(free->mSceneID, 9);
    EXPECT_TRUE(collided->mIncludeInScene && free->mIncludeInScene);
    EXPECT_TRUE(content.IsEditIdUnique(collided->mSceneID, collided));
}

TEST_F(SceneDrawListsTest, ClonedPSsTakeTheirRecordAndAFreeEditId)
{
    SceneCore& s = *mCore;
    PSList source;
    PS* from = source.AddPS();
    from->mName = "Smoke";
    from->mSelected = true;
    from->mIncludeInScene = true;
    from->mSceneID = 7;
    from->AddChildPS();
    source.AddPS()->mIncludeInScene = true;  // not selected: not copied
    // This PS already holds id 7 in the scene, so the copy cannot keep it and must get one from 30
    // upwards.
    PS* present = ListsOf(s).mPSs.AddPS();
    present->mScene = NamesOf(s).mScene;
    present->mIncludeInScene = true;
    present->mSceneID = 7;
    EditModeOf(s).mNextEditId = 30;

    ASSERT_TRUE(Shared<SceneCopies>().CloneSelectedPSsFrom(source));
    ASSERT_EQ(ListsOf(s).mPSs.mPSs.count, 2);
    const PS* copy = ListsOf(s).mPSs.mPSs.data[1];
    EXPECT_EQ(copy->mName, "Smoke");
    EXPECT_EQ(copy->mChildPSs.count, 1);
    EXPECT_TRUE(copy->mIncludeInScene);
    EXPECT_GE(copy->mSceneID, 30);
    // The copy belongs to the scene it was copied into; the test sets no mScene on the source.
    EXPECT_EQ(copy->mScene, NamesOf(s).mScene);
}

TEST_F(SceneDrawListsTest, FadeColour)
{
    SceneDrawLists& drawLists = Shared<SceneDrawLists>();
    struct Case
    {
        float override;
        float progress;
        uint8_t alpha;
    };
    // A negative override means none, and the progress counts instead. Otherwise the override
    // wins, as in {0.5, 1.0}, where the progress alone would give alpha 0. Fractions are not
    // truncated: 255 * 0.75 is 191.25, yet 192 is expected.
    const Case cases[] = {
        {0.0f, 0.0f, 255}, {0.5f, 1.0f, 128}, {1.0f, 0.0f, 0}, {-1.0f, 0.25f, 192}, {-1.0f, 0.0f, 255},
    };
    for (const Case& c : cases)
    {
        drawLists.mLoadingFadeOverride = c.override;
        drawLists.mLoadingFadeProgress = c.progress;
        const ColorRGBA color = drawLists.GetFadeColor();
        EXPECT_EQ(color.mAlpha, c.alpha) << c.override << " " << c.progress;
        EXPECT_EQ(color.mRed, 0);
    }
    // Both fields end at -1, because the draw lists are shared and TearDown does not reset them.
    drawLists.mLoadingFadeOverride = -1.0f;
    drawLists.mLoadingFadeProgress = 1.0f;
    const ColorRGBA clear = drawLists.GetFadeColor();
    EXPECT_EQ(clear.mAlpha, 0);
    drawLists.mLoadingFadeProgress = -1.0f;
}

TEST_F(SceneDrawListsTest, GravityGridTurnsWithTheLocalGravity)
{
    SceneCameras& cameras = Shared<SceneCameras>();
    cameras.mGameCamera.mPosition = VectorF(500.0f, 500.0f);
    Mesh mesh;
    Shared<SceneDrawLists>().BuildGravityGridMesh(mesh, cameras.GetFinalCamera());
    // The circle's ten segments, then 22 grid lines.
    ASSERT_EQ(mesh.mVertices.count, 2 * (10 + 22));
    // Gravity straight down: u = (0, -2), p = (2, 0); the grid starts at c - 5u - 5p.
    const VectorF corner = mesh.mVertices.data[20];
    EXPECT_FLOAT_EQ(corner.mX, 490.0f);
    EXPECT_FLOAT_EQ(corner.mY, 510.0f);
    const VectorF firstEnd = mesh.mVertices.data[21];
    EXPECT_FLOAT_EQ(firstEnd.mX, 510.0f);
    // Vertices 62 and 63 form the last line, which runs along u at +5p, hence x = 500 + 10.
    const VectorF lastStart = mesh.mVertices.data[62];
    EXPECT_FLOAT_EQ(lastStart.mX, 510.0f);
    EXPECT_EQ(mesh.mColors.data[0].mAlpha, 70);
}

TEST_F(SceneDrawListsTest, TerrainRectIsTheGridsOnceSetUp)
{
    SceneCore& s = *mCore;
    SceneTerrain& terrain = Shared<SceneTerrain>();
    WorldGrid& grid = ListsOf(s).mWorldGrid;
    ASSERT_TRUE(grid.mInitialised);
    // An object the grid does not hold yet counts for nothing.
    terrain.AddTO();
    EXPECT_EQ(terrain.GetTerrainRect(), RectF());

    // The expected rectangle fits whole quarter-unit cells: 101.1 goes down to 101.0 and 101.9 up
    // to 102.0, while 102.0 lies on a cell edge, counts to the next cell and gives 102.25.
    const VectorF points[] = {{101.1f, 101.1f}, {101.9f, 101.3f}, {101.5f, 102.0f}};
    const int32_t k = grid.mTerrainLines.AddObject(nullptr);
    ASSERT_TRUE(grid.RegisterTerrainLines(k, points, 3));
    ASSERT_TRUE(grid.IndexTerrainObjectLines(k));
    EXPECT_EQ(terrain.GetTerrainRect(), RectF(101.0f, 101.0f, 102.0f, 102.25f));
    // Key k was put into the grid without a TO, so TearDown's DeleteTO loop has no entry for it
    // and the index is reset here.
    grid.ResetTerrainIndex();
}

TEST_F(SceneDrawListsTest, LayersAreCopiedOnlyIntoASceneWithoutTerrain)
{
    SceneCore& s = *mCore;
    SceneCopies& copies = Shared<SceneCopies>();
    SceneTerrain& terrain = Shared<SceneTerrain>();
    LayerList source;
    source.ResetToDefaults();
    // With one layer fewer than the defaults the source differs in count from the scene; otherwise
    // a copy that did nothing would pass.
    source.DeleteLayerAt(0);
    const int32_t count = source.GetCount();
    ASSERT_NE(count, ListsOf(s).mLayers.GetCount());
    EXPECT_TRUE(copies.CopyLayersFrom(source));
    EXPECT_EQ(ListsOf(s).mLayers.GetCount(), count);
    source.ResetToDefaults();
    terrain.AddTO();
    EXPECT_FALSE(copies.CopyLayersFrom(source));
    EXPECT_EQ(ListsOf(s).mLayers.GetCount(), count);
    // With the terrain gone the copy is allowed again and gives the shared scene a default set of
    // layers back.
    terrain.DeleteTO(0);
    copies.CopyLayersFrom(source);
}

TEST_F(SceneDrawListsTest, LightSelectionText)
{
    SceneCore& s = *mCore;
    SceneDrawLists& drawLists = Shared<SceneDrawLists>();
    for (int i = 0; i < 3; ++i)
        Shared<SceneContent>().AddLight(VectorF(10.0f + float(i), 10.0f), 2.0f);
    // The text shows the selected index plus one: -1, no selection, reads 0, and index 2 reads 3.
    ListsOf(s).mLights.mLights.selected = -1;
    EXPECT_EQ(drawLists.GetLightSelectedInfo(), "0 of 3");
    ListsOf(s).mLights.mLights.selected = 2;
    EXPECT_EQ(drawLists.GetLightSelectedInfo(), "3 of 3");
    EditModeOf(s).mBlueprintEditLightsOn = true;
    EXPECT_EQ(drawLists.GetLightSelectedInfo(), "INSIDE BUILT BLUEPRINT");
}

TEST_F(SceneDrawListsTest, EditModeSwitchIgnoresElevenAndTheCurrentMode)
{
    SceneCore& s = *mCore;
    SceneDrawLists& drawLists = Shared<SceneDrawLists>();
    // TearDown leaves the activity's blueprints alone, so the test clears them before and after.
    RuntimeOf(s).mActivity->DeleteAllBlueprints();
    ActivityBlueprint* entry = RuntimeOf(s).mActivity->AddBlueprint(std::string(), -1);
    ASSERT_NE(entry, nullptr);
    EditModeOf(s).mEditWhat = 1;
    // Besides 11 and the current mode 1, -1 is ignored too. State and picture flag start at 3 and
    // 0, which an accepted switch to 8 turns into 0 and 1.
    for (int32_t mode : {11, 1, -1})
    {
        entry->mPictureChanged = 0;
        drawLists.mEditWhatState = 3;
        drawLists.SetEditWhat(mode);
        EXPECT_EQ(EditModeOf(s).mEditWhat, 1) << mode;
        EXPECT_EQ(drawLists.mEditWhatState, 3) << mode;
        EXPECT_EQ(entry->mPictureChanged, 0) << mode;
    }
    drawLists.SetEditWhat(8);
    EXPECT_EQ(EditModeOf(s).mEditWhat, 8);
    EXPECT_EQ(drawLists.mEditWhatState, 0);
    EXPECT_EQ(entry->mPictureChanged, 1);
    entry->mPictureChanged = 0;
    // Going from 8 to 5 changes the mode without marking the picture, unlike the step from 1 to 8.
    drawLists.SetEditWhat(5);
    EXPECT_EQ(entry->mPictureChanged, 0);
    RuntimeOf(s).mActivity->DeleteAllBlueprints();
}

TEST_F(SceneDrawListsTest, PSLibrarySaveTakesOnlyPlainFileNames)
{
    SceneCore& s = *mCore;
    SceneCopies& copies = Shared<SceneCopies>();
    PS* ps = ListsOf(s).mPSs.AddPS();
    ps->mScene = NamesOf(s).mScene;
    EditModeOf(s).mEditedPS = ps;
    struct Case
    {
        const char* encoded;
        const char16_t* path;  // empty: nothing is saved
        const char* name;
    };
    // The name is percent-decoded and only its last path component kept: %5C is a backslash, so
    // the second case comes down to Sparks.png. %2F is a slash, and the .. left after it is
    // refused, as are an empty name, a cut-off escape (%2) and one without hex digits (%zz).
    const Case cases[] = {
        {"Fire%20Ball.png", u"Fire Ball.png", "Fire Ball"},
        {"..%5C..%5CSparks.png", u"Sparks.png", "Sparks"},
        {"Smoke%2", u"", ""},
        {"Smoke%zz.png", u"", ""},
        {"", u"", ""},
        {"..%2F..", u"", ""},
    };
    for (const Case& c : cases)
    {
        copies.mSaveBPRequested = false;
        Shared<SceneEditorState>().mSaveBPAssembly = nullptr;
        copies.SavePSToPSLib(c.encoded);
        const std::u16string path = c.path;
        ASSERT_EQ(copies.mSaveBPRequested, !path.empty()) << c.encoded;
        if (path.empty())
            continue;
        Assembly* a = copies.GetPSSaveAssembly();
        ASSERT_NE(a, nullptr) << c.encoded;
        EXPECT_EQ(a->mFilePath, path);
        EXPECT_EQ(a->GetName(), c.name);
        EXPECT_EQ(copies.GetPSSaveFolder(), u"Particle Systems");
        EXPECT_EQ(copies.mSaveBPPS, ps);
        ASSERT_EQ(a->mPSs.count, 1);
        // The assembly holds a copy while mSaveBPPS keeps the original, so deleting the assembly
        // below leaves ps usable for the next case.
        EXPECT_NE(a->mPSs.data[0], ps);
        Shared<SceneContent>().DeleteAssembly(a);
        // Deleting the assembly must also clear the pending save, or the getter would hand out a
        // dangling pointer.
        EXPECT_EQ(copies.GetPSSaveAssembly(), nullptr);
    }
}

}  // namespace
}  // namespace SLV::test
