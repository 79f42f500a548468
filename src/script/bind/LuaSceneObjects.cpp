// The scene's Lua methods on its objects and lights and on the editor's
// selection of assemblies, objects and joints. Handle arguments go through
// their checked lookups: a dead one writes its message and then counts as
// no object, which the scene's operations ignore.
#include <cmath>
#include <string>

#include "assembly/Activity.h"
#include "assembly/Assembly.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "gameplay/MaterialEffects.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneGrouping.h"
#include "gameplay/SceneServices.h"
#include "persistence/BlueprintFileIO.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/materials/MaterialMan.h"
#include "script/bind/LightRef.h"
#include "script/bind/detail/LuaConventions.h"
#include "script/bind/detail/LuaSceneParts.h"
#include "script/handles/Handles.h"
#include "world/Camera.h"
#include "world/Light.h"
#include "world/SceneCameras.h"
#include "world/SceneRequests.h"
#include "world/scene/Scene.h"
#include "persistence/BlueprintUndo.h"

namespace SLV {

namespace {

// The handle's object; null for nil, and for a dead handle after its message.
void DeleteMO(W, const MOWrap* mo)
{
    MO* object = Arg(mo);
    if (Scene* s = Current())
        s->Content().DeleteMO(object);
}
void DeleteJoint(W, const JointWrap* joint)
{
    Joint* object = Arg(joint);
    if (Scene* s = Current())
        s->Content().DeleteJoint(object);
}
void DeleteScenePS(W, const PSWrap* ps)
{
    PS* object = Arg(ps);
    if (Scene* s = Current())
        s->Content().DeletePS(object);
}
void ExplodeMO(W, const MOWrap* mo)
{
    MO* object = Arg(mo);
    Scene* s = Current();
    if (s && object)
        s->Effects().ExplodeMO(object);
}
void SetCollideMOs(W, const MOWrap* a, const MOWrap* b, bool collide)
{
    MO* first = Arg(a);
    MO* second = Arg(b);
    if (Current() && first && second)
        first->SetBouncesOffMO(second, collide);
}

luabind::object AddSceneLight(W, const VectorF& position, float radius, lua_State* state)
{
    Scene* s = Current();
    if (!s || !std::isfinite(position.mX) || !std::isfinite(position.mY))
        return luabind::object();
    Light* light = s->Content().AddLight(position, Finite(radius, "AddLight"));
    return light ? luabind::object(state, LightRef(light)) : luabind::object();
}
// A light already gone (or nil) deletes nothing.
void DeleteLight(W, const CheckedRef<Light>* light)
{
    Light* l = light ? Find(*light) : nullptr;
    if (Scene* s = Current(); s && l)
        s->Content().DeleteLight(l);
}

bool IsInsideTerrain(W, const VectorF& point)
{
    Scene* s = Current();
    // The grid's lines are out of date until the rebuild runs.
    if (!s || s->mTerrainRebuildPending || s->mTerrainChangedWhilePaused)
        return false;
    return s->mWorldGrid.IsPointInsideTerrain(point);
}

luabind::object MOLinkedAssembly(W, const MOWrap* mo, lua_State* state)
{
    MO* object = Arg(mo);
    return Current() && object ? AssemblyObject(state, object->mAssemblyLinked) : luabind::object();
}
luabind::object AssemblyByID(W, int32_t id, lua_State* state)
{
    Scene* s = Current();
    return s ? AssemblyObject(state, s->mAssemblies.GetByID(id)) : luabind::object();
}
void MakeNewPhoto(W, const AssemblyWrap* assembly)
{
    Assembly* object = Arg(assembly);
    if (Scene* s = Current())
    {
        s->BlueprintIO().mBlueprintPhotoAssembly = object;
        s->BlueprintIO().mBlueprintPhotoRequest = object != nullptr;
    }
}

void SetBlueprintEditingWhat(W, int32_t what)
{
    if (Scene* s = Current())
        s->EditedBlueprint().mBlueprintEdit.mEditWhat = what >= 0 && what <= 4 ? what : 0;
}
// The joints' turned view keeps its mode: the page asks only when the user
// has not turned to it.
void SetBlueprintEditingWhatUnlessTurnedView(W, int32_t what)
{
    Scene* s = Current();
    if (!s)
        return;
    constexpr uint8_t RotateViewTool = 5;
    if (s->EditedBlueprint().mBlueprintEdit.mEditWhat == BlueprintEditState::Joints && gSLVOptions &&
        gSLVOptions->mBPJointTool == RotateViewTool)
        return;
    if (gSLVOptions)
        gSLVOptions->mBlueprintEditingWhat = uint8_t(what >= 0 && what <= 4 ? what : 0);
    SetBlueprintEditingWhat(SceneWrap(), what);
}
bool JointInEditBP(W)
{
    Scene* s = Current();
    return s && s->mBlueprintEditJointsOn;
}

template <typename List>
auto* SelectedEntryIn(List& list)
{
    return list.selected >= 0 && list.selected < list.count ? list.data[list.selected] : nullptr;
}

luabind::object SelectedAssembly(W, lua_State* state)
{
    Scene* s = Current();
    return s ? AssemblyObject(state, SelectedEntryIn(s->mAssemblies)) : luabind::object();
}
Activity* SceneActivity(W)
{
    Scene* s = Current();
    return s ? s->mActivity : nullptr;
}

template <void (SceneServices::*Select)(int32_t)>
void SelectInAssembly(W, int32_t index)
{
    if (Scene* s = Current())
        (s->Services().*Select)(index);
}

// One operation under two names: the joint pages and the terrain page's
// index field both select a scene joint.
bool SelectJointByIndex(W, int32_t index)
{
    Scene* s = Current();
    if (!s || index < 0 || index >= s->mJoints.count)
        return false;
    s->mJoints.selected = index;
    s->mBlueprintEditJointsOn = false;
    return true;
}
int32_t SelectedJointIndex(W)
{
    Scene* s = Current();
    return s ? s->mJoints.selected : 0;
}
bool SelectAssemblyByIndex(W, int32_t index)
{
    Scene* s = Current();
    if (!s || index < 0 || index >= s->mAssemblies.count)
        return false;
    s->mAssemblies.selected = index;
    return true;
}
int32_t SelectedAssemblyIndex(W)
{
    Scene* s = Current();
    return s ? s->mAssemblies.selected : 0;
}
std::string AllAssembliesInArray(W)
{
    Scene* s = Current();
    return s ? s->Grouping().GetAllAssembliesInArray() : std::string();
}

void FocusJoint(W)
{
    Scene* s = Current();
    if (Joint* joint = s ? SelectedEntryIn(s->mJoints) : nullptr)
        s->Cameras().mEditCamera.mPositionTarget = joint->GetWorldPositionA();
}
void FocusAssembly(W)
{
    Scene* s = Current();
    if (Assembly* assembly = s ? SelectedEntryIn(s->mAssemblies) : nullptr)
        s->Cameras().mEditCamera.mPositionTarget = assembly->GetApproxPos();
}

bool MaterialsCanUndo(W)
{
    if (!Current() || !gMaterialMan)
        return false;
    const UndoHistory& undo = gMaterialMan->mUndo;
    const int32_t at = undo.GetCurrentIndex();
    return at >= 0 && at < undo.GetCount();
}
bool MaterialsCanRedo(W)
{
    if (!Current() || !gMaterialMan)
        return false;
    const UndoHistory& undo = gMaterialMan->mUndo;
    return undo.GetCurrentIndex() < undo.GetCount() - 2;
}

}  // namespace

void AddSceneObjectMethods(SceneClass& scene, SceneFamily family)
{
    switch (family)
    {
    case SceneFamily::Deleting:
        scene.def("DeleteMO", &DeleteMO)
            .def("DeleteJoint", &DeleteJoint)
            .def("DeletePS", &DeleteScenePS)
            .def("AddLight", &AddSceneLight)
            .def("DeleteLight", &DeleteLight)
            .def("MakeNewPhotoForBlueprint", &MakeNewPhoto)
            .def("SetBlueprintEditingWhat", &SetBlueprintEditingWhat)
            .def("SetBlueprintEditingWhatIfNotInJoints3DView", &SetBlueprintEditingWhatUnlessTurnedView)
            .def("IsInsideTerrain", &IsInsideTerrain);
        break;
    case SceneFamily::SelectedObjects:
        scene.def("SAS", &SelectedAssembly)
            .def("SAS_SelectMO", &SelectInAssembly<&SceneServices::SelectAssemblyMO>)
            .def("SAS_SelectJoint", &SelectInAssembly<&SceneServices::SelectAssemblyJoint>)
            .def("SAS_SelectPS", &SelectInAssembly<&SceneServices::SelectAssemblyPS>)
            .def("SAS_SelectLight", &SelectInAssembly<&SceneServices::SelectAssemblyLight>)
            .def("SetCollideMOs", &SetCollideMOs)
            .def("ExplodeMO", &ExplodeMO)
            .def("SJ_IsInEditBP", &JointInEditBP)
            .def("SelectJointByIndex", &SelectJointByIndex)
            .def("GetSelectedJointIndex", &SelectedJointIndex)
            .def("EditCamFocusJoint", &FocusJoint);
        break;
    case SceneFamily::SelectedTO:
        scene.def("SelectTOByIndex", &SelectJointByIndex);
        break;
    case SceneFamily::Materials:
        scene.def("SCN", &SceneActivity)
            .def("MaterialsCanUndoNow", &MaterialsCanUndo)
            .def("MaterialsCanRedoNow", &MaterialsCanRedo);
        break;
    case SceneFamily::AssembliesByName:
        scene.def("SelectAssemblyByIndex", &SelectAssemblyByIndex)
            .def("GetSelectedAssemblyIndex", &SelectedAssemblyIndex)
            .def("GetAllAssembliesInArray", &AllAssembliesInArray)
            .def("EditCamFocusAssembly", &FocusAssembly)
            .def("GetMOLinkedAssembly", &MOLinkedAssembly)
            .def("GetAssemblyByID", &AssemblyByID);
        break;
    default:
        break;
    }
}

}  // namespace SLV
