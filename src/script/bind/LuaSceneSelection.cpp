/*
 * Lets scripts select terrain objects by texture or PPM, select what the edited blueprint's
 * entries were built into, and list object names. Terrain selections and name lists go to the
 * editor hooks with the current scene, while blueprint selections go to the current BlueprintUndo.
 * Both are looked up anew at each call, so no state is kept here. When the one needed is missing,
 * a call does nothing or answers false or an empty text.
 */
#include "script/bind/detail/LuaSceneParts.h"

#include <cmath>
#include <string>

#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "persistence/BlueprintUndo.h"
#include "script/bind/CurrentOwners.h"
#include "world/SceneEditorHooks.h"

namespace SLV {

namespace {

// The path arrives from Lua as a narrow string and is widened here, because the hook takes a wide
// one.
void SelectTOsByTexture(const SceneWrap&, const std::string& path)
{
    if (Scene* scene = SceneWrap::GetScene())
        GetSceneEditorHooks().SelectTOsByTexture(*scene, StringToWString(path));
}

void SelectTOsByDroppedTexture(const SceneWrap&)
{
    if (Scene* scene = SceneWrap::GetScene())
        GetSceneEditorHooks().SelectTOsByDroppedTexture(*scene);
}

// The bounds are passed on in the order given and are not swapped when lower exceeds upper. Unlike
// the STO_ setters, this calls Finite only once a scene is found.
void SelectTOsByPPM(const SceneWrap&, float lower, float upper)
{
    if (Scene* scene = SceneWrap::GetScene())
        GetSceneEditorHooks().SelectTOsByPPM(*scene, Finite(lower, "SelectTOsByPPM"),
                                             Finite(upper, "SelectTOsByPPM"));
}

// The blueprint editor's selections of what its selected entries were built into.
bool SelectEditBlueprintMO(const SceneWrap&)
{
    BlueprintUndo* blueprint = CurrentOwner<BlueprintUndo>();
    return blueprint && blueprint->SelectEditBlueprintMO();
}

bool SelectEditBlueprintJoint(const SceneWrap&)
{
    BlueprintUndo* blueprint = CurrentOwner<BlueprintUndo>();
    // A missing BlueprintUndo and a selection that answers false look the same to the script.
    return blueprint && blueprint->SelectEditBlueprintJoint();
}

bool SelectEditBlueprintPS(const SceneWrap&)
{
    BlueprintUndo* blueprint = CurrentOwner<BlueprintUndo>();
    return blueprint && blueprint->SelectEditBlueprintPS();
}

// Kind is a template parameter so that each list has its own plain function for luabind to bind.
// The registrations below use 0 for MOs, 1 for joints and 2 for PSs, and these numbers must agree
// with what GetAllNamesInArray expects.
template <int32_t Kind>
std::string NamesInArray(const SceneWrap&)
{
    Scene* scene = SceneWrap::GetScene();
    // Page texts are "" without a scene, as every array text of the class.
    return scene ? GetSceneEditorHooks().GetAllNamesInArray(*scene, Kind) : std::string();
}

}  // namespace

void AddSceneSelectionMethods(SceneClass& scene, SceneFamily family)
{
    switch (family)
    {
    case SceneFamily::Deleting:
        scene.def("SelectEditBlueprintMO", &SelectEditBlueprintMO)
            .def("SelectEditBlueprintPS", &SelectEditBlueprintPS);
        break;
    case SceneFamily::SelectedObjects:
        scene.def("SelectEditBlueprintJoint", &SelectEditBlueprintJoint)
            .def("GetAllJointsInArray", &NamesInArray<1>);
        break;
    case SceneFamily::SelectedPS:
        scene.def("GetAllPSsInArray", &NamesInArray<2>);
        break;
    case SceneFamily::SelectedTO:
        scene.def("SelectTOsByTexture", &SelectTOsByTexture)
            .def("SelectTOsByDroppedTexture", &SelectTOsByDroppedTexture)
            .def("SelectTOsByPPM", &SelectTOsByPPM);
        break;
    case SceneFamily::ObjectQueries:
        scene.def("GetAllMOsInArray", &NamesInArray<0>);
        break;
    default:
        break;
    }
}

}  // namespace SLV
