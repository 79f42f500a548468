// The editor's overlays as recorded commands on one small world per case
// table: which meshes are drawn, in which order and with which tint. The
// buffer is not in instant mode, so nothing here needs GL.
#include <string>
#include <vector>

#include "Fixtures.h"
#include "MeshFixtures.h"
#include "WorldFixtures.h"
#include "assembly/Assembly.h"
#include "foundation/settings/UserConfig.h"
#include "gameplay/SceneMeasureLines.h"
#include "gameplay/SceneServices.h"
#include "physics/grid/WorldGrid.h"
#include "render/draw/HUDDraw.h"
#include "world/SceneCameras.h"
#include "world/SceneDrawing.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneFields.h"
#include "world/SceneHTMLElements.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"
#include "world/SceneTerrain.h"

namespace SLV::test {

namespace {

using Type = RenderCommandType;

// Values that the tests hand to Draw, which stores them in mEditWhat; the modes 5, 6 and 10 are
// passed further down as bare numbers.
constexpr int32_t SceneMode = 0;
constexpr int32_t MOMode = 3;
constexpr int32_t MaterialMode = 9;

// Each test sets up scene state, lets the HUD record into the command buffer and reads the buffer
// back. Drawn turns the recorded meshes into a string of letters and Tints lists the tint colours,
// so a case table can state the expected drawing as a short text such as "TWCGmt".
class OverlayDrawTest : public MeshTest
{
protected:
    void SetUp() override
    {
        MeshTest::SetUp();
        InstallShippedData(ShippedTextures());
        mRenderer = std::make_unique<Renderer>();
        mHUD = std::make_unique<HUDDraw>(*mRenderer);
        Renderer& r = *mRenderer;
        r.mCurrentCom->mInstant = 0;
        // No window is opened here, so the sizes are filled in by hand. The same 64 x 64 is held
        // in several forms, and the scene's viewport below is given it too; change them together.
        r.mWidth = r.mHeight = 64;
        r.mGivenWidth = r.mGivenHeight = 64;
        r.mGivenSize = VectorI(64, 64);
        r.mGivenSizeF = VectorF(64.0f, 64.0f);
        mWorld = std::make_unique<WorldFixture>();
        mWorld->Build(*mTextures, {1, 0});
        const SLV::FrameScene& s = Scene();
        s.mStep.mViewport = VectorI(64, 64);
        // Labels are laid out with this mesh's font. Tests that compare its vertices build their
        // expected mesh with the same default font, otherwise the glyph quads would differ.
        s.mDrawing.mWorldTextMesh.UseDefaultFont();
        // One line in each world-grid view, inside the 64 x 64 view.
        for (Mesh& mesh : s.mLists.mWorldGrid.mDebugMeshes)
            SetLine(mesh);
        // The wire views count as current, so the lines just set are what the overlays find in
        // them.
        for (bool& stale : s.mLists.mWorldGrid.mWireMeshStale)
            stale = false;
        MeasureLine line{VectorF(10.0f, 10.0f), VectorF(30.0f, 10.0f)};
        s.mMeasureLines.mMeasureLines.Add(line);
        s.mMeasureLines.BuildMeasureLineMesh();
        s.mMeasureLines.BuildMeasureLineTexts(VectorF(64.0f, 64.0f));
    }
    // Runs after the test body has ended, so the list may still point at an object that was local
    // to the test. The pointers are therefore released, last one first, before the world goes. The
    // HUD was built on a reference to the renderer and has to be destroyed ahead of it.
    void TearDown() override
    {
        // The movable objects are the test's; the scene's list only lends them.
        while (Scene().mLists.mMOs.count > 0)
            Scene().mLists.mMOs.Release(Scene().mLists.mMOs.count - 1);
        mWorld.reset();
        mHUD.reset();
        mRenderer.reset();
        MeshTest::TearDown();
    }

