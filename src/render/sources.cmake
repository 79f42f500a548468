# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  StbImpl.cpp
  Picture.cpp
  PictureFrames.cpp
  PictureMan.cpp
  PictureOutline.cpp
  PicturePng.cpp
  Texture.cpp
  TextureMan.cpp
  TextureManFiles.cpp
)
