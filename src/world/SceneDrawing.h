// What the world drawing keeps of a scene between frames: the ambient light,
// the full-screen fade, the mini map, the scene map baked for zoomed-out
// frames, the lights found in the view, the screen meshes, the ray lights'
// tables and the cross-fade switch; the drawing in render/draw/ reads and
// fills them. Also the queue of particle systems re-filed in their layers
// before a frame is drawn.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/Color.h"
#include "foundation/Rect.h"
#include "foundation/Timer.h"
#include "render/Mesh.h"

namespace SLV {

class Light;
class PS;
class SceneCameras;
class RayGridTable;
struct SceneCore;
struct SceneLists;

class SceneDrawing
{
public:
    SceneDrawing(SceneCore& core, SceneCameras& cameras);
    SceneDrawing(const SceneDrawing&) = delete;
    SceneDrawing& operator=(const SceneDrawing&) = delete;

    // The camera in use is zoomed out beyond the lit layers (zoom 11 or more).
    bool IsZoomedOut();
    ColorRGBA GetAmbientLightColor() const;
    ColorRGBA GetFullScrFadeColor() const { return mFullScrFadeColor; }
    // Particle systems whose layer quad-tree entries are refreshed before the
    // next drawn frame (mPSsToReindex): each is queued once while its queued
    // flag is set; a deleted one leaves the queue.
    void QueuePSReindex(PS* ps);
    void UnqueuePSReindex(PS* ps);
    // The queue emptied before a frame is drawn: each entry refreshed in the
    // tree of the layer that holds it (a system in no layer is left out) and
    // its queued flag cleared, so that the system queues again when it next
    // moves.
    void ReindexQueuedPSs();
    // The transition to or from the menu cross-fades the two scenes.
    bool mTransitionCrossFade = false;
    void FreeRayGridTables();

    ColorRGBAF mAmbientLightColor;
    // The discovery map starts again at the next drawn frame.
    bool mDiscoveryMapReset = true;
    Mesh mDiscoveryMapMeshes[3];
    BasicArray<Light*> mVisibleLights;

    // Full-screen fade: the current colour, the two it runs between, its progress.
    ColorRGBA mFullScrFadeColor;
    ColorRGBA mFullScrFadeStartColor{0, 0, 0, 0};
    ColorRGBA mFullScrFadeEndColor{0, 0, 0, 0};
    Timer mFullScrFadeTimer{.mTimeLimit = 1.0f, .mHasLimit = true};
    Mesh mFullScrFadeMesh;
    bool mRenderFullScrFadeInEditMode = true;

    bool mDrawCollidingPSsWires = false;
    float mMiniMapOpacity = 0.0f;
    float mMiniMapZoomLimit = 5.0f;
    bool mMiniMapChanged = true;
    // The scene map baked for zoomed-out frames over mMapRect (baked while
    // mHasPreview is set).
    Mesh mPreviewMesh;
    bool mHasPreview = false;
    RectF mMapRect{-200.0f, -200.0f, 200.0f, 200.0f};
    Mesh mMessageMesh;
    Mesh mWorldTextMesh;
    // The HUD's quad: the logo, the loading screen.
    Mesh mHUDMesh;
    // Script and ray-cast wires, a line list emptied every step.
    Mesh mDebugWireMesh;
    // [0] the closing text, [1] the quad over the whole view.
    Mesh mOverlayMeshes[5];
    // The render texture a cross-fade draws the scene into; -1 for none.
    int32_t mRenderTextureId = -1;

    // The ray lights' tables, shared by every scene of the program.
    const RayGridTable* mRayTable1024 = nullptr;
    const RayGridTable* mRayTable256 = nullptr;
    float mRayCellSize = 0.25f;  // the world grid's cell size

private:
    SceneLists& mLists;
    SceneCameras& mCameras;
};

}  // namespace SLV
