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

luabind::scope RegisterUserConfigClass()
{
    return luabind::class_<UserConfig>("UserConfig").def("__tostring", &UserConfigText);
}

}  // namespace SLV
