/*
 * Creates the OpenGL context for a window, readies the renderer to draw with it, and later resizes
 * or releases both. Create makes the context, then Init fills both command buffers and loads the
 * shaders, and threaded mode starts only once that has worked. Two sizes are kept in the renderer:
 * the given one, stored at once, and the applied one, which ApplySize compares against to see
 * whether anything must be rebuilt. Resize and release switch to instant mode before they touch
 * GL.
 */
#include "render/gl/GLContext.h"

#include <SDL2/SDL_video.h>

#include <cstdlib>

#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "render/Renderer.h"
#include "render/gl/GLFunctions.h"

namespace SLV {

GLContext::GLContext(Renderer& renderer) : mRenderer(renderer), mFunctions(std::make_unique<GLFunctions>())
{
    // Tests and benchmarks run unsynchronised.
    if (std::getenv("SLV_NO_VSYNC"))
        mVerticalSync = 0;
    // The renderer gets a plain pointer; the table stays owned here and must outlive each GL call
    // made through it.
    renderer.mGL = mFunctions.get();
}

GLContext::~GLContext() = default;

void GLContext::StoreSize(const VectorI& size)
{
    mRenderer.mGivenWidth = size.mX;
    mRenderer.mGivenHeight = size.mY;
    mRenderer.mGivenSize = size;
    mRenderer.mGivenSizeF = VectorF(float(size.mX), float(size.mY));
}

// Both sides of the size must be above zero, since the inverses divide by them. mContextOk is set
// before Init, which returns at once without it.
bool GLContext::Create(SDL_Window* window, const VectorI& size)
{
    StoreSize(size);
    mRenderer.mWidth = size.mX;
    mRenderer.mHeight = size.mY;
    mRenderer.mWidthInv = 1.0f / float(size.mX);
    mRenderer.mHeightInv = 1.0f / float(size.mY);
    mContextOk = 0;
    mContextOk = CreateContext(window) ? 1 : 0;
    if (mContextOk)
        Init();
    mCreatedOk = mContextOk;
    if (mContextOk)
    {
        mRenderer.Frames().mPreferredInstant = 0;
        mRenderer.Frames().mPreferredThreaded = 1;
        mRenderer.Frames().StartThreadedMode();
    }
    return mCreatedOk;
}

// SDL reads these attributes when a context is created, so they must be set before
// SDL_GL_CreateContext.
void GLContext::SetContextAttributes()
{
    // 32-bit colour, double-buffered, no depth or stencil, and a compatibility
    // context as the programs expect.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

bool GLContext::ApplyVerticalSync()
{
    // Interval -1 asks for adaptive sync, which not every driver offers; SDL then reports an error
    // and plain sync, 1, is tried.
    if (!mVerticalSync)
        return SDL_GL_SetSwapInterval(0) == 0;
    // Adaptive sync lets a late frame go at once instead of waiting a whole refresh.
    return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

bool GLContext::CreateContext(SDL_Window* window)
{
    LogLine("Creating GL rendering context");
    mWindow = window;
    SetContextAttributes();
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context)
        return false;
    // Stored before the context is made current, so that Destroy can still delete it if that step
    // fails and this function returns false.
    mContext = context;
    bool current = SDL_GL_MakeCurrent(window, context) == 0;
    if (current)
        ApplyVerticalSync();

    // Comes after SDL_GL_MakeCurrent, as on some platforms function addresses are valid only for
    // the current context.
    mFunctions->Load();

    if (gSLVOptions)
    {
        auto text = [](GLenum name) {
            const GLubyte* s = glGetString(name);
            // glGetString returns null on an error, and building a string from null is undefined.
            return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
        };
        gSLVOptions->mGLVendor = text(GL_VENDOR);
        gSLVOptions->mGLRenderer = text(GL_RENDERER);
        gSLVOptions->mGLVersion = text(GL_VERSION);
        gSLVOptions->mGLExtensions = text(GL_EXTENSIONS);
    }
    return current;
}

void GLContext::Init()
{
    if (!mContextOk)
        return;
    LogLine("Initializing Renderer");
    for (GLRenderCom& com : mRenderer.mComs)
    {
        com.mWidth = mRenderer.mWidth;
        com.mHeight = mRenderer.mHeight;
        com.mWidthInv = mRenderer.mWidthInv;
        com.mHeightInv = mRenderer.mHeightInv;
        // The window system's framebuffer is not 0 on every platform, so its number is read, and
        // before any render texture is created that could change the binding.
        GLint framebuffer = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
        com.mDefaultFramebuffer = uint32_t(framebuffer);
    }
    LogLine("Creating render textures");
    LogLine("Loading shaders...");
    mRenderer.Shaders().LoadShaders();
    mRenderer.Shaders().ShareWithComs();
    LogLine("...shaders loaded");
    mRenderer.Records().mMainRenderTexture = mRenderer.Records().CreateRenderTexture(VectorI(mRenderer.mWidth, mRenderer.mHeight), 3, true);
    // Both command buffers share one light map texture, so either can be the current one.
    mRenderer.mComs[0].mLightMap = mRenderer.Records().mMainRenderTexture;
    mRenderer.mComs[1].mLightMap = mRenderer.Records().mMainRenderTexture;
    mRenderer.mCurrentCom->Empty();
}

void GLContext::Destroy()
{
    if (mContext || mCreatedOk)
        ReleaseGL();
    // Cleared only if it points to this renderer; another one may have taken its place.
    if (gRenderer == &mRenderer)
        gRenderer = nullptr;
}

bool GLContext::ReleaseGL()
{
    // GL objects can be deleted only while their context is current, so the records are released
    // and deleted before the context is detached and destroyed further down.
    mRenderer.Frames().SetInstantMode(true);
    mRenderer.mCurrentCom->Empty();
    mRenderer.Records().ReleaseAll();
    mRenderer.Records().CollectReleased();
    mRenderer.Records().DeleteCollected();
    mRenderer.Records().CollectReleased();
    mRenderer.Records().DeleteCollected();
    mRenderer.mCurrentCom->Empty();
    mRenderer.Records().mTouchedMeshes.count = 0;
    if (mWindow)
        SDL_GL_MakeCurrent(mWindow, nullptr);
    if (mContext)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(mContext));
    mContext = nullptr;
    mContextOk = 0;
    mRenderer.Records().mGLTextures.DeleteAll();
    mCreatedOk = 0;
    return true;
}

bool GLContext::Resize(const VectorI& size)
{
    mRenderer.Frames().SetInstantMode(true);
    StoreSize(size);
    mCreatedOk = ApplySize(size) ? 1 : 0;
    return mCreatedOk;
}

bool GLContext::ApplySize(const VectorI& size)
{
    // The given size is already stored by now, so the test is against the applied size. An
    // unchanged size counts as success and leaves the render textures, the shaders and mResized
    // alone.
    if (size.mX == mRenderer.mWidth && size.mY == mRenderer.mHeight)
        return true;
    mRenderer.mWidth = size.mX;
    mRenderer.mHeight = size.mY;
    mRenderer.mWidthInv = 1.0f / float(size.mX);
    mRenderer.mHeightInv = 1.0f / float(size.mY);
    for (GLRenderCom& com : mRenderer.mComs)
    {
        com.mWidth = mRenderer.mWidth;
        com.mHeight = mRenderer.mHeight;
        com.mWidthInv = mRenderer.mWidthInv;
        com.mHeightInv = mRenderer.mHeightInv;
    }
    if (mFunctions->mFramebuffersComplete)
        mFunctions->glBindFramebuffer(GL_FRAMEBUFFER, mRenderer.mCurrentCom->mDefaultFramebuffer);
    mRenderer.mCurrentCom->mLightMapBound = 0;
    glViewport(0, 0, mRenderer.mWidth, mRenderer.mHeight);
    mRenderer.Records().ResizeRenderTextures(size);
    mRenderer.Shaders().ReloadShaders();
    mResized = 1;
    mRenderer.mCurrentCom->Empty();
    return true;
}

}  // namespace SLV