    const SLV::FrameScene& Scene() { return mWorld->Frame(); }
    // Gives a mesh one white line from (5, 5) to (40, 40), so that it has something to draw.
    static void SetLine(Mesh& mesh)
    {
        BasicArray<VectorF> points(2);
        points.Add(VectorF(5.0f, 5.0f));
        points.Add(VectorF(40.0f, 40.0f));
        mesh.SetVerticesWithColor(points, PrimitiveLines, ColorRGBA(255, 255, 255, 255));
    }
    // Sets the mode and records one pass of the overlays. The buffer is emptied first, so Drawn
    // and Tints see this pass alone and not the previous case of a table.
    void Draw(bool edit, int32_t mode)
    {
        Scene().mMode.mEditMode = edit;
        Scene().mMode.mEditWhat = mode;
        mRenderer->mCurrentCom->Empty();
        mHUD->DrawEditorOverlays(&Scene());
    }
    // The named meshes in the order their draws were recorded.
    std::string Drawn(const std::vector<std::pair<const Mesh*, char>>& names)
    {
        // A mesh is usually named by a bind and then by a draw, so a letter equal to the last one
        // is dropped: bind T, draw T, bind W, draw W gives "TW". A mesh drawn again after another
        // listed one appears twice, as in "TWT". Meshes missing from the names leave no trace, and
        // a bind alone already counts.
        std::string order;
        for (const RecordedCommand& c : ReadCommands(*mRenderer->mCurrentCom))
        {
            // Other commands give null, which the loop below skips; without that test they could
            // match a listed mesh that has no GL mesh yet.
            GLMesh* glMesh = c.mType == Type::BindMesh       ? c.Payload<BindMeshPayload>().mMesh
                             : c.mType == Type::DrawMesh      ? c.Payload<DrawMeshPayload>().mMesh
                             : c.mType == Type::DrawMeshRange ? c.Payload<DrawMeshRangePayload>().mMesh
                                                              : nullptr;
            for (const auto& [mesh, name] : names)
                if (glMesh && GLMeshOf(*mesh) == glMesh && (order.empty() || order.back() != name))
                    order += name;
        }
        return order;
    }
    std::vector<ColorRGBA> Tints()
    {
        // Kept in recorded order, so front() is the first tint of the pass and back() the last.
        std::vector<ColorRGBA> tints;
        for (const RecordedCommand& c : ReadCommands(*mRenderer->mCurrentCom))
            if (c.mType == Type::SetTintColor)
                tints.push_back(c.Payload<ColorRGBA>());
        return tints;
    }
    // The tests use 0, 2 and 3 for single views and 6 to 9 for the square grid, one index per zoom
    // range.
    const Mesh* Grid(int32_t which) { return &Scene().mLists.mWorldGrid.mDebugMeshes[which]; }

