# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  Fixtures.cpp
  AudioSourcesTest.cpp
  AudioMixerTest.cpp
  AudioEffectsTest.cpp
  AudioStreamTest.cpp
  AudioDeviceTest.cpp
  VideoDecoderTest.cpp
  SoundSetTest.cpp
  AudioLibTest.cpp
  SoundLibTest.cpp
  SoundTest.cpp
  SoundManTest.cpp
)
