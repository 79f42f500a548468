#include "script/bind/LuaClasses.h"

#include <ostream>

#include "audio/SoundMan.h"
#include "audio/SoundSet.h"
#include "script/bind/SoundWrap.h"
#include "script/bind/detail/CheckedCall.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>

namespace SLV {

Sound* SoundWrap::Get() const { return gSoundMan ? gSoundMan->FindSound(mSerial) : nullptr; }

// The text forms that luabind's tostring operator writes; empty once the
// object is gone.
std::ostream& operator<<(std::ostream& out, const CheckedRef<SoundSet>& ref)
{
    if (const SoundSet* set = Find(ref))
        out << set->ToString();
    return out;
}
std::ostream& operator<<(std::ostream& out, const CheckedRef<SoundSetMan>& ref)
{
    if (const SoundSetMan* sets = Find(ref))
        out << sets->ToString();
    return out;
}
// Constant: a kept value of a deleted Sound prints without touching it.
std::ostream& operator<<(std::ostream& out, const SoundWrap&) { return out << "Sound"; }

namespace {

using SetRef = CheckedRef<SoundSet>;
using ListRef = CheckedRef<SoundSetMan>;

template <auto Field>
constexpr auto Read = &CheckedField<Field>::Read;
template <auto Field>
constexpr auto Write = &CheckedField<Field>::Write;

void SetCustomPitch(const SetRef& ref, const IntervalF& pitch)
{
    if (SoundSet* set = Get(ref))
        set->mCustomPitch = pitch;
}

void Clear(const ListRef& ref)
{
    if (SoundSetMan* sets = Get(ref))
        sets->Clear();
}

// A set of the list as a reference of its own, or nil.
luabind::object SetOf(lua_State* state, SoundSet* set, const ListRef& list)
{
    return set ? luabind::object(state, RefOf(set, list.mScene)) : luabind::object();
}

template <SoundSet* (SoundSetMan::*Method)()>
luabind::object MakeSet(const ListRef& ref, lua_State* state)
{
    SoundSetMan* sets = Get(ref);
    return sets ? SetOf(state, (sets->*Method)(), ref) : luabind::object();
}
luabind::object GetSelected(const ListRef& ref, lua_State* state)
{
    const SoundSetMan* sets = Get(ref);
    return sets ? SetOf(state, sets->GetSelected(), ref) : luabind::object();
}
luabind::object GetByName(const ListRef& ref, const std::string& name, lua_State* state)
{
    const SoundSetMan* sets = Get(ref);
    return sets ? SetOf(state, sets->GetByName(name), ref) : luabind::object();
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

luabind::scope RegisterSoundSetManClass()
{
    using namespace luabind;
    return class_<ListRef>("SoundSetMan")
            .def(tostring(const_self))
            .def("Add", &MakeSet<&SoundSetMan::AddSelected>)
            .def("Insert", &MakeSet<&SoundSetMan::InsertAfterSelected>)
            .def("InsertIfListIsEmpty", &MakeSet<&SoundSetMan::InsertIfListIsEmpty>)
            .def("Delete", &Checked<&SoundSetMan::DeleteAt>::Call)
            .def("DeleteSelected", &Checked<&SoundSetMan::DeleteSelected>::Call)
            .def("Clear", &Clear)
            .def("GetCount", &Checked<&SoundSetMan::GetCount>::Call)
            .def("GetByName", &GetByName)
            .def("GetSelected", &GetSelected)
            .def("GetSelectedIndex", &Checked<&SoundSetMan::GetSelectedIndex>::Call)
            .def("Select", &Checked<&SoundSetMan::Select>::Call)
            .def("GetSoundSetsListArray", &Checked<&SoundSetMan::GetSoundSetsListArray>::Call);
}

luabind::scope RegisterSoundClass()
{
    using namespace luabind;
    return class_<SoundWrap>("Sound").def(tostring(const_self));
}

}  // namespace SLV
