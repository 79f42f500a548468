// The editor's marks over the world: activity entries, movable-object and
// joint debug meshes, terrain-object outlines, particle-system and light
// marks, the world grid's views, water outlines, the selection summary, the
// measuring lines and the zone names. It only draws meshes the owners built
// (rebuilding the stale ones) and changes no simulated state.
#pragma once

#include <cstdint>

namespace SLV {

class HUDDraw;
class Layer;
class Renderer;
class Scene;
class TO;

class OverlayDraw
{
public:
    OverlayDraw(Renderer& renderer, HUDDraw& hud) : mRenderer(renderer), mHUD(hud) {}

    void Draw(Scene& scene);

private:
    bool SetLayerView(const Layer* layer);
    void DrawActivityEntries(Scene& scene, int32_t mode);
    void DrawLayerObjects(Scene& scene, Layer& layer, int32_t mode);
    void DrawMOs(Scene& scene, int32_t mode);
    void DrawJoints(Scene& scene, int32_t mode);
    void DrawTO(Scene& scene, Layer& layer, TO& to);
    void DrawWorldGridViews(Scene& scene, int32_t mode);
    void DrawLights(Scene& scene, int32_t mode);
    void DrawSelectionSummary(Scene& scene);
    void DrawMeasureLines(Scene& scene);
    void DrawZoneNames(Scene& scene);

    Renderer& mRenderer;
    HUDDraw& mHUD;
};

}  // namespace SLV
