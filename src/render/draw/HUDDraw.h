// Screen-space pieces over the world: the players' crosshairs and bars, the
// screen buttons, the blueprint menus, the full-screen fade, and the places
// where the edit windows, the editor's overlays and the scene's texts draw.
#pragma once

#include <string>

namespace SLV {

class ColorRGBA;
struct FrameGame;
class Renderer;
class Scene;
class ScreenButtonList;

class HUDDraw
{
public:
    explicit HUDDraw(Renderer& renderer) : mRenderer(renderer) {}

    void DrawScreenButtons(ScreenButtonList* list);
    // Crosshairs of the players that aim with a stick or buttons; their bars unless noBars.
    void DrawControllerHUDs(Scene* scene, bool noBars);
    void DrawBlueprintMenus(Scene* scene);
    // Over the whole screen; nothing when the colour is fully transparent.
    void DrawFadeQuad(Scene* scene, const ColorRGBA& color);

    // Drawn by their own passes once the HUD and the editor draw.
    void DrawEditorOverlays(Scene* scene);
    void DrawGravityIndicator(Scene* scene);
    void DrawSceneTexts(Scene* scene);
    void DrawCompass(Scene* scene);
    void DrawLogo(Scene* scene);
    void DrawPauseTexts(Scene* scene);

private:
    // The "A" over every active movable object, red when its blueprint updates out of sight.
    void AddActiveObjectMarks(Scene& scene);

    Renderer& mRenderer;
};

}  // namespace SLV
