# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  GLFunctions.cpp
  GLMesh.cpp
  GLMeshCopy.cpp
  GLRenderCom.cpp
  GLRenderComExec.cpp
  GLRenderComMesh.cpp
  GLRenderComTexture.cpp
  GLTextureBytes.cpp
  GLViewUpload.cpp
  VertexBuffer.cpp
  MegaVertexBuffer.cpp
  GLContext.cpp
  GLFrames.cpp
  GLShaders.cpp
  GLRecords.cpp
)
