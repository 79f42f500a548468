// Loading, linking and reloading of the twelve shader programs.
#include <string>

#include "foundation/Drives.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "platform/win/WinApi.h"
#include "render/Renderer.h"
#include "render/gl/GLFunctions.h"

namespace SLV {

namespace {

// GLSL wants #version ahead of everything else, so this goes before the file's text. Defining the
// precision words as nothing lets sources that use them compile as version 1.20.
const char* const ShaderPrologue = "#version 120\r\n#define highp\r\n#define mediump\r\n#define lowp\r\n\r\n";

// Shader sources are small; a bigger file is not a shader.
constexpr size_t MaxShaderFileBytes = 1 << 20;

// Bits that tell LoadShaders which uniforms to look up and set; UTex0 | UGammaInv is 5, for
// example.
enum UniformBit : uint32_t
{
    UTex0 = 1,
    UTex1 = 2,
    UGammaInv = 4,
    UParallax = 8,   // shift and scale
    UMapSizInv = 16,
    UColorMul = 32,
};

struct ProgramInfo
{
    const char* mName;
    uint32_t mUniforms;
};

// The position in this table is the program's index in mPrograms, and the name plus .vs or .fs is
// its file, so order and spelling both matter.
const ProgramInfo Programs[ProgramCount] = {
    {"Standard", UTex0 | UGammaInv},
    {"Standard One Channel", UTex0},
    {"Standard No Texture", 0},
    {"Standard Parallaxed", UTex0 | UGammaInv | UParallax},
    {"Light Map", UTex0 | UTex1 | UMapSizInv | UGammaInv},
    {"Light Map Parallaxed", UTex1 | UMapSizInv | UGammaInv | UParallax},
    {"Discovery Map Render", UTex0},
    {"Light Map and Color Fog", UTex0 | UTex1 | UMapSizInv | UGammaInv | UColorMul},
    {"Color Fog", UTex0 | UGammaInv | UColorMul},
    {"Discovery Map Light Render", UTex0},
    {"Light Map Render", UTex0 | UMapSizInv},
    {"Screenshot Render", UTex0},
};

void ReportError(const std::string& message)
{
    LogLine(message);
    SLVLogger::Error(message);
}

}  // namespace

// Builds the programs in table order, then looks up their uniforms and gives them start values. It
// needs a current context. The lists are reset without deleting GL objects, which is why
// ReloadShaders deletes them first.
void Renderer::LoadShaders()
{
    if (!mGL->mShadersComplete)
        return;
    mPrograms.count = 0;
    mVertexShaders.count = 0;
    mFragmentShaders.count = 0;
    for (const ProgramInfo& info : Programs)
        LoadProgram(std::string(info.mName) + ".vs", std::string(info.mName) + ".fs");

    for (int i = 0; i < ProgramCount && i < mPrograms.count; ++i)
    {
        ShaderProgram& p = mPrograms.data[i];
        const uint32_t uniforms = Programs[i].mUniforms;
        // glUniform calls act on the program in use, so each one is selected before its values are
        // set.
        mGL->glUseProgram(p.mProgram);
        p.mProjection = mGL->glGetUniformLocation(p.mProgram, "projection");
        p.mModelview = mGL->glGetUniformLocation(p.mProgram, "modelview");
        if (uniforms & UTex0)
        {
            p.mTex0 = mGL->glGetUniformLocation(p.mProgram, "tex0");
            // Samplers take a texture unit, not a texture name: tex0 reads unit 0 and tex1 unit 1.
            // A uniform the linker dropped has location -1, which GL ignores.
            mGL->glUniform1i(p.mTex0, 0);
        }
        if (uniforms & UTex1)
        {
            p.mTex1 = mGL->glGetUniformLocation(p.mProgram, "tex1");
            mGL->glUniform1i(p.mTex1, 1);
        }
        if (uniforms & UMapSizInv)
        {
            p.mMapSizInv = mGL->glGetUniformLocation(p.mProgram, "map_siz_inv");
            // Written from the size at load time, so a change of size needs a reload.
            mGL->glUniform2f(p.mMapSizInv, mWidthInv, mHeightInv);
        }
        if (uniforms & UGammaInv)
        {
            p.mGammaInv = mGL->glGetUniformLocation(p.mProgram, "gamma_inv");
            mGL->glUniform1f(p.mGammaInv, 1.0f);
        }
        if (uniforms & UParallax)
        {
            p.mParallaxShift = mGL->glGetUniformLocation(p.mProgram, "parallax_shift");
            mGL->glUniform2f(p.mParallaxShift, 0.0f, 0.0f);
            p.mParallaxScale = mGL->glGetUniformLocation(p.mProgram, "parallax_scale");
            mGL->glUniform2f(p.mParallaxScale, 1.0f, 1.0f);
        }
        if (uniforms & UColorMul)
        {
            p.mColorMul = mGL->glGetUniformLocation(p.mProgram, "color_mul");
            mGL->glUniform4f(p.mColorMul, 1.0f, 1.0f, 1.0f, 1.0f);
        }
    }
    // The loop leaves the last program selected; this puts the first one in use.
    if (mPrograms.count > 0)
        mGL->glUseProgram(mPrograms.data[0].mProgram);
}

// Adds one entry to each of the three lists even when a step fails, with 0 for a failed shader, so
// later programs keep their index.
void Renderer::LoadProgram(const std::string& vertexFile, const std::string& fragmentFile)
{
    const std::string* files[2] = {&vertexFile, &fragmentFile};
    const uint32_t types[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
    BasicArray<uint32_t>* lists[2] = {&mVertexShaders, &mFragmentShaders};
    for (int k = 0; k < 2; ++k)
    {
        std::u16string path = u"DATA:Shaders\\" + StringToWString(*files[k]);
        std::string text;
        // An unreadable file becomes empty text, for which CompileShader returns 0.
        if (!win::ReadWholeFile(ResolvePath(path), text))
            text.clear();
        if (text.size() > MaxShaderFileBytes)
        {
            ReportError("Error creating shader (filename: " + *files[k] + ") (log: file too large)");
            text.clear();
        }
        lists[k]->Add(CompileShader(ShaderPrologue, text, types[k], *files[k]));
    }
    ShaderProgram program = LinkProgram(mVertexShaders.data[mVertexShaders.count - 1],
                                         mFragmentShaders.data[mFragmentShaders.count - 1]);
    // A failed link is reported with GL's log, and the program is still added below to hold its
    // place.
    if (program.mProgram && mGL->glGetProgramiv)
    {
        GLint linked = 0;
        mGL->glGetProgramiv(program.mProgram, GL_LINK_STATUS, &linked);
        if (!linked)
        {
            char log[2048] = {};
            GLsizei length = 0;
            if (mGL->glGetProgramInfoLog)
                mGL->glGetProgramInfoLog(program.mProgram, sizeof(log) - 1, &length, log);
            ReportError("Error linking program (filenames: " + vertexFile + ", " + fragmentFile +
                        ") (log: " + std::string(log, size_t(length > 0 ? length : 0)) + ")");
        }
    }
    mPrograms.Add(program);
}

uint32_t Renderer::CompileShader(const char* prologue, const std::string& text, uint32_t type,
                                 const std::string& fileName)
{
    if (!mGL->mShadersComplete || text.empty())
        return 0;
    GLuint shader = mGL->glCreateShader(type);
    if (shader == 0)
        return 0;
    // GL joins the two strings into one source. The null length array means that both end at their
    // zero byte.
    const GLchar* sources[2] = {prologue, text.c_str()};
    mGL->glShaderSource(shader, 2, sources, nullptr);
    mGL->glCompileShader(shader);
    GLint status = 0;
    mGL->glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == 1)
        return shader;
    // One byte is held back from GL, and length does not count the closing zero, so the string
    // takes just the written text.
    char log[2048] = {};
    GLsizei length = 0;
    mGL->glGetShaderInfoLog(shader, sizeof(log) - 1, &length, log);
    ReportError("Error creating shader (filename: " + fileName + ") (log: " +
                std::string(log, size_t(length > 0 ? length : 0)) + ")");
    mGL->glDeleteShader(shader);
    return 0;
}

// A shader of 0 is left out of the program. If GL gives no program, the record comes back with its
// default values.
ShaderProgram Renderer::LinkProgram(uint32_t vertexShader, uint32_t fragmentShader)
{
    ShaderProgram record;
    GLuint program = mGL->glCreateProgram();
    if (program == 0)
        return record;
    if (vertexShader)
        mGL->glAttachShader(program, vertexShader);
    if (fragmentShader)
        mGL->glAttachShader(program, fragmentShader);
    // Every stream's array is bound by name: left to the linker, an attribute
    // could land on another stream's array.
    mGL->glBindAttribLocation(program, AttributePosition, "position");
    mGL->glBindAttribLocation(program, AttributeColor, "vertexColor");
    mGL->glBindAttribLocation(program, AttributeUV, "texCoord");
    mGL->glBindAttribLocation(program, AttributeSecondColor, "fogColor");
    // Attribute locations take effect at the link, so the bindings above must come before it.
    mGL->glLinkProgram(program);
    record.mProgram = program;
    record.mVertexShader = vertexShader;
    record.mFragmentShader = fragmentShader;
    return record;
}

// Replaces the programs and shaders with newly loaded ones, which get new GL names. The deletions
// need a current context.
void Renderer::ReloadShaders()
{
    if (mGL->mShadersComplete)
    {
        for (int i = mPrograms.count - 1; i >= 0; --i)
        {
            const ShaderProgram& p = mPrograms.data[i];
            mGL->glUseProgram(p.mProgram);
            // A deleted shader lives on while it is attached, so it is detached here and deleted
            // from its list below.
            if (p.mVertexShader)
                mGL->glDetachShader(p.mProgram, p.mVertexShader);
            if (p.mFragmentShader)
                mGL->glDetachShader(p.mProgram, p.mFragmentShader);
            // The program is in use at this point, so GL just marks it; it goes when another one
            // is selected, by the next round or by LoadShaders.
            mGL->glDeleteProgram(p.mProgram);
        }
        for (int i = mVertexShaders.count - 1; i >= 0; --i)
            mGL->glDeleteShader(mVertexShaders.data[i]);
        for (int i = mFragmentShaders.count - 1; i >= 0; --i)
            mGL->glDeleteShader(mFragmentShaders.data[i]);
    }
    LoadShaders();
    // The command buffers hold copies of the lists, which would otherwise still name the deleted
    // programs.
    for (GLRenderCom& com : mComs)
        com.CopyPrograms(mPrograms, mVertexShaders, mFragmentShaders);
}

}  // namespace SLV
