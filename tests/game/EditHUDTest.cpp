// The edit HUD, the pause texts and the messages of the shared game's scene,
// read back from their meshes as lines of the shipped bitmap font: text, pen
// position, glyph size and colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/SharedGame.h"
#include "common/SharedOwners.h"
#include "common/ShippedData.h"
#include "editor/SceneEditHUD.h"
#include "foundation/Timer.h"
#include "foundation/settings/UserConfig.h"
#include "game/GameStats.h"
#include "gameplay/SceneServices.h"
#include "persistence/SceneFileIO.h"
#include "render/Mesh.h"
#include "render/PictureMan.h"
#include "render/Texture.h"
#include "render/TextureMan.h"
#include "ui/EditWindowMan.h"
#include "world/SceneCameras.h"
#include "world/SceneDrawing.h"
#include "world/SceneEditMode.h"
#include "world/SceneNames.h"
#include "world/SceneStatusLine.h"
#include "world/SceneStep.h"

namespace SLV {
namespace {

// One run of text rebuilt from glyph squares. The pen is the first vertex of its first square, the
// size is that square's width, and the colour is the first character's alone, so a colour change
// further along the line goes unseen.
struct Line
{
    std::string text;
    VectorF pen;
    float size = 0.0f;
    ColorRGBA color;
};

// Squares in exactly this colour count as a glyph's outline and are left out, so a text drawn in
// opaque black could not be read back.
const ColorRGBA Outline{0, 0, 0, 255};

// The font's cell of a glyph square back to its character.
char CharOfSquare(const Mesh& mesh, int32_t v)
{
    // Built on the first call and kept for the whole run, as the mapping belongs to the font and
    // not to the mesh.
    static std::vector<int> byteOfGlyph;
    if (byteOfGlyph.empty())
    {
        // One entry for each cell of a 16 by 6 font image; a cell that no byte maps to stays 0.
        byteOfGlyph.assign(96, 0);
        // Counting down lets a lower byte overwrite a higher one that shares its glyph, so the
        // plain ASCII character wins. The space, 32, is left out: it draws no square.
        for (int b = 255; b > 32; --b)
            if (const int g = GetFontGlyph(uint8_t(b)); g > 0 && g < 96)
                byteOfGlyph[size_t(g)] = b;
    }
    // The UVs are scaled by the texture's mUVSize; dividing by it gives fractions of the font
    // image from 0 to 1.
    const VectorF uv = mesh.mTexture->mUVSize;
    const VectorF corner = mesh.mUVs.data[v];
    const int column = int(std::lround(corner.mX / uv.mX * 16.0f));
    // Texture rows count up from the bottom while glyph rows count down from the top. A corner at
    // 3/6 of the height gives row 2, and with column 1 that is glyph 2 * 16 + 1 = 33.
    const int row = 5 - int(std::lround(corner.mY / uv.mY * 6.0f));
    const int glyph = row * 16 + column;
    // A cell outside the table, or cell 0, reads as '?', so wrong UVs fail a text comparison
    // instead of reading past the array.
    return glyph > 0 && glyph < 96 ? char(byteOfGlyph[size_t(glyph)]) : '?';
}

// The lines of a text mesh: characters drawn one size apart on one height
// join a line, a gap of whole cells being spaces; outline squares are skipped.
std::vector<Line> LinesOf(const Mesh& mesh)
{
    std::vector<Line> lines;
    // Without a texture the UVs cannot be turned into characters, and CharOfSquare would follow a
    // null texture.
    if (!mesh.mTexture)
        return lines;
    // Each square is four vertices; a tail of fewer than four is ignored.
    for (int32_t v = 0; v + 3 < mesh.mVertices.count; v += 4)
    {
        // Skipped before any position is compared, or an outline square would start a line of its
        // own and split the text.
        if (mesh.mColors.data[v] == Outline)
            continue;
        const VectorF p = mesh.mVertices.data[v];
        // The second vertex lies to the right of the first, so their distance is the glyph's
        // width.
        const float size = mesh.mVertices.data[v + 1].mX - p.mX;
        Line* last = lines.empty() ? nullptr : &lines.back();
        // Where the next character would stand with no space between: a line at 15 with four
        // characters of size 12 expects it at 63.
        const float next = last ? last->pen.mX + last->size * float(last->text.size()) : 0.0f;
        // Height and size must match exactly; only the horizontal position gets a tolerance. A gap
        // to the right has no limit, so two texts of one size on one height come back as a single
        // line with spaces between.
        if (last && last->pen.mY == p.mY && last->size == size && p.mX >= next - 0.01f)
        {
            // With the next cell at 63 and size 12, a square at 75 gives one space. Spaces at the
            // end of a text leave no trace.
            const int gap = int(std::lround((p.mX - next) / size));
            last->text.append(size_t(gap), ' ');
            last->text += CharOfSquare(mesh, v);
            continue;
        }
        lines.push_back({std::string(1, CharOfSquare(mesh, v)), p, size, mesh.mColors.data[v]});
    }
    return lines;
}

std::vector<std::string> TextsOf(const std::vector<Line>& lines)
{
    std::vector<std::string> texts;
    for (const Line& line : lines)
        texts.push_back(line.text);
    return texts;
}

// The game is shared between cases, so SetUp sets every switch the HUD cases depend on instead of
// trusting what an earlier case left.
class EditHUDTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Static, so that the managers outlive the suite rather than ending with this function.
        static PictureMan pictures;
        static TextureMan textures;
        test::InstallShippedData({"Textures/Fonts/FontWhite32.png", "Textures/SLV Logo"});
    }
    void SetUp() override
    {
        mGame = &test::SharedGame();
        mSavedConfig = gUserConfig;
        // The HUD then reads this case's own default settings. The pointer must be put back in
        // TearDown, since mConfig dies with the fixture.
        gUserConfig = &mConfig;
        Scene& holder = Current();
        SceneCore& scene = test::CoreOf(holder);
        SceneCameras& cameras = test::OwnerOf<SceneCameras>(holder);
        SceneFileIO& fileIO = test::OwnerOf<SceneFileIO>(holder);
        SceneServices& services = test::OwnerOf<SceneServices>(holder);
        NamesOf(scene).mName = "hudtest";
        EditModeOf(scene).mEditMode = true;
        EditModeOf(scene).mEditWhat = 0;
        StepOf(scene).mTime = 0.0f;
        StepOf(scene).mIsMenuScene = false;
        StepOf(scene).mPaused = false;
        StepOf(scene).mResumeFrames = 0;
        services.mShowLogPanel = false;
        services.mPlayWhileEditing = false;
        // A save or an undo of an earlier case leaves its message on until
        // game time runs it out.
        Timer& status = test::OwnerOf<SceneStatusLine>(holder).mStatusMessageTimer;
        status.mTime = status.mTimeLimit;
        Timer& saved = fileIO.mSavedMessageTimer;
        saved.mTime = saved.mTimeLimit;
        // Keeps the F2 hint out of the HUD; the case about the hint clears it again.
        mGame->mEditWindows.mShownOnce = true;
        // Expected positions are worked out from the real viewport, so no case depends on a fixed
        // window size.
        const VectorF size = cameras.mEditCamera.mViewportSize;
        W = size.mX;
        H = size.mY;
    }
    void TearDown() override
    {
        EditModeOf(Core()).mEditMode = false;
        gUserConfig = mSavedConfig;
    }
    Scene& Current() { return *mGame->mCurrentScene; }
    SceneCore& Core() { return test::CoreOf(Current()); }
    template <class Owner>
    Owner& Part() { return test::OwnerOf<Owner>(Current()); }
    // Draws the HUD first and then the messages, as one frame. Cases call it repeatedly and count
    // on each call replacing the earlier text in the meshes.
    void Draw(bool windowsHidden = false)
    {
        SceneEditHUD hud(EditedSceneOf(Current()), mGame->mEditWindows);
        hud.DrawEditHUD();
        hud.DrawEditMessages(windowsHidden);
    }
    // Only the HUD mesh; pause texts, messages and the logo are read from their own meshes.
    std::vector<Line> HUD() { return LinesOf(test::OwnerOf<SceneDrawing>(Current()).mHUDMesh); }

