// The Lua class "SoundSet": one set of an object's sound-set list, on a
// checked reference, so a set deleted from its list answers neutral values.
#include "script/bind/LuaClasses.h"

#include <ostream>

#include "audio/SoundSet.h"
#include "script/bind/detail/CheckedCall.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>

namespace SLV {

// The text of __tostring; empty once the set is gone.
std::ostream& operator<<(std::ostream& out, const CheckedRef<SoundSet>& ref)
{
    if (const SoundSet* set = Find(ref))
        out << set->ToString();
    return out;
}

namespace {

using SetRef = CheckedRef<SoundSet>;

template <auto Field>
constexpr auto Read = &CheckedField<Field>::Read;
template <auto Field>
constexpr auto Write = &CheckedField<Field>::Write;

void SetCustomPitch(const SetRef& ref, const IntervalF& pitch)
{
    if (SoundSet* set = Get(ref))
        set->mCustomPitch = pitch;
}

}  // namespace

luabind::scope RegisterSoundSetClass()
{
    using namespace luabind;
    return class_<SetRef>("SoundSet")
        .def(tostring(const_self))
        .def("GetName", Read<&SoundSet::mName>)
        .def("SetName", &Checked<&SoundSet::SetName>::Call)
        .def("GetSoundsListArray", &Checked<&SoundSet::GetSoundsListArray>::Call)
        .def("GetSoundsCount", &Checked<&SoundSet::GetSoundsCount>::Call)
        .def("AddSound", &Checked<&SoundSet::AddSound>::Call)
        .def("RemoveSelectedSound", &Checked<&SoundSet::RemoveSelectedSound>::Call)
        .def("AssignFromAudioLib", &Checked<&SoundSet::AssignFromAudioLib>::Call)
        .def("SelectSound", &Checked<&SoundSet::SelectSound>::Call)
        .def("GetSelectedSound", &Checked<&SoundSet::GetSelectedSound>::Call)
        .def("GetSelectedSoundFileName", &Checked<&SoundSet::GetSelectedSoundFileName>::Call)
        .def("GetSoundVolume", &Checked<&SoundSet::GetSoundVolume>::Call)
        .def("SetSoundVolume", &Checked<&SoundSet::SetSoundVolume>::Call)
        .def("GetVolume", Read<&SoundSet::mVolume>)
        .def("SetVolume", &Checked<&SoundSet::SetVolume>::Call)
        .def("GetPitchChange", Read<&SoundSet::mPitchChange>)
        .def("SetPitchChange", &Checked<&SoundSet::SetPitchChange>::Call)
        .def("GetCustomPitch", Read<&SoundSet::mCustomPitch>)
        .def("SetCustomPitch", &SetCustomPitch)
        .def("GetOverlapLoopStart", Read<&SoundSet::mOverlapLoopStart>)
        .def("SetOverlapLoopStart", Write<&SoundSet::mOverlapLoopStart>)
        .def("GetOverlapLoopEnd", Read<&SoundSet::mOverlapLoopEnd>)
        .def("SetOverlapLoopEnd", Write<&SoundSet::mOverlapLoopEnd>)
        .def("GetMinDelay", Read<&SoundSet::mMinDelay>)
        .def("SetMinDelay", &Checked<&SoundSet::SetMinDelay>::Call)
        .def("GetBypassReverb", Read<&SoundSet::mBypassReverb>)
        .def("SetBypassReverb", Write<&SoundSet::mBypassReverb>)
        .def("GetVolumeByWeightMin", Read<&SoundSet::mVolumeByWeightMin>)
        .def("SetVolumeByWeightMin", Write<&SoundSet::mVolumeByWeightMin>)
        .def("GetVolumeByWeightMinWeight", Read<&SoundSet::mVolumeByWeightMinWeight>)
        .def("SetVolumeByWeightMinWeight", Write<&SoundSet::mVolumeByWeightMinWeight>)
        .def("GetVolumeByWeightMaxWeight", Read<&SoundSet::mVolumeByWeightMaxWeight>)
        .def("SetVolumeByWeightMaxWeight", Write<&SoundSet::mVolumeByWeightMaxWeight>)
        .def("GetPitchByWeightMax", Read<&SoundSet::mPitchByWeightMax>)
        .def("SetPitchByWeightMax", Write<&SoundSet::mPitchByWeightMax>)
        .def("GetPitchByWeightMinWeight", Read<&SoundSet::mPitchByWeightMinWeight>)
        .def("SetPitchByWeightMinWeight", Write<&SoundSet::mPitchByWeightMinWeight>)
        .def("GetPitchByWeightMaxWeight", Read<&SoundSet::mPitchByWeightMaxWeight>)
        .def("SetPitchByWeightMaxWeight", Write<&SoundSet::mPitchByWeightMaxWeight>);
}

}  // namespace SLV
