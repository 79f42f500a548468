// The scene's Lua methods that select terrain objects and other duplicates
// and reach the objects being edited. The work is the editor's, reached
// through its hooks; without an editor or a scene each does nothing.
#include <cmath>
#include <memory>
#include <string>

#include "foundation/SLVLogger.h"
#include "script/bind/LuaHandles.h"
#include "script/bind/detail/LuaSceneParts.h"
#include "world/SceneEditorHooks.h"

namespace SLV {

namespace {

// Gives the caller its own editing object for one call. Null stands for no scene or no object from
// the hooks, and every method below tests for it.
std::unique_ptr<SceneTOEditing> TOEditOps()
{
    Scene* scene = SceneWrap::GetScene();
    return scene ? GetSceneEditorHooks().TOEditing(*scene) : nullptr;
}

void SelectOverlapping(const SceneWrap&)
{
    if (std::unique_ptr<SceneTOEditing> ops = TOEditOps())
        ops->SelectOverlappingTOs();
}

void RandomColorize(const SceneWrap&)
{
    if (std::unique_ptr<SceneTOEditing> ops = TOEditOps())
        ops->RandomColorizeSelectedTOs();
}

void SelectErrorPolygon(const SceneWrap&)
{
    if (std::unique_ptr<SceneTOEditing> ops = TOEditOps())
        ops->SelectTOWithErrorPolygon();
}

// Reads the value that SetBlurSelection sets. Each call has its own SceneTOEditing, so the value
// has to be kept outside that object to last from one call to the next.
float BlurSelection(const SceneWrap&)
{
    std::unique_ptr<SceneTOEditing> ops = TOEditOps();
    return ops ? ops->GetSelectByBlur() : 0.0f;
}

// Takes no value of its own; a script sets the blur beforehand with STO_SetSelectByBlur.
void SelectByBlur(const SceneWrap&)
{
    if (std::unique_ptr<SceneTOEditing> ops = TOEditOps())
        ops->SelectTOsByBlur();
}

void SetBlurSelection(const SceneWrap&, float blur)
{
    // Checked before the editor is looked up, so a NaN or an infinity is logged even when no
    // editor would receive it. The call then goes on with 0.
    if (!std::isfinite(blur))
    {
        // The text repeats the Lua name from the registration below, and the two have to be
        // changed together.
        LogLuaLine("scene:STO_SetSelectByBlur: a number that is not finite was taken as 0");
        blur = 0.0f;
    }
    if (std::unique_ptr<SceneTOEditing> ops = TOEditOps())
        ops->SetSelectByBlur(blur);
}

luabind::object EditedMOObject(const SceneWrap&, lua_State* state)
{
    std::unique_ptr<SceneTOEditing> ops = TOEditOps();
    // One null stands for no editing object and for no selected MO, so the script gets the same
    // empty object in both cases.
    MO* mo = ops ? ops->GetSelectedMO() : nullptr;
    return mo ? luabind::object(state, HandleOfMO(mo)) : luabind::object();
}

// Follows EditedMOObject step by step for the selected joint, wrapping it with HandleOfJoint.
luabind::object EditedJointObject(const SceneWrap&, lua_State* state)
{
    std::unique_ptr<SceneTOEditing> ops = TOEditOps();
    Joint* joint = ops ? ops->GetSelectedJoint() : nullptr;
    return joint ? luabind::object(state, HandleOfJoint(joint)) : luabind::object();
}

}  // namespace

// SMO and SJ go with the SelectedObjects family and the terrain methods with SelectedTO, so both
// families must be passed for the whole set to exist.
void AddSceneTerrainEditMethods(SceneClass& scene, SceneFamily family)
{
    switch (family)
    {
    case SceneFamily::SelectedObjects:
        scene.def("SMO", &EditedMOObject)
            .def("SJ", &EditedJointObject);
        break;
    case SceneFamily::SelectedTO:
        scene.def("STO_RandomColorize", &RandomColorize)
            .def("SelectTOWithErrorPolygon", &SelectErrorPolygon)
            .def("SelectOverlappingTOs", &SelectOverlapping)
            .def("STO_SelectByBlur", &SelectByBlur)
            .def("STO_GetSelectByBlur", &BlurSelection)
            .def("STO_SetSelectByBlur", &SetBlurSelection);
        break;
    default:
        break;
    }
}

}  // namespace SLV
