// The edit windows inside the game window: each page with its frame, title
// and navigation bar and the show and hide fades; the blueprint editor's
// window with its blueprint, buttons, save question and pose timeline; the
// scene's text layer at full size. DrawBlueprint also draws assemblies for
// the thumbnails and the editor overlays.
#pragma once

#include <cstdint>

#include "foundation/Rect.h"

namespace SLV {

class Assembly;
class EditWindow;
class EditWindowMan;
class HUDDraw;
class PSDraw;
class Renderer;
struct FrameScene;

// How far a window's show or hide fade has gone: the alpha it is drawn at
// and the zoom of its view (1 without one).
struct EditWindowFade
{
    bool mDrawn = false;
    uint8_t mAlpha = 255;
    float mZoom = 1.0f;
};
EditWindowFade GetEditWindowFade(const EditWindow& window);
// The page's alpha (the master edit panel keeps its page opaque) and the
// frame's, which is opaque above a page alpha of 170.
uint8_t GetPageAlpha(const EditWindow& window, uint8_t alpha);
uint8_t GetFrameAlpha(uint8_t pageAlpha);
// The offset of the label of pose frame i below the timeline when the
// frames lie step pixels apart, so that near labels do not overlap.
float GetPoseLabelStagger(int32_t i, float step);

struct BlueprintDrawFlags
{
    bool mParticles = false;
    bool mObjectBorders = false;
    bool mObjectTriangles = false;
    bool mSelectionOutlines = false;
    int32_t mSelectedObject = -1;
    bool mJoints = false;
    bool mParticleMarks = false;
    bool mLightMarks = false;
    bool mDimUnjointed = false;
    // The joint tool; 2 or more shows only the selected joint.
    int32_t mJointHighlightMode = 0;
    bool mRotateView = false;
    bool mBackToFront = false;
    bool mShapes = false;
};

class EditWindowDraw
{
public:
    EditWindowDraw(Renderer& renderer, HUDDraw& hud, PSDraw& ps) : mRenderer(renderer), mHUD(hud), mPS(ps) {}

    void DrawEditWindows(const FrameScene* scene, EditWindowMan* windows, bool onlyPlainWindows);
    // The window's page into its texture, after whatever the window laid
    // there itself: the page's frames go over the window's own pixels.
    void PaintPage(EditWindow& window);
    void DrawTextLayerWindow(const FrameScene* scene, EditWindowMan* windows);
    void DrawEditWindow(EditWindow& window, const FrameScene* scene, bool focused);
    void DrawNavigationBar(EditWindow& window);
    // Kind 12: the video frame nearest its clock, fitted into the window.
    void DrawVideo(EditWindow& window);
    void DrawBlueprintEditWindow(EditWindow& window, const FrameScene* scene, uint8_t alpha);
    void DrawBlueprint(Assembly* assembly, const BlueprintDrawFlags& flags);
    // While the poses are edited and the edited blueprint plays its pose
    // preview: the edited assembly in the world, its origin 2 units above the
    // pointer. Leaves layer 0's view set.
    void DrawPosedBlueprintAtPointer(const FrameScene& scene);

private:
    RectF ScreenRect() const;
    // The view with its origin at the window's bottom-left corner.
    void SetWindowView(const EditWindow& window);
    void ScissorTo(const RectF& rect);
    void DrawPoseTimeline(EditWindow& window, Assembly& assembly);
    void DrawSaveQuestion(EditWindow& window, const FrameScene& scene);

    Renderer& mRenderer;
    HUDDraw& mHUD;
    PSDraw& mPS;
};

}  // namespace SLV
