#include "script/bind/LuaClasses.h"

#include "ui/EditModePages.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

namespace SLV {

luabind::scope RegisterZurOzududaClass()
{
    return luabind::class_<ZurOzududa>("ZurOzududa")
                               .def("GetSelectedPageName", &ZurOzududa::GetSelectedPageName)
                               .def("GetControlsList", &ZurOzududa::GetControlsList)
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
                               .def("SelectControlByID", &ZurOzududa::SelectControlByID)
                               .def("GetControlType", &ZurOzududa::GetControlType)
                               .def("GetControlName", &ZurOzududa::GetControlName)
                               .def("GetControlParamName", &ZurOzududa::GetControlParamName)
                               .def("GetControlParam", &ZurOzududa::GetControlParam)
                               .def("GetControlEnabled", &ZurOzududa::GetControlEnabled)
                               .def("MyConvert", &ZurOzududa::MyConvert)
                               .def("SetMyFind", &ZurOzududa::SetMyFind)
                               .def("GetMyFind", &ZurOzududa::GetMyFind)
                               .def("SetMyReplace", &ZurOzududa::SetMyReplace)
                               .def("GetMyReplace", &ZurOzududa::GetMyReplace)
                               .def("MyReplaceNow", &ZurOzududa::MyReplaceNow)
                               .def("GetChanged", &ZurOzududa::GetChanged)
                               .def("AddNewControl", &ZurOzududa::AddNewControl)
                               .def("GetSelectedControlIndex", &ZurOzududa::GetSelectedControlIndex)
                               .def("SetSelectedControlIndex", &ZurOzududa::SetSelectedControlIndex)
                               .def("SetControlParam", &ZurOzududa::SetControlParam)
                               .def("SetControlEnabled", &ZurOzududa::SetControlEnabled);
}

}  // namespace SLV