    SLVGame* mGame = nullptr;
    UserConfig mConfig;
    UserConfig* mSavedConfig = nullptr;
    float W = 0.0f;
    float H = 0.0f;
};

TEST_F(EditHUDTest, EachModeShowsItsTitleSceneLineAndKeyHelpAtTheirHeights)
{
    const struct
    {
        int32_t mode;
        const char* title;
        size_t keyLines;  // heading included; 0 for no block
    } cases[] = {{0, "EDIT MODE - SCENE", 15},
                 {1, "EDIT MODE - BLUEPRINT", 5},
                 {2, "EDIT MODE - ASSEMBLY", 5},
                 {3, "EDIT MODE - MOVABLE OBJECT", 7},
                 {4, "EDIT MODE - JOINT", 0},
                 {5, "EDIT MODE - PARTICLE SYSTEM", 8},
                 {6, "EDIT MODE - LIGHT", 6},
                 {7, "EDIT MODE - WATER", 0},
                 {8, "EDIT MODE - ACTIVITY", 7},
                 {9, "EDIT MODE - MATERIAL", 0},
                 {10, "EDIT MODE - TESTS", 0},
                 {11, "EDIT MODE -", 0}};  // a space draws nothing
    for (const auto& c : cases)
    {
        EditModeOf(Core()).mEditWhat = c.mode;
        Draw();
        const std::vector<Line> lines = HUD();
        // Three lines are common to all modes: title, scene and mode keys. An assertion, because
        // the indexing below needs them.
        ASSERT_EQ(lines.size(), 3 + c.keyLines) << c.title;
        EXPECT_EQ(lines[0].text, c.title);
        EXPECT_EQ(lines[0].pen, VectorF(15, H - 30)) << c.title;
        EXPECT_EQ(lines[0].size, 12.0f);
        EXPECT_EQ(lines[0].color, ColorRGBA(255, 255, 0, 255));
        EXPECT_EQ(lines[1].text, "SCENE: hudtest");
        EXPECT_EQ(lines[1].pen, VectorF(15, H - 58)) << c.title;
        EXPECT_EQ(lines[2].text, "edit-what keys: 0..9");
        EXPECT_EQ(lines[2].pen, VectorF(15, H - 86)) << c.title;
        for (size_t i = 3; i < lines.size(); ++i)
        {
            // The heading 28 below, the first key line 16 below it, then 12 apart.
            const float y = i == 3 ? H - 114 : H - 130 - 12.0f * float(i - 4);
            EXPECT_EQ(lines[i].pen, VectorF(15, y)) << c.title << " line " << i;
            EXPECT_EQ(lines[i].color, i == 3 ? ColorRGBA(255, 255, 0, 255) : ColorRGBA(255, 255, 255, 255));
        }
    }
}

