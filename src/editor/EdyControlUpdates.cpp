/*
 * Translates control updates into JavaScript calls and queues them on the current edit window. The
 * public methods format their values as text and pass them to Send, textures and labels going
 * through SendTexture and SendLabel first. Drop zones are the exception: they are stored on the
 * window itself and no script is sent. The selection of a control also bypasses Send, because it
 * goes to the window of the builder's selected page instead of the current one.
 */
#include "editor/EdyControlUpdates.h"

#include "foundation/Color.h"
#include "foundation/Interval.h"
#include "foundation/Rect.h"
#include "foundation/Strings.h"
#include "foundation/Vector.h"
#include "game/SLVGame.h"
#include "render/Texture.h"
#include "render/TextureMan.h"
#include "ui/EditModePages.h"
#include "ui/EditWindowMan.h"

namespace SLV {

namespace {

// Adds the quotes and escapes nothing, so free text has to go through PercentEncode first; a raw
// quote would end the JavaScript string early.
std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

std::string Float4(float value)
{
    return FloatToString(value, 4);
}

// Joins the values with commas and none at either end: {255, 128, 0} gives "255,128,0". Taking int
// makes colour channels print as numbers and not as characters.
std::string Bytes(std::initializer_list<int> values)
{
    std::string text;
    for (int v : values)
        text += (text.empty() ? "" : ",") + IntToString(v);
    return text;
}

}  // namespace

void EdyControlUpdates::Send(const char* function, const std::string& args)
{
    // Without a current window the call is dropped, so callers need no check of their own. A
    // checkbox update arrives here as args and leaves as update_checkbox('id','true');
    if (EditWindow* window = mGame.mEditWindows.mCurrentWindow)
        window->QueueScript(std::string(function) + "(" + args + ");");
}

void EdyControlUpdates::EdyUpdateCheckbox(const std::string& id, bool on)
{
    // The state travels as a quoted word, not as a JavaScript boolean, so the page has to compare
    // text: the string 'false' counts as true in a condition.
    Send("update_checkbox", Quoted(id) + "," + Quoted(on ? "true" : "false"));
}

void EdyControlUpdates::EdyUpdateRadio(const std::string& id, int32_t value)
{
    Send("update_radio", Quoted(id) + "," + Quoted(IntToString(value)));
}

void EdyControlUpdates::EdyUpdateSlider(const std::string& id, float value)
{
    Send("update_slider", Quoted(id) + "," + Quoted(Float4(value)));
}

void EdyControlUpdates::EdyUpdateNumber(const std::string& id, float value)
{
    Send("update_number", Quoted(id) + "," + Quoted(Float4(value)));
}

void EdyControlUpdates::EdyUpdateTextbox(const std::string& id, const std::string& text)
{
    Send("update_textbox", Quoted(id) + "," + Quoted(PercentEncode(text)));
}

void EdyControlUpdates::EdyUpdateButton(const std::string& id, const std::string& text)
{
    Send("update_button", Quoted(id) + "," + Quoted(PercentEncode(text)));
}

void EdyControlUpdates::EdyUpdateLuaBox(const std::string& id, const std::string& text)
{
    Send("update_luabox", Quoted(id) + "," + Quoted(PercentEncode(text)));
}

void EdyControlUpdates::EdyUpdateLuaBoxReadOnly(const std::string& id, bool readOnly)
{
    // Both states are strings here too: 'nocursor' for read-only, 'false' for editable.
    Send("update_luabox_readonly", Quoted(id) + "," + Quoted(readOnly ? "nocursor" : "false"));
}

void EdyControlUpdates::EdyUpdateListBox(const std::string& id, const std::string& items, int32_t selected)
{
    // The items go in without quotes or encoding, so the caller must hand over a finished
    // JavaScript expression; empty text would leave a hole between the commas and break the call.
    // EdyUpdateGrid and EdyUpdateListBoxColors rely on the same.
    Send("update_listbox", Quoted(id) + "," + items + "," + IntToString(selected));
}

void EdyControlUpdates::EdyUpdateGrid(const std::string& id, const std::string& items, int32_t selected)
{
    Send("update_grid", Quoted(id) + "," + items + "," + IntToString(selected));
}

void EdyControlUpdates::EdyUpdateListBoxColors(const std::string& id, const std::string& colors)
{
    Send("update_listbox_colors", Quoted(id) + "," + colors);
}

void EdyControlUpdates::EdyUpdateColor(const std::string& id, const ColorRGBA& c)
{
    Send("update_color", Quoted(id) + "," + Quoted(IntToString(c.mRed)) + "," + Quoted(IntToString(c.mGreen)) + "," +
                             Quoted(IntToString(c.mBlue)) + "," + Quoted(IntToString(c.mAlpha)));
}

// 256 in the alpha place: a colour without alpha.
void EdyControlUpdates::EdyUpdateColor(const std::string& id, const ColorRGB& c)
{
    // A real alpha byte ends at 255, so 256 cannot be mistaken for one.
    Send("update_color", Quoted(id) + "," + Quoted(IntToString(c.mRed)) + "," + Quoted(IntToString(c.mGreen)) + "," +
                             Quoted(IntToString(c.mBlue)) + "," + Quoted("256"));
}

void EdyControlUpdates::SendTexture(const std::string& id, const std::string& name, int32_t cellsX, int32_t cellsY)
{
    RectI source;
    // Only a frame-grid name ("file>...") shows a part of its picture.
    if (name.find('>') != std::string::npos && gTextureMan)
    {
        // The texture held from the previous call is handed over with the request and the result
        // takes its place, so at most one frame texture is held here. A plain file name skips this
        // block and leaves the held one as it is.
        mHeldTexture = gTextureMan->AcquireTextureUtf8(name, mHeldTexture);
        if (mHeldTexture)
            source = mHeldTexture->mSourceRect;
    }
    // The rectangle is sent as left, top, width and height, not as two corners: corners (32,16)
    // and (96,48) go out as 32,16,64,32. For a plain name, or a texture that could not be
    // acquired, the values come from the default rectangle.
    Send("update_texture", Quoted(id) + "," + Quoted(PercentEncode(name)) + "," + IntToString(cellsX) + "," +
                               IntToString(cellsY) + "," + IntToString(source.mP1.mX) + "," +
                               IntToString(source.mP1.mY) + "," + IntToString(source.mP2.mX - source.mP1.mX) + "," +
                               IntToString(source.mP2.mY - source.mP1.mY));
}

void EdyControlUpdates::EdyUpdateTexture(const std::string& id, const std::string& name)
{
    SendTexture(id, name, 1, 1);
}

void EdyControlUpdates::EdyUpdateTexture(const std::string& id, const std::string& name, const VectorI& cells)
{
    SendTexture(id, name, cells.mX, cells.mY);
}

// Quotes the text but does not encode it. The overloads that write numbers or fixed words need no
// encoding; the string overload does it before calling.
void EdyControlUpdates::SendLabel(const std::string& id, const std::string& written)
{
    Send("update_label", Quoted(id) + "," + Quoted(written));
}

void EdyControlUpdates::EdyUpdateLabel(const std::string& id, bool value)
{
    SendLabel(id, value ? "Yes" : "No");
}

void EdyControlUpdates::EdyUpdateLabel(const std::string& id, const std::string& value)
{
    SendLabel(id, PercentEncode(value));
}

void EdyControlUpdates::EdyUpdateLabel(const std::string& id, float value)
{
    SendLabel(id, Float4(value));
}

void EdyControlUpdates::EdyUpdateLabel(const std::string& id, const VectorF& v)
{
    SendLabel(id, Float4(v.mX) + "," + Float4(v.mY));
}

void EdyControlUpdates::EdyUpdateLabel(const std::string& id, const VectorI& v)
{
    SendLabel(id, IntToString(v.mX) + "," + IntToString(v.mY));
}

void EdyControlUpdates::EdyUpdateLabel(const std::string& id, const ColorRGB& c)
{
    SendLabel(id, Bytes({c.mRed, c.mGreen, c.mBlue}));
}

void EdyControlUpdates::EdyUpdateLabel(const std::string& id, const ColorRGBA& c)
{
    SendLabel(id, Bytes({c.mRed, c.mGreen, c.mBlue, c.mAlpha}));
}

void EdyControlUpdates::EdyUpdateLabel(const std::string& id, const ColorRGBAF& c)
{
    SendLabel(id, Float4(c.mRed) + "," + Float4(c.mGreen) + "," + Float4(c.mBlue) + "," + Float4(c.mAlpha));
}

void EdyControlUpdates::EdyUpdateLabel(const std::string& id, const IntervalI& i)
{
    // Two dots part the ends of a range, because commas already part coordinates: an interval
    // reads "1..5", and a rectangle "0,0..64,32".
    SendLabel(id, IntToString(i.mMinValue) + ".." + IntToString(i.mMaxValue));
}

void EdyControlUpdates::EdyUpdateLabel(const std::string& id, const IntervalF& i)
{
    SendLabel(id, Float4(i.mMinValue) + ".." + Float4(i.mMaxValue));
}

void EdyControlUpdates::EdyUpdateLabel(const std::string& id, const RectI& r)
{
    SendLabel(id, IntToString(r.mP1.mX) + "," + IntToString(r.mP1.mY) + ".." + IntToString(r.mP2.mX) + "," +
                      IntToString(r.mP2.mY));
}

void EdyControlUpdates::EdyUpdateLabel(const std::string& id, const RectF& r)
{
    SendLabel(id, Float4(r.mP1.mX) + "," + Float4(r.mP1.mY) + ".." + Float4(r.mP2.mX) + "," + Float4(r.mP2.mY));
}

void EdyControlUpdates::EdyUpdateEnabled(const char* kind, const std::string& id, bool enabled)
{
    // The function name is put together from the state and the kind: "button" and false call
    // disable_button. The temporary string lives until the whole statement ends, so the pointer
    // stays valid while Send copies it.
    Send(((enabled ? "enable_" : "disable_") + std::string(kind)).c_str(), Quoted(id));
}

void EdyControlUpdates::EdyUpdateDropTargetsClear()
{
    if (EditWindow* window = mGame.mEditWindows.mCurrentWindow)
        window->mDropTargets.Clear();
}

// The match is exact and case-sensitive: "Scene Fragment" gives 8, while "scene fragment" falls
// through to 0.
int32_t EdyControlUpdates::DropKindOf(const std::string& name)
{
    static const struct
    {
        const char* mName;
        int32_t mKind;
    } kinds[] = {{"Texture", 6},         {"Scene", 2},       {"Scene Fragment", 8}, {"Blueprint", 3},
                 {"Particle System", 4}, {"Material PS", 5}, {"Audio", 7}};
    for (const auto& k : kinds)
        if (name == k.mName)
            return k.mKind;
    return 0;
}

void EdyControlUpdates::EdyUpdateDropTargetsAdd(const std::string& kind, const std::string& label,
                                                const std::string& script, int32_t x1, int32_t y1, int32_t x2,
                                                int32_t y2)
{
    EditWindow* window = mGame.mEditWindows.mCurrentWindow;
    if (!window)
        return;
    // Zones pile up on the window until EdyUpdateDropTargetsClear is called, so a page that
    // rebuilds its zones clears first. A kind name that is not in the table still adds a zone,
    // with kind 0.
    if (DropTargetRect* target = window->mDropTargets.AddNew())
        target->Set(DropKindOf(kind), label, script, RectF(float(x1), float(y1), float(x2), float(y2)), false, true);
}

void EdyControlUpdates::EdySelectControlByZurOzududa()
{
    const ZurOzududa& builder = mGame.mEditModePages;
    const std::string parameter = builder.GetControlParam(0);
    if (parameter.empty())
        return;
    // The selected page number doubles as the index into the window list. It is checked against
    // both ends and for an empty slot, since no selection or a page without a window must not
    // reach data[page].
    const int32_t page = builder.mPages.selected;
    EditWindowMan& windows = mGame.mEditWindows;
    if (page < 0 || page >= windows.mWindows.count || !windows.mWindows.data[page])
        return;
    // Bare, as the builder stores it; pages without the function ignore it.
    windows.mWindows.data[page]->QueueScript("if (typeof edy_select_control == 'function') {edy_select_control(" +
                                             parameter + ");}");
}

}  // namespace SLV
