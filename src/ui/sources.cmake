# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  CoherentUI.cpp
  EditModePages.cpp
  EditWindowMan.cpp
  LoadingScreen.cpp
  ScreenButton.cpp
)
