/*
 * Exposes the edit-mode builder to Lua by binding its member functions directly, with no wrapper
 * or handle between script and object. The registration function only builds a description of the
 * class; nothing reaches a Lua state until the caller registers the returned scope there. No
 * liveness check runs before a call, so a builder handed to Lua by pointer must outlive the
 * scripts' use of it.
 */
#include "script/bind/LuaClasses.h"

#include "script/bind/detail/LuaOperators.h"
#include "ui/EditModePages.h"

namespace SLV {

namespace {

void BuilderText(lua_State* state, ZurOzududa&)
{
    // The function returns void: the text left on the stack is what the script gets, and the
    // builder's state plays no part in it.
    PushText(state, "ZurOzududa");
}

}  // namespace

luabind::scope RegisterZurOzududaClass()
{
    // No constructor is bound, so scripts can use a builder they are given but not create one.
    // Argument and result types come from the C++ signatures, so changing one changes what scripts
    // may pass. Each name must stay unoverloaded, or its address needs a cast.
    return luabind::class_<ZurOzududa>("ZurOzududa")
        .def("__tostring", &BuilderText)
        .def("GetSelectedPageName", &ZurOzududa::GetSelectedPageName)
        .def("GetControlsList", &ZurOzududa::GetControlsList)
        .def("AddNewControl", &ZurOzududa::AddNewControl)
        .def("DeleteSelectedControl", &ZurOzududa::DeleteSelectedControl)
        .def("CopySelectedControl", &ZurOzududa::CopySelectedControl)
        .def("PasteSelectedControl", &ZurOzududa::PasteSelectedControl)
        .def("MoveSelectedControlUp", &ZurOzududa::MoveSelectedControlUp)
        .def("MoveSelectedControlDown", &ZurOzududa::MoveSelectedControlDown)
        .def("GetMultiCopyFrom", &ZurOzududa::GetMultiCopyFrom)
        .def("SetMultiCopyFrom", &ZurOzududa::SetMultiCopyFrom)
        .def("GetMultiCopyTo", &ZurOzududa::GetMultiCopyTo)
        .def("SetMultiCopyTo", &ZurOzududa::SetMultiCopyTo)
        .def("MultiCopyNow", &ZurOzududa::MultiCopyNow)
        .def("MultiPasteNow", &ZurOzududa::MultiPasteNow)
        .def("GetSelectedControlIndex", &ZurOzududa::GetSelectedControlIndex)
        .def("SetSelectedControlIndex", &ZurOzududa::SetSelectedControlIndex)
        .def("SelectControlByID", &ZurOzududa::SelectControlByID)
        .def("GetControlType", &ZurOzududa::GetControlType)
        .def("GetControlName", &ZurOzududa::GetControlName)
        .def("GetControlParamName", &ZurOzududa::GetControlParamName)
        .def("GetControlParam", &ZurOzududa::GetControlParam)
        .def("SetControlParam", &ZurOzududa::SetControlParam)
        .def("GetControlEnabled", &ZurOzududa::GetControlEnabled)
        .def("SetControlEnabled", &ZurOzududa::SetControlEnabled)
        .def("MyConvert", &ZurOzududa::MyConvert)
        .def("SetMyFind", &ZurOzududa::SetMyFind)
        .def("GetMyFind", &ZurOzududa::GetMyFind)
        .def("SetMyReplace", &ZurOzududa::SetMyReplace)
        .def("GetMyReplace", &ZurOzududa::GetMyReplace)
        .def("MyReplaceNow", &ZurOzududa::MyReplaceNow)
        .def("GetChanged", &ZurOzududa::GetChanged);
}

}  // namespace SLV
