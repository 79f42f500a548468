// The "PS" methods of the particles' looks: texture, colour and fading,
// rotation, frame animation, sizing and blinking.
#include "script/bind/detail/LuaPSTables.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

namespace SLV {

// Plain settings: Lua name, field.
#define SLV_PS_LOOKS_FIELDS(X)                                \
    X(UseOriginalTextureSize, mUseOriginalTextureSize)        \
    X(StartFrameIsRandom, mStartFrameIsRandom)                \
    X(Color1, mColor1)                                        \
    X(Color2, mColor2)                                        \
    X(ParticleFlipY, mParticleFlipY)                          \
    X(ParticleStretch, mParticleStretch)                      \
    X(FrameAnimBackward, mFrameAnimBackward)                  \
    X(RenderInScene, mRenderInScene)                          \
    X(RenderInLightMap, mRenderInLightMap)                    \
    X(RenderAboveAll, mRenderAboveAll)                        \
    X(DrawWireFrame, mDrawWireFrame)
// Settings whose setter re-applies a feature: Lua name, field, re-apply.
#define SLV_PS_LOOKS_FIELDS_THEN(X)                                       \
    X(FrameAnimLoopType, mFrameAnimLoopType, ReapplyFrameAnim)            \
    X(ColorBlinkColor1Random, mColorBlinkColor1Random, ReapplyColorBlink) \
    X(ColorBlinkColor2Random, mColorBlinkColor2Random, ReapplyColorBlink) \
    X(ColorBlinkColor1, mColorBlinkColor1, ReapplyColorBlink)             \
    X(ColorBlinkColor2, mColorBlinkColor2, ReapplyColorBlink)             \
    X(AlphaBlinkAlpha1Random, mAlphaBlinkAlpha1Random, ReapplyAlphaBlink) \
    X(AlphaBlinkAlpha2Random, mAlphaBlinkAlpha2Random, ReapplyAlphaBlink)
// The last argument names the feature that has to be applied again after a write. It must fit the
// fields, and a wrong but existing name may well compile: FrameAnimFPS shares ReapplyFrameAnim
// with FrameAnimLoopType in the list above, and the three fade pairs share ReapplyFadeAlpha. The
// names are written without a namespace because the macro is expanded inside AddPSLooksMethods,
// where pscall is open.
#define SLV_PS_LOOKS_PAIRS_THEN(X)                                                            \
    X(FadeAlphaFadeIn, mFadeAlphaFadeInMin, mFadeAlphaFadeInMax, ReapplyFadeAlpha)            \
    X(FadeAlphaStayIn, mFadeAlphaStayInMin, mFadeAlphaStayInMax, ReapplyFadeAlpha)            \
    X(FadeAlphaFadeOut, mFadeAlphaFadeOutMin, mFadeAlphaFadeOutMax, ReapplyFadeAlpha)         \
    X(FrameAnimFPS, mFrameAnimFPSMin, mFrameAnimFPSMax, ReapplyFrameAnim)                     \
    X(ColorBlinkInterval, mColorBlinkIntervalMin, mColorBlinkIntervalMax, ReapplyColorBlink)  \
    X(AlphaBlinkInterval, mAlphaBlinkIntervalMin, mAlphaBlinkIntervalMax, ReapplyAlphaBlink)
// Getters whose setters are calls of their own.
#define SLV_PS_LOOKS_GETTERS(X)                                      \
    X(Texture, mTextureName)                                         \
    X(FinalAlphaMultiplier, mFinalAlphaMultiplier)                   \
    X(DoFadeAlpha, mDoFadeAlpha)                                     \
    X(ParticleRotationStyle, mParticleRotationStyle)                 \
    X(ExcludeMOVelocityForRotation, mExcludeMOVelocityForRotation)   \
    X(IsLaser, mIsLaser)                                             \
    X(DoFrameAnim, mDoFrameAnim)                                     \
    X(FrameAnimDelay, mFrameAnimDelay)                               \
    X(DoSizing, mDoSizing)                                           \
    X(DoColorBlink, mDoColorBlink)                                   \
    X(DoAlphaBlink, mDoAlphaBlink)

// Defined outside any unnamed namespace because RegisterPSClass in LuaPS.cpp calls it. It only
// adds to the class it is given and leaves the registration to that caller.
void AddPSLooksMethods(luabind::class_<PSWrap>& ps)
{
    using namespace pscall;
    // Four lists with four binding macros, chained on one ps expression. The plain fields take
    // effect by being stored, the two THEN lists store and then re-apply, and the last list binds
    // reading alone. When a setting is moved between lists, its argument count must match the new
    // list's macro: FrameAnimLoopType has three arguments, FrameAnimFPS four, Texture two.
    ps SLV_PS_LOOKS_FIELDS(SLV_PS_FIELD) SLV_PS_LOOKS_FIELDS_THEN(SLV_PS_FIELD_THEN)
        SLV_PS_LOOKS_PAIRS_THEN(SLV_PS_PAIR_THEN) SLV_PS_LOOKS_GETTERS(SLV_PS_GET);
    // These do not fit the lists. SizingBy is read as a pair but written by one call, and the mini
    // map flag is read under an "Is" name. FadeOutAllParticles is registered twice, and luabind
    // picks the function by the arguments of the script's call, so the two must keep different
    // parameters. AlphaBlinkAlpha1 and AlphaBlinkAlpha2 are calls both ways, although their Random
    // flags stand in the re-apply list. The setters for the getter list are bound here as well, so
    // a new getter entry needs its SLV_PS_CALL line in this chain.
    ps.def("GetSizingBy", &ReadPair<&PS::mSizingByMin, &PS::mSizingByMax>)
        .def("IsMiniMapPS", &Read<&PS::mMiniMapPS>)
        .def("SetMiniMapPS", &Write<&PS::mMiniMapPS>)
        .def("FadeOutAllParticles", &FadeOutAllParticles)
        .def("FadeOutAllParticles", &FadeOutAllParticlesOver)
        SLV_PS_CALL(SetTexture)
        SLV_PS_CALL(SetTextureFromLib)
        SLV_PS_CALL(SetTextureByBP)
        SLV_PS_CALL(SetTextureByBPPng)
        SLV_PS_CALL(GetMultiTexture)
        SLV_PS_CALL(SetMultiTexture)
        SLV_PS_CALL(GetBlender)
        SLV_PS_CALL(SetBlender)
        SLV_PS_CALL(SetFinalAlphaMultiplier)
        SLV_PS_CALL(SetDoFadeAlpha)
        SLV_PS_CALL(FadeInAllParticles)
        SLV_PS_CALL(SetParticleRotationStyle)
        SLV_PS_CALL(SetExcludeMOVelocityForRotation)
        SLV_PS_CALL(SetIsLaser)
        SLV_PS_CALL(SetDoFrameAnim)
        SLV_PS_CALL(SetFrameAnimDelay)
        SLV_PS_CALL(SetDoSizing)
        SLV_PS_CALL(SetSizingBy)
        SLV_PS_CALL(SetDoColorBlink)
        SLV_PS_CALL(SetDoAlphaBlink)
        SLV_PS_CALL(GetAlphaBlinkAlpha1)
        SLV_PS_CALL(GetAlphaBlinkAlpha2)
        SLV_PS_CALL(SetAlphaBlinkAlpha1)
        SLV_PS_CALL(SetAlphaBlinkAlpha2);
}

#undef SLV_PS_LOOKS_FIELDS
#undef SLV_PS_LOOKS_FIELDS_THEN
#undef SLV_PS_LOOKS_PAIRS_THEN
#undef SLV_PS_LOOKS_GETTERS

}  // namespace SLV
