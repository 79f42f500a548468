# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  CoherentUI.cpp
  CoherentUIView.cpp
  EditModePages.cpp
  EditWindow.cpp
  EditWindowFrame.cpp
  EditWindowVideo.cpp
  EditWindowMan.cpp
  FileResourceHandler.cpp
  LoadingScreen.cpp
  SceneTextLayer.cpp
  UIInput.cpp
  UIViewRenderer.cpp
)