TEST_F(EditHUDTest, TheAssemblyAndMovableObjectHelpKeepTheirOwnSpelling)
{
    EditModeOf(Core()).mEditWhat = 2;
    Draw();
    // Compared letter for letter, so a change to the drawn wording needs the same change here.
    EXPECT_EQ(TextsOf(HUD()),
              (std::vector<std::string>{"EDIT MODE - ASSEMBLY", "SCENE: hudtest", "edit-what keys: 0..9",
                                        "ASSEMBLY EDITING FUNCTION KEYS:", "MOUSE CLICK: SELECT MOVABLE OBJECT",
                                        "MOUSE DRAG (+ SHIFT): DRAG MOVABLE OBJECT",
                                        "R: PLACE SELECTET OBJECT AT MOUSE POSTION",
                                        "U: PULL ALL OBJECTS TO MOUSE POSITION"}));
    EditModeOf(Core()).mEditWhat = 3;
    Draw();
    const std::vector<std::string> texts = TextsOf(HUD());
    // Three common lines, the heading and six key lines, which agrees with the 7 in the table of
    // modes.
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_EQ(texts[5], "MOUSE DRAG (+ SHIFT): DRAG MOVABLE OBJECT");
    EXPECT_EQ(texts[6], "I: PLACE SELECTET OBJECT AT MOUSE POSTION");
    EXPECT_EQ(texts[9], "INSERT: SPAWN MOVABLE OBJECT WITH SELECTED TEXTURE");
}

