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
#include "common/SharedScene.h"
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
#include "world/SceneTerrain.h"
#include "world/TO.h"
#include "world/scene/Scene.h"

namespace SLV::test {
namespace {

class SceneDrawListsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!gSLVLogger)
            mLogger = std::make_unique<SLVLogger>();
        mScene = &SharedScene();
    }
    void TearDown() override
    {
        Scene& s = *mScene;
        for (int32_t i = s.mAssemblies.count - 1; i >= 0; --i)
            s.Content().DeleteAssembly(s.mAssemblies.data[i]);
        for (int32_t i = s.mMOs.count - 1; i >= 0; --i)
            s.mMOs.data[i]->mTexture = nullptr;
        s.Content().DeleteAllMOs(false);
        for (int32_t i = s.mLights.GetCount() - 1; i >= 0; --i)
        {
            s.mLights.GetAt(i)->mTexture = nullptr;
            s.Content().DeleteLightAt(i, false);
        }
        for (int32_t i = s.mPSs.mPSs.count - 1; i >= 0; --i)
            s.Content().DeletePSAt(i, false);
        for (int32_t i = s.Terrain().mTOs.count - 1; i >= 0; --i)
            s.Terrain().DeleteTO(i);
        s.mEditedPS = nullptr;
        s.Copies().mSaveBPRequested = false;
        s.mSaveBPAssembly = nullptr;
        s.mBlueprintEditLightsOn = false;
        s.Cameras().mGameCamera.mZoom = 1.28f;
        s.Cameras().mGameCamera.mPosition = VectorF(512.0f, 512.0f);
    }

    // An empty world assembly whose position files it in the world grid, with
    // MOs of the given draw-order keys.
    Assembly* AddAssemblyAt(const VectorF& position, std::initializer_list<int32_t> keys)
    {
        Scene& s = *mScene;
        Assembly* a =
            s.Content().LoadBlueprintAssembly(false, std::string(), position, 0.0f, false, false, false, false);
        EXPECT_NE(a, nullptr);
        for (int32_t key : keys)
        {
            MO* mo = s.Content().AddMO(false);
            mo->mDrawOrderKey = key;
            a->AddMO(mo);
        }
        a->mApproxPos = position;
        a->mApproxPosValid = true;
        s.mWorldGrid.AddAssembly(a);
        s.Services().SetAssemblyActive(a, false);
        return a;
    }

    std::unique_ptr<SLVLogger> mLogger;
    Scene* mScene = nullptr;
};

TEST_F(SceneDrawListsTest, VisibleListsFollowTheViewAndTheZoom)
{
    Scene& s = *mScene;
    Assembly* near = AddAssemblyAt(VectorF(512.0f, 512.0f), {5, 1, 3});
    Assembly* corner = AddAssemblyAt(VectorF(0.5f, 0.5f), {2});
    s.Cameras().mGameCamera.mPosition = VectorF(512.0f, 512.0f);

    s.Cameras().mGameCamera.mZoom = 10.9f;
    s.DrawLists().ComputeVisibleMOs(s.Cameras().GetFinalCamera());
    s.DrawLists().SortVisibleMOs();
    ASSERT_EQ(s.DrawLists().mAssemblyScratch.count, 1);
    EXPECT_EQ(s.DrawLists().mAssemblyScratch.data[0], near);
    ASSERT_EQ(s.DrawLists().mMOScratch.count, 3);
    for (int32_t i = 0, expected[] = {1, 3, 5}; i < 3; ++i)
        EXPECT_EQ(s.DrawLists().mMOScratch.data[i]->mDrawOrderKey, expected[i]);

    s.Cameras().mGameCamera.mZoom = 11.0f;
    s.DrawLists().ComputeVisibleMOs(s.Cameras().GetFinalCamera());
    s.DrawLists().SortVisibleMOs();
    EXPECT_EQ(s.DrawLists().mAssemblyScratch.count, 0);
    EXPECT_EQ(s.DrawLists().mMOScratch.count, 0);

    // A view over the left edge, far above fragment 0, still lists what fragment 0 holds.
    s.Cameras().mGameCamera.mZoom = 1.28f;
    s.Cameras().mGameCamera.mPosition = VectorF(5.0f, 900.0f);
    s.DrawLists().ComputeVisibleMOs(s.Cameras().GetFinalCamera());
    ASSERT_EQ(s.DrawLists().mAssemblyScratch.count, 1);
    EXPECT_EQ(s.DrawLists().mAssemblyScratch.data[0], corner);
    // Over fragment 0 itself its assemblies are listed once.
    s.Cameras().mGameCamera.mPosition = VectorF(5.0f, 5.0f);
    s.DrawLists().ComputeVisibleMOs(s.Cameras().GetFinalCamera());
    ASSERT_EQ(s.DrawLists().mAssemblyScratch.count, 1);
    EXPECT_EQ(s.DrawLists().mAssemblyScratch.data[0], corner);
    s.Cameras().mGameCamera.mPosition = VectorF(5.0f, 900.0f);

    // The active set is listed whatever the view, once.
    s.Services().SetAssemblyActive(near, true);
    s.DrawLists().ComputeVisibleMOs(s.Cameras().GetFinalCamera());
    EXPECT_EQ(s.DrawLists().mAssemblyScratch.count, 2);
    s.Cameras().mGameCamera.mPosition = VectorF(512.0f, 512.0f);
    s.DrawLists().ComputeVisibleMOs(s.Cameras().GetFinalCamera());
    EXPECT_EQ(s.DrawLists().mAssemblyScratch.count, 1);
}

