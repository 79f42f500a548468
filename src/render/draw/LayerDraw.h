// The scene's parallax layers from the farthest to the nearest, with what
// lies in them: terrain objects, movable objects and particle systems, the
// light glows, the constructs growing, their holograms and joint marks, the scene map of
// zoomed-out frames and the debug wires.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/Color.h"
#include "foundation/Rect.h"
#include "foundation/Vector.h"

namespace SLV {

class Construct;
class Layer;
class RectI;
class Mesh;
class MO;
class PSDraw;
class Renderer;
struct FrameScene;
struct SceneCore;
class TO;
class WStringArray;

// How one pass draws the scene's layers.
struct LayersPass
{
    // A picture's own view: no zoomed-out cut and no map, and hidden
    // objects stay hidden in the editor too.
    bool mViewOverride = false;
    // Every activity entry, not only the edited ones.
    bool mActivityEntries = false;
    bool mUnlitLayers = true;
    // The day layers take this tint instead of the day light's.
    bool mUseFixedTint = false;
    ColorRGBA mFixedTint = OpaqueWhite;
    // Leave out of a large picture what opaque pictures of nearer layers
    // cover later; only for a pass into the whole viewport without a scissor.
    bool mSkipCovered = false;
};

class LayerDraw
{
public:
    LayerDraw(Renderer& renderer, PSDraw& ps) : mRenderer(renderer), mPS(ps) {}

    void DrawLayers(const FrameScene* scene, const LayersPass& pass);
    void DrawMO(MO* mo);
    // A construct's hologram: its linked particle systems behind and in
    // front of each of its MOs, the MO once plain and three times added.
    void DrawConstruct(const Construct* construct, const FrameScene& scene);
    void DrawLightGlows(const FrameScene* scene);
    // The window pixels (GL's, bottom row first) the play frame's layers draw
    // with the light map, which is read nowhere else; a margin keeps the
    // filtered edges. False when they cannot be bounded (the editor, the
    // light map shown, a parallax texture in a lit layer): all of them then.
    bool LitWindowArea(const FrameScene& scene, const VectorI& window, RectI& area);
    void DrawPSsOnTop(const FrameScene* scene);
    void DrawMiniMap(const FrameScene* scene);
    void DrawQuadTrees(const FrameScene* scene);

    // The game's list of library blueprints to save again, filled while
    // activity entries show a blueprint without its own preview picture.
    void SetBlueprintsToResave(WStringArray* list) { mBlueprintsToResave = list; }

    // The view of the current layer when it is the main one.
    void SetViewFromLayer(const SceneCore& core);
    // The view of the scene's layer 0; false when it has none.
    bool SetSceneView(const FrameScene* scene);

private:
    // Where the opaque pictures of a layer will cover what is drawn before
    // them: a convex window polygon (GL's pixels, bottom row first).
    struct Cover
    {
        int32_t mLayer = 0;
        int32_t mFirst = 0;
        int32_t mCount = 0;
        RectF mBox;
    };
    void FindCovers(const FrameScene& s, const LayersPass& pass, bool onlyFarLayers, float angleFraction);
    // Draws the mesh of a layer once per window rectangle it still shows in
    // under the covers of nearer layers; false when it draws it whole.
    template <typename Draw>
    bool DrawUncovered(const Mesh& mesh, const Layer& layer, int32_t index, Draw draw);
    // The rectangles of box (window pixels) left shown by the covers of
    // layers nearer than index, in bands of rows, into mShownRects; the
    // pixels left out.
    int64_t CutIntoBands(const RectI& box, int32_t index, int32_t band);
    void DrawActivityEntries(const FrameScene& s, bool viewOverride, bool drawActivityEntries);
    // Each construct's joints: green where they will hold, blinking red where not.
    void DrawConstructJoints(const FrameScene& s);

    Renderer& mRenderer;
    PSDraw& mPS;
    // The terrain objects of a layer query, kept for the program's life.
    BasicArray<TO*> mTOQuery;
    // The constructs of a frame not yet drawn in their MO's place, reused.
    BasicArray<const Construct*> mConstructsLeft;
    // The frame's covers, their window points and the rectangles a mesh
    // still shows in, reused.
    BasicArray<Cover> mCovers;
    BasicArray<VectorF> mCoverPoints;
    BasicArray<VectorF> mCore;
    BasicArray<RectI> mShownRects;
    WStringArray* mBlueprintsToResave = nullptr;
};

}  // namespace SLV
