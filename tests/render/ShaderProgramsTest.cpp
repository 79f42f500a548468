#include "Fixtures.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>
#include <unistd.h>

#include "foundation/Drives.h"
#include "foundation/Strings.h"
#include "platform/win/WinApi.h"
#include "render/Texture.h"

namespace SLV::test {

namespace {

using ShaderProgramsTest = RendererTest;

TEST_F(ShaderProgramsTest, TwelveShippedProgramsCompileAndLink)
{
    mRenderer->Frames().SetInstantMode(true);
    GLFunctions& gl = *mRenderer->mGL;
    ASSERT_EQ(mRenderer->Shaders().mPrograms.count, ProgramCount);
    for (int i = 0; i < ProgramCount; ++i)
    {
        const ShaderProgram& p = mRenderer->Shaders().mPrograms.data[i];
        EXPECT_NE(p.mVertexShader, 0u) << i;
        EXPECT_NE(p.mFragmentShader, 0u) << i;
        GLint linked = 0;
        gl.glGetProgramiv(p.mProgram, GL_LINK_STATUS, &linked);
        EXPECT_TRUE(linked) << i;
        EXPECT_NE(p.mProjection, -1) << i;
        EXPECT_NE(p.mModelview, -1) << i;
    }
    EXPECT_EQ(gSLVLogger->errors.count, 0) << SLVLogger::GetLastError();

    const ShaderProgram* p = mRenderer->Shaders().mPrograms.data;
    // The uniforms each program is chosen for.
    EXPECT_NE(p[ProgramStandard].mGammaInv, -1);
    EXPECT_NE(p[ProgramStandardParallaxed].mParallaxShift, -1);
    EXPECT_NE(p[ProgramStandardParallaxed].mParallaxScale, -1);
    EXPECT_NE(p[ProgramLightMap].mTex1, -1);
    EXPECT_NE(p[ProgramLightMap].mMapSizInv, -1);
    EXPECT_EQ(p[ProgramLightMapParallaxed].mTex0, -1);   // not queried for this program
    EXPECT_NE(p[ProgramLightMapParallaxed].mTex1, -1);
    EXPECT_NE(p[ProgramLightMapColorFog].mColorMul, -1);
    EXPECT_NE(p[ProgramColorFog].mColorMul, -1);
    EXPECT_NE(p[ProgramLightMapRender].mMapSizInv, -1);
    // The fog colour arrives on attribute array 3.
    auto getAttribLocation =
        reinterpret_cast<PFNGLGETATTRIBLOCATIONPROC>(SDL_GL_GetProcAddress("glGetAttribLocation"));
    for (int i : {ProgramLightMapColorFog, ProgramColorFog})
        EXPECT_EQ(getAttribLocation(p[i].mProgram, "fogColor"), 3) << i;
}

// The second colour stream is pointed at array 3: the fog colour must sit
// there even when the shader declares another attribute the linker could
// have placed first.
TEST_F(ShaderProgramsTest, FogColourIsBoundToTheSecondColourArray)
{
    mRenderer->Frames().SetInstantMode(true);
    const std::string vertex = "attribute vec4 position;\nattribute vec4 extra;\nattribute vec4 fogColor;\n"
                               "void main() { gl_Position = position + extra * fogColor; }\n";
    const std::string fragment = "void main() { gl_FragColor = vec4(1.0); }\n";
    const uint32_t vs = mRenderer->Shaders().CompileShader("#version 120\n", vertex, GL_VERTEX_SHADER, "fog.vs");
    const uint32_t fs = mRenderer->Shaders().CompileShader("#version 120\n", fragment, GL_FRAGMENT_SHADER, "fog.fs");
    ASSERT_NE(vs, 0u);
    ASSERT_NE(fs, 0u);
    ShaderProgram program = mRenderer->Shaders().LinkProgram(vs, fs);
    ASSERT_NE(program.mProgram, 0u);
    auto getAttribLocation =
        reinterpret_cast<PFNGLGETATTRIBLOCATIONPROC>(SDL_GL_GetProcAddress("glGetAttribLocation"));
    EXPECT_EQ(getAttribLocation(program.mProgram, "fogColor"), int(AttributeSecondColor));
    EXPECT_EQ(getAttribLocation(program.mProgram, "position"), int(AttributePosition));
    GLFunctions& gl = *mRenderer->mGL;
    gl.glDeleteProgram(program.mProgram);
    gl.glDeleteShader(vs);
    gl.glDeleteShader(fs);
}

// A shader file that is missing, empty or a pipe is said with its name, and
// its program keeps its place.
TEST_F(ShaderProgramsTest, UnusableShaderFilesAreSaid)
{
    mRenderer->Frames().SetInstantMode(true);
    const std::string pid = std::to_string(getpid());
    auto native = [](const std::string& name) {
        return win::NativePath(ResolvePath(u"DATA:Shaders\\" + StringToWString(name)));
    };
    const std::string empty = "empty_" + pid + ".fs", pipe = "pipe_" + pid + ".fs", missing = "missing_" + pid + ".fs";
    std::ofstream(native(empty)).close();
    ASSERT_EQ(mkfifo(native(pipe).c_str(), 0600), 0);
    const struct
    {
        std::string name;
        const char* problem;
    } cases[] = {{missing, "is missing"}, {empty, "is empty"}, {pipe, "is not a regular file"}};
    for (const auto& c : cases)
    {
        gSLVLogger->errors.Clear();
        mRenderer->Shaders().LoadProgram("Standard.vs", c.name);
        EXPECT_TRUE(ErrorLogged("Shader file DATA:Shaders\\" + c.name + " " + c.problem)) << SLVLogger::GetLastError();
    }
    for (const std::string& name : {empty, pipe})
        std::filesystem::remove(native(name));
    EXPECT_EQ(mRenderer->Shaders().mPrograms.count, ProgramCount + 3);
    mRenderer->Shaders().ReloadShaders();
}

TEST_F(ShaderProgramsTest, BrokenShadersAreReportedAndKeepTheirPlace)
{
    mRenderer->Frames().SetInstantMode(true);
    const std::string pid = std::to_string(getpid());
    const std::string broken = "broken_" + pid + ".fs";
    const std::string unlinked = "unlinked_" + pid + ".fs";
    auto write = [](const std::string& name, const char* text) {
        std::ofstream(win::NativePath(ResolvePath(u"DATA:Shaders\\" + StringToWString(name)))) << text;
    };
    write(broken, "void main() { gl_FragColor = undefined_thing; }\n");
    // Compiles, but reads a varying the vertex shader never writes.
    write(unlinked, "varying vec4 never_written;\nvoid main() { gl_FragColor = never_written; }\n");

    mRenderer->Shaders().LoadProgram("Standard.vs", broken);
    mRenderer->Shaders().LoadProgram("Standard.vs", unlinked);
    for (const std::string& name : {broken, unlinked})
        std::filesystem::remove(win::NativePath(ResolvePath(u"DATA:Shaders\\" + StringToWString(name))));

    // Indices never shift: each load appends its record, working or not.
    ASSERT_EQ(mRenderer->Shaders().mPrograms.count, ProgramCount + 2);
    EXPECT_EQ(mRenderer->Shaders().mFragmentShaders.data[ProgramCount], 0u);
    EXPECT_NE(mRenderer->Shaders().mPrograms.data[ProgramCount].mProgram, 0u);
    EXPECT_TRUE(ErrorLogged("Error creating shader (filename: " + broken + ") (log: "));
    EXPECT_TRUE(ErrorLogged("undefined_thing"));   // the driver's log
    EXPECT_NE(mRenderer->Shaders().mFragmentShaders.data[ProgramCount + 1], 0u);
    EXPECT_TRUE(ErrorLogged("Error linking program (filenames: Standard.vs, " + unlinked + ") (log: "));
    EXPECT_TRUE(ErrorLogged("never_written"));
    EXPECT_EQ(gSLVLogger->errors.count, 2);

    // A reload brings back the twelve, in both buffers, with fresh names and
    // no matrix uploaded yet.
    mRenderer->mComs[0].mPrograms.data[0].mProjectionUploaded = 1;
    mRenderer->Shaders().ReloadShaders();
    ASSERT_EQ(mRenderer->Shaders().mPrograms.count, ProgramCount);
    for (GLRenderCom& com : mRenderer->mComs)
    {
        ASSERT_EQ(com.mPrograms.count, ProgramCount);
        for (int i = 0; i < ProgramCount; ++i)
        {
            EXPECT_EQ(com.mPrograms.data[i].mProgram, mRenderer->Shaders().mPrograms.data[i].mProgram);
            EXPECT_FALSE(com.mPrograms.data[i].mProjectionUploaded);
            EXPECT_FALSE(com.mPrograms.data[i].mModelviewUploaded);
        }
    }
    EXPECT_EQ(gSLVLogger->errors.count, 2);   // nothing new
}

TEST_F(ShaderProgramsTest, GammaReachesOnlyTheGammaPrograms)
{
    mRenderer->Frames().SetInstantMode(true);
    GLRenderCom& com = *mRenderer->mCurrentCom;
    com.ResetState();
    com.SetGamma(2.0f);
    auto getUniformfv = reinterpret_cast<PFNGLGETUNIFORMFVPROC>(SDL_GL_GetProcAddress("glGetUniformfv"));
    for (int i = 0; i < ProgramCount; ++i)
    {
        const ShaderProgram& p = com.mPrograms.data[i];
        if (p.mGammaInv == -1)
            continue;
        float value = 0.0f;
        getUniformfv(p.mProgram, p.mGammaInv, &value);
        const bool set = i == 0 || i == 4 || i == 5 || i == 7 || i == 8;
        EXPECT_FLOAT_EQ(value, set ? 0.5f : 1.0f) << i;
    }
}

// Gamma 1 runs each gamma program's build without the curve; any other gamma
// the program itself, so the curve still shows. Reloads keep the builds.
TEST_F(ShaderProgramsTest, GammaOneUsesTheBuildWithoutTheCurve)
{
    mRenderer->Frames().SetInstantMode(true);
    const int32_t curved[6] = {ProgramStandard, ProgramStandardParallaxed, ProgramLightMap,
                               ProgramLightMapParallaxed, ProgramLightMapColorFog, ProgramColorFog};
    auto checkBuilds = [&](const char* when) {
        for (GLRenderCom& com : mRenderer->mComs)
        {
            ASSERT_EQ(com.mGammaOnePrograms.count, ProgramCount) << when;
            for (int i = 0; i < ProgramCount; ++i)
            {
                const bool expected = std::find(std::begin(curved), std::end(curved), i) != std::end(curved);
                EXPECT_EQ(com.mGammaOnePrograms.data[i].mProgram != 0, expected) << when << " " << i;
                EXPECT_EQ(com.mGammaOnePrograms.data[i].mProgram, mRenderer->Shaders().mGammaOnePrograms.data[i].mProgram);
            }
        }
    };
    checkBuilds("load");
    mRenderer->Shaders().ReloadShaders();
    checkBuilds("reload");

    Texture texture;
    texture.Create(VectorI(4, 4), false, 0);
    std::memset(texture.mRGBAPixels.data, 255, size_t(texture.mRGBAPixels.count) * 4);
    GLTexture* record = mRenderer->Records().mGLTextures.AddNew();
    record->mTexture = &texture;
    GLMesh* quad = mRenderer->Records().CreateGLMesh()->mMesh;
    FillQuad(quad->mRecorded, RectF(0.0f, 0.0f, 64.0f, 64.0f), record);
    quad->mRecorded.mColor = ColorRGBA(64, 64, 64, 255);
    GLRenderCom& com = *mRenderer->mCurrentCom;
    com.UploadTexture(record, false);
    struct Case
    {
        float mGamma;
        uint8_t mExpected;
        bool mGammaOneBuild;
    };
    // 255 * (64 / 255) ^ (1 / 2) = 127.7
    for (const Case& c : {Case{1.0f, 64, true}, Case{2.0f, 128, false}, Case{1.0f, 64, true}})
    {
        com.ResetState();
        com.SetViewport(0, 0, WindowSize, WindowSize);
        com.SetView(RectF(0.0f, 0.0f, 64.0f, 64.0f), 0.0f, 0.0f, 0.0f);
        com.SetGamma(c.mGamma);
        com.Clear(ClearColor);
        com.BindMesh(quad);
        com.DrawMesh(quad, false);
        EXPECT_TRUE(ColorNear(ReadPixel(32, 32), ColorRGBA(c.mExpected, c.mExpected, c.mExpected, 255), 2))
            << c.mGamma;
        GLint current = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        const ShaderProgram& build =
            c.mGammaOneBuild ? com.mGammaOnePrograms.data[ProgramStandard] : com.mPrograms.data[ProgramStandard];
        EXPECT_EQ(GLuint(current), build.mProgram) << c.mGamma;
    }
    EXPECT_EQ(gSLVLogger->errors.count, 0) << SLVLogger::GetLastError();
}

}  // namespace

}  // namespace SLV::test
