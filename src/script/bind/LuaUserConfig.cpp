#include "script/bind/LuaClasses.h"

#include "foundation/settings/UserConfig.h"
#include "script/bind/detail/LuaOperators.h"

namespace SLV {

namespace {

void UserConfigText(lua_State* state, UserConfig&)
{
    PushText(state, "User configuration");
}

}  // namespace

// The scripts' named values; the setters change the object in memory only,
// saving it is the game's business.
luabind::scope RegisterUserConfigClass()
{
    return luabind::class_<UserConfig>("UserConfig")
        .def("__tostring", &UserConfigText)
        .def("GetString", &UserConfigBase::GetString)
        .def("SetString", &UserConfigBase::SetString)
        .def("GetInt", &UserConfigBase::GetInt)
        .def("SetInt", &UserConfigBase::SetInt)
        .def("GetFloat", &UserConfigBase::GetFloat)
        .def("SetFloat", &UserConfigBase::SetFloat)
        .def("GetBool", &UserConfigBase::GetBool)
        .def("SetBool", &UserConfigBase::SetBool);
}

}  // namespace SLV
