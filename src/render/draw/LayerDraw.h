// The scene's parallax layers from the farthest to the nearest, with what
// lies in them: terrain objects, movable objects and particle systems, the
// light glows, the scene map of zoomed-out frames and the debug wires.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/Color.h"
#include "foundation/Rect.h"
#include "foundation/Vector.h"

namespace SLV {

class MO;
class PSDraw;
class Renderer;
class Scene;
class TO;

class LayerDraw
{
public:
    LayerDraw(Renderer& renderer, PSDraw& ps) : mRenderer(renderer), mPS(ps) {}

    void DrawLayers(Scene* scene, bool viewOverride, bool drawActivityEntries, const VectorI& viewportSize,
                    const RectF& viewRect, bool drawUnlitLayers, bool useFixedTint, const ColorRGBA& fixedTint);
    void DrawMO(MO* mo);
    void DrawLightGlows(Scene* scene);
    void DrawPSsOnTop(Scene* scene);
    void DrawMiniMap(Scene* scene);
    void DrawQuadTrees(Scene* scene);

    // The view of the current layer when it is the main one.
    void SetViewFromLayer(Scene* scene);
    // The view of the scene's layer 0; false when it has none.
    bool SetSceneView(Scene* scene);

private:
    Renderer& mRenderer;
    PSDraw& mPS;
    // The terrain objects of a layer query, kept for the program's life.
    BasicArray<TO*> mTOQuery;
};

}  // namespace SLV
