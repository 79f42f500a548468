/*
 * Writes the texts and the logo that lie over a scene into the scene's screen meshes. DrawEditHUD
 * starts the pause mesh first, since the HUD mesh is compared with its font, then works down the
 * screen with a running y, and ends with the logo and the pause texts. The lines written on the
 * way decide where the log panel or the key help begins, so their order fixes the layout.
 * DrawEditMessages is a separate entry that fills the message mesh and reads the pause mesh's
 * texture too. Positions have y growing upwards.
 */
#include "editor/SceneEditHUD.h"

#include <cmath>
#include <string>

#include "editor/SceneDebugPanels.h"
#include "foundation/Color.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/GameStats.h"
#include "gameplay/SceneServices.h"
#include "persistence/SceneFileIO.h"
#include "render/Mesh.h"
#include "render/Texture.h"
#include "ui/EditWindowMan.h"
#include "world/SceneCameras.h"
#include "world/SceneDrawing.h"
#include "world/SceneEditMode.h"
#include "world/SceneNames.h"
#include "world/SceneStatusLine.h"
#include "world/SceneStep.h"

namespace SLV {

namespace {

const ColorRGBA HUDYellow{255, 255, 0, 255};
const ColorRGBA HUDWhite{255, 255, 255, 255};
const ColorRGBA HUDBlack{0, 0, 0, 255};
const ColorRGBA PauseYellow{255, 255, 128, 255};
const ColorRGBA PauseOlive{192, 192, 96, 255};
const ColorRGBA MessageBlue{100, 230, 255, 255};
const ColorRGBA LogoWhite{255, 255, 255, 128};

// Glyph sizes, which also serve as the width of one glyph where text is centred or set against the
// right edge.
constexpr float Small = 8.0f;
constexpr float Large = 12.0f;
constexpr float F2HintAfterSeconds = 120.0f;
const char* const LogoPicture = "SLV Logo\\GK Powered by Solvane.png";

// Indexed by mEditWhat, so the order must follow its values 0 to 10.
const char* const ModeNames[11] = {"SCENE", "BLUEPRINT", "ASSEMBLY", "MOVABLE OBJECT", "JOINT", "PARTICLE SYSTEM",
                                   "LIGHT",  "WATER",     "ACTIVITY", "MATERIAL",       "TESTS"};

// The key help of the modes that have one: the heading, then the key lines.
// The texts stay as the players know them, misspellings included.
struct KeyHelpBlock
{
    int32_t mode;
    const char* heading;
    // Entries that a block does not fill are null, and DrawKeyHelp stops at the first of them. The
    // scene block fills all 14, so there the end of the array stops the loop; a fifteenth line
    // would need a larger array.
    const char* lines[14];
};

const KeyHelpBlock KeyHelp[] = {
    {0,
     "SCENE EDITING FUNCTION KEYS:",
     {"MOUSE CLICK: SELECT TERRAIN OBJECT", "MOUSE DRAG: MOVE SELECTED TERRAIN OBJECT",
      "C: CLONE SELECTED TERRAIN OBJECT", "F3: OPEN TEXTURE LIBRARY", "F5: OPEN SCENE LIBRARY",
      "INSERT: SPAWN TERRAIN OBJECT WITH SELECTED TEXTURE", "DELETE: DELETE SELECTED TERRAIN OBJECT",
      "K: TOGGLE DISCOVERY MAP", "L: TOGGLE LIGHTING", "R: MOVE SELECTION TO CURSOR", "D: SWITCH BEZIER / RECT EDIT",
      "A + MOUSE DRAG: ROTATE OBJECT", "S + MOUSE DRAG: SCALE OBJECT", "Q / W: FLIP OBJECT BY X / Y AXIS"}},
    {1,
     "BLUEPRINT EDITING FUNCTION KEYS:",
     {"F6: OPEN BLUEPRINT LIBRARY", "INSERT: ADD LOADED BLUEPRINT AT MOUSE POSITION",
      "MOUSE CLICK: SELECT MOVABLE OBJECT", "SHIFT + B: LOAD BLUEPRINT"}},
    {2,
     "ASSEMBLY EDITING FUNCTION KEYS:",
     {"MOUSE CLICK: SELECT MOVABLE OBJECT", "MOUSE DRAG (+ SHIFT): DRAG MOVABLE OBJECT",
      "R: PLACE SELECTET OBJECT AT MOUSE POSTION", "U: PULL ALL OBJECTS TO MOUSE POSITION"}},
    {3,
     "MOVABLE OBJECT EDITING FUNCTION KEYS:",
     {"MOUSE CLICK: SELECT MOVABLE OBJECT", "MOUSE DRAG (+ SHIFT): DRAG MOVABLE OBJECT",
      "I: PLACE SELECTET OBJECT AT MOUSE POSTION", "U: PULL ALL OBJECTS TO MOUSE POSITION",
      "F3: OPEN TEXTURE LIBRARY", "INSERT: SPAWN MOVABLE OBJECT WITH SELECTED TEXTURE"}},
    {5,
     "PARTICLE SYSTEM EDITING FUNCTION KEYS:",
     {"MOUSE CLICK: SELECT PARTICLE SYSTEM", "SHIFT + MOUSE DRAG: MOVE SELECTED PARTICLE SYSTEM",
      "F7: OPEN PARTICLE SYSTEM LIBRARY", "INSERT: ADD SELECTED PARTICLE SYSTEM AT MOUSE POSITION",
      "DELETE: DELETE SELECTED PARTICLE SYSTEM", "CTRL + MOUSE DRAG: CHANGE START DIRECTION AND VELOCITY",
      "CTRL + SHIFT + MOUSE DRAG: CHANGE LINE END POINT POSITION"}},
    {6,
     "LIGHT EDITING FUNCTION KEYS:",
     {"MOUSE CLICK: SELECT LIGHT", "MOUSE DRAG: MOVE SELECTED LIGHT", "INSERT: ADD LIGHT AT MOUSE POSITION",
      "DELETE: DELETE SELECTED LIGHT", "SHIFT + MOUSE DRAG: CHANGE SELECTED LIGHT RADIUS"}},
    {8,
     "ACTIVITY EDITING FUNCTION KEYS:",
     {"MOUSE CLICK: SELECT BLUEPRINT", "MOUSE DRAG: MOVE BLUEPRINT", "I: MOVE SELECTED BLUEPRINT TO MOUSE POSITION",
      "F6: OPEN BLUEPRINT LIBRARY", "INSERT: ADD BLUEPRINT AT MOUSE POSITION", "DELETE: DELETE SELECTED BLUEPRINT"}},
};

// Empties a text mesh and gives it the font; a mesh that held another
// picture (the loading screen's logo) lets it go first. False, with the mesh
// empty, when the font cannot be had.
bool BeginText(Mesh& mesh, const Texture* font)
{
    // A mesh that has no texture yet needs no reset and goes straight on to the font.
    if (mesh.mTexture && mesh.mTexture != font)
        mesh.Reset();
    if (mesh.UseDefaultFont())
        return true;
    mesh.Reset();
    return false;
}

void Outlined(Mesh& mesh, const std::string& text, VectorF& pen, float size, const ColorRGBA& color)
{
    // The pen is handed on by reference, and DrawEditHUD uses one pen both for a label such as
    // "F2: " and for the text that continues its line.
    mesh.AddOutlinedText(text, pen, size, color, HUDBlack);
}

}  // namespace

void SceneEditHUD::DrawEditHUD()
{
    const EditedScene& scene = mScene;
    const VectorF size = scene.cameras.mEditCamera.mViewportSize;
    const float h = size.mY;
    // The pause mesh only ever holds the font: the HUD text compares with it.
    Mesh& pause = scene.services.PauseMesh();
    // The pause mesh is compared with its own texture, so the test for another picture cannot
    // reset it.
    BeginText(pause, pause.mTexture);
    Mesh& hud = scene.drawing.mHUDMesh;
    BeginText(hud, pause.mTexture);
    // The running y is the place of the next line. With a height of 1000 it starts at 977; in edit
    // mode the title stands at 970 and y becomes 950.
    float y = h - 23.0f;

    if (EditModeOf(scene.core).mEditMode)
    {
        std::string title = "EDIT MODE - ";
        // A value outside 0 to 10 has no name in the table, and the title then ends after the
        // dash.
        if (EditModeOf(scene.core).mEditWhat >= 0 && EditModeOf(scene.core).mEditWhat <= 10)
            title += ModeNames[EditModeOf(scene.core).mEditWhat];
        VectorF pen(LeftMargin, h - 30.0f);
        Outlined(hud, title, pen, Large, HUDYellow);
        y = h - 50.0f;
    }

    // The hint keeps out of the menu scene, waits until the scene's time is past 120 seconds, and
    // stays away once mShownOnce is set.
    if (!StepOf(scene.core).mIsMenuScene && StepOf(scene.core).mTime > F2HintAfterSeconds && !mWindows.mShownOnce)
    {
        VectorF pen(LeftMargin, y);
        Outlined(hud, "F2: ", pen, Small, HUDYellow);
        Outlined(hud, "GAME MODE / EDIT MODE", pen, Small, HUDWhite);
        y -= 12.0f;
        VectorF build(LeftMargin, y - 4.0f);
        Outlined(hud, gSLVOptions ? gSLVOptions->mBuildLabel : std::string("TEST BUILD"), build, Small, HUDWhite);
    }

    if (EditModeOf(scene.core).mEditMode)
    {
        y -= 8.0f;
        VectorF pen(LeftMargin, y);
        Outlined(hud, "SCENE: ", pen, Small, HUDYellow);
        Outlined(hud, NamesOf(scene.core).mName, pen, Small, HUDYellow);
        y -= 28.0f;
    }

    if (scene.services.mShowLogPanel)
    {
        // The log panel takes the key help's place.
        y -= 20.0f;
        SceneDebugPanels(scene).DrawLogPanel(VectorF(LeftMargin, y));
    }
    else if (EditModeOf(scene.core).mEditMode)
        DrawKeyHelp(hud, y);

    if (gUserConfig && gUserConfig->mShowFPS)
        DrawFPS(hud, size);
    DrawLogo(size);
    DrawPauseTexts(size);
}

void SceneEditHUD::DrawKeyHelp(Mesh& mesh, float y) const
{
    // Each line sets the pen anew from y. Called with y = 902, this puts the first line at 902,
    // the heading at 874 and the key lines at 858, 846 and so on.
    VectorF pen(LeftMargin, y);
    Outlined(mesh, "edit-what keys: 0..9", pen, Small, HUDWhite);
    y -= 12.0f;
    for (const KeyHelpBlock& block : KeyHelp)
    {
        // Modes 4, 7, 9 and 10 have no block, so for them only the line above is written.
        if (block.mode != EditModeOf(mScene.core).mEditWhat)
            continue;
        y -= 16.0f;
        pen = VectorF(LeftMargin, y);
        Outlined(mesh, block.heading, pen, Small, HUDYellow);
        y -= 4.0f;
        for (const char* line : block.lines)
        {
            if (!line)
                break;
            y -= 12.0f;
            pen = VectorF(LeftMargin, y);
            Outlined(mesh, line, pen, Small, HUDWhite);
        }
    }
}

void SceneEditHUD::DrawFPS(Mesh& mesh, const VectorF& size) const
{
    const std::string value = gSLVLogger ? gSLVLogger->FormatStatValue(StatFPSRendered) : std::string("0");
    mesh.AddTextInRect("FPS: ", VectorF(size.mX - 74.0f, 80.0f), Small, HUDWhite, false, true, HUDBlack, nullptr);
    // The value ends 10 short of the right edge, counted at 8 per character. In an area 800 wide,
    // "60" starts at 800 - 10 - 16 = 774, to the right of the label, which starts at 726.
    const float x = size.mX - 10.0f - std::round(Small * float(value.size()));
    mesh.AddTextInRect(value, VectorF(x, 80.0f), Small, HUDWhite, false, true, HUDBlack, nullptr);
}

void SceneEditHUD::DrawLogo(const VectorF& size) const
{
    Mesh& logo = mScene.services.LogoMesh();
    // A picture that would not load is tried again on the next frame.
    Texture* picture = logo.mTexture ? logo.mTexture : logo.SetTextureByName(LogoPicture);
    if (!picture)
        return;
    const VectorF pixels = picture->GetSizeF();
    // The logo takes three tenths of the width and keeps the picture's proportions: a picture of
    // 600 by 200 in an area 1000 wide becomes 300 by 100, from x = 690 to x = 990. A picture of
    // zero width gets height 0, which avoids dividing by zero.
    const float width = 0.3f * size.mX;
    const float height = pixels.mX > 0.0f ? width * pixels.mY / pixels.mX : 0.0f;
    const float right = size.mX - 10.0f;
    logo.SetQuad(picture, RectF(right - width, 44.0f, right, 44.0f + height), LogoWhite, false, false);
}

void SceneEditHUD::DrawPauseTexts(const VectorF& size) const
{
    // The texts are added to the mesh that DrawEditHUD emptied earlier in the same call; without
    // that step those of earlier frames would pile up.
    Mesh& pause = mScene.services.PauseMesh();
    const float cx = size.mX / 2.0f;
    const float h = size.mY;
    // The resume phase right after a pause shows only its own line.
    if (StepOf(mScene.core).mResumeFrames > 0)
    {
        VectorF pen(cx - 36.0f, h - 188.0f);
        pause.AddOutlinedText("UNPAUSING...", pen, Small, PauseYellow, HUDBlack);
    }
    else if (StepOf(mScene.core).mPaused)
    {
        // The offsets from the middle are half the text's width at 8 per glyph: 10 glyphs give 40
        // here, and the 17 and 22 glyphs of the next two lines give 68 and 88.
        VectorF pen(cx - 40.0f, h - 188.0f);
        pause.AddOutlinedText("- PAUSED -", pen, Small, PauseYellow, HUDBlack);
        pen = VectorF(cx - 68.0f, h - 204.0f);
        pause.AddOutlinedText("press P to resume", pen, Small, PauseOlive, HUDBlack);
        pen = VectorF(cx - 88.0f, h - 216.0f);
        pause.AddOutlinedText("or O to step one frame", pen, Small, PauseOlive, HUDBlack);
    }
}

void SceneEditHUD::DrawEditMessages(bool windowsHidden)
{
    const EditedScene& scene = mScene;
    const VectorF size = scene.cameras.mEditCamera.mViewportSize;
    Mesh& mesh = scene.drawing.mMessageMesh;
    BeginText(mesh, scene.services.PauseMesh().mTexture);
    const float cx = 0.5f * size.mX;
    const float cy = 0.6f * size.mY;
    // Half the text's width is taken off the middle. "SCENE HAS BEEN SAVED" has 20 characters, so
    // at size 12 it starts 120 left of the middle, at x = 380 in an area 1000 wide.
    auto centred = [&](const std::string& text, float y, float glyph) {
        return VectorF(cx - glyph / 2.0f * float(text.size()), y);
    };
    // A message shows for as long as its timer is below its limit. The saved message and the
    // status message have separate timers and may show together, so the second stands 30 lower.
    if (scene.fileIO.mSavedMessageTimer.mTime < scene.fileIO.mSavedMessageTimer.mTimeLimit)
    {
        const std::string text = "SCENE HAS BEEN SAVED";
        VectorF pen = centred(text, cy, Large);
        mesh.AddOutlinedText(text, pen, Large, MessageBlue, HUDBlack);
    }
    const SceneStatusLine& line = scene.statusLine;
    if (line.mStatusMessageTimer.mTime < line.mStatusMessageTimer.mTimeLimit)
    {
        VectorF pen = centred(line.mStatusMessage, cy - 30.0f, Large);
        mesh.AddOutlinedText(line.mStatusMessage, pen, Large, MessageBlue, HUDBlack);
    }
    // This reminder and the next can both apply, so each has a height of its own near the bottom,
    // 20 and 34.
    if (EditModeOf(scene.core).mEditMode && windowsHidden)
    {
        const std::string text = "PRESS SHIFT+F2 TO SHOW EDIT WINDOWS OR F2 TO CANCEL EDIT MODE";
        VectorF pen = centred(text, 20.0f, Small);
        mesh.AddText(text, pen, Small, HUDYellow);
    }
    if (EditModeOf(scene.core).mEditMode && scene.services.mPlayWhileEditing)
    {
        const std::string text = "BLUEPRINT CONTROL IS NOW ENABLED WHILE EDITING (CTRL + F2)";
        VectorF pen = centred(text, 34.0f, Small);
        mesh.AddText(text, pen, Small, HUDYellow);
    }
}

}  // namespace SLV
