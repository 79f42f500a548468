// The light map (screen space: ambient, baked day light, lights and
// light-emitting particles, added up) and the discovery map (world space,
// one channel, painted by the discovering lights and kept across frames).
#pragma once

namespace SLV {

class LayerDraw;
class PSDraw;
class Renderer;
class Scene;

class LightDraw
{
public:
    LightDraw(Renderer& renderer, PSDraw& ps, LayerDraw& layers) : mRenderer(renderer), mPS(ps), mLayers(layers) {}

    void DrawLightMap(Scene* scene, float lightGamma);
    // The light map over the scene, shown in the editor.
    void DrawLightMapView(Scene* scene);
    void DrawDiscoveryMap(Scene* scene);
    void DrawDiscoveryOverlay(Scene* scene);

private:
    Renderer& mRenderer;
    PSDraw& mPS;
    LayerDraw& mLayers;
};

}  // namespace SLV
