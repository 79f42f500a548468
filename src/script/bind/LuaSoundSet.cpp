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
    // The reference is resolved before the set is touched, and the text is built afresh on each
    // call, so it follows the set's present state.
    if (const SoundSet* set = Find(ref))
        out << set->ToString();
    return out;
}

namespace {

using SetRef = CheckedRef<SoundSet>;

// Names the checked reader of one field. The field is an auto template argument, so the same line
// serves texts, numbers and flags, and the function's type follows from the field.
template <auto Field>
constexpr auto ReadSetField = &CheckedField<Field>::Read;
// The writer stores into the field without running a method of SoundSet. Use it only for fields
// where a plain store is enough; a value that has a setter is registered through Checked, so that
// the setter's work is not skipped.
template <auto Field>
constexpr auto WriteSetField = &CheckedField<Field>::Write;

void SetCustomPitch(const SetRef& ref, const IntervalF& pitch)
{
    // The reference is resolved on each call, so a pitch meant for a set that is gone is dropped.
    // The whole interval is replaced at once.
    if (SoundSet* set = Get(ref))
        set->mCustomPitch = pitch;
}

}  // namespace

// Returns the class description without registering it: it takes effect only when the caller puts
// the scope into a luabind module.
luabind::scope RegisterSoundSetClass()
{
    using namespace luabind;
    // The Lua object holds the checked reference itself, not the set, so each entry has to go
    // through a checked wrapper; binding a SoundSet member directly would not fit the class. The
    // tostring entry relies on the stream operator above. Getters mostly read fields, while the
    // setters are split: SetName, SetVolume, SetPitchChange and SetMinDelay call the set's own
    // methods, and the overlap, reverb and weight values are stored directly.
    return class_<SetRef>("SoundSet")
        .def(tostring(const_self))
        .def("GetName", ReadSetField<&SoundSet::mName>)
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
        .def("GetVolume", ReadSetField<&SoundSet::mVolume>)
        .def("SetVolume", &Checked<&SoundSet::SetVolume>::Call)
        .def("GetPitchChange", ReadSetField<&SoundSet::mPitchChange>)
        .def("SetPitchChange", &Checked<&SoundSet::SetPitchChange>::Call)
        .def("GetCustomPitch", ReadSetField<&SoundSet::mCustomPitch>)
        .def("SetCustomPitch", &SetCustomPitch)
        .def("GetOverlapLoopStart", ReadSetField<&SoundSet::mOverlapLoopStart>)
        .def("SetOverlapLoopStart", WriteSetField<&SoundSet::mOverlapLoopStart>)
        .def("GetOverlapLoopEnd", ReadSetField<&SoundSet::mOverlapLoopEnd>)
        .def("SetOverlapLoopEnd", WriteSetField<&SoundSet::mOverlapLoopEnd>)
        .def("GetMinDelay", ReadSetField<&SoundSet::mMinDelay>)
        .def("SetMinDelay", &Checked<&SoundSet::SetMinDelay>::Call)
        .def("GetBypassReverb", ReadSetField<&SoundSet::mBypassReverb>)
        .def("SetBypassReverb", WriteSetField<&SoundSet::mBypassReverb>)
        .def("GetVolumeByWeightMin", ReadSetField<&SoundSet::mVolumeByWeightMin>)
        .def("SetVolumeByWeightMin", WriteSetField<&SoundSet::mVolumeByWeightMin>)
        .def("GetVolumeByWeightMinWeight", ReadSetField<&SoundSet::mVolumeByWeightMinWeight>)
        .def("SetVolumeByWeightMinWeight", WriteSetField<&SoundSet::mVolumeByWeightMinWeight>)
        .def("GetVolumeByWeightMaxWeight", ReadSetField<&SoundSet::mVolumeByWeightMaxWeight>)
        .def("SetVolumeByWeightMaxWeight", WriteSetField<&SoundSet::mVolumeByWeightMaxWeight>)
        .def("GetPitchByWeightMax", ReadSetField<&SoundSet::mPitchByWeightMax>)
        .def("SetPitchByWeightMax", WriteSetField<&SoundSet::mPitchByWeightMax>)
        .def("GetPitchByWeightMinWeight", ReadSetField<&SoundSet::mPitchByWeightMinWeight>)
        .def("SetPitchByWeightMinWeight", WriteSetField<&SoundSet::mPitchByWeightMinWeight>)
        .def("GetPitchByWeightMaxWeight", ReadSetField<&SoundSet::mPitchByWeightMaxWeight>)
        .def("SetPitchByWeightMaxWeight", WriteSetField<&SoundSet::mPitchByWeightMaxWeight>);
}

}  // namespace SLV
