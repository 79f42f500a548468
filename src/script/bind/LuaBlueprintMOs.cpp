// Lua methods of "Blueprint": the MO list and its selected entry.
#include "script/bind/detail/LuaBlueprintParts.h"

namespace SLV {

// Extends a class description that the caller owns, which is why it takes a reference and returns
// nothing: each def adds to that same object, and the caller can go on adding to it afterwards.
// luabind only records the methods at this point. They reach a Lua state when the finished
// description is registered there, so this call needs no state and must come before that
// registration.
void AddBlueprintMOMethods(BlueprintClass& blueprint)
{
    // Each entry ties two names together: the string is what scripts call, the template argument
    // picks the C++ member at compile time. A mistyped member stops the build, but a mistyped
    // string compiles and shows only when a script calls a name that is not there. Renaming a
    // member therefore needs a change to the template argument alone; the string must stay, or
    // scripts break. The argument must name exactly one function, so a member that gains an
    // overload needs a cast to choose one. The strings here all differ, so their order has no
    // effect; a repeated string would add an overload, not replace the first.
    blueprint
        .def("SelectMO", &On<&Blueprint::SelectMO>::Call)
        .def("GetMOsListArray", &On<&Blueprint::GetMOsListArray>::Call)
        .def("GetMOsListColorsArray", &On<&Blueprint::GetMOsListColorsArray>::Call)
        .def("AddMO", &On<&Blueprint::AddMO>::Call)
        .def("DeleteSelectedMO", &On<&Blueprint::DeleteSelectedMO>::Call)
        .def("ShiftSelectedMO", &On<&Blueprint::ShiftSelectedMO>::Call)
        .def("GetSelectedMOIndex", &On<&Blueprint::GetSelectedMOIndex>::Call)
        .def("GetMOsCount", &On<&Blueprint::GetMOsCount>::Call)
        .def("GetMOsList", &On<&Blueprint::GetMOsList>::Call)
        .def("MOSetName", &On<&Blueprint::MOSetName>::Call)
        .def("MOGetName", &On<&Blueprint::MOGetName>::Call)
        .def("MOSetTextureFromLib", &On<&Blueprint::MOSetTextureFromLib>::Call)
        .def("MOGetTexture", &On<&Blueprint::MOGetTexture>::Call)
        .def("MOGetTextureCrop", &On<&Blueprint::MOGetTextureCrop>::Call)
        .def("MOSetTextureCrop", &On<&Blueprint::MOSetTextureCrop>::Call)
        .def("MOSetTextureCropX", &On<&Blueprint::MOSetTextureCropX>::Call)
        .def("MOSetTextureCropY", &On<&Blueprint::MOSetTextureCropY>::Call)
        .def("MOSetTextureCropXX", &On<&Blueprint::MOSetTextureCropXX>::Call)
        .def("MOSetTextureCropYY", &On<&Blueprint::MOSetTextureCropYY>::Call)
        .def("MOSetTextureCropPoint", &On<&Blueprint::MOSetTextureCropPoint>::Call)
        .def("MOGetTextureCropPoint", &On<&Blueprint::MOGetTextureCropPoint>::Call)
        .def("MOSetMaster", &On<&Blueprint::MOSetMaster>::Call)
        .def("MOGetMaster", &On<&Blueprint::MOGetMaster>::Call)
        .def("MOSetPosX", &On<&Blueprint::MOSetPosX>::Call)
        .def("MOGetPosX", &On<&Blueprint::MOGetPosX>::Call)
        .def("MOSetPosY", &On<&Blueprint::MOSetPosY>::Call)
        .def("MOGetPosY", &On<&Blueprint::MOGetPosY>::Call)
        .def("MOSetOrientation", &On<&Blueprint::MOSetOrientation>::Call)
        .def("MOGetOrientation", &On<&Blueprint::MOGetOrientation>::Call)
        .def("MOSetScale", &On<&Blueprint::MOSetScale>::Call)
        .def("MOGetScale", &On<&Blueprint::MOGetScale>::Call)
        .def("MOGetTessellationFactor", &On<&Blueprint::MOGetTessellationFactor>::Call)
        .def("MOSetTessellationFactor", &On<&Blueprint::MOSetTessellationFactor>::Call)
        .def("MOSetStartHidden", &On<&Blueprint::MOSetStartHidden>::Call)
        .def("MOGetStartHidden", &On<&Blueprint::MOGetStartHidden>::Call)
        .def("MOSetInvisibleInEditor", &On<&Blueprint::MOSetInvisibleInEditor>::Call)
        .def("MOGetInvisibleInEditor", &On<&Blueprint::MOGetInvisibleInEditor>::Call)
        .def("MOCanChangePosAndOrientation", &On<&Blueprint::MOCanChangePosAndOrientation>::Call)
        .def("MOGetCircleShape", &On<&Blueprint::MOGetCircleShape>::Call)
        .def("MOSetCircleShape", &On<&Blueprint::MOSetCircleShape>::Call)
        .def("MOSetCircleShapeShift", &On<&Blueprint::MOSetCircleShapeShift>::Call)
        .def("MOGetCircleShapeShift", &On<&Blueprint::MOGetCircleShapeShift>::Call)
        .def("MOSetCircleShapeScale", &On<&Blueprint::MOSetCircleShapeScale>::Call)
        .def("MOGetCircleShapeScale", &On<&Blueprint::MOGetCircleShapeScale>::Call)
        .def("MOGetRenameName", &On<&Blueprint::MOGetRenameName>::Call)
        .def("MOSetRenameName", &On<&Blueprint::MOSetRenameName>::Call)
        .def("MOCanRename", &On<&Blueprint::MOCanRename>::Call)
        .def("MORename", &On<&Blueprint::MORename>::Call);
}

}  // namespace SLV
