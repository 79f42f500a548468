// The engine and game loading screens, rebuilt each pass into the loading
// scene's HUD text mesh and logo mesh, with a small particle effect stepped
// in real time; the frame's loading path draws them.
#include <SDL2/SDL_timer.h>

#include <algorithm>
#include <cmath>

#include "assembly/Assembly.h"
#include "foundation/settings/SLVConfig.h"
#include "particles/PS.h"
#include "render/Texture.h"
#include "render/TextureMan.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

const ColorRGBA White{255, 255, 255, 255};
const ColorRGBA Orange{255, 180, 0, 255};
const ColorRGBA Red{255, 0, 0, 255};
const ColorRGBA Grey{100, 100, 100, 255};
const char* const EngineLogo = "SLV Logo\\Solvane-Full-Colour-NoFX-With-Texture-Twitch.png";
const char* const GameLogo = "SLV Logo\\Glebora Kelvans Logo Medium.png";
const char16_t* const LoadingEffectFile = u"Solvane Engine Loading Effect.png";

// Real time since the last pass: 10 ms on the first, 1 ms when the ticks
// went backwards, at most 100 ms.
void AdvanceClock(Scene& scene)
{
    const double now = double(SDL_GetTicks());
    if (scene.mLoadingLastTick < 0.0)
        scene.mLoadingLastTick = now - 10.0;
    double dt = now - scene.mLoadingLastTick;
    if (dt < 0.0)
        dt = 1.0;
    dt = std::min(dt, 100.0);
    const float seconds = float(dt * 0.001);
    scene.mLoadingClock += seconds;
    scene.mLoadingEffectTime += seconds;
    scene.mLoadingLastTick = now;
    ++scene.mLoadingFadeCounter;
    if (scene.mLoadingFading)
    {
        scene.mLoadingFade -= 2.0f * seconds;
        if (scene.mLoadingFade <= 0.0f)
        {
            scene.mLoadingFade = 0.0f;
            scene.mLoadingFading = false;
        }
    }
}

VectorF HalfViewport(const Scene& scene)
{
    VectorF size = scene.mEditCamera.mViewportSize;
    if (!(size.mX > 0.0f) || !(size.mY > 0.0f))
        size = scene.mViewport.GetVectorF();
    return VectorF(size.mX * 0.5f, size.mY * 0.5f);
}

// Centred on x at the bitmap font's width: 4 pixels per character at size 8, 6 at 12.
void AddCentred(Mesh& mesh, const std::string& text, float x, float y, float size, const ColorRGBA& color)
{
    if (text.empty())
        return;
    const float half = size * 0.5f;
    mesh.AddTextAt(text, VectorF(x - half * float(text.size()), y), size, color);
}

uint8_t PulseAlpha(float t)
{
    return uint8_t(255.0f * std::clamp(3.0f * t, 0.1f, 1.0f));
}

void AddDots(Mesh& mesh, float x, float y, float clock)
{
    const float t = std::fmod(clock, 1.5f);
    for (int i = 0; i < 3; ++i)
        mesh.AddTextAt(".", VectorF(x + 6.0f * float(i), y), 8.0f,
                       ColorRGBA(255, 255, 255, PulseAlpha(t - 0.5f * float(i))));
}

ColorRGBA HintColor(float clock)
{
    return ColorRGBA(255, 255, 255, uint8_t(std::min(50.0f + 400.0f * std::fmod(clock, 0.5f), 255.0f)));
}

// The texts' font and the logo are taken once, on the first pass.
bool BeginTexts(Scene& scene, const char* logo)
{
    Mesh& mesh = scene.mHUDMesh;
    if (!mesh.mTexture && scene.mLoadingFontTried)
        return false;
    const bool first = !scene.mLoadingFontTried;
    scene.mLoadingFontTried = true;
    if (first && gTextureMan)
        scene.mLoadingLogoTexture = gTextureMan->AcquireTextureUtf8(logo, scene.mLoadingLogoTexture);
    return mesh.UseDefaultFont();
}

void PlaceLogo(Scene& scene, const VectorF& centre)
{
    Texture* logo = scene.mLoadingLogoTexture;
    if (!logo)
        return;
    const VectorF half(logo->GetSizeF().mX * 0.5f, logo->GetSizeF().mY * 0.5f);
    scene.mLoadingLogoMesh.SetQuad(logo, RectF(centre - half, centre + half), White, false, false);
}

