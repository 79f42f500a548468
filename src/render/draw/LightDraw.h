// The light map (screen space: ambient, baked day light, lights and
// light-emitting particles, added up) and the discovery map (world space,
// one channel, painted by the discovering lights and kept across frames).
#pragma once

#include <cstdint>

namespace SLV {

class LayerDraw;
class PSDraw;
class RectI;
class Renderer;
struct FrameScene;

class LightDraw
{
public:
    LightDraw(Renderer& renderer, PSDraw& ps, LayerDraw& layers) : mRenderer(renderer), mPS(ps), mLayers(layers) {}

    void DrawLightMap(const FrameScene* scene, float lightGamma);
    // The light map over the scene, shown in the editor.
    void DrawLightMapView(const FrameScene* scene);
    void DrawDiscoveryMap(const FrameScene* scene);
    void DrawDiscoveryOverlay(const FrameScene* scene);

private:
    // Whether the light map drawn last is the one the scene would draw now
    // over the drawn part of the window: the same scene, view, day light and
    // lights, with nothing that moves by itself (holograms, ray lights,
    // particles). A still scene keeps its map.
    bool LightMapAsLastDrawn(const FrameScene& scene, float dayShift, const RectI& drawn);

    Renderer& mRenderer;
    PSDraw& mPS;
    LayerDraw& mLayers;
    uint64_t mLightMapKey = 0;
    bool mLightMapKeyKept = false;
};

}  // namespace SLV
