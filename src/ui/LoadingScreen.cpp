/*
 * Each draw call runs the same path: advance a real-time clock, add the text lines to the scene's
 * HUD mesh around the view's centre, place the logo in its own mesh, then step the particle
 * effect. The engine and game screens share the helpers and the state behind them, so clock, logo
 * texture and effect carry on from one to the other. The clock has to go first, since the pulsing
 * texts and the effect both use the time it adds. Texts and logo are left out when the font cannot
 * be had, but the effect still runs.
 */
#include "ui/LoadingScreen.h"

#include <SDL2/SDL_timer.h>

#include <algorithm>
#include <cmath>

#include "assembly/Assembly.h"
#include "foundation/settings/SLVConfig.h"
#include "gameplay/SceneContent.h"
#include "particles/PS.h"
#include "render/Texture.h"
#include "render/TextureMan.h"
#include "world/SceneCameras.h"
#include "world/SceneDrawing.h"
#include "world/SceneStep.h"

namespace SLV {

namespace {

const ColorRGBA NoticeOrange{255, 180, 0, 255};
const ColorRGBA Grey{100, 100, 100, 255};
const char* const EngineLogo = "SLV Logo\\Solvane-Full-Colour-NoFX-With-Texture-Twitch.png";
const char* const GameLogo = "SLV Logo\\Glebora Kelvans Logo Medium.png";
const char16_t* const LoadingEffectFile = u"Solvane Engine Loading Effect.png";

// Centred on x at the bitmap font's width: 4 pixels per character at size 8, 6 at 12.
void AddCentred(Mesh& mesh, const std::string& text, float x, float y, float size, const ColorRGBA& color)
{
    // The caller still moves its y past an empty text, so the row stays blank and later rows keep
    // their places.
    if (text.empty())
        return;
    const float half = size * 0.5f;
    mesh.AddTextAt(text, VectorF(x - half * float(text.size()), y), size, color);
}

// t is the seconds since a dot's turn began. A negative t gives the faintest alpha, 25, and full
// alpha comes after a third of a second.
uint8_t PulseAlpha(float t)
{
    return uint8_t(255.0f * std::clamp(3.0f * t, 0.1f, 1.0f));
}

// The dots light up half a second apart in a cycle of 1.5 seconds. At clock 2.2, t is 0.7: the
// first dot is full, the second, 0.2 s into its turn, is at about 153, and the third still waits
// at 25.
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

uint8_t ToByte(float value)
{
    const float v = std::round(value * 255.0f);
    return uint8_t(v < 0.0f ? 0.0f : v > 255.0f ? 255.0f : v);
}

}  // namespace

// Real time since the last pass: 10 ms on the first, 1 ms when the ticks
// went backwards, at most 100 ms.
LoadingScreen::LoadingScreen(SceneCore& core, SceneCameras& cameras, SceneDrawing& drawing, SceneContent& content)
    : mStep(StepOf(core)), mCameras(cameras), mDrawing(drawing), mContent(content)
{
}

void LoadingScreen::AdvanceClock()
{
    const double now = double(SDL_GetTicks());
    // A negative last tick means no pass has run yet; real ticks are unsigned, so they cannot be
    // mistaken for it.
    if (mLoadingLastTick < 0.0)
        mLoadingLastTick = now - 10.0;
    double dt = now - mLoadingLastTick;
    // SDL's 32-bit tick count wraps to 0 after about 49 days.
    if (dt < 0.0)
        dt = 1.0;
    // A long blocking load between two passes must not swallow the fade: with this cap a pass
    // takes off 0.2 at most, so a fade from 1.0 lasts at least five passes.
    dt = std::min(dt, 100.0);
    const float seconds = float(dt * 0.001);
    mLoadingClock += seconds;
    mLoadingEffectTime += seconds;
    mLoadingLastTick = now;
    ++mLoadingFadeCounter;
    if (mLoadingFading)
    {
        // A fade from 1.0 takes half a second of clock time.
        mLoadingFade -= 2.0f * seconds;
        if (mLoadingFade <= 0.0f)
        {
            mLoadingFade = 0.0f;
            mLoadingFading = false;
        }
    }
}

VectorF LoadingScreen::HalfViewport() const
{
    VectorF size = mCameras.mEditCamera.mViewportSize;
    // Written as negations so that a NaN size falls back to the step's viewport too, as a zero or
    // negative one does.
    if (!(size.mX > 0.0f) || !(size.mY > 0.0f))
        size = mStep.mViewport.GetVectorF();
    return VectorF(size.mX * 0.5f, size.mY * 0.5f);
}

// The texts' font and the logo are taken once, on the first pass.
bool LoadingScreen::BeginTexts(const char* logo)
{
    Mesh& mesh = mDrawing.mHUDMesh;
    // Once a try has left the mesh without a texture, later passes stop here instead of asking for
    // the font again.
    if (!mesh.mTexture && mLoadingFontTried)
        return false;
    const bool first = !mLoadingFontTried;
    mLoadingFontTried = true;
    if (first && gTextureMan)
        mLoadingLogoTexture = gTextureMan->AcquireTextureUtf8(logo, mLoadingLogoTexture);
    return mesh.UseDefaultFont();
}

void LoadingScreen::PlaceLogo(const VectorF& centre)
{
    Texture* logo = mLoadingLogoTexture;
    if (!logo)
        return;
    // Half the texture's own size to each side, so the logo shows at one texel per pixel.
    const VectorF half(logo->GetSizeF().mX * 0.5f, logo->GetSizeF().mY * 0.5f);
    mLoadingLogoMesh.SetQuad(logo, RectF(centre - half, centre + half), OpaqueWhite, false, false);
}

// The effect file is tried once; its first system is stepped at the scene's step length.
void LoadingScreen::StepEffect()
{
    // A null result sets the failed flag, which keeps later passes from loading the file again.
    if (!mLoadingEffect && !mLoadingEffectFailed)
    {
        mLoadingEffect = mContent.LoadPSAssembly(LoadingEffectFile);
        mLoadingEffectFailed = mLoadingEffect == nullptr;
    }
    Assembly* effect = mLoadingEffect;
    if (!effect || effect->mPSs.count <= 0 || !effect->mPSs.data[0])
        return;
    // A backlog is dropped rather than caught up with a burst of steps: 0.01 s left over plus a
    // capped pass of 0.1 s is cut back to 0.01.
    if (mLoadingEffectTime > 0.1f)
        mLoadingEffectTime = 0.01f;
    const float step = mStep.mDt;
    // With a step of 0 or less the loop below would never end.
    if (!(step > 0.0f))
        return;
    PS* ps = effect->mPSs.data[0];
    // Whole steps only; the rest waits for the next pass. With a step of 0.02, 0.05 s runs two
    // steps and leaves 0.01.
    while (mLoadingEffectTime >= step)
    {
        mLoadingEffectTime -= step;
        ps->Update(true);
        ps->Update(false);
    }
}

void LoadingScreen::DrawEngineLoadingScreen(bool luaDebugging, const std::string& first,
                                            const std::string& second, const std::string& third)
{
    AdvanceClock();
    if (BeginTexts(EngineLogo))
    {
        Mesh& mesh = mDrawing.mHUDMesh;
        const VectorF c = HalfViewport();
        // Cut to whole pixels, so that the bitmap font's glyphs sit on the pixel grid.
        const float y0 = float(int32_t(c.mY - 60.0f));
        float x0 = float(int32_t(c.mX - 4.0f));
        AddCentred(mesh, "LOADING", x0, y0, 8.0f, OpaqueWhite);
        // The word's 7 characters reach 28 pixels to each side of x0, so the dots start where it
        // ends.
        AddDots(mesh, x0 + 28.0f, y0, mLoadingClock);
        float y = y0 - 100.0f;
        AddCentred(mesh, gSLVOptions ? gSLVOptions->mBuildLabel : std::string("TEST BUILD"), x0, y, 8.0f, NoticeOrange);
        y -= 12.0f;
        AddCentred(mesh, "WORK IN PROGRESS", x0, y, 8.0f, NoticeOrange);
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
            // The colour stays red for the first text below, which otherwise pulses with the
            // hints.
            color = OpaqueRed;
            AddCentred(mesh, "No Assemblies Mode ON!", x0, y, 8.0f, color);
        }
        y -= 20.0f;
        AddCentred(mesh, first, x0, y, 8.0f, color);
        y -= 20.0f;
        AddCentred(mesh, second, x0, y, 8.0f, Grey);
        y -= 20.0f;
        AddCentred(mesh, third, x0, y, 8.0f, Grey);
        PlaceLogo(VectorF(c.mX, c.mY + 80.0f));
    }
    StepEffect();
}

