# Shared test helpers. Keep one file per line.
set(SOURCES
  BuildLoop.cpp
  HiddenGLWindow.cpp
  LuaClassTables.cpp
  PackedFiles.cpp
  Paths.cpp
  PrivateCopy.cpp
  ScratchFolder.cpp
  SharedBrowser.cpp
  SharedGame.cpp
  SharedOwners.cpp
  ShippedData.cpp
  SoundSystem.cpp
  TestEnvironment.cpp
  TsanSuppressions.cpp
)
