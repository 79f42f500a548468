# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  WorldDraw.cpp
  RendererParticles.cpp
  GLRenderComUI.cpp
  TextureImport.cpp
)
