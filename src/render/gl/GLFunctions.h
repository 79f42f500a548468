// The GL entry points beyond OpenGL 1.1, loaded once the context is current.
// Both command buffers point at the renderer's one table.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

namespace SLV {

// Each member bears the name of the GL function it points to, so a call through the table reads
// like a plain GL call. All pointers start null and stay so until Load; calling a null one
// crashes, so check the flag of its group, or the pointer itself, first.
struct GLFunctions
{
    // Both flags are false until Load has run, so code that checks them before a context exists
    // takes the path without these features.
    bool mFramebuffersComplete = false;
    bool mShadersComplete = false;
    // Starts true and is not touched by Load; whoever finds that the border mode is not available
    // has to clear it.
    bool mClampToBorder = true;

    PFNGLGENFRAMEBUFFERSPROC glGenFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC glBindFramebuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC glCheckFramebufferStatus = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC glDeleteFramebuffers = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC glFramebufferTexture2D = nullptr;
    // Not part of mFramebuffersComplete, so test it before attaching a render buffer.
    PFNGLFRAMEBUFFERRENDERBUFFERPROC glFramebufferRenderbuffer = nullptr;
    PFNGLGENERATEMIPMAPPROC glGenerateMipmap = nullptr;
    // Only the kept layer picture copies between frame buffers.
    PFNGLBLITFRAMEBUFFERPROC glBlitFramebuffer = nullptr;
    // Kept untyped because its signature belongs to the window system headers, which are not
    // included here; cast it before a call.
    void* glCreateContextAttribsARB = nullptr;
    PFNGLBINDVERTEXARRAYPROC glBindVertexArray = nullptr;
    PFNGLGENBUFFERSPROC glGenBuffers = nullptr;
    PFNGLBINDBUFFERPROC glBindBuffer = nullptr;
    PFNGLBUFFERDATAPROC glBufferData = nullptr;
    // Storage made with this entry cannot be resized or specified again, so a larger buffer needs
    // a new buffer object.
    PFNGLBUFFERSTORAGEPROC glBufferStorage = nullptr;
    PFNGLBUFFERSUBDATAPROC glBufferSubData = nullptr;
    PFNGLDELETEBUFFERSPROC glDeleteBuffers = nullptr;
    PFNGLCREATEPROGRAMPROC glCreateProgram = nullptr;
    PFNGLDELETEPROGRAMPROC glDeleteProgram = nullptr;
    PFNGLCREATESHADERPROC glCreateShader = nullptr;
    PFNGLDELETESHADERPROC glDeleteShader = nullptr;
    PFNGLSHADERSOURCEPROC glShaderSource = nullptr;
    PFNGLCOMPILESHADERPROC glCompileShader = nullptr;
    PFNGLGETSHADERIVPROC glGetShaderiv = nullptr;
    PFNGLATTACHSHADERPROC glAttachShader = nullptr;
    // A shader deleted while still attached lives on until it is detached or its program is
    // deleted.
    PFNGLDETACHSHADERPROC glDetachShader = nullptr;
    PFNGLGETSHADERINFOLOGPROC glGetShaderInfoLog = nullptr;
    PFNGLLINKPROGRAMPROC glLinkProgram = nullptr;
    PFNGLUSEPROGRAMPROC glUseProgram = nullptr;
    PFNGLBINDATTRIBLOCATIONPROC glBindAttribLocation = nullptr;
    PFNGLENABLEVERTEXATTRIBARRAYPROC glEnableVertexAttribArray = nullptr;
    PFNGLDISABLEVERTEXATTRIBARRAYPROC glDisableVertexAttribArray = nullptr;
    PFNGLVERTEXATTRIBPOINTERPROC glVertexAttribPointer = nullptr;
    // Bytes are normalised: 255 arrives in the shader as 1.0 and 0 as 0.0.
    PFNGLVERTEXATTRIB4NUBPROC glVertexAttrib4Nub = nullptr;
    PFNGLVERTEXATTRIB4NUBVPROC glVertexAttrib4Nubv = nullptr;
    PFNGLGETUNIFORMLOCATIONPROC glGetUniformLocation = nullptr;
    PFNGLUNIFORM1FPROC glUniform1f = nullptr;
    PFNGLUNIFORM2FPROC glUniform2f = nullptr;
    PFNGLUNIFORM3FPROC glUniform3f = nullptr;
    PFNGLUNIFORM4FPROC glUniform4f = nullptr;
    PFNGLUNIFORM1IPROC glUniform1i = nullptr;
    PFNGLUNIFORMMATRIX4FVPROC glUniformMatrix4fv = nullptr;
    PFNGLACTIVETEXTUREPROC glActiveTexture = nullptr;
    // A sampler bound to a texture unit overrides the parameters of the texture itself; binding 0
    // brings the texture's own back.
    PFNGLBINDSAMPLERPROC glBindSampler = nullptr;
    PFNGLGENSAMPLERSPROC glGenSamplers = nullptr;
    PFNGLSAMPLERPARAMETERIPROC glSamplerParameteri = nullptr;
    // The vector form is needed for the border colour, which takes four floats.
    PFNGLSAMPLERPARAMETERFVPROC glSamplerParameterfv = nullptr;
    // Not in the table of 45: needed to read a link status and its log.
    PFNGLGETPROGRAMIVPROC glGetProgramiv = nullptr;
    PFNGLGETPROGRAMINFOLOGPROC glGetProgramInfoLog = nullptr;
    // Only the pass measure counts fragments.
    PFNGLGENQUERIESPROC glGenQueries = nullptr;
    PFNGLDELETEQUERIESPROC glDeleteQueries = nullptr;
    PFNGLBEGINQUERYPROC glBeginQuery = nullptr;
    PFNGLENDQUERYPROC glEndQuery = nullptr;
    // Asking for the result itself waits until the GPU has finished the query; ask for its
    // availability first to avoid a stall.
    PFNGLGETQUERYOBJECTUI64VPROC glGetQueryObjectui64v = nullptr;

    // Loads every entry point by name; the context must be current.
    void Load();
};

}  // namespace SLV
