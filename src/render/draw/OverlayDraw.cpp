// The editor's marks over the world, in a fixed order: activity entries,
// per-layer object marks, the world grid's views and water, lights, the
// selection summary, the measuring lines and the zone names.
#include "render/draw/OverlayDraw.h"

#include <cmath>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "assembly/Assembly.h"
#include "audio/SoundMan.h"
#include "editor/SceneOverlays.h"
#include "foundation/Strings.h"
#include "game/EditedScene.h"
#include "gameplay/SceneCopies.h"
#include "gameplay/SceneMeasureLines.h"
#include "gameplay/SceneServices.h"
#include "particles/PS.h"
#include "persistence/BlueprintUndo.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/grid/WorldGrid.h"
#include "render/FrameRequest.h"
#include "render/Mesh.h"
#include "render/Renderer.h"
#include "render/draw/HUDDraw.h"
#include "world/BlueprintEditLists.h"
#include "world/Light.h"
#include "world/SceneCameras.h"
#include "world/SceneDrawing.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneFields.h"
#include "world/SceneHTMLElements.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneTerrain.h"
#include "world/TO.h"
#include "world/Water.h"

namespace SLV {

namespace {

// These numbers are compared directly with scene.mMode.mEditWhat, so they must match what is
// stored there. ModeNone stands for no editing: Draw passes it to the per-layer drawing in play,
// where it fails each comparison with a named mode and leaves only the marks that draw options
// switch on.
enum EditMode : int32_t
{
    ModeScene = 0,
    ModeAssembly = 2,
    ModeMO = 3,
    ModeJoint = 4,
    ModePS = 5,
    ModeLight = 6,
    ModeWater = 7,
    ModeActivity = 8,
    ModeMaterial = 9,
    ModeTests = 10,
    ModeNone = -1,
};

// In scene editing, orange tints selected objects and lights, while LightBlue tints the unselected
// ones. The one current terrain object takes yellow instead, see DrawTO.
const ColorRGBA SelectedOrange{255, 180, 0, 255};
const ColorRGBA LightBlue{160, 160, 255, 255};
// The three whites differ only in alpha: 55, 100 and 155 of 255, roughly 22, 39 and 61 percent.
const ColorRGBA FaintWhite{255, 255, 255, 55};
const ColorRGBA VeilWhite{255, 255, 255, 100};
const ColorRGBA HalfWhite{255, 255, 255, 155};

// World-grid debug meshes by their slot in the grid.
enum GridMesh : int32_t
{
    TerrainLines = 0,
    TerrainCells = 1,
    CellLines = 2,
    CircleGrid = 3,
    Heating = 4,
    FragmentIndex = 5,
    // First of four consecutive slots. DrawWorldGridViews adds a coarseness of 0 to 3 to this
    // value, so slots 6 to 9 all belong to the square grid and no other mesh may be put at 7, 8 or
    // 9.
    SquareGridFine = 6,
};

void DrawTextured(Renderer& renderer, Mesh& mesh)
{
    renderer.UpdateTexture(mesh.mTexture);
    renderer.DrawMesh(&mesh);
}

// Looks up the selected joint and always writes out. An index below zero, an index at or past
// count (selected 3 with count 3) and an empty slot all give null and false, so callers may ignore
// the return value and just compare pointers.
bool Selected(const DefaultMan<Joint>& list, Joint*& out)
{
    out = list.selected >= 0 && list.selected < list.count ? list.data[list.selected] : nullptr;
    return out != nullptr;
}


}  // namespace

// Switches the renderer to the layer's rectangle, angle and cull area. With a null layer the
// previous view stays in force and false is returned; callers that would otherwise draw in the
// wrong view test the result.
bool OverlayDraw::SetLayerView(const Layer* layer)
{
    if (!layer)
        return false;
    mRenderer.SetView(layer->mViewRect, layer->mViewAngle, layer->mCullRect);
    return true;
}

// Runs the passes in order, with the view as shared state: each pass draws in whatever view the
// one before left, unless it sets its own. Normal play without the debug keys shows only the
// measuring lines, and panning hides everything this class draws. The renderer is left in screen
// view in either case.
void OverlayDraw::Draw(const FrameScene& scene)
{
    const bool editing = scene.mMode.mEditMode;
    const int32_t mode = scene.mMode.mEditWhat;
    // DrawActivityEntries sets no view of its own and relies on this one.
    SetLayerView(scene.mLists.mLayers.GetLayer(0));

    // The posed blueprint at the pointer is drawn just before, by the edit
    // windows' drawing; it stays while the view is panned.
    if (!scene.mEditorState.mEditInput.mPanning)
    {
        if (editing)
            DrawActivityEntries(scene, mode);
        if (editing || scene.mRuntime.mDrawOptions.mDebugKeysInPlay)
        {
            // The list keeps its layers from the lowest index up.
            for (int32_t i = 0; i < scene.mLists.mLayers.mLayers.count; ++i)
                if (Layer* layer = scene.mLists.mLayers.mLayers.data[i])
                {
                    // Set again for each layer, because its objects are drawn through that layer's
                    // view and the previous layer's is still active.
                    SetLayerView(layer);
                    DrawLayerObjects(scene, *layer, editing ? mode : ModeNone);
                }
            DrawWorldGridViews(scene, mode);
            // DrawLights sets no view either; it depends on DrawWorldGridViews having ended in
            // layer 0's view.
            DrawLights(scene, mode);
            if (mode == ModeScene)
                DrawSelectionSummary(scene);
        }
        // Must set its view afresh, since the selection summary can leave the renderer in screen
        // view.
        DrawMeasureLines(scene);
    }
    mRenderer.SetScreenView();
    // The panning test is repeated because this pass stands outside the block above. It comes
    // after SetScreenView as the labels are placed in pixels.
    if (editing && mode == ModeScene && scene.mRuntime.mDrawOptions.mShowZoneNames &&
        !scene.mEditorState.mEditInput.mPanning)
        DrawZoneNames(scene);
}

void OverlayDraw::DrawActivityEntries(const FrameScene& scene, int32_t mode)
{
    if (mode != ModeActivity && mode != ModeScene)
        return;
    Activity& activity = *scene.mRuntime.mActivity;
    // Activity editing shows every entry. Scene editing shows every entry only with its option on,
    // otherwise just the selected ones.
    const bool all = mode == ModeActivity || scene.mRuntime.mDrawOptions.mSceneEditShowBPs;
    const float zoom = scene.mCameras.GetFinalCamera().mZoom;
    ActivityBlueprint* selected = activity.GetSelected();
    // Walks from the end, so the entry at index 0 is drawn last.
    for (int32_t i = activity.GetCount() - 1; i >= 0; --i)
    {
        ActivityBlueprint* entry = activity.GetAt(i);
        if (!entry || (!all && !entry->mSelected))
            continue;
        // The picture itself is drawn with the main layer.
        mRenderer.DrawMeshVBO(&entry->mMarkerMesh);
        if (mode != ModeActivity)
            continue;
        // Labels are dropped from zoom 3.0 upwards and for entries out of sight. The marker mesh
        // has already been drawn by then, whatever the zoom.
        if (zoom < 3.0f && mRenderer.IsVisible(entry->mBounds))
            entry->DrawLabels(entry == selected, std::string(), scene.mNames.mScene);
    }
}

void OverlayDraw::DrawLayerObjects(const FrameScene& scene, Layer& layer, int32_t mode)
{
    // MOs and joints are kept per scene, not per layer, so they are drawn once, along with layer
    // 0. Activity editing leaves them out.
    if (layer.mIndex == 0 && (mode != ModeActivity || !scene.mMode.mEditMode))
    {
        DrawMOs(scene, mode);
        DrawJoints(scene, mode);
    }
    if (mode == ModeScene && scene.mMode.mEditMode)
        for (int32_t i = 0; i < layer.mTOs.count; ++i)
            if (TO* to = layer.mTOs.data[i])
                DrawTO(scene, layer, *to);
    if (mode == ModeScene || mode == ModePS)
    {
        // The selected system is drawn on its own, after the layers.
        const PS* const selPS = mode == ModePS ? scene.mCopies.GetSelectedPS() : nullptr;
        for (int32_t i = 0; i < layer.mPSs.count; ++i)
        {
            PS* ps = layer.mPSs.data[i];
            if (!ps)
                continue;
            if (mode == ModeScene)
            {
                // Being selected replaces the display option but not mIncludeInScene: a system
                // outside the scene stays hidden even when selected.
                if (!(scene.mRuntime.mDrawOptions.mSceneEditShowPSs || ps->mSelected) || !ps->mIncludeInScene)
                    continue;
                ps->DrawEditorMarks(ps->mSelected);
            }
            else
            {
                // DrawWorldGridViews draws this one later with its selected marks, in the view of
                // its own layer. Without the skip it would appear twice.
                if (ps == selPS)
                    continue;
                ps->DrawEditorMarks(false);
            }
            mRenderer.DrawMeshVBO(&ps->mEditorMesh);
        }
    }
}

// Draws the debug meshes of each visible MO. The meshes are addressed by fixed slots: 1 collision
// shape, 2 points, 4 move vectors, 5 diagonals or flashing outline, 6 springs, 7 impulses and 8
// contacts.
void OverlayDraw::DrawMOs(const FrameScene& scene, int32_t mode)
{
    const DrawOptions& o = scene.mRuntime.mDrawOptions;
    const MOList& mos = scene.mLists.mMOs;
    MO* selected = mos.selected >= 0 && mos.selected < mos.count ? mos.data[mos.selected] : nullptr;
    const VectorF pointer = scene.mEditorState.mEditInput.mPointerWorld;
    // Modes in which the MO under the pointer or the selected one is outlined. Editing the
    // blueprint's own MOs turns this off, except in material mode, where the outline and its label
    // stay.
    const bool outlineModes = (mode == ModeAssembly || mode == ModeMO || mode == ModeMaterial || mode == ModeTests) &&
                              (!scene.mMode.mBlueprintEditMOsOn || mode == ModeMaterial);
    for (int32_t i = 0; i < mos.count; ++i)
    {
        MO* mo = mos.data[i];
        if (!mo)
            continue;
        const RectF bounds(mo->mDrawBounds[0], mo->mDrawBounds[1], mo->mDrawBounds[2], mo->mDrawBounds[3]);
        if (!mRenderer.IsVisible(bounds))
            continue;
        Mesh* meshes = mo->mMeshes;
        // Slot 5 serves two purposes. The flashing outline is written into it only while the
        // diagonals are off, so the two never compete for the mesh in one frame.
        if (o.mMODiagonals)
            mRenderer.DrawMeshVBO(&meshes[5]);
        else if (mo->mOutlineFlashTime > 0.0f)
        {
            // Built anew on each draw from the position and angle plus their render shifts, so the
            // outline follows the body as it is displayed and not its bare physics position.
            meshes[5].SetPolygonEdges(mo->mOutline, mo->mShape, mo->mPosition + mo->mRenderShiftPos,
                                      mo->mOrientation + mo->mRenderShiftOrientation);
            mRenderer.DrawMeshVBO(&meshes[5]);
        }
        if (o.mMOContacts)
            mRenderer.DrawMeshVBO(&meshes[8]);
        if (o.mMOSprings)
            mRenderer.DrawMeshVBO(&meshes[6]);
        if (o.mMOImpulses)
            mRenderer.DrawMeshVBO(&meshes[7]);
        if (outlineModes && (mo == selected || mo->IsPointInside(pointer)))
        {
            mo->DrawCollisionDebug(true);
            mRenderer.DrawMeshVBO(&meshes[1]);
            if (mode == ModeMaterial)
            {
                // Either kind of material counts. The name is only asked for when one of the two
                // pointers is set; otherwise the label starts with "nil", followed by the mass in
                // KG.
                const bool hasMaterial = mo->mPhysicsMaterial || mo->mPrivateMaterial;
                const std::string text = (hasMaterial ? mo->GetPhysicsMaterialName() : std::string("nil")) +
                                         " ( " + FloatToString(mo->mMass, 0) + " KG )";
                scene.mHTMLElements.AddWorldLabel(scene.mDrawing.mWorldTextMesh, text, mo->mPosition,
                                                  VectorF(0.0f, 30.0f), OpaqueWhite, OpaqueBlack);
            }
        }
        if (o.mMOPoints)
        {
            mRenderer.DrawMeshVBO(&meshes[1]);
            mRenderer.DrawMeshVBO(&meshes[2]);
        }
        if (o.mMOMoveVectors)
            mRenderer.DrawMeshVBO(&meshes[4]);
    }
}

void OverlayDraw::DrawJoints(const FrameScene& scene, int32_t mode)
{
    // The marks grow with the zoom value of the edit camera: zoom 4 gives a size of 2.
    const float size = 0.5f * scene.mCameras.mEditCamera.mZoom;
    Joint* selected = nullptr;
    // The blueprint flag is cleared here once its list has no valid selection. This changes the
    // scene's mode from within drawing, and the test below then falls back to the scene's own
    // selection in the same frame.
    if (scene.mMode.mBlueprintEditJointsOn && !Selected(scene.mEditLists.mBlueprintEditJoints, selected))
        scene.mMode.mBlueprintEditJointsOn = false;
    if (!scene.mMode.mBlueprintEditJointsOn)
        Selected(scene.mLists.mJoints, selected);
    if (scene.mRuntime.mDrawOptions.mJoints || mode == ModeJoint)
        for (int32_t i = 0; i < scene.mLists.mJoints.count; ++i)
        {
            Joint* joint = scene.mLists.mJoints.data[i];
            if (!joint)
                continue;
            joint->DrawEditorShape(joint == selected, size, OpaqueWhite);
            mRenderer.DrawMeshVBO(&joint->mMeshes[2]);
            if (scene.mRuntime.mDrawOptions.mJointConstraints)
            {
                joint->DrawLines(joint == selected);
                mRenderer.DrawMeshVBO(&joint->mMeshes[6]);
            }
        }
    Joint* sceneSelected = nullptr;
    // Test mode shows the scene's selected joint even with the joint option off, and takes it from
    // the scene's list regardless of the blueprint flag.
    if (mode == ModeTests && Selected(scene.mLists.mJoints, sceneSelected))
    {
        sceneSelected->DrawEditorShape(true, size, OpaqueWhite);
        mRenderer.DrawMeshVBO(&sceneSelected->mMeshes[2]);
    }
    // Every MO of the selected assembly is veiled, without the visibility test DrawMOs applies.
    if (mode == ModeAssembly || mode == ModeTests)
        if (Assembly* assembly = scene.mServices.GetSelectedAssembly())
            for (int32_t i = 0; i < assembly->mMOs.count; ++i)
                if (MO* mo = assembly->mMOs.data[i])
                {
                    mo->DrawCollisionDebug(true);
                    mRenderer.DrawMeshVBOTinted(&mo->mMeshes[1], VeilWhite);
                }
}

// Draws one terrain object's editor marks. Outline, bounds and frame meshes are cached behind
// rebuild flags, so code that changes the object's shape must set the matching flag or the old
// mesh keeps showing.
void OverlayDraw::DrawTO(const FrameScene& scene, Layer& layer, TO& to)
{
    // An object whose change counter has not reached its limit gets no marks at all, its frame
    // included.
    if (to.mChangeFrames < to.mChangeFramesLimit)
        return;
    const DrawOptions& o = scene.mRuntime.mDrawOptions;
    const EditInputState& input = scene.mEditorState.mEditInput;
    Layer* layer0 = scene.mLists.mLayers.GetLayer(0);
    // Objects with a parallax texture on other layers are marked in layer 0's view. Layer 0 itself
    // needs no switch, as its view is already set.
    const bool parallax = to.mParalTex && layer.mIndex != 0;
    if (parallax)
        SetLayerView(layer0);
    const bool selected = to.mSelected;
    // Marks of selected objects always show in sub-mode 0 and never in sub-mode 1. In the others
    // they show only during frame editing while the frame is not held down.
    const bool showSelected =
        input.mSubMode == 0 || (input.mSubMode != 1 && input.mFrameEdit && !input.mFrameDown);
    const bool border = selected ? o.mSelTerrainObjsVectorBorder : o.mAllTerrainObjsVectorBorder;
    const bool triangles = selected ? o.mSelTerrainObjsTriangles : o.mAllTerrainObjsTriangles;
    const bool box = selected ? o.mSelTerrainObjsBoundBox : o.mAllTerrainObjsBoundBox;
    const bool beziers = selected ? o.mSelTerrainObjsBeziers : o.mAllTerrainObjsBeziers;
    // Used in two places below. The flag is cleared by the first call, so the frame is built at
    // most once even if both places draw it.
    auto rebuildFrame = [&to]() {
        if (to.mRebuildBeziersMesh)
        {
            to.mBeziersMesh.SetSelectionFrame(to.mQuad.mEdges, to.mSelectedGrip, HalfWhite, HalfWhite, OpaqueYellow);
            to.mRebuildBeziersMesh = false;
        }
    };
    if (!selected || showSelected)
    {
        if (border)
        {
            // A build that returns false leaves the flag set and is tried again on the next draw.
            if (to.mRebuildOutlineMesh)
                to.mRebuildOutlineMesh = !to.BuildOutlineMesh();
            const DefaultMan<TO>& list = scene.mTerrain.mTOs;
            const bool current = list.selected >= 0 && list.selected < list.count && list.data[list.selected] == &to;
            // The first match wins: red outside the grid even when selected, blue when unselected,
            // yellow for the list's current object, orange for the rest of the selection.
            const ColorRGBA color = to.mOutsideGrid ? OpaqueRed : !selected ? LightBlue : current ? OpaqueYellow : SelectedOrange;
            mRenderer.DrawMeshVBOTinted(&to.mOutlineMesh, color);
        }
        if (triangles)
        {
            Mesh* mesh = &to.mMainMesh;
            if (to.mParalTex)
            {
                // The parallax mesh is prepared on first need, when it still has no texture.
                if (!to.mParalMesh.mTexture)
                    to.UpdateParalTexMesh(true);
                mesh = &to.mParalMesh;
            }
            mRenderer.DrawMesh(mesh, true, FaintWhite, true, false, -1);
        }
        if (box)
        {
            if (to.mRebuildBoundsMesh)
                to.mRebuildBoundsMesh = !to.BuildBoundsMesh();
            mRenderer.DrawMeshVBO(&to.mBoundsMesh);
        }
        if (beziers)
        {
            rebuildFrame();
            mRenderer.DrawMeshVBO(&to.mBeziersMesh);
        }
    }
    // The object's own frame, drawn independently of showSelected. With a common frame for the
    // whole selection this is skipped, and DrawSelectionSummary draws the shared one.
    if (selected && input.mFrameEdit && !scene.mEditorState.mSelection.mUseCommonFrame &&
        scene.mEditorState.mSelection.mFrameVisible)
    {
        rebuildFrame();
        if (to.mOutsideGrid)
            mRenderer.DrawMeshVBOTinted(&to.mBeziersMesh, OpaqueRed);
        else
            mRenderer.DrawMeshVBO(&to.mBeziersMesh);
    }
    // Puts the layer's view back, since the caller's loop does not set it again for the next
    // object.
    if (parallax)
        SetLayerView(&layer);
}

void OverlayDraw::DrawWorldGridViews(const FrameScene& scene, int32_t mode)
{
    const DrawOptions& o = scene.mRuntime.mDrawOptions;
    WorldGrid& grid = scene.mLists.mWorldGrid;
    Layer* layer0 = scene.mLists.mLayers.GetLayer(0);
    PS* const selPS = mode == ModePS || mode == ModeTests ? scene.mCopies.GetSelectedPS() : nullptr;
    // The selected system's layer may not exist; then its marks are skipped rather than drawn in
    // another layer's view.
    if (selPS)
        if (SetLayerView(scene.mLists.mLayers.GetLayer(selPS->mLayer)))
        {
            selPS->DrawEditorMarks(true);
            mRenderer.DrawMeshVBO(&selPS->mEditorMesh);
        }
    // Everything from here on is drawn in layer 0's view, whichever layer the selected system
    // used. The lights afterwards rely on it too.
    SetLayerView(layer0);
    if (mode == ModeTests && gSoundMan)
    {
        gSoundMan->BuildDebugMesh();
        mRenderer.DrawMeshVBO(&gSoundMan->mDebugMesh);
    }
    // The step rebuilds the terrain; until then the last rebuild's wires show.
    if (o.mTerrain)
    {
        mRenderer.DrawMeshVBO(&grid.GetDebugMesh(TerrainLines));
    }
    if (o.mDebugSwitchR)
    {
        Mesh& cells = grid.GetDebugMesh(TerrainCells);
        const bool changed = scene.mMode.mTerrainRebuildPending || scene.mMode.mTerrainChangedWhilePaused;
        // The cells turn red while the pointer is inside terrain. The grid is not asked while a
        // terrain change is outstanding, because its answer would describe the terrain before the
        // change.
        if (!changed && grid.IsPointInsideTerrain(scene.mEditorState.mEditInput.mPointerWorld))
            mRenderer.DrawMeshVBOTinted(&cells, OpaqueRed);
        else
            mRenderer.DrawMeshVBO(&cells);
    }
    if (o.mWorldGrid)
        mRenderer.DrawMeshVBO(&grid.GetDebugMesh(CellLines));
    if (o.mCircleGrid && layer0)
    {
        GLRenderCom& com = *mRenderer.mCurrentCom;
        com.SetTransform(layer0->mViewRect.GetCenter(), 0.0f, VectorF() - grid.mGravityCentre);
        mRenderer.DrawMeshVBO(&grid.GetDebugMesh(CircleGrid));
        // The transform is state of the renderer's current command buffer. Left in place, it would
        // displace every later mesh, so it is set back to zero right after the circle grid.
        com.SetTransform(VectorF(), 0.0f, VectorF());
    }
    if (o.mGrid)
    {
        const float zoom = scene.mCameras.mEditCamera.mZoom;
        // Picks a coarser grid as zoom grows. Zoom 12 is above 10 but not above 40, which gives 2
        // and slot 8; exactly 10 still gives 1 and slot 7.
        const int32_t coarseness = zoom > 40.0f ? 3 : zoom > 10.0f ? 2 : zoom > 2.5f ? 1 : 0;
        Mesh& mesh = grid.GetDebugMesh(SquareGridFine + coarseness);
        // Guide lines are built on first use, when the chosen mesh has no vertices.
        if (mesh.mVertices.count == 0)
            grid.BuildGuideLineMeshes();
        mRenderer.DrawMeshVBO(&mesh);
    }
    // The two pictures are built once per scene; an empty mesh counts as not built yet.
    if (o.mShowHeatingField)
    {
        Mesh& mesh = grid.GetDebugMesh(Heating);
        if (mesh.mVertices.count == 0)
            grid.BuildHeatingMesh();
        DrawTextured(mRenderer, mesh);
    }
    if (o.mDebugSwitchK)
    {
        Mesh& mesh = grid.GetDebugMesh(FragmentIndex);
        // The callback decides which objects count: those that exist and have an active zone. Null
        // has to be handled there.
        if (mesh.mVertices.count == 0)
            grid.BuildZonesMesh([](const TO* to) { return to && to->mActiveZone; });
        DrawTextured(mRenderer, mesh);
    }
    // The body the pointer would pour, before it is added.
    if (mode == ModeWater && scene.mTerrain.mNewWater)
        mRenderer.DrawMeshVBO(&scene.mTerrain.mNewWater->mOutlineMesh);
    DefaultMan<Water>& waters = scene.mTerrain.mWaters;
    for (int32_t i = 0; i < waters.count; ++i)
        if (Water* water = waters.data[i])
        {
            // Fill first, so that the outline is drawn over it.
            DrawTextured(mRenderer, water->mFillMesh);
            mRenderer.DrawMeshVBO(&water->mOutlineMesh);
        }
}

void OverlayDraw::DrawLights(const FrameScene& scene, int32_t mode)
{
    if (mode != ModeScene && mode != ModeLight && mode != ModeTests)
        return;
    LightList& lights = scene.mLists.mLights;
    Light* selLight = scene.mBlueprintUndo.GetSelectedLight();
    // The marks are built for all lights up front, because every branch below draws mMarksMesh.
    // The highlighted light comes from the blueprint undo and need not be the scene list's
    // selection fetched next.
    for (int32_t i = 0; i < lights.GetCount(); ++i)
        if (Light* light = lights.GetAt(i))
            light->BuildEditorMarks(light == selLight);
    const DefaultMan<Light>& own = lights.mLights;
    Light* sceneSelected = own.selected >= 0 && own.selected < own.count ? own.data[own.selected] : nullptr;
    if (mode == ModeScene)
    {
        // Locked lights are drawn at about a quarter of full opacity, 63 of 255, selected ones
        // included.
        const uint8_t alpha = scene.mRuntime.mDrawOptions.mSceneEditLockLights ? 63 : 255;
        for (int32_t i = 0; i < lights.GetCount(); ++i)
        {
            Light* light = lights.GetAt(i);
            if (!light || !light->mIncludeInScene ||
                !(scene.mRuntime.mDrawOptions.mSceneEditShowLights || light->mSelected))
                continue;
            ColorRGBA color = light->mSelected ? SelectedOrange : LightBlue;
            color.mAlpha = alpha;
            mRenderer.DrawMeshVBOTinted(&light->mMarksMesh, color);
        }
    }
    else if (mode == ModeLight)
    {
        // Light editing shows every light, with no regard to mIncludeInScene or the display
        // option.
        for (int32_t i = 0; i < lights.GetCount(); ++i)
            if (Light* light = lights.GetAt(i))
                mRenderer.DrawMeshVBOTinted(&light->mMarksMesh, light == selLight ? OpaqueYellow : LightBlue);
        if (!scene.mMode.mBlueprintEditLightsOn && sceneSelected)
        {
            // Runs even when the ray lines are switched off; the option only governs the debug
            // mesh built and drawn from them.
            sceneSelected->PrepareRays();
            if (scene.mRuntime.mDrawOptions.mDrawLightRays)
            {
                sceneSelected->BuildRayDebugMesh();
                mRenderer.DrawMeshVBO(&sceneSelected->mRayDebugMesh);
            }
        }
    }
    else if (sceneSelected)
        mRenderer.DrawMeshVBOTinted(&sceneSelected->mMarksMesh, LightBlue);
}

void OverlayDraw::DrawSelectionSummary(const FrameScene& scene)
{
    const SelectionInfo& s = scene.mEditorState.mSelection;
    // A selection rectangle being dragged is reason enough to go on, even with nothing selected
    // yet.
    if (s.mTOCount <= 0 && s.mLightCount <= 0 && s.mPSCount <= 0 && s.mActivityCount <= 0 && !s.mRectSelect)
        return;
    SceneServices& services = scene.mServices;
    // Has to run before the HUD meshes are drawn below, as it builds the overlay they show.
    SceneOverlays(EditedSceneOf(*scene.mNames.mScene)).BuildSelectionOverlay();
    Mesh& line = services.HUDMesh(SceneServices::SelectionLineSlot);
    // Red warns that the selection contains something hidden; the common frame follows the same
    // rule.
    if (s.mHiddenSelected)
        mRenderer.DrawMeshVBOTinted(&line, OpaqueRed);
    else
        mRenderer.DrawMeshVBO(&line);
    if (s.mUseCommonFrame && s.mFrameVisible)
    {
        Mesh& frame = services.HUDMesh(SceneServices::CommonFrameSlot);
        if (s.mHiddenSelected)
            mRenderer.DrawMeshVBOTinted(&frame, OpaqueRed);
        else
            mRenderer.DrawMeshVBO(&frame);
    }
    // Three outcomes: a shown and active tool bar draws buttons and text, a shown but inactive one
    // draws nothing, and a tool bar that is not shown is replaced by its hint.
    if (s.mToolBarShown)
    {
        if (s.mToolBarActive)
        {
            mRenderer.SetScreenView();
            mHUD.DrawScreenButtons(&scene.mEditorState.mToolBar);
            DrawTextured(mRenderer, services.HUDMesh(SceneServices::SelectionTextSlot));
        }
    }
    else
    {
        mRenderer.SetScreenView();
        DrawTextured(mRenderer, services.HUDMesh(SceneServices::ToolBarHintSlot));
    }
}

void OverlayDraw::DrawMeasureLines(const FrameScene& scene)
{
    // Without layer 0 there is no world view for the lines, so their text is left out as well.
    if (!SetLayerView(scene.mLists.mLayers.GetLayer(0)))
        return;
    SceneMeasureLines& measure = scene.mMeasureLines;
    mRenderer.DrawMeshVBO(&measure.mLineMesh);
    // The lines lie in the world but their text is laid out in screen pixels, so the view changes
    // between the two draws.
    mRenderer.SetScreenView();
    DrawTextured(mRenderer, measure.mTextMesh);
}

void OverlayDraw::DrawZoneNames(const FrameScene& scene)
{
    const DefaultMan<TO>& tos = scene.mTerrain.mTOs;
    const DefaultMan<Zone>& zones = scene.mFields.mZones.mZones;
    const VectorF viewport(float(mRenderer.mGivenWidth), float(mRenderer.mGivenHeight));
    for (int32_t z = 0; z < zones.count; ++z)
    {
        const Zone& zone = *zones.data[z];
        for (int32_t k = 0; k < zone.mTOIndices.count; ++k)
        {
            // Entries from other people's files may name no object, or one of another zone.
            const int32_t index = zone.mTOIndices.data[k];
            TO* to = index >= 0 && index < tos.count ? tos.data[index] : nullptr;
            // The object's own zone name decides. An object listed by several zones is therefore
            // labelled only under the one whose name it carries.
            if (!to || to->mZoneName != zone.mName)
                continue;
            const Layer* layer = scene.mLists.mLayers.GetLayer(to->mLayer);
            // Only a layer that exists and is hidden suppresses the label; an object whose layer
            // is not found still gets one.
            if (layer && !layer->mVisible)
                continue;
            const VectorF fraction = scene.mLists.mLayers.InvertLayerTransform(to->mMainMesh.mBounds.GetCenter(), 0);
            // The fraction of the viewport becomes whole pixels, so the text does not sit between
            // them. On a 1000 pixel wide viewport, 0.3337 gives 333.7 and is cut to 333.
            to->BuildZoneLabel(
                VectorF(std::trunc(fraction.mX * viewport.mX), std::trunc(fraction.mY * viewport.mY)));
            DrawTextured(mRenderer, to->mZoneLabelMesh);
        }
    }
}

}  // namespace SLV