TEST_F(SceneDrawListsTest, AViewOutsideTheGridListsNothingWithAnError)
{
    Scene& s = *mScene;
    AddAssemblyAt(VectorF(512.0f, 512.0f), {1});
    s.Cameras().mGameCamera.mPosition = VectorF(std::numeric_limits<float>::quiet_NaN(), 512.0f);
    s.DrawLists().ComputeVisibleMOs(s.Cameras().GetFinalCamera());
    EXPECT_EQ(s.DrawLists().mAssemblyScratch.count, 0);
    EXPECT_EQ(SLVLogger::GetLastError(), "ComputeVisibleMOs out of grid error");
}

TEST_F(SceneDrawListsTest, UsedTexturesRepeatOnlyForMOs)
{
    Scene& s = *mScene;
    Texture shared, lightTexture;
    for (int i = 0; i < 2; ++i)
    {
        s.Content().AddMO(false)->mTexture = &shared;
        Light* light = s.Content().AddLight(VectorF(100.0f + float(i), 100.0f), 2.0f);
        ASSERT_NE(light, nullptr);
        light->mTexture = &lightTexture;
    }
    BasicArray<Texture*> list;
    s.DrawLists().CollectUsedTextures(list);
    int mos = 0, lights = 0;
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
    Scene& s = *mScene;
    Light* present = s.Content().AddLight(VectorF(10.0f, 10.0f), 2.0f);
    present->SetIncludeInScene(true);
    present->mSceneID = 5;
    s.mNextEditId = 20;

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

    ASSERT_TRUE(s.Copies().CloneSelectedLightsFrom(source));
    ASSERT_EQ(s.mLights.GetCount(), 3);
    const Light* collided = s.mLights.GetAt(1);
    const Light* free = s.mLights.GetAt(2);
    // Loaded lights arrive unmarked: a colliding edit-ID gives way to a fresh one.
    EXPECT_GE(collided->mSceneID, 20);
    EXPECT_EQ(free->mSceneID, 9);
    EXPECT_TRUE(collided->mIncludeInScene && free->mIncludeInScene);
    EXPECT_TRUE(s.Content().IsEditIdUnique(collided->mSceneID, collided));
}

