// Loading, linking and reloading of the twelve shader programs.
#include "render/gl/GLShaders.h"

#include <string>

#include "foundation/Drives.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "platform/win/WinApi.h"
#include "render/Renderer.h"
#include "render/gl/ContentSerial.h"
#include "render/gl/GLFunctions.h"

namespace SLV {

namespace {

// GLSL 1.20 has no precision qualifiers, so they are defined away and sources using them still
// compile. The version line must come first, so the shader files must not bring their own.
const char* const ShaderPrologue = "#version 120\r\n#define highp\r\n#define mediump\r\n#define lowp\r\n\r\n";
// A shader with a gamma curve leaves it out under this name.
const char* const GammaOnePrologue =
    "#version 120\r\n#define highp\r\n#define mediump\r\n#define lowp\r\n#define GAMMA_ONE\r\n\r\n";

// Shader sources are small; a bigger file is not a shader.
constexpr size_t MaxShaderFileBytes = 1 << 20;

// Which uniforms a program is asked for, as a mask: Light Map has 1 + 2 + 16 + 4 = 23.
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

// The name is the base of the .vs and .fs file names. The position is also the index into
// mPrograms and mGammaOnePrograms, so changing the order here changes which program an index
// selects.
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

// The text of a file of the "Shaders" folder; empty, said when say is set,
// when it is missing, no regular file, empty or too large.
bool ReadShaderFile(const std::string& file, std::string& text, bool say)
{
    std::u16string path = u"DATA:Shaders\\" + StringToWString(file);
    const std::string problem = FileProblem(path);
    // The file is read only when FileProblem has nothing to say, so an empty problem inside this
    // branch means that the read itself failed.
    if (!problem.empty() || !win::ReadWholeFile(ResolvePath(path), text))
    {
        if (say)
            ReportError("Shader file " + WStringToString(path) + " " + (problem.empty() ? "cannot be read" : problem) +
                        ": what it draws is not drawn");
        text.clear();
        return false;
    }
    // Reported even when say is false, unlike a missing file.
    if (text.size() > MaxShaderFileBytes)
    {
        ReportError("Error creating shader (filename: " + file + ") (log: file too large)");
        text.clear();
    }
    return !text.empty();
}

// Finds the program's uniform locations and gives them their first values.
void SetProgramUniforms(GLFunctions* gl, ShaderProgram& p, uint32_t uniforms, float widthInv, float heightInv)
{
    // The glUniform calls write to the program in use, so it has to be selected first. GL keeps
    // the values with the program until they are set again. A name the linked program lacks gives
    // location -1, which glUniform ignores.
    gl->glUseProgram(p.mProgram);
    p.mProjection = gl->glGetUniformLocation(p.mProgram, "projection");
    p.mModelview = gl->glGetUniformLocation(p.mProgram, "modelview");
    if (uniforms & UTex0)
    {
        p.mTex0 = gl->glGetUniformLocation(p.mProgram, "tex0");
        // The samplers are tied to fixed texture units: tex0 reads unit 0 and tex1 unit 1.
        gl->glUniform1i(p.mTex0, 0);
    }
    if (uniforms & UTex1)
    {
        p.mTex1 = gl->glGetUniformLocation(p.mProgram, "tex1");
        gl->glUniform1i(p.mTex1, 1);
    }
    if (uniforms & UMapSizInv)
    {
        p.mMapSizInv = gl->glGetUniformLocation(p.mProgram, "map_siz_inv");
        gl->glUniform2f(p.mMapSizInv, widthInv, heightInv);
    }
    if (uniforms & UGammaInv)
    {
        p.mGammaInv = gl->glGetUniformLocation(p.mProgram, "gamma_inv");
        // The first values are neutral: gamma 1, no parallax shift, scale 1 and a white multiplier
        // leave the picture unchanged until a draw sets others.
        gl->glUniform1f(p.mGammaInv, 1.0f);
    }
    if (uniforms & UParallax)
    {
        p.mParallaxShift = gl->glGetUniformLocation(p.mProgram, "parallax_shift");
        gl->glUniform2f(p.mParallaxShift, 0.0f, 0.0f);
        p.mParallaxScale = gl->glGetUniformLocation(p.mProgram, "parallax_scale");
        gl->glUniform2f(p.mParallaxScale, 1.0f, 1.0f);
    }
    if (uniforms & UColorMul)
    {
        p.mColorMul = gl->glGetUniformLocation(p.mProgram, "color_mul");
        gl->glUniform4f(p.mColorMul, 1.0f, 1.0f, 1.0f, 1.0f);
    }
}

}  // namespace

// Fills the lists in the order of the table, sets the first uniform values, then adds the gamma-1
// builds, which need the finished programs and their vertex shaders. It does not hand anything to
// the command buffers; ReloadShaders does that through ShareWithComs.
void GLShaders::LoadShaders()
{
    if (!mRenderer.mGL->mShadersComplete)
        return;
    // Resets the lists without deleting any GL object. When programs are loaded already,
    // ReloadShaders has to delete them first.
    mPrograms.count = 0;
    mVertexShaders.count = 0;
    mFragmentShaders.count = 0;
    // A folder without any of them is said once, not file by file.
    const std::u16string folder = u"DATA:Shaders";
    bool any = false;
    // One usable file is enough, and once it is found the remaining files are no longer checked.
    for (const ProgramInfo& info : Programs)
        for (const char* extension : {".vs", ".fs"})
            any = any || FileProblem(folder + u"\\" + StringToWString(std::string(info.mName) + extension)).empty();
    if (!any)
        ReportError("Shader folder " + WStringToString(folder) + (FolderExists(folder) ? " holds none of the shaders"
                                                                                      : " is missing") +
                    ": nothing is drawn with shaders");
    // When no file was found, any is false and silences the 24 messages about single files, since
    // the folder has been reported already.
    for (const ProgramInfo& info : Programs)
        LoadProgram(std::string(info.mName) + ".vs", std::string(info.mName) + ".fs", any);

    for (int i = 0; i < ProgramCount && i < mPrograms.count; ++i)
        SetProgramUniforms(mRenderer.mGL, mPrograms.data[i], Programs[i].mUniforms, mRenderer.mWidthInv, mRenderer.mHeightInv);
    LoadGammaOnePrograms();
    // Setting uniforms switched programs along the way, so the first one is selected as a known
    // end state.
    if (mPrograms.count > 0)
        mRenderer.mGL->glUseProgram(mPrograms.data[0].mProgram);
}

// Builds each program with a gamma curve a second time, with GAMMA_ONE defined for the fragment
// shader and the vertex shader shared. The list gets one record per program, an empty one where
// there is no curve or the build failed, so that an index means the same in both lists.
void GLShaders::LoadGammaOnePrograms()
{
    mGammaOnePrograms.count = 0;
    for (int i = 0; i < ProgramCount && i < mPrograms.count; ++i)
    {
        ShaderProgram record;
        const ShaderProgram& base = mPrograms.data[i];
        const std::string file = std::string(Programs[i].mName) + ".fs";
        std::string text;
        // Needs both base shaders, as there is nothing to share otherwise. Passing false keeps the
        // file from being reported missing a second time.
        if ((Programs[i].mUniforms & UGammaInv) && base.mProgram && base.mVertexShader && base.mFragmentShader &&
            ReadShaderFile(file, text, false))
        {
            const uint32_t fragment = CompileShader(GammaOnePrologue, text, GL_FRAGMENT_SHADER, file);
            if (fragment)
                record = LinkProgram(base.mVertexShader, fragment);
            // Stays 0 when glGetProgramiv is unavailable, and the build is then dropped as if
            // linking had failed.
            GLint linked = 0;
            if (record.mProgram && mRenderer.mGL->glGetProgramiv)
                mRenderer.mGL->glGetProgramiv(record.mProgram, GL_LINK_STATUS, &linked);
            if (record.mProgram && linked)
                SetProgramUniforms(mRenderer.mGL, record, Programs[i].mUniforms, mRenderer.mWidthInv, mRenderer.mHeightInv);
            else
            {
                // Without it the program draws with its curve.
                if (record.mProgram)
                    mRenderer.mGL->glDeleteProgram(record.mProgram);
                // Only the fragment shader is deleted: the vertex shader belongs to the base
                // program, which goes on using it.
                if (fragment)
                    mRenderer.mGL->glDeleteShader(fragment);
                record = ShaderProgram();
            }
        }
        mGammaOnePrograms.Add(record);
    }
}

// Adds exactly one entry to each of the three lists, even when a file is missing or does not
// compile; the entry is then 0. LoadShaders and LoadGammaOnePrograms count on this to match
// programs with the table.
void GLShaders::LoadProgram(const std::string& vertexFile, const std::string& fragmentFile, bool sayMissing)
{
    const std::string* files[2] = {&vertexFile, &fragmentFile};
    const uint32_t types[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
    BasicArray<uint32_t>* lists[2] = {&mVertexShaders, &mFragmentShaders};
    for (int k = 0; k < 2; ++k)
    {
        std::string text;
        // The result can be ignored: on failure the text is empty, and CompileShader turns that
        // into 0.
        ReadShaderFile(*files[k], text, sayMissing);
        lists[k]->Add(CompileShader(ShaderPrologue, text, types[k], *files[k]));
    }
    // The last entry of each list is the shader just added, so the two belong together.
    ShaderProgram program = LinkProgram(mVertexShaders.data[mVertexShaders.count - 1],
                                         mFragmentShaders.data[mFragmentShaders.count - 1]);
    if (program.mProgram && mRenderer.mGL->glGetProgramiv)
    {
        GLint linked = 0;
        mRenderer.mGL->glGetProgramiv(program.mProgram, GL_LINK_STATUS, &linked);
        // A failed link is only reported. The program stays in the list and keeps its index.
        if (!linked)
        {
            char log[2048] = {};
            GLsizei length = 0;
            if (mRenderer.mGL->glGetProgramInfoLog)
                mRenderer.mGL->glGetProgramInfoLog(program.mProgram, sizeof(log) - 1, &length, log);
            ReportError("Error linking program (filenames: " + vertexFile + ", " + fragmentFile +
                        ") (log: " + std::string(log, size_t(length > 0 ? length : 0)) + ")");
        }
    }
    mPrograms.Add(program);
}

uint32_t GLShaders::CompileShader(const char* prologue, const std::string& text, uint32_t type,
                                 const std::string& fileName)
{
    if (!mRenderer.mGL->mShadersComplete || text.empty())
        return 0;
    GLuint shader = mRenderer.mGL->glCreateShader(type);
    if (shader == 0)
        return 0;
    // GL joins the two strings into one source. Passing no lengths means that each ends at its
    // first zero byte.
    const GLchar* sources[2] = {prologue, text.c_str()};
    mRenderer.mGL->glShaderSource(shader, 2, sources, nullptr);
    mRenderer.mGL->glCompileShader(shader);
    GLint status = 0;
    mRenderer.mGL->glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == 1)
        return shader;
    char log[2048] = {};
    GLsizei length = 0;
    mRenderer.mGL->glGetShaderInfoLog(shader, sizeof(log) - 1, &length, log);
    ReportError("Error creating shader (filename: " + fileName + ") (log: " +
                std::string(log, size_t(length > 0 ? length : 0)) + ")");
    // A shader that failed is deleted here, since the caller only gets 0 and could not free it.
    mRenderer.mGL->glDeleteShader(shader);
    return 0;
}

// Links whatever shaders it is given, skipping a 0, and does not check the result: the callers
// query the link status themselves. The record is empty only when no program could be created.
ShaderProgram GLShaders::LinkProgram(uint32_t vertexShader, uint32_t fragmentShader)
{
    ShaderProgram record;
    GLuint program = mRenderer.mGL->glCreateProgram();
    if (program == 0)
        return record;
    if (vertexShader)
        mRenderer.mGL->glAttachShader(program, vertexShader);
    if (fragmentShader)
        mRenderer.mGL->glAttachShader(program, fragmentShader);
    // Every stream's array is bound by name: left to the linker, an attribute
    // could land on another stream's array.
    mRenderer.mGL->glBindAttribLocation(program, AttributePosition, "position");
    mRenderer.mGL->glBindAttribLocation(program, AttributeColor, "vertexColor");
    mRenderer.mGL->glBindAttribLocation(program, AttributeUV, "texCoord");
    mRenderer.mGL->glBindAttribLocation(program, AttributeSecondColor, "fogColor");
    // Attribute locations take effect at the next link, so the bindings have to come before this
    // call.
    mRenderer.mGL->glLinkProgram(program);
    record.mProgram = program;
    record.mVertexShader = vertexShader;
    record.mFragmentShader = fragmentShader;
    return record;
}

// Frees programs before shaders, because a shader still attached to a program is only marked for
// deletion. Then it loads everything again and shares the new names, as the command buffers hold
// copies that would otherwise name deleted programs.
void GLShaders::ReloadShaders()
{
    if (mRenderer.mGL->mShadersComplete)
    {
        for (int i = mPrograms.count - 1; i >= 0; --i)
        {
            const ShaderProgram& p = mPrograms.data[i];
            mRenderer.mGL->glUseProgram(p.mProgram);
            if (p.mVertexShader)
                mRenderer.mGL->glDetachShader(p.mProgram, p.mVertexShader);
            if (p.mFragmentShader)
                mRenderer.mGL->glDetachShader(p.mProgram, p.mFragmentShader);
            mRenderer.mGL->glDeleteProgram(p.mProgram);
        }
        // A gamma-1 build shares its vertex shader with its program.
        for (int i = mGammaOnePrograms.count - 1; i >= 0; --i)
        {
            const ShaderProgram& p = mGammaOnePrograms.data[i];
            if (!p.mProgram)
                continue;
            mRenderer.mGL->glDetachShader(p.mProgram, p.mVertexShader);
            mRenderer.mGL->glDetachShader(p.mProgram, p.mFragmentShader);
            mRenderer.mGL->glDeleteProgram(p.mProgram);
            // The fragment shader of a gamma-1 build is in none of the shader lists, so it is
            // deleted here. Its vertex shader goes with mVertexShaders below.
            mRenderer.mGL->glDeleteShader(p.mFragmentShader);
        }
        mGammaOnePrograms.count = 0;
        // Entries of 0 from failed compiles need no test: glDeleteShader ignores 0.
        for (int i = mVertexShaders.count - 1; i >= 0; --i)
            mRenderer.mGL->glDeleteShader(mVertexShaders.data[i]);
        for (int i = mFragmentShaders.count - 1; i >= 0; --i)
            mRenderer.mGL->glDeleteShader(mFragmentShaders.data[i]);
    }
    LoadShaders();
    ShareWithComs();
}

void GLShaders::ShareWithComs()
{
    // One number for both buffers: a picture kept from one is put back by the other.
    const uint64_t serial = NextContentSerial();
    for (GLRenderCom& com : mRenderer.mComs)
    {
        // The buffers get copies, so a later change to the lists here reaches them only through
        // another call.
        com.CopyPrograms(mPrograms, mGammaOnePrograms, mVertexShaders, mFragmentShaders);
        com.mProgramsSerial = serial;
    }
}

}  // namespace SLV
