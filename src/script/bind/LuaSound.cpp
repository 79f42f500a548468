// The Lua class "Sound": a playing sound, held by its serial. Its only
// entry is its text form; scripts hand it back to the stop calls.
#include "script/bind/LuaClasses.h"

#include <ostream>

#include "audio/SoundMan.h"
#include "script/bind/SoundWrap.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>

namespace SLV {

Sound* SoundWrap::Get() const { return gSoundMan ? gSoundMan->FindSound(mSerial) : nullptr; }

// Constant: a kept value of a deleted Sound prints without touching it.
std::ostream& operator<<(std::ostream& out, const SoundWrap&) { return out << "Sound"; }

luabind::scope RegisterSoundClass()
{
    using namespace luabind;
    return class_<SoundWrap>("Sound").def(tostring(const_self));
}

}  // namespace SLV
