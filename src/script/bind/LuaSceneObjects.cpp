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
#include "persistence/BlueprintUndo.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/materials/MaterialMan.h"
#include "script/bind/CurrentOwners.h"
#include "script/bind/LightRef.h"
#include "script/bind/detail/LuaConventions.h"
#include "script/bind/detail/LuaSceneParts.h"
#include "script/handles/Handles.h"
#include "world/Camera.h"
#include "world/Light.h"
#include "world/SceneCameras.h"
#include "world/SceneEditMode.h"
#include "world/SceneLists.h"
#include "world/SceneRequests.h"
#include "world/SceneRuntime.h"

namespace SLV {

namespace {

// The handle's object; null for nil, and for a dead handle after its message.
void DeleteMO(W, const MOWrap* mo)
{
    // The handle is resolved before the scene is looked up, so a dead handle writes its message
    // even when there is no scene to delete from. The null it leaves is passed on.
    MO* object = Arg(mo);
    if (SceneContent* content = CurrentOwner<SceneContent>())
        content->DeleteMO(object);
}
void DeleteJoint(W, const JointWrap* joint)
{
    Joint* object = Arg(joint);
    if (SceneContent* content = CurrentOwner<SceneContent>())
        content->DeleteJoint(object);
}
void DeleteScenePS(W, const PSWrap* ps)
{
    PS* object = Arg(ps);
    if (SceneContent* content = CurrentOwner<SceneContent>())
        content->DeletePS(object);
}
void ExplodeMO(W, const MOWrap* mo)
{
    MO* object = Arg(mo);
    MaterialEffects* effects = CurrentOwner<MaterialEffects>();
    // Here a null object stops the call, rather than being passed on as in the delete methods
    // above.
    if (effects && object)
        effects->ExplodeMO(object);
}
void SetCollideMOs(W, const MOWrap* a, const MOWrap* b, bool collide)
{
    MO* first = Arg(a);
    MO* second = Arg(b);
    // The setting is made on the first object alone, with the second as its argument. Nothing is
    // taken from the scene, but one must be current.
    if (Current() && first && second)
        first->SetBouncesOffMO(second, collide);
}

luabind::object AddSceneLight(W, const VectorF& position, float radius, lua_State* state)
{
    SceneContent* content = CurrentOwner<SceneContent>();
    // A position that is not finite adds no light and answers nil. The radius is not tested here
    // but goes through Finite, which gets the Lua method's name.
    if (!content || !std::isfinite(position.mX) || !std::isfinite(position.mY))
        return luabind::object();
    Light* light = content->AddLight(position, Finite(radius, "AddLight"));
    return light ? luabind::object(state, LightRef(light)) : luabind::object();
}
// A light already gone (or nil) deletes nothing.
void DeleteLight(W, const CheckedRef<Light>* light)
{
    // Lights use their own checked reference instead of Arg: the pointer is null for nil, and Find
    // is asked only when there is a reference.
    Light* l = light ? Find(*light) : nullptr;
    if (SceneContent* content = CurrentOwner<SceneContent>(); content && l)
        content->DeleteLight(l);
}

// False has three meanings: the point is outside the terrain, there is no scene, or the terrain
// has changed and its grid is not yet rebuilt. Code that needs a firm "outside" can't take it from
// this answer alone.
bool IsInsideTerrain(W, const VectorF& point)
{
    SceneCore* core = CurrentCore();
    // The grid's lines are out of date until the rebuild runs.
    if (!core || EditModeOf(core)->mTerrainRebuildPending || EditModeOf(core)->mTerrainChangedWhilePaused)
        return false;
    return ListsOf(core)->mWorldGrid.IsPointInsideTerrain(point);
}

luabind::object MOLinkedAssembly(W, const MOWrap* mo, lua_State* state)
{
    MO* object = Arg(mo);
    // An object that is linked to no assembly passes its null link on to AssemblyObject.
    return Current() && object ? AssemblyObject(state, object->mAssemblyLinked) : luabind::object();
}
luabind::object AssemblyByID(W, int32_t id, lua_State* state)
{
    SceneCore* core = CurrentCore();
    // The id is looked up by the list's GetByID, so it must not be mixed up with the list position
    // that SelectAssemblyByIndex takes.
    return core ? AssemblyObject(state, ListsOf(core)->mAssemblies.GetByID(id)) : luabind::object();
}
void MakeNewPhoto(W, const AssemblyWrap* assembly)
{
    Assembly* object = Arg(assembly);
    if (BlueprintFileIO* blueprints = CurrentOwner<BlueprintFileIO>())
    {
        // There is one slot for the assembly and its request, and both are written together so
        // that a request never stands without an assembly. A second call replaces the first, and
        // nil or a dead handle clears a request still waiting.
        blueprints->mBlueprintPhotoAssembly = object;
        blueprints->mBlueprintPhotoRequest = object != nullptr;
    }
}

void SetBlueprintEditingWhat(W, int32_t what)
{
    // Modes run from 0 to 4 and anything else becomes 0: 4 is kept, while 5 and -1 both give 0.
    if (BlueprintUndo* blueprint = CurrentOwner<BlueprintUndo>())
        blueprint->mBlueprintEdit.mEditWhat = what >= 0 && what <= 4 ? what : 0;
}
// The joints' turned view keeps its mode: the page asks only when the user
// has not turned to it.
void SetBlueprintEditingWhatUnlessTurnedView(W, int32_t what)
{
    BlueprintUndo* blueprint = CurrentOwner<BlueprintUndo>();
    if (!blueprint)
        return;
    constexpr uint8_t RotateViewTool = 5;
    // The call is dropped only when joints are being edited and the turned view is the chosen
    // joint tool. With another joint tool, or without options, the mode changes as usual.
    if (blueprint->mBlueprintEdit.mEditWhat == BlueprintEditState::Joints && gSLVOptions &&
        gSLVOptions->mBPJointTool == RotateViewTool)
        return;
    // The range is checked before the cast to eight bits. The other way round, 257 would turn into
    // 1 and pass as a valid mode; this way it is stored as 0.
    if (gSLVOptions)
        gSLVOptions->mBlueprintEditingWhat = uint8_t(what >= 0 && what <= 4 ? what : 0);
    // The unclamped value can be passed on because the callee applies the same 0 to 4 rule, so the
    // stored option and the live mode agree. The callee ignores its first argument, so an empty
    // SceneWrap is enough.
    SetBlueprintEditingWhat(SceneWrap(), what);
}
bool JointInEditBP(W)
{
    SceneCore* core = CurrentCore();
    return core && EditModeOf(core)->mBlueprintEditJointsOn;
}

// Gives the selected entry of any list with selected, count and data, or null when the index names
// none. With a count of 3, a selected index of -1 or 3 gives null, so callers need to test only
// the pointer.
template <typename List>
auto* SelectedEntryIn(List& list)
{
    return list.selected >= 0 && list.selected < list.count ? list.data[list.selected] : nullptr;
}

luabind::object SelectedAssembly(W, lua_State* state)
{
    SceneCore* core = CurrentCore();
    return core ? AssemblyObject(state, SelectedEntryIn(ListsOf(core)->mAssemblies)) : luabind::object();
}
Activity* SceneActivity(W)
{
    SceneCore* core = CurrentCore();
    return core ? RuntimeOf(core)->mActivity : nullptr;
}

// The SceneServices method is a template argument, so each instantiation is a separate plain
// function that luabind can register under its own name. The index is not checked here but left to
// the chosen method.
template <void (SceneServices::*Select)(int32_t)>
void SelectInAssembly(W, int32_t index)
{
    if (SceneServices* services = CurrentOwner<SceneServices>())
        (services->*Select)(index);
}

// One operation under two names: the joint pages and the terrain page's
// index field both select a scene joint.
bool SelectJointByIndex(W, int32_t index)
{
    SceneCore* core = CurrentCore();
    if (!core || index < 0 || index >= ListsOf(core)->mJoints.count)
        return false;
    // A valid index moves the selection to the scene's joint list and ends blueprint joint
    // editing, after which JointInEditBP answers false. A bad index returns earlier and changes
    // neither.
    ListsOf(core)->mJoints.selected = index;
    EditModeOf(core)->mBlueprintEditJointsOn = false;
    return true;
}
int32_t SelectedJointIndex(W)
{
    SceneCore* core = CurrentCore();
    return core ? ListsOf(core)->mJoints.selected : 0;
}
bool SelectAssemblyByIndex(W, int32_t index)
{
    SceneCore* core = CurrentCore();
    if (!core || index < 0 || index >= ListsOf(core)->mAssemblies.count)
        return false;
    // Unlike the joint selection above, this touches no edit mode flag.
    ListsOf(core)->mAssemblies.selected = index;
    return true;
}
int32_t SelectedAssemblyIndex(W)
{
    SceneCore* core = CurrentCore();
    // As with the joints, 0 stands both for the first entry and for no scene.
    return core ? ListsOf(core)->mAssemblies.selected : 0;
}
std::string AllAssembliesInArray(W)
{
    SceneGrouping* grouping = CurrentOwner<SceneGrouping>();
    return grouping ? grouping->GetAllAssembliesInArray() : std::string();
}

void FocusJoint(W)
{
    SceneCore* core = CurrentCore();
    // The target is the world position of the joint's A side at this moment. With no scene or no
    // valid selection the camera keeps its old target.
    if (Joint* joint = core ? SelectedEntryIn(ListsOf(core)->mJoints) : nullptr)
        CurrentOwner<SceneCameras>()->mEditCamera.mPositionTarget = joint->GetWorldPositionA();
}
void FocusAssembly(W)
{
    SceneCore* core = CurrentCore();
    if (Assembly* assembly = core ? SelectedEntryIn(ListsOf(core)->mAssemblies) : nullptr)
        CurrentOwner<SceneCameras>()->mEditCamera.mPositionTarget = assembly->GetApproxPos();
}

bool MaterialsCanUndo(W)
{
    if (!Current() || !gMaterialMan)
        return false;
    const UndoHistory& undo = gMaterialMan->mUndo;
    const int32_t at = undo.GetCurrentIndex();
    // The current index must name an existing entry: with three entries, 0 to 2 allow an undo,
    // while -1 and 3 do not.
    return at >= 0 && at < undo.GetCount();
}
bool MaterialsCanRedo(W)
{
    if (!Current() || !gMaterialMan)
        return false;
    const UndoHistory& undo = gMaterialMan->mUndo;
    // At least two entries must lie beyond the current one. With five entries, index 2 passes
    // since 2 < 3, but index 3 does not. With no entries and index -1 the test is -1 < -2, so
    // there is nothing to redo.
    return undo.GetCurrentIndex() < undo.GetCount() - 2;
}

}  // namespace

// Each call adds just one family's methods, so the caller has to come once for every family it
// wants. A family without a case here adds nothing and raises no error.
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
        // This selects in the same joint list as SelectJointByIndex, so GetSelectedJointIndex
        // reports the choice and blueprint joint editing ends here too.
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
