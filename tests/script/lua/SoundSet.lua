-- The rows of "SoundSet": the selected set of the fixture light's list and a
-- set deleted from its list since.
return {
  class = "SoundSet",
  object = function(f) return f.light:GetSoundSets():InsertIfListIsEmpty() end,
  deleted = function(f)
    local sets = f.light:GetSoundSets()
    local s = sets:Add()
    sets:Delete(sets:GetCount() - 1)
    return s
  end,
  deletedText = "attempt to dereference a nil SoundSet object",
  rows = {
    { names = {"GetName", "GetSoundsListArray", "GetSelectedSoundFileName"}, forms = { { args = {}, results = {"string"} } } },
    { names = {"SetName", "AddSound"}, forms = { { args = {"a.wav"}, results = {} } } },
    { names = {"GetSoundsCount", "GetSelectedSound", "GetPitchChange", "GetSoundVolume", "GetVolume", "GetMinDelay",
               "GetVolumeByWeightMin", "GetVolumeByWeightMinWeight", "GetVolumeByWeightMaxWeight",
               "GetPitchByWeightMax", "GetPitchByWeightMinWeight", "GetPitchByWeightMaxWeight"},
      forms = { { args = {}, results = {"number"} } } },
    { names = {"SelectSound", "SetPitchChange"}, forms = { { args = {0}, results = {} } } },
    { names = {"RemoveSelectedSound", "AssignFromAudioLib"}, forms = { { args = {}, results = {} } } },
    { names = {"SetSoundVolume", "SetVolume", "SetMinDelay", "SetVolumeByWeightMin", "SetVolumeByWeightMinWeight",
               "SetVolumeByWeightMaxWeight", "SetPitchByWeightMax", "SetPitchByWeightMinWeight", "SetPitchByWeightMaxWeight"},
      forms = { { args = {0.5}, results = {} } } },
    { names = {"GetCustomPitch"}, forms = { { args = {}, results = {"IntervalF"} } } },
    { names = {"SetCustomPitch"}, forms = { { args = function() return { IntervalF(0.9, 1.1) } end, results = {} } } },
    { names = {"GetOverlapLoopStart", "GetOverlapLoopEnd", "GetBypassReverb"}, forms = { { args = {}, results = {"boolean"} } } },
    { names = {"SetOverlapLoopStart", "SetOverlapLoopEnd", "SetBypassReverb"}, forms = { { args = {true}, results = {} } } },
  },
}
