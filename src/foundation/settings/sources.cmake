# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  ProcessorFeatures.cpp
  SLVConfig.cpp
  UserConfig.cpp
  UserConfigBase.cpp
  UserConfigStorage.cpp
)
