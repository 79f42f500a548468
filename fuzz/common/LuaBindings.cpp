// Linked into every program of this folder: Lua states open with the
// engine's classes, as in the game.
#include "script/bind/LuaBindings.h"

namespace {

const bool gInstalled = (SLV::InstallLuaBindings(), true);

}  // namespace
