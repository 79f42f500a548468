// World drawing as recorded commands, where the order or the presence of
// commands is the point. The buffer is not in instant mode, so nothing here
// needs GL.
#include <SDL2/SDL_timer.h>

#include <vector>

#include "Fixtures.h"
#include "MeshFixtures.h"
#include "WorldFixtures.h"
#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "assembly/Assembly.h"
#include "assembly/Construct.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/StringArray.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "gameplay/BlueprintMenu.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerList.h"
#include "gameplay/SceneConstructs.h"
#include "gameplay/SceneServices.h"
#include "persistence/BlueprintUndo.h"
#include "physics/Joint.h"
#include "render/Picture.h"
#include "render/Texture.h"
#include "render/draw/WorldDraw.h"
#include "ui/LoadingScreen.h"
#include "world/BlueprintEditLists.h"
#include "world/BlueprintEditState.h"
#include "world/Radar.h"
#include "world/SceneCameras.h"
#include "world/SceneDayLight.h"
#include "world/SceneDrawing.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"
#include "world/SceneWorldCalls.h"
#include "world/SceneWorldLinks.h"

namespace SLV::test {

namespace {

using Type = RenderCommandType;

// Records the drawing of a small world and lets the tests read the commands back. A test calls
// BuildWorld, changes the scene through the returned FrameScene, draws, and then asks Drawn,
// Targets, DrawnAlpha or VertexAlphas what is in the buffer. These readers see everything recorded
// since the last Empty, so two draws without an Empty between them are counted together.
class WorldDrawCommandsTest : public MeshTest
{
protected:
    void SetUp() override
    {
        MeshTest::SetUp();
        mRenderer = std::make_unique<Renderer>();
        mDraw = std::make_unique<WorldDraw>(*mRenderer);
        Renderer& r = *mRenderer;
        // With instant mode off the commands stay in the buffer, which is what ReadCommands goes
        // through and why no GL context is needed.
        r.mCurrentCom->mInstant = 0;
        r.mWidth = r.mHeight = 64;
        r.mGivenSize = VectorI(64, 64);
        r.mGivenSizeF = VectorF(64.0f, 64.0f);
        // The light map's target is made by hand here. Targets compares against this pointer to
        // tell the light map from other targets.
        r.Records().mMainRenderTexture = r.Records().CreateRenderTexture(VectorI(64, 64), 3, true);
        r.SetViewRect(RectF(0.0f, 0.0f, WorldViewSize, WorldViewSize));
    }
    void TearDown() override
    {
        // The order matters: WorldDraw was given a reference to the renderer, so it goes before
        // the renderer does, and the world was built on the textures of the base fixture, so it
        // goes before the base is torn down.
        mWorld.reset();
        mDraw.reset();
        mRenderer.reset();
        MeshTest::TearDown();
    }

    // Unlit, day, sky and lit layers at indexes -3 to 0.
    // With a drawing of its own: these frames are only recorded, so a light
    // map the last world's frame kept was never drawn.
    const FrameScene& BuildWorld(const std::vector<int32_t>& types = {3, 2, 1, 0})
    {
        mDraw = std::make_unique<WorldDraw>(*mRenderer);
        // The previous world is destroyed by this assignment, so a FrameScene reference or a mesh
        // of an earlier call is dead afterwards. Tests that build a world for each case take the
        // new reference each time.
        mWorld = std::make_unique<WorldFixture>();
        mWorld->Build(*mTextures, types);
        // A pending reset would put an extra discovery map pass in front of the light map and
        // change every string Targets returns. The test of the reset switches it on again itself.
        mWorld->Frame().mDrawing.mDiscoveryMapReset = false;
        return mWorld->Frame();
    }
    GLRenderCom& Com() { return *mRenderer->mCurrentCom; }
    void DrawWorld()
    {
        // Emptied first, so the readers see one frame only and a test can draw the same world
        // several times in a row.
        Com().Empty();
        FrameRequest request;
        request.mScene = &mWorld->Frame();
        request.mDrawSceneTexts = true;
        mDraw->DrawGamePath(request);
    }
    // Looks for the mesh's GL record in both kinds of draw command, as meshes may be drawn whole
    // or by ranges. Binding alone does not count as drawn.
    bool Drawn(const Mesh& mesh)
    {
        GLMesh* glMesh = GLMeshOf(mesh);
        for (const RecordedCommand& c : ReadCommands(Com()))
        {
            if (c.mType == Type::DrawMesh && c.Payload<DrawMeshPayload>().mMesh == glMesh)
                return true;
            if (c.mType == Type::DrawMeshRange && c.Payload<DrawMeshRangePayload>().mMesh == glMesh)
                return true;
        }
        return false;
    }
    // The render-target switches in order: 'L' light map, 'D' discovery map, 'W' the window
    // (set up for the layers, and again for the screen texts and windows).
    std::string Targets()
    {
        std::string targets;
        // May be null while no render texture exists for the discovery map; the test below checks
        // it first, so that a command with a null target is not taken for 'D'. A target that fits
        // none of the three gives '?', which makes the comparison fail visibly.
        RenderTexture* discovery = mRenderer->Records().FindRenderTexture(mWorld->Frame().mDayLight.mDiscoveryMapFile);
        for (const RecordedCommand& c : ReadCommands(Com()))
            if (c.mType == Type::SetRenderTarget)
            {
                const auto p = c.Payload<SetRenderTargetPayload>();
                targets += p.mMode == 0                                 ? 'W'
                           : p.mTarget == mRenderer->Records().mMainRenderTexture ? 'L'
                           : discovery && p.mTarget == discovery        ? 'D'
                                                                        : '?';
            }
        return targets;
    }
    // The constant alpha the mesh was drawn with: 255 when drawn plainly, -1 when not drawn.
    int32_t DrawnAlpha(const Mesh& mesh)
    {
        // Follows the commands as state: binding this mesh sets the alpha back to 255, a vertex
        // colour after it replaces the alpha, and the first DrawMesh returns it. Binding another
        // mesh ends the search until this one is bound again. DrawMeshRange is not looked at, so a
        // mesh drawn only by ranges gives -1.
        GLMesh* glMesh = GLMeshOf(mesh);
        bool bound = false;
        int32_t alpha = 255;
        for (const RecordedCommand& c : ReadCommands(Com()))
        {
            if (c.mType == Type::BindMesh)
            {
                bound = c.Payload<BindMeshPayload>().mMesh == glMesh;
                alpha = 255;
            }
            else if (bound && c.mType == Type::SetVertexColor)
                alpha = c.Payload<ColorRGBA>().mAlpha;
            else if (bound && c.mType == Type::DrawMesh)
                return alpha;
        }
        return -1;
    }
    // Collects the alpha of every vertex colour command in order, whichever mesh it was meant for.
    // An empty result means that no colour was set at all, which differs from a list of 255s.
    std::vector<uint8_t> VertexAlphas()
    {
        std::vector<uint8_t> alphas;
        for (const RecordedCommand& c : ReadCommands(Com()))
            if (c.mType == Type::SetVertexColor)
                alphas.push_back(c.Payload<ColorRGBA>().mAlpha);
        return alphas;
    }