// The effect file is tried once; its first system is stepped at the scene's step length.
void StepEffect(Scene& scene)
{
    if (!scene.mLoadingEffect && !scene.mLoadingEffectFailed)
    {
        scene.mLoadingEffect = scene.LoadPSAssembly(LoadingEffectFile);
        scene.mLoadingEffectFailed = scene.mLoadingEffect == nullptr;
    }
    Assembly* effect = scene.mLoadingEffect;
    if (!effect || effect->mPSs.count <= 0 || !effect->mPSs.data[0])
        return;
    if (scene.mLoadingEffectTime > 0.1f)
        scene.mLoadingEffectTime = 0.01f;
    const float step = scene.mDt;
    if (!(step > 0.0f))
        return;
    PS* ps = effect->mPSs.data[0];
    while (scene.mLoadingEffectTime >= step)
    {
        scene.mLoadingEffectTime -= step;
        ps->Update(true);
        ps->Update(false);
    }
}

}  // namespace

void Scene::DrawEngineLoadingScreen(bool luaDebugging, const std::string& first, const std::string& second,
                                    const std::string& third)
{
    AdvanceClock(*this);
    if (BeginTexts(*this, EngineLogo))
    {
        Mesh& mesh = mHUDMesh;
        const VectorF c = HalfViewport(*this);
        const float y0 = float(int32_t(c.mY - 60.0f));
        float x0 = float(int32_t(c.mX - 4.0f));
        AddCentred(mesh, "LOADING", x0, y0, 8.0f, White);
        AddDots(mesh, x0 + 28.0f, y0, mLoadingClock);
        float y = y0 - 100.0f;
        AddCentred(mesh, gSLVOptions ? gSLVOptions->mBuildLabel : std::string("TEST BUILD"), x0, y, 8.0f, Orange);
        y -= 12.0f;
        AddCentred(mesh, "WORK IN PROGRESS", x0, y, 8.0f, Orange);
        y -= 24.0f;
        ColorRGBA color = HintColor(mLoadingClock);
        AddCentred(mesh, "ALT + ENTER TOGGLES FULLSCREEN", x0, y, 8.0f, color);
        if (luaDebugging)
        {
            y -= 20.0f;
            x0 += 4.0f;
            AddCentred(mesh, "Lua debugging enabled!", x0, y, 8.0f, color);
        }
        if (gSLVOptions && gSLVOptions->mNoAssembliesMode)
        {
            y -= 20.0f;
            color = Red;
            AddCentred(mesh, "No Assemblies Mode ON!", x0, y, 8.0f, color);
        }
        y -= 20.0f;
        AddCentred(mesh, first, x0, y, 8.0f, color);
        y -= 20.0f;
        AddCentred(mesh, second, x0, y, 8.0f, Grey);
        y -= 20.0f;
        AddCentred(mesh, third, x0, y, 8.0f, Grey);
        PlaceLogo(*this, VectorF(c.mX, c.mY + 80.0f));
    }
    StepEffect(*this);
}

void Scene::DrawGameLoadingScreen(const std::string& title, const std::string& second)
{
    AdvanceClock(*this);
    if (BeginTexts(*this, GameLogo))
    {
        Mesh& mesh = mHUDMesh;
        const VectorF c = HalfViewport(*this);
        const float y0 = float(int32_t(c.mY - 60.0f));
        const float x1 = float(int32_t(c.mX - 12.0f));
        AddCentred(mesh, "LOADING GLEBORA", x1, y0, 8.0f, White);
        AddDots(mesh, x1 + 68.0f, y0, mLoadingClock);
        float y = float(int32_t(y0 - 80.0f));
        if (gSLVOptions && gSLVOptions->mNoAssembliesMode)
        {
            y -= 20.0f;
            AddCentred(mesh, "No Assemblies Mode ON!", c.mX, y, 8.0f, Red);
        }
        y -= 20.0f;
        const ColorRGBA color(Orange.mRed, Orange.mGreen, Orange.mBlue, HintColor(mLoadingClock).mAlpha);
        AddCentred(mesh, title, c.mX, y, 12.0f, color);
        y -= 26.0f;
        AddCentred(mesh, second, c.mX, y, 8.0f, color);
        PlaceLogo(*this, VectorF(c.mX, c.mY + 100.0f));
    }
    StepEffect(*this);
}

void Scene::UpdateLoadingScreen(bool luaDebugging, const std::string& mainText, const std::string& stageText,
                                const std::string& noticeText)
{
    mLoadingTitle = mainText;
    mLoadingStage = stageText;
    mLoadingNotice = noticeText;
    DrawEngineLoadingScreen(luaDebugging, mainText, stageText, noticeText);
}

void Scene::UpdateSceneLoadingScreen(const std::string& sceneName, const std::string& stageText)
{
    mLoadingTitle = sceneName;
    mLoadingStage = stageText;
    mLoadingNotice.clear();
    DrawGameLoadingScreen(sceneName, stageText);
}

}  // namespace SLV
