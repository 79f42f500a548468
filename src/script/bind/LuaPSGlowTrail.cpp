// The "PS" methods of the glow sprite and the trail.
#include "script/bind/detail/LuaPSTables.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

namespace SLV {

// Plain settings: Lua name, field.
#define SLV_PS_GLOW_TRAIL_FIELDS(X)                             \
    X(GlowSizeMultiply, mGlowSizeMultiply)                      \
    X(GlowColor1, mGlowColor1)                                  \
    X(GlowColor2, mGlowColor2)                                  \
    X(FinalGlowAlphaMultiplier, mFinalGlowAlphaMultiplier)      \
    X(GlowColorCopy, mGlowColorCopy)                            \
    X(GlowAlphaCopy, mGlowAlphaCopy)                            \
    X(GlowStretch, mGlowStretch)                                \
    X(GlowFlipY, mGlowFlipY)                                    \
    X(TrailPercentage, mTrailPercentage)                        \
    X(RenderTrailInScene, mRenderTrailInScene)                  \
    X(RenderTrailInLightMap, mRenderTrailInLightMap)            \
    X(RenderTrailAboveAll, mRenderTrailAboveAll)                \
    X(TrailLength, mTrailLength)                                \
    X(TrailWidth, mTrailWidth)                                  \
    X(TrailMulWidth, mTrailMulWidth)                            \
    X(TrailColor1, mTrailColor1)                                \
    X(TrailColor2, mTrailColor2)                                \
    X(TrailInheritRGB, mTrailInheritRGB)                        \
    X(TrailInheritAlpha, mTrailInheritAlpha)
// An entry gives one Lua name and the two fields behind it, in the order first end, second end.
// The fields have the same kind of value, so swapped ends would still compile. The switch
// AllowTrailByDistance is not part of the TrailByDistance pair; it stands in the getter list
// below.
#define SLV_PS_GLOW_TRAIL_PAIRS(X)                           \
    X(GlowSize, mGlowSizeMin, mGlowSizeMax)                  \
    X(TrailByDistance, mTrailByDistanceMin, mTrailByDistanceMax)
// Getters whose setters are calls of their own.
#define SLV_PS_GLOW_TRAIL_GETTERS(X)                     \
    X(GlowTexture, mGlowTextureName)                     \
    X(GlowRenderInScene, mGlowRenderInScene)             \
    X(GlowRenderInLightMap, mGlowRenderInLightMap)       \
    X(GlowRenderAboveAll, mGlowRenderAboveAll)           \
    X(AllowTrail, mAllowTrail)                           \
    X(TrailTexture, mTrailTextureName)                   \
    X(AllowTrailByDistance, mAllowTrailByDistance)

// LuaPS.cpp repeats this signature in a declaration of its own, without a shared header, so a
// change here has to be made there too or the program will not link.
void AddPSGlowTrailMethods(luabind::class_<PSWrap>& ps)
{
    using namespace pscall;
    // The list a setting stands in decides how it is written. Moving an entry from the getter list
    // to the field list would let scripts store the value without the call that now sets it. The
    // two texture entries read a name field, so scripts get the texture's name back and not the
    // texture.
    ps SLV_PS_GLOW_TRAIL_FIELDS(SLV_PS_FIELD) SLV_PS_GLOW_TRAIL_PAIRS(SLV_PS_PAIR)
        SLV_PS_GLOW_TRAIL_GETTERS(SLV_PS_GET);
    // Every entry of the getter list has its setter here, and a new entry needs one too, or
    // scripts could read the setting but not change it. The rotation style and the two blenders
    // use a call in both directions, so they appear in none of the lists above.
    ps SLV_PS_CALL(SetGlowTexture)
        SLV_PS_CALL(SetGlowTextureNull)
        SLV_PS_CALL(SetGlowTextureFromLib)
        SLV_PS_CALL(SetGlowRenderInScene)
        SLV_PS_CALL(SetGlowRenderInLightMap)
        SLV_PS_CALL(SetGlowRenderAboveAll)
        SLV_PS_CALL(GetGlowRotationStyle)
        SLV_PS_CALL(SetGlowRotationStyle)
        SLV_PS_CALL(GetGlowBlender)
        SLV_PS_CALL(SetGlowBlender)
        SLV_PS_CALL(SetAllowTrail)
        SLV_PS_CALL(SetTrailTexture)
        SLV_PS_CALL(SetTrailTextureFromLib)
        SLV_PS_CALL(SetAllowTrailByDistance)
        SLV_PS_CALL(GetTrailBlender)
        SLV_PS_CALL(SetTrailBlender);
}

#undef SLV_PS_GLOW_TRAIL_FIELDS
#undef SLV_PS_GLOW_TRAIL_PAIRS
#undef SLV_PS_GLOW_TRAIL_GETTERS

}  // namespace SLV