    // Declared before mDraw, since members are destroyed in reverse order and WorldDraw refers to
    // the renderer.
    std::unique_ptr<Renderer> mRenderer;

    std::unique_ptr<WorldDraw> mDraw;
    std::unique_ptr<WorldFixture> mWorld;
};

// Zoom 11 is the first value at which play leaves out the light passes, as 10.99 still gives
// "LDWW". Edit mode ignores the limit. A menu scene skips the passes too but keeps its sky and lit
// layers, so the targets and the layers have to be checked separately.
TEST_F(WorldDrawCommandsTest, ZoomedOutPlayLeavesOutTheLightPassesAndTheLitLayers)
{
    struct Case
    {
        const char* mName;
        bool mEdit;
        bool mMenu;
        float mZoom;
        const char* mTargets;
        bool mLitLayersDrawn;
    };
    const Case cases[] = {
        {"play at zoom 11", false, false, 11.0f, "WW", false},
        {"play at zoom 10.99", false, false, 10.99f, "LDWW", true},
        {"edit at zoom 11", true, false, 11.0f, "LDWW", true},
        {"edit at zoom 30", true, false, 30.0f, "LDWW", true},
        {"menu scene at zoom 11", false, true, 11.0f, "WW", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        const FrameScene& scene = BuildWorld();
        scene.mMode.mEditMode = c.mEdit;
        scene.mStep.mIsMenuScene = c.mMenu;
        scene.mCameras.GetFinalCamera().mZoom = c.mZoom;
        DrawWorld();
        EXPECT_EQ(Targets(), c.mTargets);
        // The unlit and day layers are expected in every case, which shows that the missing sky
        // and lit layers are left out by their type and not because the whole frame is empty.
        EXPECT_TRUE(Drawn(mWorld->TOAt(-3).mMainMesh));   // unlit
        EXPECT_TRUE(Drawn(mWorld->TOAt(-2).mMainMesh));   // day
        EXPECT_EQ(Drawn(mWorld->TOAt(-1).mMainMesh), c.mLitLayersDrawn);   // sky
        EXPECT_EQ(Drawn(mWorld->TOAt(0).mMainMesh), c.mLitLayersDrawn);    // lit
    }
}

// With a reset pending the discovery map comes first, ahead of the light map: "DLWW" at zoom 5,
// where a frame without a reset gives "LDWW". There is no second 'D' after the 'L'. At zoom 11 the
// light pass falls away and only the reset's 'D' is left before the window.
TEST_F(WorldDrawCommandsTest, DiscoveryResetRunsOnceBeforeTheLightPassEvenWhenItIsSkipped)
{
    for (const float zoom : {11.0f, 5.0f})
    {
        SCOPED_TRACE(zoom);
        const FrameScene& scene = BuildWorld();
        scene.mDrawing.mDiscoveryMapReset = true;
        scene.mCameras.GetFinalCamera().mZoom = zoom;
        DrawWorld();
        EXPECT_EQ(Targets(), zoom >= 11.0f ? "DWW" : "DLWW");
        // Drawing clears the request itself, whether or not the light pass ran, so that the next
        // frame does not reset the map again.
        EXPECT_FALSE(scene.mDrawing.mDiscoveryMapReset);
    }
}

// The visible flag of a layer counts in edit mode only: the same hidden sky layer is missing from
// the first frame and back in the second, once edit mode is off.
TEST_F(WorldDrawCommandsTest, HiddenAndTransparentLayersAreLeftOut)
{
    const FrameScene& scene = BuildWorld();
    mWorld->LayerAt(-1).mVisible = false;
    scene.mMode.mEditMode = true;
    DrawWorld();
    EXPECT_FALSE(Drawn(mWorld->TOAt(-1).mMainMesh));
    EXPECT_TRUE(Drawn(mWorld->TOAt(0).mMainMesh));
    scene.mMode.mEditMode = false;
    DrawWorld();
    EXPECT_TRUE(Drawn(mWorld->TOAt(-1).mMainMesh));

    // A day layer whose colour has no alpha is left out with its terrain.
    scene.mDayLight.mDayLight.mLayerTintColorsAlpha.Add({0.0f, ColorRGBA(255, 255, 255, 0)});
    // The tint has alpha 0 and applies to the day layer at -2. The unlit layer at -3 does not take
    // the day tint, so it must still be there.
    DrawWorld();
    EXPECT_FALSE(Drawn(mWorld->TOAt(-2).mMainMesh));
    EXPECT_TRUE(Drawn(mWorld->TOAt(-3).mMainMesh));
}

// The expected bytes are 255 times the alpha, rounded: 0.5 gives 127.5 and so 128, and 0.999 gives
// 254.7 and so 255. At alpha 0 the terrain is still drawn, with alpha 0, which DrawnAlpha tells
// apart from the -1 of a mesh that is not drawn.
TEST_F(WorldDrawCommandsTest, AZoneFadeDimsTheTerrainOutsideEditModeOnly)
{
    const FrameScene& scene = BuildWorld({3});
    TO& to = mWorld->TOAt(0);
    struct Case
    {
        bool mEdit;
        float mAlpha;
        int32_t mDrawnAlpha;
    };
    // Outside edit mode the alpha rounds to a byte; the editor always shows the object whole.
    const Case cases[] = {{false, 1.0f, 255}, {false, 0.5f, 128}, {false, 0.999f, 255}, {false, 0.0f, 0},
                          {true, 0.5f, 255}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "edit " << c.mEdit << " alpha " << c.mAlpha);
        scene.mMode.mEditMode = c.mEdit;
        to.mAlpha = c.mAlpha;
        DrawWorld();
        EXPECT_EQ(DrawnAlpha(to.mMainMesh), c.mDrawnAlpha);
    }
}

TEST_F(WorldDrawCommandsTest, QuadTreesShowOnlyWhileTheirSwitchesAreOn)
{
    const FrameScene& scene = BuildWorld({3, 0});
    scene.mLists.mLayers.mLayers.selected = 0;  // layer -1
    Layer& selected = mWorld->LayerAt(-1);
    Layer& main = mWorld->LayerAt(0);
    mWorld->AddLight(VectorF(32.0f, 32.0f), 5.0f);  // filed in layer 0's light tree
    DrawOptions& o = scene.mRuntime.mDrawOptions;
    // Asks for a binding, where Drawn asks for a draw command, since only the bound mesh tells
    // which tree is shown. The check for a null GL record keeps a mesh that was never uploaded
    // from matching a command without a mesh.
    auto shown = [&](const Mesh& mesh) {
        for (const RecordedCommand& c : ReadCommands(Com()))
            if (c.mType == Type::BindMesh && GLMeshOf(mesh) && c.Payload<BindMeshPayload>().mMesh == GLMeshOf(mesh))
                return true;
        return false;
    };
    // With the options as the scene starts with, not one mesh may be bound, although the trees
    // have something to show.
    Com().Empty();
    mDraw->Layers().DrawQuadTrees(&scene);
    EXPECT_EQ(CountCommands(Com(), Type::BindMesh), 0);

    o.mSceneEditShowTOTree = true;
    o.mSceneEditShowLightsTree = true;
    Com().Empty();
    mDraw->Layers().DrawQuadTrees(&scene);
    // The terrain tree follows the selected layer, here -1, and not the main layer. The light tree
    // of layer 0 shows although that layer is not the selected one. The particle tree stays away
    // because its own switch was not turned on.
    EXPECT_TRUE(shown(selected.mTOTreeMesh)) << "the selected layer's terrain tree";
    EXPECT_FALSE(shown(main.mTOTreeMesh));
    EXPECT_GT(selected.mTOTreeMesh.mVertices.count, 0);
    EXPECT_FALSE(shown(selected.mPSTreeMesh));
    EXPECT_TRUE(shown(main.mLightTreeMesh)) << "layer 0's light tree";
    o = DrawOptions();
}

namespace {

// The blueprint lookup of a scene that finds every name in one library kind.
int32_t gFoundKind = -1;
// Stands in for the scene's blueprint lookup. Its parameters leave no room for the test's own
// data, so the kind to answer with comes from gFoundKind. A negative kind means not found and
// returns false, although the path is filled in all the same: "Crate" gives Blueprints\Crate.png.
// The library item is always null.
bool FindInKind(const Scene&, const std::string& name, std::u16string& path, int32_t& kind, LibraryItem** item)
{
    kind = gFoundKind;
    path = u"Blueprints\\" + StringToWString(name) + u".png";
    if (item)
        *item = nullptr;
    return kind >= 0;
}

}  // namespace

TEST_F(WorldDrawCommandsTest, ActivityEntriesShowAsAskedAndQueueTheirBlueprintsForAResave)
{
    const FrameScene& scene = BuildWorld({3});
    // The scene and its activity look blueprints up through a table of the test's.
    SceneNames& names = scene.mNames;
    Activity& activity = *scene.mRuntime.mActivity;
    const SceneWorldLinks* saved = names.mWorldLinks;
    // A copy of the link table with one entry replaced, so the other links go on working as
    // before. The scene's names and the activity each hold a pointer to the table, and both have
    // to be turned to the copy.
    SceneWorldLinks links = *saved;
    links.library.findBlueprintTexture = &FindInKind;
    names.mWorldLinks = &links;
    activity.mWorldLinks = &links;
    WStringArray resave;
    mDraw->Layers().SetBlueprintsToResave(&resave);
    ActivityBlueprint* entry = activity.AddNewBlueprint();
    ASSERT_NE(entry, nullptr);
    entry->mName = "Crate";
    auto drawLayers = [&](bool viewOverride, bool entries) {
        // A library item would rebuild it; without one the quad stays as made.
        entry->mPictureMesh.SetQuad(mWorld->mWhite, RectF(10, 10, 20, 20), OpaqueWhite, false, false);
        Com().Empty();
        mDraw->Layers().DrawLayers(&scene, {.mViewOverride = viewOverride, .mActivityEntries = entries});
        return Drawn(entry->mPictureMesh);
    };
    struct Case
    {
        const char* mName;
        bool mEdit;
        int32_t mEditWhat;
        bool mSelected;
        bool mViewOverride;
        bool mEntries;
        bool mDrawn;
    };
    // In play the entries flag alone decides, also with a view override. While the activity is
    // edited its entries show without being asked for, except in a picture, which has its own view
    // and did not ask for them. While the scene is edited only a selected entry shows.
    const Case cases[] = {
        {"play", false, 0, false, false, false, false},
        {"play, entries asked", false, 0, false, false, true, true},
        {"scene picture", false, 0, false, true, true, true},
        {"activity edit", true, 8, false, false, false, true},
        {"activity edit, picture of it", true, 8, false, true, false, false},
        {"scene edit, unselected", true, 0, false, false, false, false},
        {"scene edit, selected", true, 0, true, false, false, true},
    };
    // This option could show the entries by itself, so it is switched off to let the selection
    // decide in the scene edit cases.
    scene.mRuntime.mDrawOptions.mSceneEditShowBPs = false;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        scene.mMode.mEditMode = c.mEdit;
        scene.mMode.mEditWhat = c.mEditWhat;
        entry->mSelected = c.mSelected;
        EXPECT_EQ(drawLayers(c.mViewOverride, c.mEntries), c.mDrawn);
    }

