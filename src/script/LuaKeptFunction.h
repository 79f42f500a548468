// A function of one Lua state kept by reference elsewhere (a page element's
// handler): it is called only in its own state and only while that state is
// open, whichever scene holds it (LuaMan::KeepFunction, CallKept).
#pragma once

#include <cstdint>

namespace SLV {

class LuaMan;

struct LuaKeptFunction
{
    LuaMan* mOwner = nullptr;  // read only while mStateSerial is live
    uint64_t mStateSerial = 0;
    int mRef = -1;

    bool IsLive() const;
};

}  // namespace SLV
