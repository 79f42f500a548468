// The Lua manager: one Lua state with the engine's sandbox. The program keeps
// a global one, made and destroyed by the application shell, and every scene
// has its own.
#pragma once

#include <cstdint>

namespace SLV {

class LuaMan
{
public:
    LuaMan() = default;
    LuaMan(const LuaMan&) = delete;
    LuaMan& operator=(const LuaMan&) = delete;

    // A remote Lua debugger is attached to this state.
    uint8_t mDebugging = 0;
};

// The global Lua manager, set and cleared by the shell: a scene's own manager
// must not take the global pointer, so the constructor leaves it alone.
extern LuaMan* gLuaMan;

}  // namespace SLV
