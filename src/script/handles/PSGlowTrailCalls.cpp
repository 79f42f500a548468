// The glow sprite and the trail of each particle.
#include "render/TextureMan.h"
#include "script/handles/PSCalls.h"

namespace SLV::pscall {

namespace {

// Calls that set up the glow sprite and the trail drawn with particles. A texture comes by name or
// from the texture library's selection, which is read here and is empty when there is no library.
// The glow's three render flags share one PS setter, so a call that changes one passes the other
// two back as they stand. Blend modes skip the setters and are written straight into the glow and
// trail meshes.
std::u16string SelectedLibTexture()
{
    return gTextureMan ? gTextureMan->mSelectedTexture : std::u16string();
}

}  // namespace

void SetGlowTexture(const PSWrap& h, const std::string& name)
{
    if (PS* ps = Get(h))
        ps->SetGlowTexture(name);
}

void SetGlowTextureNull(const PSWrap& h)
{
    if (PS* ps = Get(h))
        ps->ClearGlowTexture();
}

void SetGlowTextureFromLib(const PSWrap& h)
{
    PS* ps = Get(h);
    const std::u16string selected = SelectedLibTexture();
    // With nothing selected the present glow texture stays; SetGlowTextureNull is the call that
    // clears it.
    if (ps && !selected.empty())
        ps->SetGlowTextureFromLib(selected);
}

// The shared setter takes its flags in the order scene, light map, above all. Swapping two would
// still compile, as they are all bools.
void SetGlowRenderInScene(const PSWrap& h, bool on)
{
    if (PS* ps = Get(h))
        ps->SetGlowRenderFlags(on, ps->mGlowRenderInLightMap, ps->mGlowRenderAboveAll);
}

void SetGlowRenderInLightMap(const PSWrap& h, bool on)
{
    if (PS* ps = Get(h))
        ps->SetGlowRenderFlags(ps->mGlowRenderInScene, on, ps->mGlowRenderAboveAll);
}

void SetGlowRenderAboveAll(const PSWrap& h, bool on)
{
    if (PS* ps = Get(h))
        ps->SetGlowRenderFlags(ps->mGlowRenderInScene, ps->mGlowRenderInLightMap, on);
}

// The style as a whole number: any int32 value is kept, as a file keeps it.
int32_t GetGlowRotationStyle(const PSWrap& h)
{
    const PS* ps = Get(h);
    // The 0 given without a PS reads the same as a stored 0, so a script can't tell them apart by
    // this value.
    return ps ? int32_t(ps->mGlowRotationStyle) : 0;
}

void SetGlowRotationStyle(const PSWrap& h, int32_t style)
{
    if (PS* ps = Get(h))
        ps->SetGlowRotationStyle(PSRotation(style));
}

int32_t GetGlowBlender(const PSWrap& h)
{
    const PS* ps = Get(h);
    return ps ? ps->mGlowMesh.mBlendMode : 0;
}

void SetGlowBlender(const PSWrap& h, int32_t blender)
{
    // The glow mesh has its own blend mode, apart from those of the particle and trail meshes, so
    // changing it leaves the other two alone.
    if (PS* ps = Get(h))
        ps->mGlowMesh.mBlendMode = blender;
}

void SetAllowTrail(const PSWrap& h, bool on)
{
    if (PS* ps = Get(h))
        ps->SetAllowTrail(on);
}

void SetTrailTexture(const PSWrap& h, const std::string& name)
{
    if (PS* ps = Get(h))
        ps->SetTrailTexture(name);
}

void SetTrailTextureFromLib(const PSWrap& h)
{
    PS* ps = Get(h);
    const std::u16string selected = SelectedLibTexture();
    // An empty selection leaves the trail texture as it was.
    if (ps && !selected.empty())
        ps->SetTrailTextureFromLib(selected);
}

void SetAllowTrailByDistance(const PSWrap& h, bool on)
{
    if (PS* ps = Get(h))
        ps->SetAllowTrailByDistance(on);
}

int32_t GetTrailBlender(const PSWrap& h)
{
    const PS* ps = Get(h);
    return ps ? ps->mTrailMesh.mBlendMode : 0;
}

void SetTrailBlender(const PSWrap& h, int32_t blender)
{
    if (PS* ps = Get(h))
        ps->mTrailMesh.mBlendMode = blender;
}

}  // namespace SLV::pscall
