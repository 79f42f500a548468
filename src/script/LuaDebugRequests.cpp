/*
 * Turns a pending request into a debugger connect or disconnect on the given manager.
 */
#include "script/LuaDebugRequests.h"

#include "foundation/SLVLogger.h"
#include "script/LuaMan.h"

namespace SLV {

void LuaDebugRequests::Apply(LuaMan* man)
{
    if (!mConnect && !mDisconnect)
        return;
    const bool connect = mConnect;
    // With both pending, this call takes the connect and the next one the disconnect.
    if (connect)
        mConnect = false;
    else
        mDisconnect = false;
    // The request is already cleared, so without a manager it is dropped.
    if (!man)
        return;
    if (!LuaDebugAllowed())
    {
        LogLine("Lua debugger request refused: the sandbox stays on (set SLV_LUA_DEBUG=1 outside the game to allow it)");
        return;
    }
    if (connect)
    {
        man->mDebug = true;
        man->ConnectDebugger();
    }
    else
    {
        man->mDebug = false;
        man->DisconnectDebugger();
    }
}

}  // namespace SLV
