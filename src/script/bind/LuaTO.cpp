// The Lua class "TO": a terrain object the scene keeps owning, held as a
// checked reference so a value kept after the editor deleted the object
// answers neutrally instead of reading freed memory.
#include <ostream>
#include <string>

#include "script/bind/LuaClasses.h"
#include "foundation/Strings.h"
#include "script/bind/LuaHandles.h"
#include "script/handles/CheckedRef.h"
#include "world/TO.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>

namespace SLV {

// Empty once the object is gone.
std::ostream& operator<<(std::ostream& out, const CheckedRef<TO>& ref)
{
    if (const TO* to = Find(ref))
        out << to->GetText();
    return out;
}

namespace {

int32_t GetLayer(const CheckedRef<TO>& ref)
{
    const TO* to = Get(ref);
    return to ? to->mLayer : 0;
}

std::string GetMainTexture(const CheckedRef<TO>& ref)
{
    const TO* to = Get(ref);
    return to ? WStringToString(to->mTextureFileName) : std::string();
}

}  // namespace

luabind::scope RegisterTOClass()
{
    using namespace luabind;
    return class_<CheckedRef<TO>>("TO")
                      .def(tostring(const_self))
                      .def("GetLayer", &GetLayer)
                      .def("GetMainTexture", &GetMainTexture);
}

}  // namespace SLV
