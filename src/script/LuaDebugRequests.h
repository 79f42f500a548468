// The game's two pending Lua debugger requests (set by the Lua methods
// LuaDebugConnect and LuaDebugDisconnect and by editor hotkeys), applied to
// the current scene's Lua manager at the start of the game update.
//
// A connected debugger lifts the sandbox of every later state of that
// manager, and any script can ask for it; so a request is honoured only while
// the developer switch (LuaDebugAllowed) is on, which is set outside the game.
#pragma once

namespace SLV {

class LuaMan;

class LuaDebugRequests
{
public:
    void RequestConnect() { mConnect = true; }
    void RequestDisconnect() { mDisconnect = true; }
    // Applies one pending request (a connect first) and clears it.
    void Apply(LuaMan* man);

    bool mConnect = false;
    bool mDisconnect = false;
};

}  // namespace SLV
