// The buttons an edit window draws itself: the blueprint editor's bar and
// its save question, the navigation bar of the help window, and the strip
// of the blueprint editor's pose timeline.
#include <iterator>

#include "foundation/Color.h"
#include "ui/EditWindow.h"

namespace SLV {

namespace {

// One row of a button table, passed by AddRows to ScreenButtonList::AddButton field by field. A
// row's place in the table is also the order in which its button is added.
struct ButtonRow
{
    const char* mName;
    const char* mPicture;
    const char* mSecondPicture;
    float mX, mY;
    // One number serves as both width and height: 40 asks for a 40 x 40 button.
    float mSize;  // square side; 0 takes the picture's size
    const char* mTooltip;
    // AddRows turns this into label placement 1 on the finished button; other rows keep the
    // placement that AddButton gave them.
    bool mLabelRight;
};

// The blueprint editor's bar, in the order the editor and the drawing expect.
const ButtonRow BlueprintEditorRows[] = {
    {"edit objects", "Editor\\button1a.png", "Editor\\button1b.png", 0, 0, 40, "", false},
    {"edit joints", "Editor\\button2a.png", "Editor\\button2b.png", 42, 0, 40, "", false},
    {"edit particles", "Editor\\button3a.png", "Editor\\button3b.png", 84, 0, 40, "", false},
    {"edit lights", "Editor\\button4a.png", "Editor\\button4b.png", 126, 0, 40, "", false},
    {"edit poses", "Editor\\button5a.png", "Editor\\button5b.png", 168, 0, 40, "", false},
    {"save blueprint", "Editor\\btn_blueprint_save_blueprint.png", "Editor\\btn_blueprint_save_blueprint_b.png", 0,
     -48, 0, "SAVE BLUEPRINT (CTRL+S)", false},
    {"undo", "Editor\\btn_blueprint_undo.png", "Editor\\btn_blueprint_undo_b.png", 100, -48, 0, "UNDO (CTRL+Z)",
     false},
    {"redo", "Editor\\btn_blueprint_redo.png", "Editor\\btn_blueprint_redo_b.png", 153, -48, 0,
     "REDO (CTRL+SHIFT+Z)", false},
    {"x mo borders", "Editor\\btn_blueprint_show_border.png", "Editor\\btn_blueprint_show_border2.png", 0, -150, 24,
     "SHOW/HIDE MO BORDERS", true},
    {"x mo triangles", "Editor\\btn_blueprint_show_triangles.png", "Editor\\btn_blueprint_show_triangles2.png", 0,
     -178, 24, "SHOW/HIDE MO TRIANGLES", true},
    {"x joints", "Editor\\btn_blueprint_show_joints.png", "Editor\\btn_blueprint_show_joints2.png", 0, -206, 24,
     "SHOW/HIDE JOINTS", true},
    {"x particles", "Editor\\btn_blueprint_show_ps.png", "Editor\\btn_blueprint_show_ps2.png", 0, -234, 24,
     "RENDER PARTICLES", true},
    {"x grid", "Editor\\btn_blueprint_show_grid.png", "Editor\\btn_blueprint_show_grid2.png", 0, -262, 24,
     "SHOW/HIDE GRID", true},
    {"bg color", "Editor\\btn_blueprint_show_.png", "Editor\\btn_blueprint_show_.png", 0, -290, 24,
     "CHANGE BG COLOR", true},
    {"j_select", "Editor\\btn_blueprint_select_move.png", "Editor\\btn_blueprint_select_move_b.png", 60, -100, 0,
     "SELECT / MOVE JOINT", false},
    {"j_add", "Editor\\btn_blueprint_add.png", "Editor\\btn_blueprint_add_b.png", 166, -100, 0,
     "ADD JOINT(s) BY CLICK", false},
    {"j_rotate", "Editor\\btn_blueprint_rotate.png", "Editor\\btn_blueprint_rotate_b.png", 216, -100, 0,
     "ROTATE OBJECT THAT IS FARTHER FROM MASTER OBJECT", false},
    {"rotate_view", "Editor\\btn_blueprint_3dview.png", "Editor\\btn_blueprint_3dview_b.png", 310, -100, 0,
     "3D ROTATE VIEW", false},
};

// These go into mSaveButtons, a list apart from the bar, so their x and y start again at 0. The
// buttons begin 100 apart whatever the width of their pictures.
const ButtonRow SaveQuestionRows[] = {
    {"save", "Editor\\bp_save.png", "Editor\\bp_save.png", 0, 0, 0, "", false},
    {"dont save", "Editor\\bp_dontsave.png", "Editor\\bp_dontsave.png", 100, 0, 0, "", false},
    {"cancel", "Editor\\bp_cancel.png", "Editor\\bp_cancel.png", 200, 0, 0, "", false},
};

// The navigation bar: a button lies mGap right of the right edge of the
// button named mAfter (at x mGap without one), at its row's y.
struct NavigationRow
{
    const char* mName;
    const char* mPicture;
    const char* mSecondPicture;
    // Must name a row further up the table. PlaceNavigationBar walks the table once and reads the
    // position that button was given earlier in the same pass.
    const char* mAfter;  // null: x is mGap
    float mGap;
    float mY;
    bool mAlwaysLit;
    bool mSlider;
    // Starts the button invisible, but it is still placed and its width still counts for the
    // button that follows it.
    bool mHidden;
};

// Two chains of buttons, at y 5 to 7 and at y 35; a row without a predecessor begins a chain at
// the left. The two reset buttons share predecessor and gap, so they lie on the same spot, and the
// second starts hidden. When adding or removing a row, keep each predecessor above its follower
// and relink the follower's mAfter.
const NavigationRow NavigationRows[] = {
    {"lab fx", "Editor\\label_fx_volume.png", "", nullptr, 5, 7, true, false, false},
    {"sfx volume", "Editor\\btn_vbar bg.png", "Editor\\btn_vbar.png", "lab fx", 5, 7, false, true, false},
    {"lab music", "Editor\\label_music_volume.png", "", "sfx volume", 28, 7, true, false, false},
    {"music volume", "Editor\\btn_vbar bg.png", "Editor\\btn_vbar.png", "lab music", 5, 7, false, true, false},
    {"reset user config", "Editor\\btn_reset_config.png", "", "music volume", 134, 5, false, false, false},
    {"reset user config 2", "Editor\\btn_reset_config2.png", "", "music volume", 134, 5, false, false, true},
    {"navi quit game", "Editor\\btn_quit.png", "", "reset user config 2", 92, 5, false, false, false},
    {"navi back", "Editor\\btn_navigate_back.png", "Editor\\btn_navigate_back_d.png", nullptr, 5, 35, false, false,
     false},
    {"navi fwd", "Editor\\btn_navigate_fwd.png", "Editor\\btn_navigate_fwd_d.png", "navi back", 14, 35, false, false,
     false},
    {"navi welcome", "Editor\\btn_navigate_welcome.png", "", "navi fwd", 28, 35, false, false, false},
    {"navi help", "Editor\\btn_navigate_help.png", "", "navi welcome", 14, 35, false, false, false},
    {"navi guides", "Editor\\btn_navigate_guides.png", "", "navi help", 14, 35, false, false, false},
    {"navi steam", "Editor\\btn_navigate_steam.png", "", "navi guides", 14, 35, false, false, false},
    {"navi workshop", "Editor\\btn_navigate_workshop.png", "", "navi steam", 14, 35, false, false, false},
    {"navi lua", "Editor\\btn_navigate_lua.png", "", "navi workshop", 14, 35, false, false, false},
    {"navi xq", "Editor\\btn_navigate_XQ.png", "", "navi lua", 14, 35, false, false, false},
};

// Appends to what the list already holds, so a caller that rebuilds a list has to clear it first.
// A row for which AddButton returns null is left without further settings and the rest still go
// in.
void AddRows(ScreenButtonList& list, const ButtonRow* rows, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        const ButtonRow& row = rows[i];
        ScreenButton* button = list.AddButton(row.mName, row.mPicture, row.mSecondPicture, VectorF(row.mX, row.mY),
                                              VectorF(row.mSize, row.mSize), false, row.mTooltip);
        if (button && row.mLabelRight)
        {
            button->mLabelPlacement = 1;
            // The label placement is set only after AddButton has returned, so the meshes are
            // built here with the new value.
            button->BuildMeshes();
        }
    }
}

// Deletes from the back, so the index is valid on each pass and no remaining button changes its
// place. The loop relies on Delete lowering count; an empty list is left alone.
void ClearList(ScreenButtonList& list)
{
    while (list.count > 0)
        list.Delete(list.count - 1);
}

}  // namespace

