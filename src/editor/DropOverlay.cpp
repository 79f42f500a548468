/*
 * Turns a file drag over the main window into script calls for the edit pages and into a list of
 * drop zones, then acts on the release. The sink calls write the drag's state into the shared
 * gDropFiles object and queue enter, over, leave and drop scripts on the edit windows.
 * UpdateDropOverlay rebuilds the zone list while the drag is over and records the chosen zone as
 * an index. HandleDrop later uses that index and list to run the zone's Lua in the current scene,
 * so the zones have to be built before the drop is handled.
 */
#include "editor/DropOverlay.h"

#include <cmath>

#include "editor/DropCopy.h"
#include "editor/DropFiles.h"
#include "foundation/PathText.h"
#include "foundation/Strings.h"
#include "game/EditedScene.h"
#include "game/GameHooks.h"
#include "game/GameSceneFiles.h"
#include "game/SLVGame.h"
#include "game/WindowState.h"
#include "script/LuaMan.h"
#include "ui/EditWindow.h"
#include "ui/EditWindowMan.h"
#include "world/SceneEditMode.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"

namespace SLV {

namespace {

// One row of the table of zones that cover the whole main window: the file kind it accepts, the
// text shown and the Lua run on a drop.
struct FullWindowZone
{
    int32_t mKind;
    const char* mLabel;
    const char* mScript;
};

// Each kind from 1 to 8 has one row, so a drag gets at most one zone from this table. The scripts
// copy the dropped files first and spawn from them afterwards. Kind 0 matches no row, and
// UpdateDropTargets then adds its own notice zone.
constexpr FullWindowZone FullWindowZones[] = {
    {1, "ADD TO ACTIVITY", "slv:CopyDroppedFilesToLibraries('BPs no overwrite if present.') slv:SpawnDraggedBlueprint()"},
    {2, "LOAD DRAGGED SCENE", "slv:CopyDroppedFilesToLibraries('Scenes no overwrite if present.') slv:SpawnDraggedScene()"},
    {3, "ADD TO ACTIVITY", "slv:CopyDroppedFilesToLibraries('BPs no overwrite if present.') slv:SpawnDraggedBlueprint()"},
    {4, "ADD TO SIMULATION",
     "slv:CopyDroppedFilesToLibraries('BPs no overwrite if present.') slv:CopyDroppedFilesToLibraries('') "
     "slv:SpawnDraggedPS()"},
    {5, "ADD TO SIMULATION",
     "slv:CopyDroppedFilesToLibraries('BPs no overwrite if present.') slv:CopyDroppedFilesToLibraries('') "
     "slv:SpawnDraggedMaterialPS()"},
    {6, "CREATE TERRAIN OBJECT",
     "slv:CopyDroppedFilesToLibraries('') slv:SetEditMode();slv:EdyRequestEditWhat(0,false,-1);"
     "slv:SelectEditWindowNone();scene:SceneUndoAutoSave('TERRAIN - add new object', 'terrain');scene:CreateTO()"},
    {7, "COPY TO AUDIO LIBRARY", "slv:CopyDroppedFilesToLibraries('')"},
    {8, "INSERT DRAGGED SCENE FRAGMENT", "slv:CopyDroppedFilesToLibraries('') slv:SpawnDraggedSceneFragment()"},
};

constexpr const char* BlueprintEditorScript = "slv:CopyDroppedFilesToLibraries('') slv:DropFileToBPEditor()";

// A null result means the blueprint editor takes no drop of this kind as a whole, for example 1 or
// 7, and AddWindowTargets adds no zone for it.
const char* BlueprintEditorLabel(int32_t kind)
{
    switch (kind)
    {
    case 3: return "DROP BLUEPRINT TO LIBRARY AND LOAD IN THIS EDITOR";
    case 6: return "DROP TO BP EDITOR - CREATE NEW MO";
    case 4:
    case 5: return "DROP TO BP EDITOR - CREATE NEW PS";
    default: return nullptr;
    }
}

// Points on the edges count as inside, so a point on the border shared by two zones lies in both
// and the search order decides.
bool PointInRect(const RectF& rect, const VectorF& point)
{
    return point.mX >= rect.mP1.mX && point.mX <= rect.mP2.mX && point.mY >= rect.mP1.mY && point.mY <= rect.mP2.mY;
}

}  // namespace

DropOverlay::DropOverlay(SLVGame& game, DropCopy& copy) : mGame(game), mCopy(copy) {}

DropOverlay::~DropOverlay() = default;

// Reads the global on each call instead of keeping a copy. Callers check for null and then carry
// on as if nothing were dragged: type "None", kind 0.
DropFiles* DropOverlay::Files() const
{
    return gDropFiles;
}

// The drop target's sink.

void DropOverlay::ClearDrag()
{
    if (DropFiles* files = Files())
        files->Reset();
}

void DropOverlay::SetOver(bool over)
{
    if (DropFiles* files = Files())
        files->mOver = over;
}

void DropOverlay::SetDropped(bool dropped)
{
    if (DropFiles* files = Files())
        files->mDropped = dropped;
}

// Keeps the point in screen pixels with y down, as OLE passes it; GetDropPointInWindow subtracts
// the window's position later.
void DropOverlay::SetPoint(win::POINTL point)
{
    if (DropFiles* files = Files())
        files->mPoint = VectorI(point.x, point.y);
}

bool DropOverlay::IsDataRead() const
{
    return Files() && Files()->mDataRead;
}

void DropOverlay::ReadDataObject(win::IDataObject& data)
{
    if (DropFiles* files = Files())
        files->ReadDataObject(data);
}

bool DropOverlay::IsAnySupported() const
{
    return Files() && Files()->mAnySupported;
}

// The result is "x,y", ready to paste into a script's argument list. The point has y upwards, so
// taking it away from mP1.mY gives a y that grows downwards: with mP1 at (100, 700) and the point
// at (130, 650) the text is "30,50".
std::string DropOverlay::PagePoint(const EditWindow& window) const
{
    const VectorI p = GetDropPointInWindowUp();
    const RectI rect = window.GetRectI();
    return IntToString(p.mX - rect.mP1.mX) + "," + IntToString(rect.mP1.mY - p.mY);
}

void DropOverlay::QueueToVisibleWindows(const std::string& script)
{
    DefaultMan<EditWindow>& windows = mGame.mEditWindows.mWindows;
    for (int32_t i = 0; i < windows.count; ++i)
        if (windows.data[i] && windows.data[i]->mVisible)
            windows.data[i]->QueueScript(script);
}

void DropOverlay::OnDragEnter(void*)
{
    // A new drag waits for a frame to build its own zones.
    mZonesBuilt = false;
    const std::string type = Files() ? Files()->GetTypeName() : "None";
    QueueToVisibleWindows("slv_drag_show_targets('" + type + "');");
    // Remembered so that OnDragOver can tell when the cursor crosses into another window; null
    // when no edit window is under it.
    mDragHoverWindow = mGame.mEditWindows.FindWindowAt(GetDropPointInWindowUp(), 0);
    if (mDragHoverWindow)
        mDragHoverWindow->QueueScript("slv_on_drag_enter('" + type + "');");
}

void DropOverlay::OnDragOver(void*, win::POINTL)
{
    const std::string type = Files() ? Files()->GetTypeName() : "None";
    EditWindow* window = mGame.mEditWindows.FindWindowAt(GetDropPointInWindowUp(), 0);
    // When the window under the cursor changes, the old one gets a leave and the new one an enter
    // followed at once by an over. While it stays the same, only over is queued.
    if (window != mDragHoverWindow)
    {
        if (mDragHoverWindow)
            mDragHoverWindow->QueueScript("slv_on_drag_leave();");
        if (window)
        {
            window->QueueScript("slv_on_drag_enter('" + type + "');");
            window->QueueScript("slv_on_drag_over(" + PagePoint(*window) + ", '" + type + "');");
        }
        mDragHoverWindow = window;
    }
    else if (window)
        window->QueueScript("slv_on_drag_over(" + PagePoint(*window) + ", '" + type + "');");
}

void DropOverlay::OnDragLeave(void*)
{
    mZonesBuilt = false;
    QueueToVisibleWindows("slv_drag_hide_targets();");
    // The hovered window gets its leave even if it has been hidden since, because mVisible is not
    // checked here. Clearing the pointer afterwards keeps the next drag from sending a leave to
    // this window.
    if (mDragHoverWindow)
        mDragHoverWindow->QueueScript("slv_on_drag_leave();");
    mDragHoverWindow = nullptr;
}

void DropOverlay::OnDrop(void*, win::POINTL)
{
    mZonesBuilt = false;
    const std::string type = Files() ? Files()->GetTypeName() : "None";
    QueueToVisibleWindows("slv_drag_hide_targets();");
    EditWindow* window = mGame.mEditWindows.FindWindowAt(GetDropPointInWindowUp(), 0);
    // A drop on the hovered window needs only the drop call. On any other window the old one gets
    // a leave and the new one the whole run of enter, over and drop, so its page is not handed a
    // drop without an enter. The zone's Lua is not run here; HandleDrop does that.
    if (window && window == mDragHoverWindow)
        window->QueueScript("slv_on_drag_drop(" + PagePoint(*window) + ", '" + type + "');");
    else if (window != mDragHoverWindow)
    {
        if (mDragHoverWindow)
            mDragHoverWindow->QueueScript("slv_on_drag_leave();");
        if (window)
        {
            const std::string point = PagePoint(*window);
            window->QueueScript("slv_on_drag_enter('" + type + "');");
            window->QueueScript("slv_on_drag_over(" + point + ", '" + type + "');");
            window->QueueScript("slv_on_drag_drop(" + point + ", '" + type + "');");
        }
    }
    mDragHoverWindow = nullptr;
}

// Points and names.

VectorI DropOverlay::GetDropPointInWindow() const
{
    const VectorI point = Files() ? Files()->GetPoint() : VectorI();
    const VectorI window = mGame.EditorFrame().GetMainWindowPosition();
    return VectorI(point.mX - window.mX, point.mY - window.mY);
}

// Flips y by the window height: in a window 900 high, a point 100 below the top becomes 800. Row 0
// becomes 900 itself, which is still inside a full-window zone because PointInRect counts the
// edges.
VectorI DropOverlay::GetDropPointInWindowUp() const
{
    const VectorI point = GetDropPointInWindow();
    return VectorI(point.mX, mGame.mWindow.mWindowSize.mY - point.mY);
}

VectorF DropOverlay::WindowSize() const
{
    return mGame.mWindow.mWindowSize.GetVectorF();
}

std::string DropOverlay::GetDropKindLabel() const
{
    // Without a drop files object the switch takes 0, so the label reads as unsupported.
    switch (Files() ? Files()->GetFirstKind() : 0)
    {
    case 0: return "UNSUPPORTED FILE TYPE";
    case 1:
    case 3: return "BLUEPRINT";
    case 2: return "SCENE";
    case 4: return "PARTICLE SYSTEM";
    case 5: return "MATERIAL PARTICLE SYSTEM";
    case 6: return "TEXTURE";
    case 7: return "AUDIO";
    case 8: return "SCENE FRAGMENT";
    default: return "UNKNOWN";
    }
}

std::string DropOverlay::GetDropItemName() const
{
    const DropFiles* files = Files();
    if (!files)
        return std::string();
    // The item's own name is preferred; when it is empty, the file name part of the first path is
    // shown instead.
    const std::u16string item = files->GetFirstItemName();
    return WStringToString(item.empty() ? GetFileNamePartW(files->GetFirstPath()) : item);
}

// The zones.

void DropOverlay::UpdateDropOverlay(float seconds)
{
    const DropFiles* files = Files();
    // Once the drag is no longer over the window, the old zones stay in the list, and the index of
    // -1 is what tells HandleDrop and the drawing that no zone is chosen.
    if (!files || !files->mOver)
    {
        mDropTargetFlash = 0.0f;
        mHoveredDropTarget = -1;
        return;
    }
    // Calling an empty std::function would throw, so the test is needed until the application has
    // set it.
    if (mFollowDrag)
        mFollowDrag(GetDropPointInWindow());
    UpdateDropTargets();
    mZonesBuilt = true;
    // The flash is set to 1 when the choice changes and starts to fade in the same frame. With a
    // frame of 0.025 seconds it drops by 0.2, to 0.8, and it is gone after an eighth of a second.
    mDropTargetFlash = std::max(0.0f, mDropTargetFlash - 8.0f * seconds);
}

// Exact float comparison works because the full-window zones are built from the same WindowSize
// values. After a resize, a zone made for the old size stops matching until the list is rebuilt.
bool DropOverlay::IsFullWindow(const DropTargetRect& zone) const
{
    const VectorF size = WindowSize();
    return zone.mRect.mP1.mX == 0.0f && zone.mRect.mP1.mY == 0.0f && zone.mRect.mP2.mX == size.mX &&
           zone.mRect.mP2.mY == size.mY;
}

// The last two arguments of Set are the show-border and page-handles-drop flags, so this zone has
// a border and leaves its script to HandleDrop. If AddNew gives null, the zone is simply left out.
void DropOverlay::AddFullWindowTarget(int32_t kind)
{
    const VectorF size = WindowSize();
    for (const FullWindowZone& zone : FullWindowZones)
        if (zone.mKind == kind)
            if (DropTargetRect* target = mDropTargets.AddNew())
                target->Set(kind, zone.mLabel, zone.mScript, RectF(0.0f, 0.0f, size.mX, size.mY), true, false);
}

// Appends what one edit window offers for this kind: the whole window if it is a blueprint editor,
// then the matching zones its page declared. The page's zones must come after the editor's,
// because the search in UpdateDropTargets starts at the end of the list.
void DropOverlay::AddWindowTargets(EditWindow& window, int32_t kind, bool underCursor)
{
    // Marks where this window's zones begin, so the loop at the end leaves those of other windows
    // alone.
    const int32_t first = mDropTargets.count;
    const RectF rect = window.GetRect();
    if (window.mKind == EditWindow::KindBlueprintEditor)
        if (const char* label = BlueprintEditorLabel(kind))
            if (DropTargetRect* target = mDropTargets.AddNew())
                target->Set(kind, label, BlueprintEditorScript, rect, true, false);
    // The page's own zones, from page pixels (y down from the top edge).
    const float left = float(window.mLeft);
    const float top = float(window.mTop);
    for (int32_t i = 0; i < window.mDropTargets.count; ++i)
    {
        const DropTargetRect& zone = *window.mDropTargets.data[i];
        if (zone.mKind != kind)
            continue;
        // With the window's left and top at 100 and 700, a page corner at (10, 20) becomes (110,
        // 680) in the main window.
        if (DropTargetRect* target = mDropTargets.AddNew())
            target->Set(zone.mKind, zone.mLabel, zone.mScript,
                        RectF(left + zone.mRect.mP1.mX, top - zone.mRect.mP1.mY, left + zone.mRect.mP2.mX,
                              top - zone.mRect.mP2.mY),
                        zone.mShowBorder, zone.mPageHandlesDrop);
    }
    // Zones of windows that are not under the cursor stay in the list so that their borders are
    // still drawn, but kind 0 keeps them from being chosen. Otherwise a covered window could take
    // a drop meant for the one above it.
    if (!underCursor)
        for (int32_t i = first; i < mDropTargets.count; ++i)
            mDropTargets.data[i]->mKind = 0;
}

void DropOverlay::UpdateDropTargets()
{
    // Every zone is freed here, so a pointer or reference to one must not be kept from one frame
    // to the next.
    mDropTargets.DeleteAll();
    const DropFiles* files = Files();
    const int32_t kind = files ? files->GetFirstKind() : 0;
    const VectorI p = GetDropPointInWindowUp();
    EditWindowMan& windows = mGame.mEditWindows;
    EditWindow* under = windows.FindWindowAt(p, 0);

    // The full-window zone is offered only where no edit window takes the cursor: none lies under
    // it, or they are all hidden.
    if (windows.mWindowsHidden || !under)
    {
        if (kind == 1 || kind == 3)
        {
            // Outside edit mode the blueprint goes into the simulation.
            Scene* scene = mGame.GetCurrentScene();
            if (scene && !EditModeOf(EditedSceneOf(*scene).core).mEditMode)
                mGame.mSceneFiles->SetActivityEditEnabled(false);
        }
        AddFullWindowTarget(kind);
    }
    // Reached when an edit window is under the cursor or the kind has no full-window zone. Kind 0
    // and the empty script mean this zone can be drawn but not chosen.
    if (mDropTargets.count == 0)
    {
        const VectorF size = WindowSize();
        if (DropTargetRect* target = mDropTargets.AddNew())
            target->Set(0, kind != 0 ? "TO SIMULATION" : "! UNSUPPORTED FILE TYPE !  supported types: PNG, JPG", "",
                        RectF(0.0f, 0.0f, size.mX, size.mY), true, false);
    }
    if (!windows.mWindowsHidden)
        for (int32_t z = 0; z < windows.mZOrder.count; ++z)
        {
            // Entries of the z-order are indexes into mWindows, checked for range and null before
            // use. Detached windows add no zones to the main window.
            const int32_t index = windows.mZOrder.data[z];
            EditWindow* window = index >= 0 && index < windows.mWindows.count ? windows.mWindows.data[index] : nullptr;
            if (window && window->mVisible && !window->mDetached)
                AddWindowTargets(*window, kind, window == under);
        }

    int32_t chosen = -1;
    const VectorF point = p.GetVectorF();
    // The last zone added wins. With the notice zone at 0, a blueprint editor at 1 and a matching
    // page zone at 2 all containing the point, 2 is chosen. Kind 0 is refused on both sides, so an
    // unsupported file finds no zone.
    for (int32_t i = mDropTargets.count - 1; i >= 0 && chosen < 0; --i)
    {
        const DropTargetRect& zone = *mDropTargets.data[i];
        if (PointInRect(zone.mRect, point) && zone.mKind == kind && kind != 0 && !zone.mScript.empty())
            chosen = i;
    }
    // This compares indexes, not zones, so a change in the number of zones ahead of the chosen one
    // restarts the flash as well.
    if (chosen != mHoveredDropTarget)
    {
        mDropTargetFlash = 1.0f;
        mHoveredDropTarget = chosen;
    }
}

// The drop.

void DropOverlay::HandleDrop()
{
    DropFiles* files = Files();
    if (!files || !files->mDropped)
        return;
    if (!files->mAnySupported)
    {
        files->Reset();
        return;
    }
    Scene* scene = mGame.GetCurrentScene();
    SceneCore* core = scene ? &EditedSceneOf(*scene).core : nullptr;
    EditWindowMan& windows = mGame.mEditWindows;
    // Comes before the zone checks, so in edit mode the hidden windows return even when the drop
    // hits no zone.
    if (core && EditModeOf(core)->mEditMode && windows.mWindowsHidden)
        windows.ShowWindows();
    if (mHoveredDropTarget < 0 || mHoveredDropTarget >= mDropTargets.count)
        return;
    const DropTargetRect& zone = *mDropTargets.data[mHoveredDropTarget];
    // A page that handles the drop itself is told by the scripts OnDrop queued, so no Lua is run
    // for its zone.
    if (zone.mPageHandlesDrop || zone.mScript.empty())
        return;
    // A copy, so the text outlives the zone if the list is rebuilt while the script runs.
    const std::string script = zone.mScript;
    // Without a scene or its Lua state the script is skipped, but the copy and the reset below
    // still take place.
    if (core && RuntimeOf(core)->mLuaMan)
    {
        RuntimeOf(core)->mLuaMan->RunString(script, true);
        RuntimeOf(core)->mLuaMan->CollectErrors("Drop file script", StepOf(core)->mFrame, false);
    }
    // The reset has to come last, since the script and this copy both work on the dropped files.
    mCopy.CopyDroppedFilesToLibraries("");
    files->Reset();
}

}  // namespace SLV