    // An entry without its own preview queues its file once, from the scene's own
    // blueprints or the main library only.
    scene.mMode.mEditMode = false;
    // Kinds 1 and 2 are found but belong to neither of the two sources that count, and -1 is not
    // found at all. The list must stay empty for each of them, although the entry is drawn.
    for (const int32_t kind : {1, 2, -1})
    {
        gFoundKind = kind;
        drawLayers(true, true);
        EXPECT_EQ(resave.count, 0) << kind;
    }
    for (const int32_t kind : {0, 3})
    {
        // Cleared for each kind, then drawn twice: the second draw finds the path already queued
        // and must not add it again, so the count stays at 1.
        resave.Clear();
        gFoundKind = kind;
        drawLayers(true, true);
        drawLayers(true, true);
        ASSERT_EQ(resave.count, 1) << kind;
        EXPECT_EQ(resave.strings[0], u"Blueprints\\Crate.png");
    }
    // The list and the link table are locals of this test, while the drawing, the names and the
    // activity hold pointers to them. All of these are turned back before the locals go.
    mDraw->Layers().SetBlueprintsToResave(nullptr);
    names.mWorldLinks = saved;
    activity.mWorldLinks = saved;
    // A global outlives the test, so it goes back to "not found".
    gFoundKind = -1;
    scene.mRuntime.mDrawOptions = DrawOptions();
}

// Edit mode is on because it never leaves out the lit layer by zoom; a missing layer 0 can then
// only be due to the light map being shown.
TEST_F(WorldDrawCommandsTest, ShowingTheLightMapDrawsNoLayers)
{
    const FrameScene& scene = BuildWorld();
    scene.mRuntime.mDrawOptions.mShowLightMap = true;
    scene.mMode.mEditMode = true;
    DrawWorld();
    EXPECT_FALSE(Drawn(mWorld->TOAt(0).mMainMesh));
    // The light map is shown instead.
    bool shown = false;
    // One binding with the main render texture is enough. The light map goes through a command
    // that names its own program and texture, which is why Drawn cannot find it.
    for (const RecordedCommand& c : ReadCommands(Com()))
        if (c.mType == Type::BindMeshWithProgram)
            shown = shown || c.Payload<BindMeshWithProgramPayload>().mTexture == mRenderer->Records().mMainRenderTexture;
    EXPECT_TRUE(shown);
}

TEST_F(WorldDrawCommandsTest, ParticleSystemsAreDrawnByLayerFilterAndLinkedPass)
{
    const FrameScene& scene = BuildWorld({3});
    PSDraw& draw = mDraw->PSs();
    const VectorF centre(32.0f, 32.0f);
    // Empties the buffer for each call, so the answer is about this one filter and pass and not
    // about an earlier case.
    auto drawnIn = [&](PS* ps, int32_t filter, bool linkedPass, bool behind) {
        Com().Empty();
        draw.DrawPS(ps, {.mLayerFilter = filter, .mLinked = linkedPass, .mBehind = behind});
        return Drawn(ps->mParticleMesh);
    };

    PS* ps = mWorld->AddPS(centre, 0);
    struct FilterCase
    {
        int32_t mLayer;
        int32_t mFilter;
        bool mDrawn;
    };
    // Filter 65534 takes only systems of layer 65534 and refuses layer 3, while 65535 and the
    // larger 70000 let all the layers tried with them through.
    for (const FilterCase& c : {FilterCase{3, 65535, true}, FilterCase{65534, 65535, true},
                                FilterCase{65534, 65534, true}, FilterCase{3, 65534, false},
                                FilterCase{0, 70000, true}})
    {
        SCOPED_TRACE(testing::Message() << "layer " << c.mLayer << ", filter " << c.mFilter);
        ps->mLayer = c.mLayer;
        EXPECT_EQ(drawnIn(ps, c.mFilter, false, false), c.mDrawn);
    }

    // A linked PS of layer 0 is drawn in exactly the linked pass whose behind value is its own.
    ps->mLayer = 0;
    // From here on the system is linked to an object. The pass for unlinked systems must now leave
    // it out, and of the two linked passes just one may draw it, so that it is never drawn twice
    // in a frame.
    ps->mMOLinked = mWorld->AddMO();
    for (const bool behind : {true, false})
    {
        SCOPED_TRACE(behind);
        ps->mRenderBehindLinkedMO = behind;
        EXPECT_FALSE(drawnIn(ps, 65535, false, false));
        EXPECT_EQ(drawnIn(ps, 65535, true, true), behind);
        EXPECT_EQ(drawnIn(ps, 65535, true, false), !behind);
    }
    ps->mMOLinked = nullptr;

    // A visible child of a PS without particles is still drawn.
    PS* parent = mWorld->AddPS(centre, 0);
    // The parent loses its particle, so its own mesh has nothing to draw. That must not end the
    // work early, since the children are reached through the parent.
    parent->KillParticle(0, false);
    parent->mBoundsValid = 0;
    PS* child = parent->mChildPSs.AddNew();
    ASSERT_NE(child, nullptr);
    child->mParentPS = parent;
    child->mParticleTexture = mTextures->AddRef(mWorld->mWhite, nullptr);
    // The child gets one particle of its own, so it has something to draw while its parent has
    // nothing.
    child->AddParticle(centre, 2.0f, ColorRGBA(255, 255, 255, 255));
    Com().Empty();
    draw.DrawPS(parent, {});
    EXPECT_FALSE(Drawn(parent->mParticleMesh));
    EXPECT_TRUE(Drawn(child->mParticleMesh));
    (void)scene;
}

// A system that bounces shows its wire pass while its own scene, the one
// drawn, asks for colliding wires; a system of no scene shows none.
TEST_F(WorldDrawCommandsTest, CollidingSystemsShowWiresWhileTheirSceneAsks)
{
    // The wires need three things together: a system that bounces, a scene that asks, and the
    // system belonging to that scene. Each of the two failing cases takes away one of the last
    // two.
    const FrameScene& scene = BuildWorld({3});
    PS* ps = mWorld->AddPS(VectorF(32.0f, 32.0f), 0);
    ps->mBounceOffTerrain = true;
    struct Case
    {
        const char* mName;
        bool mAsked;
        bool mOwnScene;
        bool mWires;
    };
    for (const Case& c : {Case{"asked, own scene", true, true, true}, Case{"not asked", false, true, false},
                          Case{"asked, no scene", true, false, false}})
    {
        SCOPED_TRACE(c.mName);
        scene.mDrawing.mDrawCollidingPSsWires = c.mAsked;
        ps->mScene = c.mOwnScene ? scene.mNames.mScene : nullptr;
        DrawWorld();
        int32_t filled = 0;
        int32_t wires = 0;
        for (const RecordedCommand& command : ReadCommands(Com()))
        {
            if (command.mType != RenderCommandType::DrawMeshRange)
                continue;
            // The same mesh is drawn by ranges twice, filled and as wires, and only the wireframe
            // flag in the payload tells the passes apart. Drawn would say yes for either, so the
            // two are counted here.
            const DrawMeshRangePayload draw = command.Payload<DrawMeshRangePayload>();
            if (draw.mMesh == GLMeshOf(ps->mParticleMesh))
                ++(draw.mWireframe ? wires : filled);
        }
        // The filled pass must be there in every case; otherwise missing wires could simply mean
        // that the system was not drawn.
        EXPECT_GT(filled, 0);
        EXPECT_EQ(wires > 0, c.mWires);
    }
    ps->mScene = nullptr;
}

// The posed blueprint follows the pointer only while the poses are edited and
// the preview plays, drawn in a view moved so its origin is 2 units above it.
TEST_F(WorldDrawCommandsTest, PosedBlueprintIsDrawnAboveThePointerWhileItsPosePreviewPlays)
{
    const FrameScene& scene = BuildWorld({3});
    Assembly assembly;
    MO* mo = mWorld->AddMO();
    mo->mMeshes[0].SetQuad(nullptr, RectF(0.0f, 0.0f, 1.0f, 1.0f), ColorRGBA(255, 255, 255, 255), false, false);
    assembly.mMOs.Add(mo);
    scene.mMode.mEditAssembly = &assembly;
    scene.mEditorState.mEditInput.mPointerWorld = VectorF(5.0f, 7.0f);
    // Taken by value before anything is drawn, so the expected numbers do not move along if the
    // drawing changes the layer's view.
    const RectF layerView = scene.mLists.mLayers.GetLayer(0)->mViewRect;

    struct Case
    {
        const char* mName;
        bool mEditMode;
        int32_t mEditWhat;
        bool mPlaying;
        bool mDrawn;
    };
    const Case cases[] = {
        {"poses, preview playing", true, BlueprintEditState::Poses, true, true},
        {"poses, preview stopped", true, BlueprintEditState::Poses, false, false},
        {"joints, preview playing", true, BlueprintEditState::Joints, true, false},
        {"play mode", false, BlueprintEditState::Poses, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        scene.mMode.mEditMode = c.mEditMode;
        // The blueprint editor has an edit-what of its own, separate from the one in the scene's
        // mode that the activity test sets. Poses and Joints are values of this one.
        scene.mBlueprintUndo.mBlueprintEdit.mEditWhat = c.mEditWhat;
        assembly.mBlueprint.SetPlayingAnim(c.mPlaying);
        Com().Empty();
        mDraw->EditWindows().DrawPosedBlueprintAtPointer(scene);
        EXPECT_EQ(Drawn(mo->mMeshes[0]), c.mDrawn);
        std::vector<SetViewPayload> views;
        for (const RecordedCommand& command : ReadCommands(Com()))
            if (command.mType == Type::SetView)
                views.push_back(command.Payload<SetViewPayload>());
        // A case that draws nothing must not touch the view either, so no SetView command may be
        // left behind.
        if (!c.mDrawn)
        {
            EXPECT_TRUE(views.empty());
            continue;
        }
        // The moved view, then layer 0's again.
        ASSERT_EQ(views.size(), 2u);
        // The pointer is at (5, 7) and the origin goes 2 units higher, to (5, 9). Moving the view
        // by -5 and -9 puts the blueprint's own (0, 0) where the world's (5, 9) was.
        EXPECT_FLOAT_EQ(views[0].mX0, layerView.mP1.mX - 5.0f);
        EXPECT_FLOAT_EQ(views[0].mY0, layerView.mP1.mY - 9.0f);
        EXPECT_FLOAT_EQ(views[0].mX1, layerView.mP2.mX - 5.0f);
        EXPECT_FLOAT_EQ(views[0].mY1, layerView.mP2.mY - 9.0f);
        // The second view must be the layer's own again, or whatever is drawn next would be
        // shifted by the same amount.
        EXPECT_FLOAT_EQ(views[1].mX0, layerView.mP1.mX);
        EXPECT_FLOAT_EQ(views[1].mY1, layerView.mP2.mY);
    }
    // The assembly lives on this test's stack, so the scene must let go of it before the function
    // returns.
    scene.mMode.mEditAssembly = nullptr;
}

// A spin of 10 gives 10 x 0.3 = 3 steps, which is not above three, so no copies are drawn. A spin
// of 17 gives 5.1, rounded to 5, and two copies: 255 x 100 / 256 is 99.6, cut to 99, and 255 x 50
// / 256 is 49.8, cut to 49. The sign of the spin makes no difference.
TEST_F(WorldDrawCommandsTest, MotionBlurDrawsFadingCopiesOnlyAboveThreeSteps)
{
    BuildWorld({3});
    MO* mo = mWorld->AddMO();
    mo->mMeshes[0].SetQuad(mWorld->mWhite, RectF(20.0f, 20.0f, 40.0f, 40.0f), ColorRGBA(255, 255, 255, 255), false,
                           false);
    struct Case
    {
        float mSpin;   // |spin x 0.3| rounds to the number of steps
        std::vector<uint8_t> mAlphas;
    };
    // Factors 100 and 50 of the MO's alpha byte 255, over 256.
    const Case cases[] = {{10.0f, {}}, {-10.0f, {}}, {17.0f, {99, 49}}, {-17.0f, {99, 49}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mSpin);
        // The whole history gets the same spin, so the result does not depend on which of its
        // entries the blur reads.
        for (float& w : mo->mAngularVelocityHistory)
            w = c.mSpin;
        Com().Empty();
        mDraw->Layers().DrawMO(mo);
        EXPECT_EQ(VertexAlphas(), c.mAlphas);
        // Each copy is matched by two transforms, so two copies make four. Without copies there
        // must be none, which shows that the plain object does not set one.
        EXPECT_EQ(CountCommands(Com(), Type::SetTransform), 2 * int(c.mAlphas.size()));
    }
}

TEST_F(WorldDrawCommandsTest, LightOfAFadingObjectIsFadedInTheLightMapOnly)
{
    const FrameScene& scene = BuildWorld({3});
    Light* light = mWorld->AddLight(VectorF(32.0f, 32.0f), 10.0f);
    light->mDiscovery = true;
    MO* mo = mWorld->AddMO();
    light->mLinkedMO = mo;
    // Half faded: one frame of a 0.25 s step into the fade-out.
    mo->mDeltaTime = 0.25f;
    // The fade began at frame 0 and the scene is at frame 1, so 0.25 s have passed. An alpha of
    // 0.5 after that time is checked before drawing, since the byte 128 expected in the light map
    // is 127.5 rounded up.
    mo->mFadeOutStartFrame = 0;
    scene.mStep.mFrame = 1;
    ASSERT_FLOAT_EQ(mo->GetFadeAlpha(), 0.5f);

    Com().Empty();
    mDraw->Lights().DrawLightMap(&scene, 1.0f);
    EXPECT_TRUE(Drawn(light->mQuadMesh));
    EXPECT_EQ(VertexAlphas(), std::vector<uint8_t>({128}));

    Com().Empty();
    mDraw->Lights().DrawDiscoveryMap(&scene);
    EXPECT_TRUE(Drawn(light->mQuadMesh));
    // No vertex colour at all means that the light is drawn at full strength: what it uncovers on
    // the discovery map does not shrink while its object fades.
    EXPECT_TRUE(VertexAlphas().empty());
    light->mLinkedMO = nullptr;
}

TEST_F(WorldDrawCommandsTest, ALightMissingFromTheLightTableIsReportedAndDrawn)
{
    const FrameScene& scene = BuildWorld({3});
    Light* light = mWorld->AddLight(VectorF(32.0f, 32.0f), 10.0f);
    // Only the entry of the ID table is blanked. The light is still filed in the layer's light
    // tree, so the drawing meets a light that the table does not know.
    scene.mLists.mLights.mIds.data[light->mID] = nullptr;
    mDraw->Lights().DrawLightMap(&scene, 1.0f);
    EXPECT_TRUE(ErrorLogged("light"));
    EXPECT_TRUE(Drawn(light->mQuadMesh));
    // Put back, so the table and the light agree again before the world is taken down.
    scene.mLists.mLights.mIds.data[light->mID] = light;
}

// A construct whose hologram (off the world lists) holds one white MO at
// the flicker value; Release hands the MO back before the scene goes.
class ConstructDrawTest : public WorldDrawCommandsTest
{
protected:
    void SetUp() override
    {
        WorldDrawCommandsTest::SetUp();
        BuildWorld({3});
        // The hologram goes into the list of the blueprint editor's assemblies, not into the
        // scene's own assemblies, and is marked as belonging to a secondary list.
        mHologram = BlueprintEditListsOf(mWorld->Core()).mBlueprintEditAssemblies.Add();
        ASSERT_NE(mHologram, nullptr);
        mHologram->mSecondaryList = true;
        mMO = mWorld->AddMO();
        mMO->mMeshes[0].SetQuad(mWorld->mWhite, RectF(20.0f, 20.0f, 40.0f, 40.0f), ColorRGBA(255, 255, 255, 255),
                                false, false);
        mMO->mAssemblyLinked = mHologram;
        mHologram->mMOs.Add(mMO);
        mConstruct = mWorld->Frame().mConstructs.List().Add();
        PutInScene(*mConstruct, NamesOf(mWorld->Core()));
        // The construct knows its hologram by ID and not by pointer, so the drawing has to look it
        // up each time. A later test breaks the link just by changing this number.
        mConstruct->mHologramAssemblyID = mHologram->mID;
    }
    void TearDown() override
    {
        // The scene deletes the holograms of its constructs with their MOs.
        if (mConstruct)
            mConstruct->mHologramAssemblyID = -1;
        // The checks for null are needed because TearDown also runs when an ASSERT in SetUp
        // stopped halfway and the later members were never set. Emptying the list by its count
        // leaves the MO itself alone.
        if (mHologram)
            mHologram->mMOs.count = 0;
        if (mMO)
            mMO->mAssemblyLinked = nullptr;
        // Comes last, as it destroys the world that the three pointers above lead into.
        WorldDrawCommandsTest::TearDown();
    }
    // Counts the draws where Drawn only says yes or no, since the holograms are drawn several
    // times over. Ranges are not counted.
    int DrawCount(const Mesh& mesh)
    {
        int n = 0;
        for (const RecordedCommand& c : ReadCommands(Com()))
            n += c.mType == Type::DrawMesh && c.Payload<DrawMeshPayload>().mMesh == GLMeshOf(mesh) ? 1 : 0;
        return n;
    }
    void DrawLayers()
    {
        Com().Empty();
        mDraw->Layers().DrawLayers(&mWorld->Frame(), {});
    }

    // These point at objects held by the world and its lists, so the fixture never deletes them.
    Assembly* mHologram = nullptr;
    MO* mMO = nullptr;
    Construct* mConstruct = nullptr;
};

// The hologram is not among the scene's MOs, so it is drawn after them: once
// in its own blend, then three times added, each at its flicker alpha.
TEST_F(ConstructDrawTest, HologramIsDrawnOnceAndThenThreeTimesAddedAtItsFlicker)
{
    // Half flicker gives 127.5, rounded to 128. All four draws must carry it, the one in the
    // mesh's own blend as well as the three added ones.
    mMO->mFlickerValue = 0.5f;
    // Set to 0 beforehand, so the 1 found at the end can only have been left by the drawing.
    mMO->mMeshes[0].mBlendMode = 0;
    DrawLayers();
    EXPECT_EQ(DrawCount(mMO->mMeshes[0]), 4);
    EXPECT_EQ(VertexAlphas(), std::vector<uint8_t>({128, 128, 128, 128}));
    EXPECT_EQ(mMO->mMeshes[0].mBlendMode, 1) << "the mesh keeps the added blend";
}

// After the layers each joint of the hologram shows its icon: green where it
// will hold (one joining the hologram's own MOs always does), red and
// blinking where not, 0.35 s of every 0.5 s of scene time.
TEST_F(ConstructDrawTest, JointMarksAreGreenWhereTheyHoldAndBlinkRedWhereNot)
{
    Joint joined;
    // Both ends are the hologram's own MO, so this joint holds whatever is around it.
    joined.mMOA = joined.mMOB = mMO;
    Joint open;
    open.mMOA = mMO;
    // Only one end is set, and as a mount joint it would need an object to mount to. There is none
    // in this world, so its mark must be the red one.
    open.mAutoMountToObjects = open.mIsMountJoint = true;
    for (Joint* joint : {&joined, &open})
    {
        joint->mMeshes[0].SetQuad(mWorld->mWhite, RectF(0.0f, 0.0f, 1.0f, 1.0f), ColorRGBA(255, 255, 255, 255), false,
                                  false);
        mHologram->mJoints.Add(joint);
    }
    const ColorRGBA green(55, 255, 55, 255), red(255, 55, 55, 255);
    struct Case
    {
        float time;
        int joinedDraws, openDraws;
    };
    // The red mark shows for the first 0.35 s of each half second: 0.34 is just inside, 0.4 is in
    // the gap, and 0.6 is 0.1 s into the second period and shows again. The green mark shows at
    // all four times.
    for (const Case& c : {Case{0.1f, 1, 1}, Case{0.34f, 1, 1}, Case{0.4f, 1, 0}, Case{0.6f, 1, 1}})
    {
        SCOPED_TRACE(c.time);
        StepOf(mWorld->Core()).mTime = c.time;
        DrawLayers();
        EXPECT_EQ(DrawCount(joined.mMeshes[0]), c.joinedDraws);
        EXPECT_EQ(DrawCount(open.mMeshes[0]), c.openDraws);
        int greens = 0, reds = 0;
        for (const RecordedCommand& command : ReadCommands(Com()))
            if (command.mType == Type::SetVertexColor)
            {
                const ColorRGBA m = command.Payload<ColorRGBA>();
                // Adds the result of the comparison as 0 or 1. The whole colour is compared, so
                // the hologram's own vertex colours are not counted as marks.
                greens += m == green;
                reds += m == red;
            }
        EXPECT_EQ(greens, c.joinedDraws);
        EXPECT_EQ(reds, c.openDraws);
    }
    // The joints are on this test's stack, so the hologram's list must be empty before they go.
    mHologram->mJoints.count = 0;
}

// Lost holograms (the assembly gone) draw nothing in either pass.
TEST_F(ConstructDrawTest, ConstructWithoutItsHologramDrawsNothing)
{
    // One above the hologram's own ID, so the lookup does not arrive at the assembly that holds
    // the MO, although that assembly and its MO still exist.
    mConstruct->mHologramAssemblyID = mHologram->mID + 1;
    DrawLayers();
    EXPECT_EQ(DrawCount(mMO->mMeshes[0]), 0);
    Com().Empty();
    // The light map pass is checked as well, with lighting on, so that the missing draws are not
    // just the result of lighting being off.
    RuntimeOf(mWorld->Core()).mDrawOptions.mLightingEnabled = true;
    mDraw->Lights().DrawLightMap(&mWorld->Frame(), 1.0f);
    EXPECT_EQ(DrawCount(mMO->mMeshes[0]), 0);
}

TEST_F(ConstructDrawTest, HologramGlowsTwiceInTheLightMap)
{
    RuntimeOf(mWorld->Core()).mDrawOptions.mLightingEnabled = true;
    // Full flicker gives 255. The two draws of the light map each set the colour, so two equal
    // alphas are expected where the layer pass gives four.
    mMO->mFlickerValue = 1.0f;
    Com().Empty();
    mDraw->Lights().DrawLightMap(&mWorld->Frame(), 1.0f);
    EXPECT_EQ(DrawCount(mMO->mMeshes[0]), 2);
    EXPECT_EQ(VertexAlphas(), std::vector<uint8_t>({255, 255}));
}

// Every assembly's radar rays join the debug wires while all radars show;
// otherwise a game frame draws no wires.
TEST_F(WorldDrawCommandsTest, AllRadarsAddTheirRaysToTheDrawnWires)
{
    const FrameScene& scene = BuildWorld({3});
    SLVConfig options;
    SLVConfig* saved = gSLVOptions;
    // The options are reached through a global pointer. It is turned to a local object here, so it
    // has to go back to the saved one before that object goes out of scope.
    gSLVOptions = &options;
    Assembly* assembly = scene.mLists.mAssemblies.Add();
    ASSERT_NE(assembly, nullptr);
    PutInScene(*assembly, scene.mNames);
    Radar* radar = assembly->mRadarMan.AddRadar("Eye");
    ASSERT_NE(radar, nullptr);
    // The scan result is filled in by hand: one ray from the cone point to its end, with a colour
    // at the same index. One ray makes one line and so two vertices in the wire mesh.
    radar->mScanned = true;
    radar->mConePoint = VectorF(10.0f, 10.0f);
    radar->mRayEnds.Add(VectorF(30.0f, 30.0f));
    radar->mRayColors.Add(ColorRGBA(0, 255, 0, 255));
    for (bool on : {false, true})
    {
        SCOPED_TRACE(on);
        options.mShowAllRadars = on;
        // The rays are added to the lines already in the mesh, so it is emptied for each case to
        // count this frame's alone.
        scene.mDrawing.mDebugWireMesh.ResetLines();
        Com().Empty();
        mDraw->Layers().DrawLayers(&scene, {});
        EXPECT_EQ(scene.mDrawing.mDebugWireMesh.mVertices.count, on ? 2 : 0);
        // Without lines there must be no wire command at all, not an empty one.
        EXPECT_EQ(CountCommands(Com(), Type::DrawArraysWireframe), on ? 1 : 0);
    }
    gSLVOptions = saved;
}

// A menu entry of white quads, drawn by itself.
class BlueprintMenuDrawTest : public WorldDrawCommandsTest
{
protected:
    void SetUp() override
    {
        WorldDrawCommandsTest::SetUp();
        BuildWorld({3});
        for (Mesh* mesh : Meshes())
            mesh->SetQuad(mWorld->mWhite, RectF(10.0f, 10.0f, 50.0f, 50.0f), ColorRGBA(255, 255, 255, 255), false,
                          false);
    }
    // The order here gives each mesh its letter in DrawnMeshes, from a for the thumbnail to k for
    // the bar. Moving an entry changes the meaning of every expected string in the tests below.
    std::vector<Mesh*> Meshes()
    {
        BlueprintMenuEntry& e = mEntry;
        return {&e.mThumbnailMesh,  &e.mStatusPartialMesh, &e.mStatusReadyMesh,   &e.mStatusNewMesh,
                &e.mFrameMesh,      &e.mFrameRedMesh,      &e.mLightRedMesh,      &e.mLightGreenMesh,
                &e.mNotEnoughResMesh, &e.mBarAllBitsMesh,  &e.mBarMesh};
    }
    // The letters of the meshes drawn, in order, in the order of Meshes().
    std::string DrawnMeshes()
    {
        // A mesh drawn twice gives its letter twice, which is how the flash shows up: "bb" is the
        // mesh and then its added copy.
        const std::vector<Mesh*> meshes = Meshes();
        std::string drawn;
        for (const RecordedCommand& c : ReadCommands(Com()))
            if (c.mType == Type::DrawMesh)
                for (size_t i = 0; i < meshes.size(); ++i)
                    if (c.Payload<DrawMeshPayload>().mMesh == GLMeshOf(*meshes[i]))
                        drawn += char('a' + i);
        return drawn;
    }

    BlueprintMenuEntry mEntry;
};

TEST_F(BlueprintMenuDrawTest, EntryShowsItsStateAndFlashesAdded)
{
    struct Case
    {
        const char* mName;
        float mAlpha, mFocus, mFlash, mScanned, mMass;
        bool mNew, mAffordable;
        const char* mDrawn;  // a picture, b..k as in Meshes()
        std::vector<uint8_t> mAlphas;
    };
    // A ready entry shows c, h and e for status, light and frame; a partly scanned one, 1 of a
    // mass of 2, shows b, g and f instead. The flash repeats b, g, k and j, each with a colour of
    // its own, so four alphas. Out of focus only the picture is left. Half alpha is 127.5 and is
    // cut to 127 here, once for each of the seven meshes drawn.
    const Case cases[] = {
        {"ready, in focus", 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, false, true, "achkje", {}},
        {"new", 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, true, true, "adhkje", {}},
        // Flash draws at full strength at the start of a flash.
        {"partial, flashing", 1.0f, 1.0f, 0.25f, 1.0f, 2.0f, false, true, "abbggkkjjf", {255, 255, 255, 255}},
        {"out of focus", 1.0f, 0.0f, 0.25f, 0.0f, 0.0f, false, true, "a", {}},
        {"half faded, too dear", 0.5f, 1.0f, 0.0f, 0.0f, 0.0f, false, false, "achkjei",
         {127, 127, 127, 127, 127, 127, 127}},
        // Only a fully scanned blueprint tells that it costs too much.
        {"partial, too dear", 1.0f, 1.0f, 0.0f, 1.0f, 2.0f, false, false, "abgkjf", {}},
    };
    // One entry is used for all the cases, so each field that the drawing depends on is set again
    // every time.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        mEntry.mAlpha = c.mAlpha;
        mEntry.mFocus = c.mFocus;
        mEntry.mFlash = c.mFlash;
        mEntry.mScannedMass = c.mScanned;
        mEntry.mMass = c.mMass;
        mEntry.mNew = c.mNew;
        mEntry.mAffordable = c.mAffordable;
        Com().Empty();
        mDraw->HUD().DrawBlueprintMenuEntry(mEntry);
        EXPECT_EQ(DrawnMeshes(), c.mDrawn);
        EXPECT_EQ(VertexAlphas(), c.mAlphas);
    }
}

// A local player's open menu draws in play, and in edit mode only while the
// game plays on; a closed menu whose animations ended draws nothing.
TEST_F(BlueprintMenuDrawTest, MenusDrawForLocalPlayersWhileShown)
{
    const FrameScene& scene = mWorld->Frame();
    Controller* player = scene.mRuntime.mControllers->AddController();
    ASSERT_NE(player, nullptr);
    // Both flags are needed for a local player: one says that a person plays, the other that it is
    // at this computer.
    player->mIsPlayer = true;
    player->mIsOnThisComputer = true;
    BlueprintMenu& menu = player->mBlueprintMenu;
    struct Case
    {
        const char* mName;
        bool mOpen, mEditMode, mPlayWhileEditing, mDrawn;
    };
    const Case cases[] = {
        {"open in play", true, false, false, true},
        {"closed", false, false, false, false},
        {"open in edit mode", true, true, false, false},
        {"open, playing while editing", true, true, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        menu.mOpen = c.mOpen;
        // Both timers are put at their limits, so neither animation is running and only the open
        // flag decides whether the menu shows.
        menu.mOpenTimer.mTime = menu.mOpenTimer.mTimeLimit;
        menu.mCloseTimer.mTime = menu.mCloseTimer.mTimeLimit;
        scene.mMode.mEditMode = c.mEditMode;
        scene.mServices.mPlayWhileEditing = c.mPlayWhileEditing;
        Com().Empty();
        mDraw->HUD().DrawBlueprintMenus(&scene);
        // The scissor commands tell whether a menu was drawn without depending on its entries: one
        // sets the cut and one takes it away. A single one would leave all later drawing cut.
        EXPECT_EQ(CountCommands(Com(), Type::SetScissor), c.mDrawn ? 2 : 0) << "cut to the carousel, then uncut";
    }
    scene.mMode.mEditMode = false;
}

// The game's own text replaces the closing text only when there is one: with an empty closing text
// the default line shows, even if the game has a text. The lengths 19, 22 and 7 are all different,
// so the left edge of the centred text tells which one was drawn.
TEST_F(WorldDrawCommandsTest, ClosingScreenShowsTheRightText)
{
    const FrameScene& scene = BuildWorld({3});
    struct Case
    {
        const char* mText;
        const char* mGameText;
        size_t mShownLength;
    };
    const Case cases[] = {
        {"", "", 19},                          // "HOLD ESCAPE TO QUIT"
        {"", "BYE NOW", 19},
        {"CLOSING ALL THE PIXELS", "", 22},
        {"CLOSING ALL THE PIXELS", "BYE NOW", 7},
    };
    FrameGame game;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << '"' << c.mText << "\", \"" << c.mGameText << '"');
        game.mClosingText = c.mGameText;
        mDraw->DrawClosingPath(&scene, game, c.mText, 1.0f, false);
        const Mesh& mesh = scene.mDrawing.mOverlayMeshes[0];
        // For 7 characters the edge is expected at 32 - 63 = -31, for 19 at -139 and for 22 at
        // -166. The nearest two are 27 pixels apart, so a tolerance of 2.5 cannot mix them up.
        ASSERT_GT(mesh.mVertices.count, 0);
        // Centred: 9 pixels a character left of the middle of 64.
        EXPECT_NEAR(mesh.mBounds.mP1.mX, 32.0f - 9.0f * float(c.mShownLength), 2.5f);
    }
}

