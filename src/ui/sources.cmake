# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  CoherentUI.cpp
  CoherentUIView.cpp
  EditModePages.cpp
  EditWindowMan.cpp
  FileResourceHandler.cpp
  LoadingScreen.cpp
  UIInput.cpp
  UIViewRenderer.cpp
)