TEST_F(SceneDrawListsTest, ClonedPSsTakeTheirRecordAndAFreeEditId)
{
    Scene& s = *mScene;
    PSList source;
    PS* from = source.AddPS();
    from->mName = "Smoke";
    from->mSelected = true;
    from->mIncludeInScene = true;
    from->mSceneID = 7;
    from->AddChildPS();
    source.AddPS()->mIncludeInScene = true;  // not selected: not copied
    PS* present = s.mPSs.AddPS();
    present->mScene = &s;
    present->mIncludeInScene = true;
    present->mSceneID = 7;
    s.mNextEditId = 30;

    ASSERT_TRUE(s.Copies().CloneSelectedPSsFrom(source));
    ASSERT_EQ(s.mPSs.mPSs.count, 2);
    const PS* copy = s.mPSs.mPSs.data[1];
    EXPECT_EQ(copy->mName, "Smoke");
    EXPECT_EQ(copy->mChildPSs.count, 1);
    EXPECT_TRUE(copy->mIncludeInScene);
    EXPECT_GE(copy->mSceneID, 30);
    EXPECT_EQ(copy->mScene, &s);
}

TEST_F(SceneDrawListsTest, FadeColour)
{
    Scene& s = *mScene;
    struct Case
    {
        float override;
        float progress;
        uint8_t alpha;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 255}, {0.5f, 1.0f, 128}, {1.0f, 0.0f, 0}, {-1.0f, 0.25f, 192}, {-1.0f, 0.0f, 255},
    };
    for (const Case& c : cases)
    {
        s.DrawLists().mLoadingFadeOverride = c.override;
        s.DrawLists().mLoadingFadeProgress = c.progress;
        const ColorRGBA color = s.DrawLists().GetFadeColor();
        EXPECT_EQ(color.mAlpha, c.alpha) << c.override << " " << c.progress;
        EXPECT_EQ(color.mRed, 0);
    }
    s.DrawLists().mLoadingFadeOverride = -1.0f;
    s.DrawLists().mLoadingFadeProgress = 1.0f;
    const ColorRGBA clear = s.DrawLists().GetFadeColor();
    EXPECT_EQ(clear.mAlpha, 0);
    s.DrawLists().mLoadingFadeProgress = -1.0f;
}

TEST_F(SceneDrawListsTest, GravityGridTurnsWithTheLocalGravity)
{
    Scene& s = *mScene;
    s.Cameras().mGameCamera.mPosition = VectorF(500.0f, 500.0f);
    Mesh mesh;
    s.DrawLists().BuildGravityGridMesh(mesh, s.Cameras().GetFinalCamera());
    // The circle's ten segments, then 22 grid lines.
    ASSERT_EQ(mesh.mVertices.count, 2 * (10 + 22));
    // Gravity straight down: u = (0, -2), p = (2, 0); the grid starts at c - 5u - 5p.
    const VectorF corner = mesh.mVertices.data[20];
    EXPECT_FLOAT_EQ(corner.mX, 490.0f);
    EXPECT_FLOAT_EQ(corner.mY, 510.0f);
    const VectorF firstEnd = mesh.mVertices.data[21];
    EXPECT_FLOAT_EQ(firstEnd.mX, 510.0f);
    const VectorF lastStart = mesh.mVertices.data[62];
    EXPECT_FLOAT_EQ(lastStart.mX, 510.0f);
    EXPECT_EQ(mesh.mColors.data[0].mAlpha, 70);
}

TEST_F(SceneDrawListsTest, TerrainRectIsTheGridsOnceSetUp)
{
    Scene& s = *mScene;
    WorldGrid& grid = s.mWorldGrid;
    ASSERT_TRUE(grid.mInitialised);
    // An object the grid does not hold yet counts for nothing.
    s.Terrain().AddTO();
    EXPECT_EQ(s.Terrain().GetTerrainRect(), RectF());

    const VectorF points[] = {{101.1f, 101.1f}, {101.9f, 101.3f}, {101.5f, 102.0f}};
    const int32_t k = grid.mTerrainLines.AddObject(nullptr);
    ASSERT_TRUE(grid.RegisterTerrainLines(k, points, 3));
    ASSERT_TRUE(grid.IndexTerrainObjectLines(k));
    EXPECT_EQ(s.Terrain().GetTerrainRect(), RectF(101.0f, 101.0f, 102.0f, 102.25f));
    grid.ResetTerrainIndex();
}

