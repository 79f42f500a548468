// The scene's Lua methods of the PS edit page: the edited system's
// properties copied and pasted, its child systems, its layer, and the scene
// PS list's selection. The edited system is the editor's choice, reached
// through its hooks; without an editor or a scene each does nothing.
#include <memory>
#include <string>

#include "foundation/File.h"
#include "gameplay/SceneCopies.h"
#include "particles/PS.h"
#include "script/bind/CurrentOwners.h"
#include "script/bind/detail/LuaConventions.h"
#include "script/bind/detail/LuaSceneParts.h"
#include "script/handles/Handles.h"
#include "world/Camera.h"
#include "world/SceneCameras.h"
#include "world/SceneDrawing.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorHooks.h"
#include "world/SceneEditorState.h"
#include "world/SceneLists.h"

namespace SLV {

namespace {

// The edited PS of the current scene; null without one.
PS* Edited(Scene& scene)
{
    std::unique_ptr<SelectedObjectEditing> ops = GetSceneEditorHooks().SelectedEditing(scene);
    return ops ? ops->GetSelectedPS() : nullptr;
}

void CopyProps(W)
{
    Scene* s = Current();
    PS* ps = s ? Edited(*s) : nullptr;
    if (!ps)
        return;
    File& clipboard = OwnerOf<SceneCopies>(s)->mPSPropsClipboard;
    clipboard.Clear();
    ps->Save(clipboard);
}

void PasteProps(W, bool withChildren)
{
    Scene* s = Current();
    PS* ps = s ? Edited(*s) : nullptr;
    if (!ps || OwnerOf<SceneCopies>(s)->mPSPropsClipboard.GetSize() <= 0)
        return;
    File& clipboard = OwnerOf<SceneCopies>(s)->mPSPropsClipboard;
    clipboard.Seek(0);
    if (withChildren)
        ps->DeleteAllChildPSs();
    // Without children the read keeps the system's own child systems.
    ps->Load(clipboard, true, withChildren);
}

void AddChild(W)
{
    Scene* s = Current();
    PS* ps = s ? Edited(*s) : nullptr;
    PS* child = ps ? ps->AddChildPS() : nullptr;
    if (child && child->mParentPS)
        OwnerOf<SceneEditorState>(s)->mEditChildPS = child;
}

void DeleteChild(W)
{
    Scene* s = Current();
    PS* ps = s ? Edited(*s) : nullptr;
    if (!ps || !ps->mParentPS)
        return;
    PS* parent = ps->mParentPS;
    OwnerOf<SceneCopies>(s)->SelectParentPS();
    parent->DeleteChildPS(ps);
}

void DeselectAll(W)
{
    SceneCore* core = CurrentCore();
    if (!core)
        return;
    for (int32_t i = 0; i < ListsOf(core)->mPSs.mPSs.count; ++i)
        ListsOf(core)->mPSs.mPSs.data[i]->mSelected = false;
    ListsOf(core)->mPSs.mPSs.selected = -1;
}

// A root is filed again under the layer indexes its tree now carries.
void LayerChange(W, const PSWrap* handle)
{
    PS* ps = Arg(handle);
    SceneCore* core = CurrentCore();
    if (!core || !ps || ps->mParentPS)
        return;
    if (ListsOf(core)->mLayers.RemovePS(ps))
        ListsOf(core)->mLayers.RemoveChildPSs(ps);
    ListsOf(core)->mLayers.AddPSTree(ps);
}

bool SelectByIndex(W, int32_t index)
{
    SceneCore* core = CurrentCore();
    if (!core || index < 0 || index >= ListsOf(core)->mPSs.mPSs.count)
        return false;
    ListsOf(core)->mPSs.mPSs.selected = index;
    EditModeOf(core)->mBlueprintEditPSsOn = false;
    return true;
}
int32_t SelectedPSIndex(W)
{
    SceneCore* core = CurrentCore();
    return core ? ListsOf(core)->mPSs.mPSs.selected : 0;
}
void FocusPS(W)
{
    Scene* s = Current();
    if (!s)
        return;
    const auto& list = ListsOf(CoreOf(s))->mPSs.mPSs;
    if (list.selected >= 0 && list.selected < list.count)
        OwnerOf<SceneCameras>(s)->mEditCamera.mPositionTarget = list.data[list.selected]->GetPositionValue();
}

bool GetWires(W)
{
    SceneDrawing* drawing = CurrentOwner<SceneDrawing>();
    return drawing && drawing->mDrawCollidingPSsWires;
}
void SetWires(W, bool on)
{
    if (SceneDrawing* drawing = CurrentOwner<SceneDrawing>())
        drawing->mDrawCollidingPSsWires = on;
}

}  // namespace

void AddScenePSEditMethods(SceneClass& scene)
{
    scene.def("GetDrawCollidingPSsWires", &GetWires)
        .def("SetDrawCollidingPSsWires", &SetWires)
        .def("CopySelectedPSProps", &CopyProps)
        .def("PastePSPropsToSelected", &PasteProps)
        .def("EditAddChildPS", &AddChild)
        .def("EditDelChildPS", &DeleteChild)
        .def("DeselectAllPSs", &DeselectAll)
        .def("PSLayerChange", &LayerChange)
        .def("SelectPSByIndex", &SelectByIndex)
        .def("GetSelectedPSIndex", &SelectedPSIndex)
        .def("EditCamFocusPS", &FocusPS);
}

}  // namespace SLV