// Clearing both lists first makes a repeated call replace the buttons instead of doubling them.
// mButtons is also the list that BuildNavigationBar fills, so a window can carry only one of the
// two bars, the one built last.
void EditWindow::BuildBlueprintEditorButtons()
{
    ClearList(mButtons);
    ClearList(mSaveButtons);
    AddRows(mButtons, BlueprintEditorRows, std::size(BlueprintEditorRows));
    AddRows(mSaveButtons, SaveQuestionRows, std::size(SaveQuestionRows));
}

// Works in two passes: the buttons are created at x 0, then PlaceNavigationBar sets each x,
// because that depends on the width of the button before it.
void EditWindow::BuildNavigationBar()
{
    ClearList(mButtons);
    for (const NavigationRow& row : NavigationRows)
    {
        ScreenButton* button =
            mButtons.AddButton(row.mName, row.mPicture, row.mSecondPicture, VectorF(0, row.mY), VectorF(), false, "");
        if (!button)
            continue;
        button->mAlwaysLit = row.mAlwaysLit;
        button->mSlider = row.mSlider;
        // Only the starting state: PlaceNavigationBar leaves mVisible alone, so a later layout
        // does not undo a change of visibility.
        button->mVisible = !row.mHidden;
    }
    PlaceNavigationBar();
}

