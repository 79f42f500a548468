# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  FrameClock.cpp
  InputMan.cpp
  InputManDevices.cpp
  JoystickState.cpp
  KeyboardState.cpp
  MouseState.cpp
  ProcessorFeatures.cpp
  SLVConfig.cpp
  CommandLine.cpp
  CursorArt.cpp
)
