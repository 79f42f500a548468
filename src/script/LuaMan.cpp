#include "script/LuaMan.h"

namespace SLV {

LuaMan* gLuaMan = nullptr;

}  // namespace SLV
