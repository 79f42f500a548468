// The twelve shader programs of the renderer and their gamma-1 builds: read
// from the "Shaders" folder, compiled, linked, given their first uniform
// values and handed to both command buffers.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/BasicArray.h"
#include "render/gl/ShaderProgram.h"

namespace SLV {

class Renderer;

class GLShaders
{
public:
    explicit GLShaders(Renderer& renderer) : mRenderer(renderer) {}

    // Nothing without complete shader entry points.
    void LoadShaders();
    // Deletes every program and shader, loads them again and hands them to the buffers.
    void ReloadShaders();
    // Gives both command buffers copies of the current programs.
    void ShareWithComs();
    // sayMissing: a missing or unusable file is said with its name.
    void LoadProgram(const std::string& vertexFile, const std::string& fragmentFile, bool sayMissing = true);
    // The gamma-1 builds of the programs that have a gamma curve.
    void LoadGammaOnePrograms();
    // The shader, or 0 with the compiler's log reported.
    uint32_t CompileShader(const char* prologue, const std::string& text, uint32_t type,
                           const std::string& fileName);
    ShaderProgram LinkProgram(uint32_t vertexShader, uint32_t fragmentShader);

    BasicArray<ShaderProgram> mPrograms;
    BasicArray<ShaderProgram> mGammaOnePrograms;
    BasicArray<uint32_t> mVertexShaders;
    BasicArray<uint32_t> mFragmentShaders;

private:
    Renderer& mRenderer;
};

}  // namespace SLV