TEST_F(SceneDrawListsTest, LayersAreCopiedOnlyIntoASceneWithoutTerrain)
{
    Scene& s = *mScene;
    LayerList source;
    source.ResetToDefaults();
    source.DeleteLayerAt(0);
    const int32_t count = source.GetCount();
    ASSERT_NE(count, s.mLayers.GetCount());
    EXPECT_TRUE(s.Copies().CopyLayersFrom(source));
    EXPECT_EQ(s.mLayers.GetCount(), count);
    source.ResetToDefaults();
    s.Terrain().AddTO();
    EXPECT_FALSE(s.Copies().CopyLayersFrom(source));
    EXPECT_EQ(s.mLayers.GetCount(), count);
    s.Terrain().DeleteTO(0);
    s.Copies().CopyLayersFrom(source);
}

TEST_F(SceneDrawListsTest, LightSelectionText)
{
    Scene& s = *mScene;
    for (int i = 0; i < 3; ++i)
        s.Content().AddLight(VectorF(10.0f + float(i), 10.0f), 2.0f);
    s.mLights.mLights.selected = -1;
    EXPECT_EQ(s.DrawLists().GetLightSelectedInfo(), "0 of 3");
    s.mLights.mLights.selected = 2;
    EXPECT_EQ(s.DrawLists().GetLightSelectedInfo(), "3 of 3");
    s.mBlueprintEditLightsOn = true;
    EXPECT_EQ(s.DrawLists().GetLightSelectedInfo(), "INSIDE BUILT BLUEPRINT");
}

TEST_F(SceneDrawListsTest, EditModeSwitchIgnoresElevenAndTheCurrentMode)
{
    Scene& s = *mScene;
    s.mActivity->DeleteAllBlueprints();
    ActivityBlueprint* entry = s.mActivity->AddBlueprint(std::string(), -1);
    ASSERT_NE(entry, nullptr);
    s.mEditWhat = 1;
    for (int32_t mode : {11, 1, -1})
    {
        entry->mPictureChanged = 0;
        s.mEditWhatState = 3;
        s.DrawLists().SetEditWhat(mode);
        EXPECT_EQ(s.mEditWhat, 1) << mode;
        EXPECT_EQ(s.mEditWhatState, 3) << mode;
        EXPECT_EQ(entry->mPictureChanged, 0) << mode;
    }
    s.DrawLists().SetEditWhat(8);
    EXPECT_EQ(s.mEditWhat, 8);
    EXPECT_EQ(s.mEditWhatState, 0);
    EXPECT_EQ(entry->mPictureChanged, 1);
    entry->mPictureChanged = 0;
    s.DrawLists().SetEditWhat(5);
    EXPECT_EQ(entry->mPictureChanged, 0);
    s.mActivity->DeleteAllBlueprints();
}

TEST_F(SceneDrawListsTest, PSLibrarySaveTakesOnlyPlainFileNames)
{
    Scene& s = *mScene;
    PS* ps = s.mPSs.AddPS();
    ps->mScene = &s;
    s.mEditedPS = ps;
    struct Case
    {
        const char* encoded;
        const char16_t* path;  // empty: nothing is saved
        const char* name;
    };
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
        s.Copies().mSaveBPRequested = false;
        s.mSaveBPAssembly = nullptr;
        s.Copies().SavePSToPSLib(c.encoded);
        const std::u16string path = c.path;
        ASSERT_EQ(s.Copies().mSaveBPRequested, !path.empty()) << c.encoded;
        if (path.empty())
            continue;
        Assembly* a = s.Copies().GetPSSaveAssembly();
        ASSERT_NE(a, nullptr) << c.encoded;
        EXPECT_EQ(a->mFilePath, path);
        EXPECT_EQ(a->GetName(), c.name);
        EXPECT_EQ(s.Copies().GetPSSaveFolder(), u"Particle Systems");
        EXPECT_EQ(s.Copies().mSaveBPPS, ps);
        ASSERT_EQ(a->mPSs.count, 1);
        EXPECT_NE(a->mPSs.data[0], ps);
        s.Content().DeleteAssembly(a);
        EXPECT_EQ(s.Copies().GetPSSaveAssembly(), nullptr);
    }
}

}  // namespace
}  // namespace SLV::test