TEST_F(EditHUDTest, TheLogPanelTakesTheKeyHelpsPlace)
{
    Part<SceneServices>().mShowLogPanel = true;
    Draw();
    const std::vector<Line> lines = HUD();
    // Only a minimum, as the number of log entries below the heading depends on what has been
    // logged.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "EDIT MODE - SCENE");
    EXPECT_EQ(lines[1].text, "SCENE: hudtest");
    // 20 below where the key help would have started.
    EXPECT_EQ(lines[2].text, "LOG  (CTRL+F1)");
    EXPECT_EQ(lines[2].pen, VectorF(15, H - 106));
    for (const Line& line : lines)
        EXPECT_NE(line.text, "edit-what keys: 0..9");
}

TEST_F(EditHUDTest, PauseTexts)
{
    Scene& holder = Current();
    SceneCore& scene = test::CoreOf(holder);
    SceneServices& services = test::OwnerOf<SceneServices>(holder);
    StepOf(scene).mPaused = true;
    Draw();
    std::vector<Line> pause = LinesOf(services.PauseMesh());
    ASSERT_EQ(TextsOf(pause), (std::vector<std::string>{"- PAUSED -", "press P to resume", "or O to step one frame"}));
    // Four pixels to the left of the centre for each character: 10 characters give 40, and the 22
    // of the third line give 88.
    EXPECT_EQ(pause[0].pen, VectorF(W / 2 - 40, H - 188));
    EXPECT_EQ(pause[2].pen, VectorF(W / 2 - 88, H - 216));
    EXPECT_EQ(pause[1].color, ColorRGBA(192, 192, 96, 255));
    // Paused and resuming at once: only the resume line.
    StepOf(scene).mResumeFrames = 2;
    Draw();
    pause = LinesOf(services.PauseMesh());
    ASSERT_EQ(TextsOf(pause), std::vector<std::string>{"UNPAUSING..."});
    EXPECT_EQ(pause[0].pen, VectorF(W / 2 - 36, H - 188));
    StepOf(scene).mPaused = false;
    StepOf(scene).mResumeFrames = 0;
    Draw();
    EXPECT_TRUE(LinesOf(services.PauseMesh()).empty());
}

TEST_F(EditHUDTest, TheFPSValueEndsTenPixelsFromTheRightEdge)
{
    mConfig.mShowFPS = true;
    EditModeOf(Core()).mEditMode = false;
    // Read directly for the right edge: count - 3 is the second vertex of the last square, which
    // works only while the value's last digit is the last thing drawn.
    const Mesh& mesh = test::OwnerOf<SceneDrawing>(Current()).mHUDMesh;
    // One, two and three digits, so that the value's start moves while its end must not.
    for (int32_t fps : {7, 60, 144})
    {
        SetGameStat(StatFPSRendered, fps);
        Draw();
        const std::vector<Line> lines = HUD();
        ASSERT_FALSE(lines.empty());
        // Spaces are dropped because the gap between label and value changes with the number of
        // digits.
        std::string shown;
        for (const Line& line : lines)
            for (char c : line.text)
                if (c != ' ')
                    shown += c;
        EXPECT_EQ(shown, "FPS:" + std::to_string(fps));
        EXPECT_EQ(lines[0].pen, VectorF(W - 74, 76));
        // The last character's right edge.
        EXPECT_EQ(mesh.mVertices.data[mesh.mVertices.count - 3].mX, W - 10) << fps;
    }
}

