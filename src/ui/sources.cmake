# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  CoherentUI.cpp
  CoherentUIView.cpp
  EditModePages.cpp
  EdyControlKinds.cpp
  EdyPageEditing.cpp
  EdyPageFiles.cpp
  EditWindow.cpp
  EditWindowFrame.cpp
  EditWindowMan.cpp
  FileResourceHandler.cpp
  LoadingScreen.cpp
  SceneTextLayer.cpp
  UIInput.cpp
  UIViewRenderer.cpp
)
