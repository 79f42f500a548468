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
struct FrameScene;
class TO;

class OverlayDraw
{
public:
    OverlayDraw(Renderer& renderer, HUDDraw& hud) : mRenderer(renderer), mHUD(hud) {}

    void Draw(const FrameScene& scene);

private:
    bool SetLayerView(const Layer* layer);
    void DrawActivityEntries(const FrameScene& scene, int32_t mode);
    void DrawLayerObjects(const FrameScene& scene, Layer& layer, int32_t mode);
    void DrawMOs(const FrameScene& scene, int32_t mode);
    void DrawJoints(const FrameScene& scene, int32_t mode);
    void DrawTO(const FrameScene& scene, Layer& layer, TO& to);
    void DrawWorldGridViews(const FrameScene& scene, int32_t mode);
    void DrawLights(const FrameScene& scene, int32_t mode);
    void DrawSelectionSummary(const FrameScene& scene);
    void DrawMeasureLines(const FrameScene& scene);
    void DrawZoneNames(const FrameScene& scene);

    Renderer& mRenderer;
    HUDDraw& mHUD;
};

}  // namespace SLV
