// The Lua class "PS": a checked handle of a particle system.
#include <ostream>
#include <string>

#include "particles/PS.h"
#include "script/bind/LuaHandles.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>

namespace SLV {

namespace {

// PS, as far as scripts tell particle systems apart.
std::string PSType(const PSWrap&) { return "PS"; }
int32_t PSID(const PSWrap& h)
{
    const PS* ps = Get(h);
    return ps ? ps->mID : 0;
}
std::string PSName(const PSWrap& h)
{
    const PS* ps = Get(h);
    return ps ? ps->mName : std::string();
}
VectorF PSPosition(const PSWrap& h)
{
    const PS* ps = Get(h);
    return ps ? ps->GetPositionValue() : VectorF();
}
}  // namespace

void RegisterPSClass(lua_State* state)
{
    using namespace luabind;
    module(state)[class_<PSWrap>("PS")
                      .def(const_self == const_self)
                      .def(tostring(const_self))
                      .def("type", &PSType)
                      .def("GetID", &PSID)
                      .def("GetName", &PSName)
                      .def("GetPosition", &PSPosition)];
}

}  // namespace SLV
