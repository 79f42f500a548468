// The one list of the engine's Lua registrations.
#pragma once

namespace SLV {

// Fills the runtime's hook table (script/LuaAPI.h), so that every state
// opened from then on gets the engine's classes, functions and globals.
void InstallLuaBindings();

}  // namespace SLV