    std::unique_ptr<Renderer> mRenderer;
    std::unique_ptr<HUDDraw> mHUD;
    std::unique_ptr<WorldFixture> mWorld;
};

TEST_F(OverlayDrawTest, OutsideEditModeOnlyTheMeasuringLinesAndWhilePanningNothing)
{
    DrawOptions& o = Scene().mRuntime.mDrawOptions;
    // With every one of these switches on, only the three flags of a case decide what is drawn.
    o.mGrid = o.mWorldGrid = o.mTerrain = o.mCircleGrid = true;
    // Index 6 is the square grid's mesh for zooms up to 2.5, so the letter G relies on the zoom
    // the fixture leaves.
    const std::vector<std::pair<const Mesh*, char>> names = {{&Scene().mMeasureLines.mLineMesh, 'm'},
                                                             {&Scene().mMeasureLines.mTextMesh, 't'},
                                                             {Grid(0), 'T'},
                                                             {Grid(2), 'W'},
                                                             {Grid(3), 'C'},
                                                             {Grid(6), 'G'}};
    struct Case
    {
        const char* mName;
        bool mEdit;
        bool mDebugKeysInPlay;
        bool mPanning;
        const char* mDrawn;
    };
    // The expected text also fixes the order: the grid views come first and the measuring lines
    // with their texts on top. Panning wins over both other flags, as the last row shows with the
    // editor's keys in play.
    const Case cases[] = {
        {"play", false, false, false, "mt"},
        {"play with the editor's keys in play", false, true, false, "TWCGmt"},
        {"editing", true, false, false, "TWCGmt"},
        {"editing while panning", true, false, true, ""},
        {"play while panning", false, true, true, ""},
    };
    for (const Case& c : cases)
    {
        o.mDebugKeysInPlay = c.mDebugKeysInPlay;
        Scene().mEditorState.mEditInput.mPanning = c.mPanning;
        Draw(c.mEdit, SceneMode);
        EXPECT_EQ(Drawn(names), c.mDrawn) << c.mName;
    }
}

TEST_F(OverlayDrawTest, TheSquareGridChangesStrictlyAboveEachZoomBound)
{
    Scene().mRuntime.mDrawOptions.mGrid = true;
    const std::vector<std::pair<const Mesh*, char>> names = {{Grid(6), '1'}, {Grid(7), '5'}, {Grid(8), 'X'},
                                                             {Grid(9), 'C'}};
    // Every bound is tried on itself and just above: 2.5 still draws mesh 6 while 2.51 draws mesh
    // 7, and the same holds at 10 and 40. A comparison that included the bound would fail the rows
    // 2.5, 10 and 40.
    const std::pair<float, const char*> cases[] = {{0.5f, "1"},  {2.5f, "1"},   {2.51f, "5"}, {10.0f, "5"},
                                                   {10.01f, "X"}, {40.0f, "X"}, {40.01f, "C"}, {100.0f, "C"}};
    for (const auto& [zoom, drawn] : cases)
    {
        Scene().mCameras.mEditCamera.mZoom = zoom;
        Draw(true, SceneMode);
        EXPECT_EQ(Drawn(names), drawn) << zoom;
    }
}

TEST_F(OverlayDrawTest, ASelectedTerrainObjectDuringAFrameDragGetsNoSelectionOverlay)
{
    TO& to = mWorld->TOAt(0);
    for (const VectorF& p : {VectorF(10, 10), VectorF(20, 10), VectorF(20, 20), VectorF(10, 20)})
        to.mOutline.mPoints.Add(p);
    to.mSelected = true;
    const std::vector<std::pair<const Mesh*, char>> names = {{&to.mOutlineMesh, 'B'}};
    struct Case
    {
        int32_t mSubMode;
        bool mFrameEdit;
        bool mFrameDown;
        const char* mDrawn;
    };
    // Sub-mode 0 shows the outline without further conditions. Sub-mode 3 shows it only with
    // mFrameEdit on and mFrameDown off, and sub-mode 1 hides it even with mFrameEdit on.
    const Case cases[] = {
        {0, false, false, "B"}, {3, true, false, "B"}, {3, true, true, ""}, {1, true, false, ""}, {3, false, false, ""},
    };
    for (const Case& c : cases)
    {
        EditInputState& input = Scene().mEditorState.mEditInput;
        input.mSubMode = c.mSubMode;
        input.mFrameEdit = c.mFrameEdit;
        input.mFrameDown = c.mFrameDown;
        Draw(true, SceneMode);
        EXPECT_EQ(Drawn(names), c.mDrawn) << c.mSubMode << c.mFrameEdit << c.mFrameDown;
    }
    // Selected and current in no list: orange; outside the grid: red.
    Scene().mEditorState.mEditInput = EditInputState();
    // The input state has been reset, which is the first row of the table again, so the outline is
    // drawn and its tint is the first one recorded.
    Draw(true, SceneMode);
    ASSERT_FALSE(Tints().empty());
    EXPECT_EQ(Tints().front(), ColorRGBA(255, 180, 0, 255));
    // The object is still selected, so this also shows that red takes precedence over the
    // selection's orange.
    to.mOutsideGrid = true;
    Draw(true, SceneMode);
    ASSERT_FALSE(Tints().empty());
    EXPECT_EQ(Tints().front(), ColorRGBA(255, 0, 0, 255));
}

TEST_F(OverlayDrawTest, ALightOutsideTheSceneGetsNoMarkEvenWhenSelected)
{
    Light* light = mWorld->AddLight(VectorF(32.0f, 32.0f), 10.0f);
    // The light is selected both in the list and by its own flag, so the empty result that follows
    // can only come from mIncludeInScene.
    Scene().mLists.mLights.mLights.selected = 0;
    light->mSelected = true;
    const std::vector<std::pair<const Mesh*, char>> names = {{&light->mMarksMesh, 'L'}};
    light->mIncludeInScene = false;
    Draw(true, SceneMode);
    EXPECT_EQ(Drawn(names), "");
    light->mIncludeInScene = true;
    Draw(true, SceneMode);
    EXPECT_EQ(Drawn(names), "L");
    // Selected: orange, faded while the scene's lights are locked.
    const std::vector<ColorRGBA> tints = Tints();
    ASSERT_FALSE(tints.empty());
    // The alpha of 63 is a quarter of 255, rounded down.
    EXPECT_EQ(tints.back(), ColorRGBA(255, 180, 0, 63));
}

TEST_F(OverlayDrawTest, InMaterialModeTheSelectedObjectKeepsItsOutlineAndMassLabelWhileBlueprintEditing)
{
    MO* mo = mWorld->AddMO();
    for (const VectorF& p : {VectorF(10, 10), VectorF(20, 10), VectorF(20, 20), VectorF(10, 20)})
        mo->mOutline.Add(p);
    const float bounds[4] = {10.0f, 10.0f, 20.0f, 20.0f};
    std::copy(bounds, bounds + 4, mo->mDrawBounds);
    mo->mPosition = VectorF(15.0f, 15.0f);
    mo->mMass = 2.4f;
    ASSERT_TRUE(Scene().mLists.mMOs.Append(mo));
    Scene().mLists.mMOs.selected = 0;
    // With this flag on, the same selected object gets no outline and no label in MOMode but both
    // in MaterialMode.
    Scene().mMode.mBlueprintEditMOsOn = true;
    const std::vector<std::pair<const Mesh*, char>> names = {{&mo->mMeshes[1], 'O'}};

    Draw(true, MOMode);
    EXPECT_EQ(Drawn(names), "");
    // Still empty at this point, so the vertices counted after the next draw all belong to the one
    // label.
    EXPECT_EQ(Scene().mDrawing.mWorldTextMesh.mVertices.count, 0);

    Draw(true, MaterialMode);
    EXPECT_EQ(Drawn(names), "O");
    // No material: "nil", the mass without decimals, 30 pixels above the object.
    Mesh expected;
    expected.UseDefaultFont();
    Scene().mHTMLElements.AddWorldLabel(expected, "nil ( 2 KG )", mo->mPosition, VectorF(0.0f, 30.0f),
                                        ColorRGBA(255, 255, 255, 255), ColorRGBA(0, 0, 0, 255));
    // Two empty meshes would compare equal, so the expected label must hold vertices before the
    // comparison means anything.
    ASSERT_GT(expected.mVertices.count, 0);
    ASSERT_EQ(Scene().mDrawing.mWorldTextMesh.mVertices.count, expected.mVertices.count);
    for (int32_t i = 0; i < expected.mVertices.count; ++i)
        EXPECT_EQ(Scene().mDrawing.mWorldTextMesh.mVertices.data[i], expected.mVertices.data[i]) << i;
}

// Scenes from other people's files: whatever is missing, the step concerned is skipped.
TEST_F(OverlayDrawTest, MissingPiecesOfAForeignSceneSkipTheirStep)
{
    const SLV::FrameScene& s = Scene();
    s.mRuntime.mDrawOptions.mShowZoneNames = true;
    // A zone whose entries name no terrain object, and one of another zone.
    Zone* zone = s.mFields.mZones.mZones.AddNew();
    ASSERT_NE(zone, nullptr);
    zone->mName = "pit";
    // One index lies below the list and two lie past its end. Index 0 is in range once the object
    // below is added, but that object carries another zone's name and must stay without a label.
    for (int32_t index : {-1, 0, 7, 1 << 30})
        zone->mTOIndices.Add(index);
    TO* named = s.mTerrain.mTOs.AddNew();
    ASSERT_NE(named, nullptr);
    named->mZoneName = "other";
    // A particle system filed under a layer index that names no layer.
    PS* ps = mWorld->AddPS(VectorF(20.0f, 20.0f), 0);
    // Changed after AddPS has placed the system in layer 0, so only the index it carries is wrong.
    // Being selected and edited makes the overlays deal with it.
    ps->mLayer = 9;
    ps->mSelected = true;
    s.mMode.mEditedPS = ps;
    Draw(true, SceneMode);
    EXPECT_EQ(named->mZoneLabelMesh.mVertices.count, 0);
    Draw(true, 5);

    // No layer 0: no layer views and no measuring lines; the gravity grid keeps the view it finds.
    s.mLists.mLayers.mLowest = s.mLists.mLayers.mHighest = 5;
    const std::vector<std::pair<const Mesh*, char>> names = {{&s.mMeasureLines.mLineMesh, 'm'}};
    for (int32_t mode : {SceneMode, MOMode, 5, 6, 10})
    {
        Draw(true, mode);
        EXPECT_EQ(Drawn(names), "") << mode;
    }
    // Edit mode is still on from the last Draw. The indicator normally takes its view from layer
    // 0; with no such layer it must record no SetView at all.
    s.mRuntime.mDrawOptions.mDebugSwitchG = true;
    mRenderer->mCurrentCom->Empty();
    mHUD->DrawGravityIndicator(&s);
    EXPECT_EQ(CountCommands(*mRenderer->mCurrentCom, Type::SetView), 0);
    // The edited system and the added terrain object were put in by this test and are taken out
    // again before the world is torn down.
    s.mMode.mEditedPS = nullptr;
    s.mTerrain.mTOs.DeleteAll();
}

// The scene texts: the debug texts only with the editor's keys, the world-text mesh always.
TEST_F(OverlayDrawTest, SceneTextsShowTheDebugTextsAndActiveMarksOnlyWithTheEditorKeys)
{
    const SLV::FrameScene& s = Scene();
    // It is never passed to DrawSceneTexts, yet its flag decides what that draws, so it has to
    // stay alive through both calls.
    UserConfig config;
    SceneServices& services = s.mServices;
    const std::vector<std::pair<const Mesh*, char>> names = {{&services.HUDMesh(SceneServices::PhysicsDebugSlot), 'd'},
                                                             {&services.HUDMesh(SceneServices::PhysicsPanelSlot), 'p'},
                                                             {&services.HUDMesh(SceneServices::LuaErrorSlot), 'e'},
                                                             {&s.mDrawing.mWorldTextMesh, 'w'}};
    // Each mesh gets a letter as text so that it has something to draw. The table holds const
    // pointers, hence the cast; the meshes themselves are not const.
    for (const auto& [mesh, name] : names)
    {
        Mesh& m = const_cast<Mesh&>(*mesh);
        m.UseDefaultFont();
        m.AddTextAt(std::string(1, name), VectorF(20.0f, 20.0f), 8.0f, ColorRGBA(255, 255, 255, 255));
    }
    s.mCameras.mEditCamera.mViewportSize = VectorF(64.0f, 64.0f);
    // The first object's blueprint updates out of sight; both are active.
    Assembly assembly;
    assembly.mBlueprint.mUpdateWhenOutOfSight = true;
    MO* first = mWorld->AddMO();
    first->mAssemblyLinked = &assembly;
    first->mPosition = VectorF(10.9f, -3.7f);
    MO second;
    second.mPosition = VectorF(30.0f, 40.0f);
    ASSERT_TRUE(s.mLists.mMOs.Append(first));
    ASSERT_TRUE(s.mLists.mMOs.Append(&second));
    s.mRuntime.mDrawOptions.mDebugSwitchK = true;
    const int32_t worldVertices = s.mDrawing.mWorldTextMesh.mVertices.count;

    config.mDebugKeysEnabled = false;
    mRenderer->mCurrentCom->Empty();
    mHUD->DrawSceneTexts(&s);
    EXPECT_EQ(Drawn(names), "w");
    // With the keys off, the active marks are not merely left undrawn: no vertices are added for
    // them.
    EXPECT_EQ(s.mDrawing.mWorldTextMesh.mVertices.count, worldVertices);

    config.mDebugKeysEnabled = true;
    mRenderer->mCurrentCom->Empty();
    mHUD->DrawSceneTexts(&s);
    EXPECT_EQ(Drawn(names), "dpew");
    // From the last object to the first: the outlined white "A", then the red one at (10, -3).
    Mesh expected;
    // The marks are appended to the "w" already in the mesh, so the expected mesh starts with it
    // too. Vertices are compared by index, which makes the order of the marks part of the check.
    expected.UseDefaultFont();
    expected.AddTextAt("w", VectorF(20.0f, 20.0f), 8.0f, ColorRGBA(255, 255, 255, 255));
    VectorF pen(30.0f, 40.0f);
    expected.AddOutlinedText("A", pen, 18.0f, ColorRGBA(255, 255, 255, 255), ColorRGBA(255, 0, 0, 0));
    // The position (10.9, -3.7) is cut towards zero, giving (10, -3); rounding down would give -4
    // for y.
    pen = VectorF(10.0f, -3.0f);
    expected.AddText("A", pen, 18.0f, ColorRGBA(255, 0, 0, 255));
    ASSERT_EQ(s.mDrawing.mWorldTextMesh.mVertices.count, expected.mVertices.count);
    for (int32_t i = 0; i < expected.mVertices.count; ++i)
    {
        EXPECT_EQ(s.mDrawing.mWorldTextMesh.mVertices.data[i], expected.mVertices.data[i]) << i;
        EXPECT_EQ(s.mDrawing.mWorldTextMesh.mColors.data[i], expected.mColors.data[i]) << i;
    }
    // The assembly is local to this test while the object belongs to the world, which lives until
    // TearDown. The link is cut so that it does not outlast the assembly.
    first->mAssemblyLinked = nullptr;
}

TEST_F(OverlayDrawTest, TheGravityGridOnlyInEditModeAndOnlyWithItsSwitch)
{
    const SLV::FrameScene& s = Scene();
    Mesh& grid = s.mServices.HUDMesh(SceneServices::GravityGridSlot);
    const std::vector<std::pair<const Mesh*, char>> names = {{&grid, 'g'}};
    s.mRuntime.mDrawOptions.mDebugSwitchG = true;
    s.mMode.mEditMode = false;
    mRenderer->mCurrentCom->Empty();
    mRenderer->SetViewRect(RectF(1.0f, 2.0f, 3.0f, 4.0f));
    // Counted after SetViewRect, so a command recorded by that call is not blamed on the
    // indicator.
    const int32_t before = int32_t(ReadCommands(*mRenderer->mCurrentCom).size());
    mHUD->DrawGravityIndicator(&s);
    // Outside edit mode: nothing recorded, the view left as it was.
    EXPECT_EQ(int32_t(ReadCommands(*mRenderer->mCurrentCom).size()), before);
    EXPECT_EQ(mRenderer->mViewRect, RectF(1.0f, 2.0f, 3.0f, 4.0f));

    s.mMode.mEditMode = true;
    mHUD->DrawGravityIndicator(&s);
    EXPECT_EQ(Drawn(names), "g");
    // Drawing the grid replaces the rectangle set above with the view of layer 0.
    EXPECT_EQ(mRenderer->mViewRect, s.mLists.mLayers.GetLayer(0)->mViewRect);
    // Edit mode stays on here, so the switch alone accounts for the missing grid.
    s.mRuntime.mDrawOptions.mDebugSwitchG = false;
    mRenderer->mCurrentCom->Empty();
    mHUD->DrawGravityIndicator(&s);
    EXPECT_EQ(Drawn(names), "");
}

}  // namespace

}  // namespace SLV::test
