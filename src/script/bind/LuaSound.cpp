#include "script/bind/LuaSound.h"

#include <ostream>

#include "audio/SoundMan.h"
#include "audio/SoundSet.h"
#include "script/bind/SoundWrap.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>

namespace SLV {

Sound* SoundWrap::Get() const { return gSoundMan ? gSoundMan->FindSound(mSerial) : nullptr; }

// The text forms that luabind's tostring operator writes.
std::ostream& operator<<(std::ostream& out, const SoundSet& set) { return out << set.ToString(); }
std::ostream& operator<<(std::ostream& out, const SoundSetMan& sets) { return out << sets.ToString(); }
// Constant: a kept value of a deleted Sound prints without touching it.
std::ostream& operator<<(std::ostream& out, const SoundWrap&) { return out << "Sound"; }

namespace {

std::string GetName(const SoundSet& set) { return set.mName; }
float GetVolume(const SoundSet& set) { return set.mVolume; }
int GetPitchChange(const SoundSet& set) { return set.mPitchChange; }
IntervalF GetCustomPitch(const SoundSet& set) { return set.mCustomPitch; }
void SetCustomPitch(SoundSet& set, const IntervalF& pitch) { set.mCustomPitch = pitch; }
float GetMinDelay(const SoundSet& set) { return set.mMinDelay; }

// A plain field of the set as a getter and setter pair.
template <typename T, T SoundSet::*Field>
T Read(const SoundSet& set)
{
    return set.*Field;
}
template <typename T, T SoundSet::*Field>
void Write(SoundSet& set, T value)
{
    set.*Field = value;
}

bool Delete(SoundSetMan& sets, int index) { return sets.DeleteAt(index); }
void Clear(SoundSetMan& sets) { sets.Clear(); }
SoundSet* GetByName(const SoundSetMan& sets, const std::string& name) { return sets.GetByName(name); }

}  // namespace

void RegisterSoundClasses(lua_State* state)
{
    using namespace luabind;
    module(state)[class_<SoundWrap>("Sound").def(tostring(const_self))];
    module(state)[
        class_<SoundSet>("SoundSet")
            .def("GetName", &GetName)
            .def("SetName", &SoundSet::SetName)
            .def("AddSound", &SoundSet::AddSound)
            .def("AssignFromAudioLib", &SoundSet::AssignFromAudioLib)
            .def("RemoveSelectedSound", &SoundSet::RemoveSelectedSound)
            .def("SelectSound", &SoundSet::SelectSound)
            .def("GetSelectedSound", &SoundSet::GetSelectedSound)
            .def("GetSelectedSoundFileName", &SoundSet::GetSelectedSoundFileName)
            .def("SetSoundVolume", &SoundSet::SetSoundVolume)
            .def("GetSoundVolume", &SoundSet::GetSoundVolume)
            .def("GetVolume", &GetVolume)
            .def("SetVolume", &SoundSet::SetVolume)
            .def("GetPitchChange", &GetPitchChange)
            .def("SetPitchChange", &SoundSet::SetPitchChange)
            .def("GetCustomPitch", &GetCustomPitch)
            .def("SetCustomPitch", &SetCustomPitch)
            .def("GetOverlapLoopStart", &Read<bool, &SoundSet::mOverlapLoopStart>)
            .def("SetOverlapLoopStart", &Write<bool, &SoundSet::mOverlapLoopStart>)
            .def("GetOverlapLoopEnd", &Read<bool, &SoundSet::mOverlapLoopEnd>)
            .def("SetOverlapLoopEnd", &Write<bool, &SoundSet::mOverlapLoopEnd>)
            .def("GetBypassReverb", &Read<bool, &SoundSet::mBypassReverb>)
            .def("SetBypassReverb", &Write<bool, &SoundSet::mBypassReverb>)
            .def("GetVolumeByWeightMin", &Read<float, &SoundSet::mVolumeByWeightMin>)
            .def("SetVolumeByWeightMin", &Write<float, &SoundSet::mVolumeByWeightMin>)
            .def("GetVolumeByWeightMinWeight", &Read<float, &SoundSet::mVolumeByWeightMinWeight>)
            .def("SetVolumeByWeightMinWeight", &Write<float, &SoundSet::mVolumeByWeightMinWeight>)
            .def("GetVolumeByWeightMaxWeight", &Read<float, &SoundSet::mVolumeByWeightMaxWeight>)
            .def("SetVolumeByWeightMaxWeight", &Write<float, &SoundSet::mVolumeByWeightMaxWeight>)
            .def("GetPitchByWeightMax", &Read<float, &SoundSet::mPitchByWeightMax>)
            .def("SetPitchByWeightMax", &Write<float, &SoundSet::mPitchByWeightMax>)
            .def("GetPitchByWeightMinWeight", &Read<float, &SoundSet::mPitchByWeightMinWeight>)
            .def("SetPitchByWeightMinWeight", &Write<float, &SoundSet::mPitchByWeightMinWeight>)
            .def("GetPitchByWeightMaxWeight", &Read<float, &SoundSet::mPitchByWeightMaxWeight>)
            .def("SetPitchByWeightMaxWeight", &Write<float, &SoundSet::mPitchByWeightMaxWeight>)
            .def("GetMinDelay", &GetMinDelay)
            .def("SetMinDelay", &SoundSet::SetMinDelay)
            .def("GetSoundsCount", &SoundSet::GetSoundsCount)
            .def("GetSoundsListArray", &SoundSet::GetSoundsListArray)
            .def(tostring(const_self))];
    module(state)[
        class_<SoundSetMan>("SoundSetMan")
            .def("Add", &SoundSetMan::AddSelected)
            .def("Insert", &SoundSetMan::InsertAfterSelected)
            .def("InsertIfListIsEmpty", &SoundSetMan::InsertIfListIsEmpty)
            .def("Delete", &Delete)
            .def("DeleteSelected", &SoundSetMan::DeleteSelected)
            .def("Clear", &Clear)
            .def("Select", &SoundSetMan::Select)
            .def("GetSelected", &SoundSetMan::GetSelected)
            .def("GetSelectedIndex", &SoundSetMan::GetSelectedIndex)
            .def("GetCount", &SoundSetMan::GetCount)
            .def("GetByName", &GetByName)
            .def("GetSoundSetsListArray", &SoundSetMan::GetSoundSetsListArray)
            .def(tostring(const_self))];
}

}  // namespace SLV
