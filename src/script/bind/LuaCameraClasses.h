// The classes of the third registration step, each in its own Lua<Class>.cpp.
#pragma once

namespace luabind {
struct scope;
}

namespace SLV {

luabind::scope RegisterRadarClass();
luabind::scope RegisterRadarManClass();
luabind::scope RegisterRadarSignalClass();
luabind::scope RegisterCameraClass();
luabind::scope RegisterConstructClass();

}  // namespace SLV