TEST_F(WorldDrawCommandsTest, StreamingStopsAtAMegabyteButTakesOneTextureWhole)
{
    struct Case
    {
        int32_t mSide;
        int32_t mCount;
        int32_t mUploaded;
    };
    // 256 x 256 RGBA is a quarter megabyte, 512 x 512 one megabyte.
    const Case cases[] = {{256, 6, 4}, {512, 3, 1}, {2048, 1, 1}, {16, 5, 5}};
    // Uploading goes on until a megabyte is reached: four textures of 256 fill it exactly and the
    // fifth waits, while one of 512 fills it alone. A 2048 texture takes 16 megabytes and still
    // goes in one call; otherwise it would never be uploaded. Five small ones stay far below the
    // limit.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mCount << " of " << c.mSide);
        BasicArray<Texture*> list;
        for (int32_t i = 0; i < c.mCount; ++i)
            list.Add(MakeTexture(VectorI(c.mSide, c.mSide)));
        Com().Empty();
        EXPECT_EQ(mDraw->Textures().UploadSomeSceneTextures(list), c.mUploaded);
        EXPECT_EQ(CountCommands(Com(), Type::UploadTexture), c.mUploaded);
        // MakeTexture's textures are released one by one, since the list holds nothing but
        // pointers to them.
        for (int32_t i = 0; i < list.count; ++i)
            mTextures->ReleaseTexture(list.data[i]);
    }
}

