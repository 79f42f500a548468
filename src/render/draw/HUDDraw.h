// Screen-space pieces over the world: the players' crosshairs and bars, the
// screen buttons, the blueprint menus, the full-screen fade, and the places
// where the edit windows, the editor's overlays and the scene's texts draw.
#pragma once

#include <string>

namespace SLV {

class BlueprintMenu;
struct BlueprintMenuEntry;
class ColorRGBA;
struct FrameGame;
class Renderer;
struct FrameScene;
class ScreenButtonList;

class HUDDraw
{
public:
    explicit HUDDraw(Renderer& renderer) : mRenderer(renderer) {}

    void DrawScreenButtons(ScreenButtonList* list);
    // Crosshairs of the players that aim with a stick or buttons; their bars unless noBars.
    void DrawControllerHUDs(const FrameScene* scene, bool noBars);
    // The open or animating menus of the local players, in screen space.
    void DrawBlueprintMenus(const FrameScene* scene);
    // Grows in while opening and shrinks away while closing.
    void DrawBlueprintMenu(BlueprintMenu& menu);
    // The picture, its status frames and lights, and the not-enough mark.
    void DrawBlueprintMenuEntry(BlueprintMenuEntry& entry);
    // Over the whole screen; nothing when the colour is fully transparent.
    void DrawFadeQuad(const FrameScene* scene, const ColorRGBA& color);

    // Drawn by their own passes once the HUD and the editor draw.
    void DrawEditorOverlays(const FrameScene* scene);
    void DrawGravityIndicator(const FrameScene* scene);
    void DrawSceneTexts(const FrameScene* scene);
    void DrawCompass(const FrameScene* scene);
    void DrawLogo(const FrameScene* scene);
    void DrawPauseTexts(const FrameScene* scene);

private:
    // The "A" over every active movable object, red when its blueprint updates out of sight.
    void AddActiveObjectMarks(const FrameScene& scene);

    Renderer& mRenderer;
};

}  // namespace SLV
