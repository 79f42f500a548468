// Lua methods of "Blueprint": the PS and light lists and their selected entries.
#include "script/bind/detail/LuaBlueprintParts.h"

namespace SLV {

// Adds the PS and light methods to the class object that RegisterBlueprintClass is building, so
// they become part of the one Lua class "Blueprint". The object comes by reference and is changed
// in place, which is why nothing is returned, and the call has to come before that function hands
// the class back. The two families run largely parallel: selecting, listing, adding, deleting and
// counting entries, then setters and getters for name and link. Every row forwards to a Blueprint
// member through On, so no list or selection is kept here.
void AddBlueprintEntryMethods(BlueprintClass& blueprint)
{
    // Each def returns the class, so the rows form one expression and a new one goes before the
    // closing semicolon. The Lua name is a plain string that the compiler doesn't compare with the
    // member beside it: swapping the members of PSSetLinkObjPosX and PSSetLinkObjPosY would still
    // build if their signatures match, and would show only in a script. The member addresses carry
    // no cast, which works while none is overloaded; a second overload would need the static_cast
    // used for SetBrokenOffMOsFriction.
    blueprint
        .def("SelectPS", &On<&Blueprint::SelectPS>::Call)
        .def("GetPSsListArray", &On<&Blueprint::GetPSsListArray>::Call)
        .def("GetPSsListColorsArray", &On<&Blueprint::GetPSsListColorsArray>::Call)
        .def("AddPS", &On<&Blueprint::AddPS>::Call)
        .def("DeleteSelectedPS", &On<&Blueprint::DeleteSelectedPS>::Call)
        .def("GetSelectedPSIndex", &On<&Blueprint::GetSelectedPSIndex>::Call)
        .def("GetPSsCount", &On<&Blueprint::GetPSsCount>::Call)
        .def("GetPSsList", &On<&Blueprint::GetPSsList>::Call)
        .def("PSSetName", &On<&Blueprint::PSSetName>::Call)
        .def("PSGetName", &On<&Blueprint::PSGetName>::Call)
        .def("PSSetLinkObjName", &On<&Blueprint::PSSetLinkObjName>::Call)
        .def("PSGetLinkObjName", &On<&Blueprint::PSGetLinkObjName>::Call)
        .def("PSSetLinkObjPosX", &On<&Blueprint::PSSetLinkObjPosX>::Call)
        .def("PSGetLinkObjPosX", &On<&Blueprint::PSGetLinkObjPosX>::Call)
        .def("PSSetLinkObjPosY", &On<&Blueprint::PSSetLinkObjPosY>::Call)
        .def("PSGetLinkObjPosY", &On<&Blueprint::PSGetLinkObjPosY>::Call)
        .def("PSSetLinkObjByPic", &On<&Blueprint::PSSetLinkObjByPic>::Call)
        .def("PSGetLinkObjByPic", &On<&Blueprint::PSGetLinkObjByPic>::Call)
        .def("PSSetLinkObjOrientation", &On<&Blueprint::PSSetLinkObjOrientation>::Call)
        .def("PSGetLinkObjOrientation", &On<&Blueprint::PSGetLinkObjOrientation>::Call)
        .def("PSOrientAwayFromCOM", &On<&Blueprint::PSOrientAwayFromCOM>::Call)
        .def("PSGetAllowOverride", &On<&Blueprint::PSGetAllowOverride>::Call)
        .def("PSSetAllowOverride", &On<&Blueprint::PSSetAllowOverride>::Call)
        .def("PSSetOverrideName", &On<&Blueprint::PSSetOverrideName>::Call)
        .def("PSGetOverrideName", &On<&Blueprint::PSGetOverrideName>::Call)
        .def("PSSetLayer", &On<&Blueprint::PSSetLayer>::Call)
        .def("PSGetLayer", &On<&Blueprint::PSGetLayer>::Call)
        .def("SelectLight", &On<&Blueprint::SelectLight>::Call)
        .def("GetLightsListArray", &On<&Blueprint::GetLightsListArray>::Call)
        .def("GetLightsListColorsArray", &On<&Blueprint::GetLightsListColorsArray>::Call)
        .def("AddLight", &On<&Blueprint::AddLight>::Call)
        .def("DeleteSelectedLight", &On<&Blueprint::DeleteSelectedLight>::Call)
        .def("GetSelectedLightIndex", &On<&Blueprint::GetSelectedLightIndex>::Call)
        .def("GetLightsCount", &On<&Blueprint::GetLightsCount>::Call)
        .def("GetLightsList", &On<&Blueprint::GetLightsList>::Call)
        .def("GetLightIndexByID", &On<&Blueprint::GetLightIndexByID>::Call)
        .def("LightSetName", &On<&Blueprint::LightSetName>::Call)
        .def("LightGetName", &On<&Blueprint::LightGetName>::Call)
        .def("LightSetLinkObjName", &On<&Blueprint::LightSetLinkObjName>::Call)
        .def("LightGetLinkObjName", &On<&Blueprint::LightGetLinkObjName>::Call)
        .def("LightSetLinkObjPosX", &On<&Blueprint::LightSetLinkObjPosX>::Call)
        .def("LightGetLinkObjPosX", &On<&Blueprint::LightGetLinkObjPosX>::Call)
        .def("LightSetLinkObjPosY", &On<&Blueprint::LightSetLinkObjPosY>::Call)
        .def("LightGetLinkObjPosY", &On<&Blueprint::LightGetLinkObjPosY>::Call)
        .def("LightSetLinkObjOrientation", &On<&Blueprint::LightSetLinkObjOrientation>::Call)
        .def("LightGetLinkObjOrientation", &On<&Blueprint::LightGetLinkObjOrientation>::Call);
}

}  // namespace SLV
