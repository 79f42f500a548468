# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  StbImpl.cpp
  GLFunctions.cpp
  GLMesh.cpp
  GLRenderCom.cpp
  GLRenderComExec.cpp
  GLRenderComMesh.cpp
  GLRenderComTexture.cpp
  GLRenderComUI.cpp
  Matrix4x4.cpp
  MegaVertexBuffer.cpp
  Renderer.cpp
  RendererResources.cpp
  RendererShaders.cpp
  VertexBuffer.cpp
  WorldDraw.cpp
)