void LoadingScreen::DrawGameLoadingScreen(const std::string& title, const std::string& second)
{
    AdvanceClock();
    if (BeginTexts(GameLogo))
    {
        Mesh& mesh = mDrawing.mHUDMesh;
        const VectorF c = HalfViewport();
        const float y0 = float(int32_t(c.mY - 60.0f));
        const float x1 = float(int32_t(c.mX - 12.0f));
        AddCentred(mesh, "LOADING GLEBORA", x1, y0, 8.0f, OpaqueWhite);
        // 15 characters reach 60 pixels from the centre; 8 more leave a gap before the dots.
        AddDots(mesh, x1 + 68.0f, y0, mLoadingClock);
        float y = float(int32_t(y0 - 80.0f));
        if (gSLVOptions && gSLVOptions->mNoAssembliesMode)
        {
            y -= 20.0f;
            AddCentred(mesh, "No Assemblies Mode ON!", c.mX, y, 8.0f, OpaqueRed);
        }
        y -= 20.0f;
        // The notice's orange with the hint's pulsing alpha.
        const ColorRGBA color(NoticeOrange.mRed, NoticeOrange.mGreen, NoticeOrange.mBlue, HintColor(mLoadingClock).mAlpha);
        AddCentred(mesh, title, c.mX, y, 12.0f, color);
        y -= 26.0f;
        AddCentred(mesh, second, c.mX, y, 8.0f, color);
        PlaceLogo(VectorF(c.mX, c.mY + 100.0f));
    }
    StepEffect();
}

void LoadingScreen::UpdateLoadingScreen(bool luaDebugging, const std::string& mainText,
                                        const std::string& stageText, const std::string& noticeText)
{
    mLoadingTitle = mainText;
    mLoadingStage = stageText;
    mLoadingNotice = noticeText;
    DrawEngineLoadingScreen(luaDebugging, mainText, stageText, noticeText);
}

ColorRGBA LoadingScreen::GetLoadingFadeColor() const
{
    if (!mLoadingFading)
        return ColorRGBA(0, 0, 0, 0);
    // Black thickens as the fade runs down: 1.0 gives alpha 0, 0.25 gives 255 - 64 = 191.
    return ColorRGBA(0, 0, 0, uint8_t(255.0f - ToByte(mLoadingFade)));
}

void LoadingScreen::UpdateSceneLoadingScreen(const std::string& sceneName, const std::string& stageText)
{
    mLoadingTitle = sceneName;
    mLoadingStage = stageText;
    // This screen has no notice, so one kept by the start-up screen must not linger.
    mLoadingNotice.clear();
    DrawGameLoadingScreen(sceneName, stageText);
}

}  // namespace SLV
