/*
 * Fills the table of GL entry points by name through SDL, then sums up in two flags whether the
 * groups for frame buffers and for shaders are there. A name that is not found leaves a null
 * pointer and does not stop the loading, so code that uses an entry outside the two groups has to
 * test that entry itself.
 */
#include "render/gl/GLFunctions.h"

#include <SDL2/SDL_video.h>

namespace SLV {

namespace {

// Casts the untyped address to the type of the member it fills, so the member's declaration alone
// decides the signature. Name and member must match: a wrong pair still compiles and would call a
// function with the wrong arguments.
template <typename T>
void LoadEntry(T& entry, const char* name)
{
    entry = reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
}

}  // namespace

// Can be called again after a new context is made: each pointer and both flags are assigned anew,
// so nothing from the earlier context stays behind.
void GLFunctions::Load()
{
    LoadEntry(glGenFramebuffers, "glGenFramebuffers");
    LoadEntry(glBindFramebuffer, "glBindFramebuffer");
    LoadEntry(glCheckFramebufferStatus, "glCheckFramebufferStatus");
    LoadEntry(glDeleteFramebuffers, "glDeleteFramebuffers");
    LoadEntry(glFramebufferTexture2D, "glFramebufferTexture2D");
    LoadEntry(glFramebufferRenderbuffer, "glFramebufferRenderbuffer");
    LoadEntry(glGenerateMipmap, "glGenerateMipmap");
    LoadEntry(glBlitFramebuffer, "glBlitFramebuffer");
    // The context-creation extension lives in the window system layer here.
    glCreateContextAttribsARB = SDL_GL_GetProcAddress("glXCreateContextAttribsARB");
    LoadEntry(glBindVertexArray, "glBindVertexArray");
    LoadEntry(glGenBuffers, "glGenBuffers");
    LoadEntry(glBindBuffer, "glBindBuffer");
    LoadEntry(glBufferData, "glBufferData");
    // Immutable storage came to GL later than glBufferData, so a driver may lack this entry while
    // the other buffer entries are present; neither flag reports it.
    LoadEntry(glBufferStorage, "glBufferStorage");
    LoadEntry(glBufferSubData, "glBufferSubData");
    LoadEntry(glDeleteBuffers, "glDeleteBuffers");
    LoadEntry(glCreateProgram, "glCreateProgram");
    LoadEntry(glDeleteProgram, "glDeleteProgram");
    LoadEntry(glCreateShader, "glCreateShader");
    LoadEntry(glDeleteShader, "glDeleteShader");
    LoadEntry(glShaderSource, "glShaderSource");
    LoadEntry(glCompileShader, "glCompileShader");
    LoadEntry(glGetShaderiv, "glGetShaderiv");
    LoadEntry(glAttachShader, "glAttachShader");
    LoadEntry(glDetachShader, "glDetachShader");
    LoadEntry(glGetShaderInfoLog, "glGetShaderInfoLog");
    LoadEntry(glLinkProgram, "glLinkProgram");
    LoadEntry(glUseProgram, "glUseProgram");
    LoadEntry(glBindAttribLocation, "glBindAttribLocation");
    LoadEntry(glEnableVertexAttribArray, "glEnableVertexAttribArray");
    LoadEntry(glDisableVertexAttribArray, "glDisableVertexAttribArray");
    LoadEntry(glVertexAttribPointer, "glVertexAttribPointer");
    LoadEntry(glVertexAttrib4Nub, "glVertexAttrib4Nub");
    LoadEntry(glVertexAttrib4Nubv, "glVertexAttrib4Nubv");
    LoadEntry(glGetUniformLocation, "glGetUniformLocation");
    LoadEntry(glUniform1f, "glUniform1f");
    LoadEntry(glUniform2f, "glUniform2f");
    LoadEntry(glUniform3f, "glUniform3f");
    LoadEntry(glUniform4f, "glUniform4f");
    LoadEntry(glUniform1i, "glUniform1i");
    LoadEntry(glUniformMatrix4fv, "glUniformMatrix4fv");
    LoadEntry(glActiveTexture, "glActiveTexture");
    // Sampler objects are newer than the shader entries, and mShadersComplete does not cover them.
    LoadEntry(glBindSampler, "glBindSampler");
    LoadEntry(glGenSamplers, "glGenSamplers");
    LoadEntry(glSamplerParameteri, "glSamplerParameteri");
    LoadEntry(glSamplerParameterfv, "glSamplerParameterfv");
    LoadEntry(glGetProgramiv, "glGetProgramiv");
    LoadEntry(glGetProgramInfoLog, "glGetProgramInfoLog");
    LoadEntry(glGenQueries, "glGenQueries");
    LoadEntry(glDeleteQueries, "glDeleteQueries");
    LoadEntry(glBeginQuery, "glBeginQuery");
    LoadEntry(glEndQuery, "glEndQuery");
    LoadEntry(glGetQueryObjectui64v, "glGetQueryObjectui64v");

    // True only when all six pointers are set. glFramebufferRenderbuffer and glBlitFramebuffer are
    // not among them, so a true flag says nothing about those two.
    mFramebuffersComplete = glGenFramebuffers && glBindFramebuffer && glCheckFramebufferStatus &&
                            glDeleteFramebuffers && glFramebufferTexture2D && glGenerateMipmap;
    // Covers compiling, linking, using a program and setting float and integer uniforms.
    // glUniformMatrix4fv, glBindAttribLocation, glDetachShader and the two program query entries
    // are not tested here, so they may be null although the flag is true.
    mShadersComplete = glCreateProgram && glDeleteProgram && glCreateShader && glDeleteShader &&
                       glShaderSource && glCompileShader && glGetShaderiv && glAttachShader &&
                       glGetShaderInfoLog && glLinkProgram && glUseProgram &&
                       glGetUniformLocation && glUniform1f && glUniform2f && glUniform3f &&
                       glUniform4f && glUniform1i;
}

}  // namespace SLV