// Runs after the buttons are built and again from each Layout of a window with a filled bar. It
// computes every x afresh from the table, so repeated calls do not add up.
void EditWindow::PlaceNavigationBar()
{
    // The rows lie in the bar's own space; the drawing puts it at the window's top.
    mButtons.mAnchor = VectorF();
    for (const NavigationRow& row : NavigationRows)
    {
        ScreenButton* button = mButtons.FindButton(row.mName);
        if (!button)
            continue;
        // With "navi back" at x 5 and, say, 30 wide, "navi fwd" with its gap of 14 lands at 14 + 5
        // + 30 = 49. If the predecessor is not in the list, the button falls back to x = mGap.
        float x = row.mGap;
        if (row.mAfter)
            if (const ScreenButton* before = mButtons.FindButton(row.mAfter))
                x += before->mPosition.mX + before->mSize.mX;
        button->mPosition = VectorF(x, row.mY);
        button->mOffset = mButtons.mAnchor;
        // Position and offset have just changed, so the meshes are built again to match.
        button->BuildMeshes();
    }
}

// Builds the strip across the full width of rect, 2 high, starting 5 below the middle. For a rect
// with y from 100 to 140 the middle is 120 and the strip spans 115 to 117. Taking the average
// makes the order of the two y values irrelevant.
void EditWindow::BuildTimelineBar(const RectF& rect)
{
    const float y1 = (rect.mP1.mY + rect.mP2.mY) * 0.5f - 5.0f;
    const RectF strip(rect.mP1.mX, y1, rect.mP2.mX, y1 + 2.0f);
    const ColorRGBA white(255, 255, 255, 255);
    mTimelineMesh.SetTextureByName("Editor\\white.png");
    // The texture is set first because SetQuad is handed the mesh's own mTexture. Alpha 128 draws
    // the strip half transparent.
    mTimelineMesh.SetQuad(mTimelineMesh.mTexture, strip, ColorRGBA(255, 255, 255, 128), false, false);
    const char* const markers[2] = {"Editor\\timeline_bar1.png", "Editor\\timeline_bar2.png"};
    for (int32_t i = 0; i < 2; ++i)
    {
        mTimelineMarkers[i].SetTextureByName(markers[i]);
        // Both markers are 6 x 19 quads at the origin, independent of rect; their place along the
        // strip is not part of these meshes.
        mTimelineMarkers[i].SetQuad(mTimelineMarkers[i].mTexture, RectF(0.0f, 0.0f, 6.0f, 19.0f), white, false, false);
    }
}

}  // namespace SLV
