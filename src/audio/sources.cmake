# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  AudioLib.cpp
  SoundSet.cpp
  SoundSetScript.cpp
  SoundLib.cpp
  SoundMan.cpp
  Sound.cpp
  VideoMan.cpp
  VideoDecoderFFMpeg.cpp
  SoundLibChanges.cpp
)
