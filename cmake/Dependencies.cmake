# Every library the engine links, as one interface target.
find_package(PkgConfig REQUIRED)
find_package(OpenGL REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.2)
pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisfile vorbis ogg)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswscale)
find_package(nlohmann_json 3.10 REQUIRED)
find_library(LUABIND_LIBRARY NAMES luabind REQUIRED)
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)

add_library(slv_deps INTERFACE)
target_include_directories(slv_deps INTERFACE ${STB_INCLUDE_DIR})
target_link_libraries(slv_deps INTERFACE
  PkgConfig::SDL2 OpenGL::GL PkgConfig::LUA ${LUABIND_LIBRARY} PkgConfig::TINYXML2
  PkgConfig::VORBIS PkgConfig::OPENAL PkgConfig::FFMPEG Threads::Threads nlohmann_json::nlohmann_json ${CMAKE_DL_LIBS})
