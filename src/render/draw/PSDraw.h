// Particle systems into render commands: the five vertex builds of a system
// (sprites, glow, trails and the laser forms) and the tree walks that pick
// which of them a pass draws.
#pragma once

#include <cstdint>

namespace SLV {

class PS;
class Renderer;
class Scene;
struct FrameScene;

// A layer filter that passes every layer.
constexpr int32_t PSDrawAllLayers = 65535;

// What one drawing pass over particle systems takes.
struct PSPass
{
    int32_t mLayerFilter = PSDrawAllLayers;
    bool mAllowWires = false;
    bool mLightMap = false;
    // Only systems on layer 0 linked to an MO, behind it or in front of it.
    bool mLinked = false;
    bool mBehind = false;
    bool mOnTop = false;
    // Only the mini-map systems' trees (a flat pass draws only them, or only the others).
    bool mMiniMap = false;
    float mAlpha = 1.0f;
};

class PSDraw
{
public:
    explicit PSDraw(Renderer& renderer) : mRenderer(renderer) {}


    // One system and its children in a pass: the layer filter, the light-map,
    // linked, on-top and mini-map passes choose the flags that draw.
    void DrawPS(PS* ps, const PSPass& pass);
    // A flat pass culled by the root's whole tree; the layer and linked
    // switches play no part.
    void DrawPSPass(PS* ps, const PSPass& pass);
    void DrawPSInScene(PS* ps, bool allowWires);

    // The alpha scale multiplies the system's fade factor.
    bool DrawPSParticles(PS* ps, bool secondPass, bool additive, float alphaScale);
    bool DrawPSGlow(PS* ps, bool secondPass, bool additive, float alphaScale);
    bool DrawPSTrails(PS* ps, bool secondPass, bool additive, float alphaScale);
    bool DrawPSParticlesIndexed(PS* ps, bool secondPass, bool additive, float alphaScale);
    bool DrawPSGlowIndexed(PS* ps, bool secondPass, bool additive, float alphaScale);

private:
    // Trails, then particles, then glow, as the set's switches ask.
    enum class FlagSet
    {
        Scene,
        LightMap,
        AboveAll,
    };
    void DrawFlagSet(PS* ps, FlagSet set, bool wires, bool lightMap, float alpha);

    Renderer& mRenderer;
};

}  // namespace SLV
