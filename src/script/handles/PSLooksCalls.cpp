// How particles look: texture and tiles, colours and fading, rotation,
// frame animation, sizing and blinking. Switching a feature sizes or frees
// its per-particle columns through the PS's own setters.
#include <algorithm>

#include "render/TextureMan.h"
#include "script/handles/PSCalls.h"

namespace SLV::pscall {

// Calls for how particles look, from texture and tiles to fading, rotation, frame animation,
// sizing and blinking. Most hand their value to a PS setter, while blend mode and the final alpha
// multiplier are stored directly. The Reapply functions run a feature's setter again with the
// values the PS already holds, which changes no setting but repeats the setter's work. Sizing has
// one setter for its switch and range, so a call that changes one part passes the other back as
// stored.
void ReapplyFadeAlpha(PS& ps) { ps.SetDoFadeAlpha(ps.mDoFadeAlpha); }
void ReapplyFrameAnim(PS& ps) { ps.SetDoFrameAnim(ps.mDoFrameAnim); }
void ReapplySizing(PS& ps) { ps.SetSizingBy(ps.mDoSizing, ps.mSizingByMin, ps.mSizingByMax); }
void ReapplyColorBlink(PS& ps) { ps.SetDoColorBlink(ps.mDoColorBlink); }
void ReapplyAlphaBlink(PS& ps) { ps.SetDoAlphaBlink(ps.mDoAlphaBlink); }

namespace {

// The texture library's selection, empty when none.
std::u16string SelectedLibTexture()
{
    return gTextureMan ? gTextureMan->mSelectedTexture : std::u16string();
}

// Going through uint32_t makes negative numbers wrap in a defined way: 300 becomes 44, and -1
// becomes 255.
uint8_t ToAlpha(int32_t alpha) { return uint8_t(uint32_t(alpha) & 0xFFu); }

}  // namespace

void SetTexture(const PSWrap& h, const std::string& name)
{
    if (PS* ps = Get(h))
        ps->SetTexture(name);
}

void SetTextureFromLib(const PSWrap& h)
{
    PS* ps = Get(h);
    const std::u16string selected = SelectedLibTexture();
    // An empty selection is not passed on, so calling this with nothing picked in the library
    // keeps the current texture.
    if (ps && !selected.empty())
        ps->SetTextureFromLib(selected);
}

void SetTextureByBP(const PSWrap& h, const std::string& blueprint)
{
    if (PS* ps = Get(h))
        ps->SetTextureByBP(blueprint);
}

void SetTextureByBPPng(const PSWrap& h, const std::string& name)
{
    if (PS* ps = Get(h))
        ps->SetTextureByBPPng(name);
}

VectorI GetMultiTexture(const PSWrap& h)
{
    const PS* ps = Get(h);
    // Without a PS the result is a default VectorI, not an error.
    return ps ? VectorI(ps->mMultiTexture[0], ps->mMultiTexture[1]) : VectorI();
}

void SetMultiTexture(const PSWrap& h, const VectorI& tiles)
{
    if (PS* ps = Get(h))
        ps->SetMultiTexture(tiles.mX, tiles.mY);
}

int32_t GetBlender(const PSWrap& h)
{
    const PS* ps = Get(h);
    return ps ? ps->mParticleMesh.mBlendMode : 0;
}

void SetBlender(const PSWrap& h, int32_t blender)
{
    if (PS* ps = Get(h))
        ps->mParticleMesh.mBlendMode = blender;
}

void SetFinalAlphaMultiplier(const PSWrap& h, int32_t value)
{
    // Out-of-range values move to the nearest end: -5 stores 0 and 300 stores 256. The top is 256,
    // not 255, so the value does not fit in a byte.
    if (PS* ps = Get(h))
        ps->mFinalAlphaMultiplier = std::clamp(value, 0, 256);
}

void SetDoFadeAlpha(const PSWrap& h, bool on)
{
    if (PS* ps = Get(h))
        ps->SetDoFadeAlpha(on);
}

void FadeInAllParticles(const PSWrap& h)
{
    if (PS* ps = Get(h))
        ps->FadeInAllParticles();
}

// Shorthand with a fixed range of 0.6 to 1.4; FadeOutAllParticlesOver lets the script choose both
// ends.
void FadeOutAllParticles(const PSWrap& h) { FadeOutAllParticlesOver(h, 0.6f, 1.4f); }

void FadeOutAllParticlesOver(const PSWrap& h, float min, float max)
{
    if (PS* ps = Get(h))
        ps->FadeOutAllParticles(min, max);
}

void SetParticleRotationStyle(const PSWrap& h, int32_t style)
{
    if (PS* ps = Get(h))
        ps->SetParticleRotationStyle(style);
}

void SetExcludeMOVelocityForRotation(const PSWrap& h, bool on)
{
    if (PS* ps = Get(h))
        ps->SetExcludeMOVelocityForRotation(on);
}

void SetIsLaser(const PSWrap& h, bool on)
{
    if (PS* ps = Get(h))
        ps->SetIsLaser(on);
}

void SetDoFrameAnim(const PSWrap& h, bool on)
{
    if (PS* ps = Get(h))
        ps->SetDoFrameAnim(on);
}

void SetFrameAnimDelay(const PSWrap& h, float seconds)
{
    if (PS* ps = Get(h))
        ps->SetFrameAnimDelay(seconds);
}

void SetDoSizing(const PSWrap& h, bool on)
{
    // The stored range goes along unchanged, so switching sizing off and on again here brings no
    // new numbers in.
    if (PS* ps = Get(h))
        ps->SetSizingBy(on, ps->mSizingByMin, ps->mSizingByMax);
}

void SetSizingBy(const PSWrap& h, const IntervalF& by)
{
    // The stored switch goes along unchanged, so giving a range while sizing is off does not ask
    // for it to be turned on.
    if (PS* ps = Get(h))
        ps->SetSizingBy(ps->mDoSizing, by.mMinValue, by.mMaxValue);
}

void SetDoColorBlink(const PSWrap& h, bool on)
{
    if (PS* ps = Get(h))
        ps->SetDoColorBlink(on);
}

void SetDoAlphaBlink(const PSWrap& h, bool on)
{
    if (PS* ps = Get(h))
        ps->SetDoAlphaBlink(on);
}

int32_t GetAlphaBlinkAlpha1(const PSWrap& h)
{
    const PS* ps = Get(h);
    // The stored byte is widened to int32_t, so scripts read 0 to 255 and never a negative alpha.
    return ps ? ps->mAlphaBlinkAlpha1 : 0;
}

int32_t GetAlphaBlinkAlpha2(const PSWrap& h)
{
    const PS* ps = Get(h);
    return ps ? ps->mAlphaBlinkAlpha2 : 0;
}

// An alpha is a byte: a script's number keeps its low 8 bits, as every byte argument does.
void SetAlphaBlinkAlpha1(const PSWrap& h, int32_t alpha)
{
    if (PS* ps = Get(h))
    {
        // The byte must be stored before the setter runs, so that the setter works with the new
        // alpha. The switch is passed back as it stands, which means this call neither starts nor
        // stops the blinking.
        ps->mAlphaBlinkAlpha1 = ToAlpha(alpha);
        ps->SetDoAlphaBlink(ps->mDoAlphaBlink);
    }
}

void SetAlphaBlinkAlpha2(const PSWrap& h, int32_t alpha)
{
    if (PS* ps = Get(h))
    {
        // Same order as for the first alpha: store, then run the setter again with the switch
        // unchanged.
        ps->mAlphaBlinkAlpha2 = ToAlpha(alpha);
        ps->SetDoAlphaBlink(ps->mDoAlphaBlink);
    }
}

}  // namespace SLV::pscall
