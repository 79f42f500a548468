-- The rows of slv's clipboard and terrain-object placing methods, on the
-- fixture light's sound-set list and a set of it; slv's other names are
-- covered where their owners are tested.
return {
  class = "SLVGame",
  object = "slv",
  rows = {
    { names = {"EdyCopySoundSet", "EdyCopySoundSetPitchBW", "EdyPasteSoundSetPitchBW", "EdyCopySoundSetVolumeBW",
               "EdyPasteSoundSetVolumeBW"},
      forms = { { args = function(f) return {f.set} end, results = {} } } },
    { names = {"EdyPasteSoundSet", "EdyCopySoundSetList", "EdyPasteSoundSetList"},
      forms = { { args = function(f) return {f.sets} end, results = {} } } },
    { names = {"EdyCopySoundSetSaved", "EdyCopySoundSetListSaved", "EdyCopySoundSetPitchBWSaved",
               "EdyCopySoundSetVolumeBWSaved", "EdyGetTOsPlacingRandom"},
      forms = { { args = {}, results = {"boolean"} } } },
    { names = {"EdyPasteSoundSetPitchBWToAll", "EdyPasteSoundSetVolumeBWToAll", "EdyCopyActivity",
               "EdyPasteActivity", "EdyPasteBlueprintPoses", "EdyPasteBlueprintPosesNoOverwrite"},
      forms = { { args = {}, results = {} } } },
    { names = {"EdyCopyBlueprintPoses", "EdyCopyBlueprintPosesByString"}, forms = { { args = {"0,1"}, results = {} } } },
    { names = {"EdySetTOsPlacingRandom"}, forms = { { args = {false}, results = {} } } },
    { names = {"EdySetTOsPlacingSizeMin", "EdySetTOsPlacingSizeMax"},
      forms = { { args = function() return {VectorF(100, 100)} end, results = {} } } },
    { names = {"EdyGetTOsPlacingSizeMin", "EdyGetTOsPlacingSizeMax"}, forms = { { args = {}, results = {"VectorF"} } } },
    { names = {"EdySetTOsPlacingOrientationMin", "EdySetTOsPlacingOrientationMax"},
      forms = { { args = {0}, results = {} } } },
    { names = {"EdyGetTOsPlacingOrientationMin", "EdyGetTOsPlacingOrientationMax"},
      forms = { { args = {}, results = {"number"} } } },
    { names = {"EdySetTOsColorizeColor1", "EdySetTOsColorizeColor2"},
      forms = { { args = function() return {ColorRGBA(1, 2, 3, 4)} end, results = {} } } },
    { names = {"EdyGetTOsColorizeColor1", "EdyGetTOsColorizeColor2"}, forms = { { args = {}, results = {"ColorRGBA"} } } },
  },
}
