/*
 * Turns lists of engine objects into Lua tables of handles, and answers small questions about
 * mount joints, script numbers and the text of handles. The four push functions share one template
 * and differ just in the function that makes the handle. The stream operators go the other way:
 * they resolve a handle with Get and write nothing when that gives null.
 */
#include "script/bind/LuaHandles.h"

#include <cmath>
#include <ostream>
#include <string>

#include "assembly/Assembly.h"
#include "audio/Sound.h"
#include "audio/SoundMan.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "particles/PS.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "script/bind/SoundWrap.h"
#include "world/Light.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

namespace SLV {

namespace {

template <typename T, typename H>
void PushTable(lua_State* state, const BasicArray<T*>& list, H (*handleOf)(const T*))
{
    luabind::object table = luabind::newtable(state);
    // Counts stored entries apart from the list index, so a null leaves no hole: the list a, null,
    // b becomes [1] = a, [2] = b.
    int32_t n = 0;
    for (int32_t i = 0; i < list.count; ++i)
        if (list.data[i])
            table[++n] = handleOf(list.data[i]);
    table.push(state);
}

}  // namespace

void PushMOTable(lua_State* state, const BasicArray<MO*>& list)
{
    PushTable(state, list, &HandleOfMO);
}
void PushJointTable(lua_State* state, const BasicArray<Joint*>& list)
{
    PushTable(state, list, &HandleOfJoint);
}
void PushAssemblyTable(lua_State* state, const BasicArray<Assembly*>& list)
{
    PushTable(state, list, &HandleOfAssembly);
}
void PushPSTable(lua_State* state, const BasicArray<PS*>& list)
{
    PushTable(state, list, &HandleOfPS);
}

// The range test is negated as a whole so that NaN, which fails both comparisons, is refused too.
// It must come before the cast, which is undefined for values that do not fit. 3.0 gives 3; 3.5,
// 0.0 and -1.0 give 0.
uint64_t ScriptedObjectNumber(double n)
{
    // Serials stay far below 2^53, where doubles hold every whole number.
    if (!(n >= 1.0 && n < 9007199254740992.0) || n != std::floor(n))
        return 0;
    return uint64_t(n);
}

// Without body A a mount joint is neither mounted nor free, so this is not the negation of
// IsMountJointFree.
bool IsMountJointMounted(const Joint& j)
{
    return j.mIsMountJoint && j.mMOA && (j.mWorldJoint || j.mMOB);
}
bool IsMountJointFree(const Joint& j)
{
    return j.mIsMountJoint && !j.mWorldJoint && j.mMOA && !j.mMOB;
}

std::ostream& operator<<(std::ostream& out, const MOWrap& handle)
{
    if (const MO* mo = Get(handle))
        out << *mo;
    return out;
}

std::ostream& operator<<(std::ostream& out, const JointWrap& handle)
{
    if (const Joint* joint = Get(handle))
        out << *joint;
    return out;
}

std::ostream& operator<<(std::ostream& out, const PSWrap& handle)
{
    if (const PS* ps = Get(handle))
        ps->WriteDescription(out);
    return out;
}

}  // namespace SLV
