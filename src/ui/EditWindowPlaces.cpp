#include "ui/EditWindowPlaces.h"

#include <algorithm>

#include "ui/EditWindow.h"

namespace SLV {

namespace {

constexpr int32_t Gap = 2;
constexpr int32_t Bar = EditWindow::TitleBarHeight;
// The master edit panel's strip at the bottom (its page reaches up to 40).
constexpr int32_t PanelStrip = 44;
// The blueprint editor's bar reaches 355 pixels below its top, and the
// last-action line lies under it: the upper band is never shorter.
constexpr int32_t BlueprintEditorLeast = 372;

struct Bands
{
    int32_t mColumn;    // width of the mode pages' column
    int32_t mLeft;      // width left of it
    int32_t mUpperTop;  // page tops of the two bands
    int32_t mUpperHeight;
    int32_t mLowerTop;
    int32_t mLowerHeight;
};

Bands BandsOf(const VectorI& screen)
{
    const int32_t W = screen.mX, H = screen.mY;
    Bands b{};
    b.mColumn = std::clamp(W * 2 / 5, 256, 512);
    b.mLeft = std::max(W - b.mColumn - 3 * Gap, 256);
    // Taller than half where the blueprint editor needs it, leaving the lower band three title bars.
    const int32_t least = std::min(BlueprintEditorLeast + Bar + Gap, H - PanelStrip - 3 * Bar);
    const int32_t half = std::max({(H - PanelStrip) / 2, least, 2 * Bar});
    b.mUpperTop = H - Bar;
    b.mUpperHeight = std::max(half - Bar - Gap, Bar);
    b.mLowerTop = H - half - Bar;
    b.mLowerHeight = std::max(b.mLowerTop - PanelStrip, Bar);
    return b;
}

// One title bar lower than the place given, as much shorter.
EditWindowRect Below(EditWindowRect r, int32_t steps)
{
    r.mY -= steps * (Bar + Gap);
    r.mHeight = std::max(r.mHeight - steps * (Bar + Gap), Bar);
    return r;
}

}  // namespace

EditWindowRect OpeningPlace(int32_t kind, const VectorI& screen)
{
    const int32_t W = screen.mX, H = screen.mY;
    const Bands b = BandsOf(screen);
    const int32_t editorWidth = b.mLeft * 3 / 5;
    const EditWindowRect tools{Gap + editorWidth + Gap, b.mUpperTop, b.mLeft - editorWidth - Gap, b.mUpperHeight};
    const int32_t libraryWidth = (b.mLeft - Gap) / 2;
    const EditWindowRect textures{Gap + libraryWidth + Gap, b.mLowerTop, b.mLeft - libraryWidth - Gap, b.mLowerHeight};
    switch (kind)
    {
    case EditWindow::KindEditModePage:
        return {W - b.mColumn - Gap, H - Bar, b.mColumn, std::max(H - Bar - PanelStrip, 128)};
    case EditWindow::KindBlueprintEditor:
        return {Gap, b.mUpperTop, editorWidth, b.mUpperHeight};
    case EditWindow::KindLuaConsole:
        return tools;
    case EditWindow::KindEditorBuilder:
        return Below(tools, 1);
    case EditWindow::KindLuaErrors:
        return Below(tools, 2);
    case EditWindow::KindColorPicker:
        // Fixed size, inside the upper band below the tools' title bars.
        return {Gap + b.mLeft - 422, H - Bar - 3 * (Bar + Gap), 422, 165};
    case EditWindow::KindBlueprintLibrary:
    case EditWindow::KindPSLibrary:
    case EditWindow::KindSceneLibrary:
        return {Gap, b.mLowerTop, libraryWidth, b.mLowerHeight};
    case EditWindow::KindTextureLibrary:
        return textures;
    case EditWindow::KindAudioLibrary:
        return Below(textures, 1);
    case EditWindow::KindHelp:
        // Placed in the middle when it opens.
        return {0, 0, std::min(1400 * W / 1920, W - 2 * Gap), std::min(1000 * H / 1080, H - Bar - Gap)};
    case EditWindow::KindMasterEditPanel:
        return {(W - 948) / 2, 40, 948, 32};
    case EditWindow::KindAgreement:
        // Placed and sized when it opens.
        return {75, 75, 1000, 1000};
    default:
        // The video window and the text layers are pinned to the corner.
        return {0, 0, 1920, 1080};
    }
}

}  // namespace SLV
