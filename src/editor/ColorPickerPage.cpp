/*
 * Hands data to two editor pages by queueing Lua script on their windows. Both ColorPickStart
 * overloads turn a colour into quoted arguments and meet in Start, which also shows, titles and
 * focuses the picker. The errors page works by revision: UpdateLuaErrorsPage sends rows when the
 * counters differ, and EdyUpdateLuaResWindow records the revision it is given.
 */
#include "editor/ColorPickerPage.h"

#include "foundation/Color.h"
#include "foundation/Strings.h"
#include "game/EditedScene.h"
#include "game/GameUpdate.h"
#include "script/LuaMan.h"
#include "ui/EditWindowMan.h"
#include "world/SceneRuntime.h"

namespace SLV {

namespace {

std::string QuotedByte(uint8_t value)
{
    return "'" + IntToString(value) + "'";
}

}  // namespace

// The colors text goes in unquoted because its parts carry their own quotes: red gives
// pick_color_start_rgb('id','255','0','0','t1','t2','t3');
void ColorPickerPage::Start(const char* function, const std::string& id, const std::string& colors,
                            const std::string& t1, const std::string& t2, const std::string& t3,
                            const std::string& title)
{
    EditWindowMan& windows = mWindows;
    EditWindow* picker = windows.GetWindowOfKind(KindColorPicker);
    if (!picker)
        return;
    // The id and the three texts are the calling page's own, handed back unchanged.
    picker->QueueScript(std::string(function) + "('" + id + "'," + colors + ",'" + t1 + "','" + t2 + "','" + t3 +
                        "');");
    picker->Show();
    const std::string decoded = PercentDecode(title);
    picker->SetTitle(decoded.empty() ? "COLOR PICKER" : "COLOR PICKER - " + decoded);
    windows.FocusWindow(windows.IndexOf(picker));
}

void ColorPickerPage::ColorPickStart(const std::string& id, const ColorRGBA& c, const std::string& t1,
                                     const std::string& t2, const std::string& t3, const std::string& title)
{
    Start("pick_color_start_rgba", id,
          QuotedByte(c.mRed) + "," + QuotedByte(c.mGreen) + "," + QuotedByte(c.mBlue) + "," + QuotedByte(c.mAlpha),
          t1, t2, t3, title);
}

void ColorPickerPage::ColorPickStart(const std::string& id, const ColorRGB& c, const std::string& t1,
                                     const std::string& t2, const std::string& t3, const std::string& title)
{
    Start("pick_color_start_rgb", id, QuotedByte(c.mRed) + "," + QuotedByte(c.mGreen) + "," + QuotedByte(c.mBlue),
          t1, t2, t3, title);
}

void ColorPickerPage::EdyUpdateLuaResWindow(int32_t revision)
{
    mUpdate.mLuaErrorsRevisionSent = revision;
}

void ColorPickerPage::UpdateLuaErrorsPage(int32_t revisionSent)
{
    // The member refers to the game's own pointer, so a scene change is seen at the next call.
    Scene* scene = mCurrentScene;
    const LuaMan* lua = scene ? RuntimeOf(EditedSceneOf(*scene).core).mLuaMan : nullptr;
    // Compared for inequality, not order, so a scene whose counter is lower than the last one sent
    // is shown too.
    if (!lua || revisionSent == lua->mErrorsChanged)
        return;
    EditWindow* page = mWindows.GetWindowOfKind(KindLuaErrors);
    if (!page)
        return;
    std::string script = "lua_res_window_revision = " + IntToString(lua->mErrorsChanged) + ";";
    for (int32_t j = 0; j < ErrorRows; ++j)
    {
        // Rows past the error count stay empty and are still sent, so old text is wiped: with 3
        // errors, boxes lres_box3_1 to lres_box19_1 are cleared.
        std::string row;
        if (j < lua->GetErrorCount())
            row = PercentEncode("ERROR: " + lua->GetErrorEntry(j).mText + " \nINFO: " + lua->GetErrorText(j));
        script += "update_textbox('lres_box" + IntToString(j) + "_1','" + row + "');";
    }
    page->QueueScript(script);
}

}  // namespace SLV