TEST_F(WorldDrawCommandsTest, BakedPictureGoesOnlyIntoAFourChannelTextureOfItsSize)
{
    Picture picture;
    picture.mFullSize = VectorI(8, 4);
    picture.mChannels = 4;
    picture.mPixels.SetSize(8 * 4 * 4, 8 * 4 * 4);
    // Every one of the 128 bytes gets a different value, so a shifted or shortened copy cannot
    // compare equal.
    for (int32_t i = 0; i < picture.mPixels.count; ++i)
        picture.mPixels.data[i] = uint8_t(i);

    Texture* same = MakeTexture(VectorI(8, 4));
    EXPECT_TRUE(SceneTextures::CopyPictureToTexture(picture, *same));
    EXPECT_EQ(std::memcmp(same->mRGBAPixels.data, picture.mPixels.data, 128), 0);

    // A texture of another size is not refused: it takes on the picture's 8 x 4 and then gets all
    // 128 bytes.
    Texture* other = MakeTexture(VectorI(2, 2));
    EXPECT_TRUE(SceneTextures::CopyPictureToTexture(picture, *other));
    EXPECT_EQ(other->mGPUSize, VectorI(8, 4));
    EXPECT_EQ(std::memcmp(other->mRGBAPixels.data, picture.mPixels.data, 128), 0);

    // A one-channel texture holds a quarter of the bytes: nothing is copied.
    Texture* oneChannel = MakeTexture(VectorI(8, 4), true);
    // The size matches, but at one byte a pixel the texture has room for 32 bytes and not 128. Its
    // bytes must still be zero afterwards, so the refusal has to come before any copying.
    EXPECT_FALSE(SceneTextures::CopyPictureToTexture(picture, *oneChannel));
    for (int32_t i = 0; i < oneChannel->mBytePixels.count; ++i)
        ASSERT_EQ(oneChannel->mBytePixels.data[i], 0) << i;

    // A picture shorter than its size says is refused.
    picture.mPixels.SetSize(100, 128);
    // The picture now holds 100 bytes while 8 x 4 x 4 asks for 128, so a copy would read past its
    // pixels.
    EXPECT_FALSE(SceneTextures::CopyPictureToTexture(picture, *same));
    for (Texture* t : {same, other, oneChannel})
        mTextures->ReleaseTexture(t);
}

