#include "script/bind/LuaClasses.h"

#include "foundation/settings/SLVConfig.h"
#include "script/bind/detail/LuaOperators.h"

namespace SLV {

namespace {

void EngineConfigText(lua_State* state, SLVConfig&)
{
    PushText(state, "Engine configuration");
}

}  // namespace

// The scripts see only the named floats of the engine settings.
luabind::scope RegisterSLVConfigClass()
{
    return luabind::class_<SLVConfig>("SLVConfig")
        .def("__tostring", &EngineConfigText)
        .def("GetFloat", &SLVConfig::GetFloat)
        .def("SetFloat", &SLVConfig::SetFloat);
}

}  // namespace SLV