TEST_F(EditHUDTest, TheF2HintWaitsTwoMinutesOfAGameSceneAndEndsOnceTheWindowsWereShown)
{
    Scene& holder = Current();
    SceneCore& scene = test::CoreOf(holder);
    EditModeOf(scene).mEditMode = false;
    mGame->mEditWindows.mShownOnce = false;
    // One second before and one after the limit of 120 seconds.
    StepOf(scene).mTime = 119.0f;
    Draw();
    EXPECT_TRUE(HUD().empty());
    StepOf(scene).mTime = 121.0f;
    Draw();
    std::vector<Line> lines = HUD();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "F2: GAME MODE / EDIT MODE");
    EXPECT_EQ(lines[0].pen, VectorF(15, H - 23));
    EXPECT_EQ(lines[1].pen, VectorF(15, H - 39));
    // The time is still 121, so only the menu flag can hide the hint here, and only mShownOnce in
    // the last step.
    StepOf(scene).mIsMenuScene = true;
    Draw();
    EXPECT_TRUE(HUD().empty());
    StepOf(scene).mIsMenuScene = false;
    mGame->mEditWindows.mShownOnce = true;
    Draw();
    EXPECT_TRUE(HUD().empty());
}

TEST_F(EditHUDTest, MessagesOfHiddenWindowsAndPlayWhileEditing)
{
    Scene& holder = Current();
    SceneCore& scene = test::CoreOf(holder);
    SceneDrawing& drawing = test::OwnerOf<SceneDrawing>(holder);
    SceneServices& services = test::OwnerOf<SceneServices>(holder);
    services.mPlayWhileEditing = true;
    Draw(true);
    const std::vector<Line> lines = LinesOf(drawing.mMessageMesh);
    const std::string hidden = "PRESS SHIFT+F2 TO SHOW EDIT WINDOWS OR F2 TO CANCEL EDIT MODE";
    const std::string play = "BLUEPRINT CONTROL IS NOW ENABLED WHILE EDITING (CTRL + F2)";
    ASSERT_EQ(TextsOf(lines), (std::vector<std::string>{hidden, play}));
    // Centred at four pixels a character: 61 characters start 244 left of the middle, and the 58
    // of the second message 232.
    EXPECT_EQ(lines[0].pen, VectorF(W / 2 - 4.0f * float(hidden.size()), 20));
    EXPECT_EQ(lines[0].color, ColorRGBA(255, 255, 0, 255));
    EXPECT_EQ(lines[1].pen, VectorF(W / 2 - 4.0f * float(play.size()), 34));
    // Out of edit mode neither shows.
    EditModeOf(scene).mEditMode = false;
    // Windows are still hidden and play while editing is still on, so edit mode alone decides.
    Draw(true);
    EXPECT_TRUE(LinesOf(drawing.mMessageMesh).empty());
}

TEST_F(EditHUDTest, TheLogoSitsAboveTheBottomRightCorner)
{
    Draw();
    const Mesh& logo = Part<SceneServices>().LogoMesh();
    ASSERT_TRUE(logo.mTexture);
    ASSERT_EQ(logo.mVertices.count, 4);
    const VectorF size = logo.mTexture->GetSizeF();
    // The bounds of all four corners are taken, so the check does not depend on the order of the
    // vertices.
    VectorF low = logo.mVertices.data[0];
    VectorF high = low;
    for (int32_t i = 1; i < 4; ++i)
    {
        low = VectorF(std::min(low.mX, logo.mVertices.data[i].mX), std::min(low.mY, logo.mVertices.data[i].mY));
        high = VectorF(std::max(high.mX, logo.mVertices.data[i].mX), std::max(high.mY, logo.mVertices.data[i].mY));
    }
    // The logo is 0.3 of the viewport wide: at W = 1000 it runs from 690 to 990.
    EXPECT_FLOAT_EQ(low.mX, W - 10 - 0.3f * W);
    EXPECT_FLOAT_EQ(low.mY, 44);
    EXPECT_FLOAT_EQ(high.mX, W - 10);
    // The height follows the picture's proportions: a picture twice as wide as high, drawn 300
    // wide, ends at 44 + 150 = 194. The tolerance allows for float rounding.
    EXPECT_NEAR(high.mY, 44 + 0.3f * W * size.mY / size.mX, 1e-3);
    EXPECT_EQ(logo.mColors.data[0], ColorRGBA(255, 255, 255, 128));
}

}  // namespace
}  // namespace SLV