TEST_F(WorldDrawCommandsTest, LoadingClockCountsRealTimeWithinLimits)
{
    const FrameScene& scene = BuildWorld({3});
    LoadingScreen screen(mWorld->Core(), scene.mCameras, scene.mDrawing, mWorld->Content());
    screen.DrawGameLoadingScreen("Title", "Second");
    EXPECT_NEAR(screen.mLoadingClock, 0.010f, 1e-4f);   // the first pass counts 10 ms
    // Set back to zero, so the next check sees the second pass alone and not the sum of both.
    screen.mLoadingClock = 0.0f;
    // The last tick now lies 100 seconds ahead, which makes the time passed negative. The clock
    // must still go forward, by the smallest step of 1 ms.
    screen.mLoadingLastTick = double(SDL_GetTicks()) + 100000.0;   // the ticks went backwards
    screen.DrawGameLoadingScreen("Title", "Second");
    EXPECT_NEAR(screen.mLoadingClock, 0.001f, 1e-5f);
}

TEST_F(WorldDrawCommandsTest, MissingLoadingEffectIsTriedOnceAndTheTextsStillShow)
{
    InstallShippedData(ShippedTextures());
    const FrameScene& scene = BuildWorld({3});
    LoadingScreen screen(mWorld->Core(), scene.mCameras, scene.mDrawing, mWorld->Content());
    // The effect's file does not exist at this point. The failure is remembered in a flag while
    // the pointer stays null, and the triangles in the HUD mesh show that the texts were laid out
    // in spite of it.
    screen.DrawEngineLoadingScreen(false, "First", "Second", "Third");
    EXPECT_TRUE(screen.mLoadingEffectFailed);
    EXPECT_EQ(screen.mLoadingEffect, nullptr);
    EXPECT_GT(scene.mDrawing.mHUDMesh.mTriangles.count, 0);

    // The file appears later: it is not tried again.
    ASSERT_TRUE(CreateFolder(u"DATA:Particle Systems"));
    // An empty particle system is saved under the effect's name, so there is now a file that a
    // second attempt would find.
    PS ps;
    File file;
    ps.Save(file);
    const std::u16string path = u"DATA:Particle Systems\\Solvane Engine Loading Effect.png";
    ASSERT_TRUE(file.Save(path));
    screen.DrawEngineLoadingScreen(false, "First", "Second", "Third");
    // Still null although the file is there: the flag stopped the attempt. Without it each pass of
    // the loading screen would look for the file again.
    EXPECT_EQ(screen.mLoadingEffect, nullptr);
    EXPECT_GT(scene.mDrawing.mHUDMesh.mTriangles.count, 0);
    // The file goes before its folder, and both are removed so that the loading screens of other
    // tests do not find an effect.
    EXPECT_TRUE(DeleteFilePath(path));
    RemoveFolder(u"DATA:Particle Systems");
}

}  // namespace

}  // namespace SLV::test
