// slv's control updates: a page's Lua tells its own controls what to show.
// They answer the calling window only, so any other script's call does nothing.
#include <string>

#include "foundation/Color.h"
#include "foundation/Interval.h"
#include "foundation/Rect.h"
#include "foundation/Vector.h"
#include "game/EditPageCalls.h"
#include "game/GameHooks.h"
#include "game/SLVGame.h"
#include "script/bind/detail/LuaSLVGameParts.h"

namespace SLV {

namespace {

using ControlId = const std::string&;

// Runs f on the editor's control updates; nothing without an editor.
template <typename F>
void WithEdyControls(SLVGame& game, F f)
{
    // Lets a page's Lua set the value, label, enabled state and drop targets of the page's
    // controls by their id. Each Lua method is a thin wrapper that packs its arguments into a
    // lambda, and this template runs it on the editor frame's EdyControlCalls if there is one.
    // Otherwise the update is lost, not queued, so the page has to send it again later. Nothing is
    // returned to the script in either case. Where one Lua name takes several value types, a
    // separate wrapper or template instance is registered for each type.
    if (EdyControlCalls* calls = game.EditorFrame().ControlCalls())
        f(*calls);
}

// The lambdas here capture by reference, which holds only because WithEdyControls runs them before
// it returns. Deferring f would leave them pointing at dead arguments.
void Checkbox(SLVGame& g, ControlId id, bool on) { WithEdyControls(g, [&](EdyControlCalls& c) { c.EdyUpdateCheckbox(id, on); }); }
void Radio(SLVGame& g, ControlId id, int v) { WithEdyControls(g, [&](EdyControlCalls& c) { c.EdyUpdateRadio(id, v); }); }
void Slider(SLVGame& g, ControlId id, float v) { WithEdyControls(g, [&](EdyControlCalls& c) { c.EdyUpdateSlider(id, v); }); }
void Number(SLVGame& g, ControlId id, float v) { WithEdyControls(g, [&](EdyControlCalls& c) { c.EdyUpdateNumber(id, v); }); }
// Registered as both "EdyUpdateTextbox" and "EdyUpdateStringBox", so the two names can't behave
// differently.
void Textbox(SLVGame& g, ControlId id, Text t) { WithEdyControls(g, [&](EdyControlCalls& c) { c.EdyUpdateTextbox(id, t); }); }
void Button(SLVGame& g, ControlId id, Text t) { WithEdyControls(g, [&](EdyControlCalls& c) { c.EdyUpdateButton(id, t); }); }
void LuaBox(SLVGame& g, ControlId id, Text t) { WithEdyControls(g, [&](EdyControlCalls& c) { c.EdyUpdateLuaBox(id, t); }); }
void LuaBoxReadOnly(SLVGame& g, ControlId id, bool on)
{
    WithEdyControls(g, [&](EdyControlCalls& c) { c.EdyUpdateLuaBoxReadOnly(id, on); });
}
// All the items arrive in one text, which is not split here. The selected index goes along in the
// same call and is not checked against them.
void ListBox(SLVGame& g, ControlId id, Text items, int selected)
{
    WithEdyControls(g, [&](EdyControlCalls& c) { c.EdyUpdateListBox(id, items, selected); });
}
void Grid(SLVGame& g, ControlId id, Text items, int selected)
{
    WithEdyControls(g, [&](EdyControlCalls& c) { c.EdyUpdateGrid(id, items, selected); });
}
// The colours are sent apart from the items, again as one unsplit text.
void ListBoxColors(SLVGame& g, ControlId id, Text colors)
{
    WithEdyControls(g, [&](EdyControlCalls& c) { c.EdyUpdateListBoxColors(id, colors); });
}
// ColorA and Color3 have the same body, but the type of v selects a different EdyUpdateColor
// overload. Both share one Lua name.
void ColorA(SLVGame& g, ControlId id, const ColorRGBA& v) { WithEdyControls(g, [&](EdyControlCalls& c) { c.EdyUpdateColor(id, v); }); }
void Color3(SLVGame& g, ControlId id, const ColorRGB& v) { WithEdyControls(g, [&](EdyControlCalls& c) { c.EdyUpdateColor(id, v); }); }
void Texture1(SLVGame& g, ControlId id, Text name) { WithEdyControls(g, [&](EdyControlCalls& c) { c.EdyUpdateTexture(id, name); }); }
// Shares the Lua name of Texture1; the extra cells argument is what lets luabind tell the two
// apart.
void TextureCells(SLVGame& g, ControlId id, Text name, const VectorI& cells)
{
    WithEdyControls(g, [&](EdyControlCalls& c) { c.EdyUpdateTexture(id, name, cells); });
}

// T is spelled out at registration, reference included: SetControlLabel<const VectorF&> takes its
// value without a copy, while bool and float come by value. There is no int instance, so a
// script's plain number arrives as a float. A further type needs an EdyUpdateLabel overload that
// accepts it as well as a def line.
template <typename T>
void SetControlLabel(SLVGame& g, ControlId id, T value)
{
    WithEdyControls(g, [&](EdyControlCalls& c) { c.EdyUpdateLabel(id, value); });
}

// Kind is a pointer used as a template argument, and a string literal is not allowed there. That
// is why the kinds below are named arrays with static storage. For example, Enabled<SliderKind>
// called with "vol" and false runs EdyUpdateEnabled("slider", "vol", false).
template <const char* Kind>
void Enabled(SLVGame& g, ControlId id, bool on)
{
    WithEdyControls(g, [&](EdyControlCalls& c) { c.EdyUpdateEnabled(Kind, id, on); });
}
// These texts are passed on as the kind of control, so changing one changes what the receiving
// side sees, not just a name in this code.
constexpr char CheckboxKind[] = "checkbox";
constexpr char RadioKind[] = "radio";
constexpr char SliderKind[] = "slider";
constexpr char NumberKind[] = "number";
// Text boxes have two update names but only this one kind; there is no "textbox" beside it.
constexpr char StringBoxKind[] = "stringbox";
constexpr char ButtonKind[] = "button";
constexpr char TextureKind[] = "texture";
constexpr char ListBoxKind[] = "listbox";
constexpr char ColorKind[] = "color";
constexpr char LabelKind[] = "label";

void DropTargetsClear(SLVGame& g) { WithEdyControls(g, [&](EdyControlCalls& c) { c.EdyUpdateDropTargetsClear(); }); }
// Adds one target per call. The four numbers go through in the order x1, y1, x2, y2 and are not
// sorted.
void DropTargetsAdd(SLVGame& g, Text kind, Text label, Text script, int x1, int y1, int x2, int y2)
{
    WithEdyControls(g, [&](EdyControlCalls& c) { c.EdyUpdateDropTargetsAdd(kind, label, script, x1, y1, x2, y2); });
}
// Takes no id, so which control is meant is settled behind the interface.
void SelectControl(SLVGame& g) { WithEdyControls(g, [&](EdyControlCalls& c) { c.EdySelectControlByZurOzududa(); }); }

}  // namespace

void AddEdyControlMethods(SLVGameClass& game)
{
    // Repeated names are overloads that luabind resolves by the arguments of the call.
    // "EdyUpdateLabel" with true reaches the bool instance, with 1.5 the float one and with "x"
    // the string one. Dropping one of these lines removes that value type for scripts.
    game.def("EdyUpdateCheckbox", &Checkbox)
        .def("EdyUpdateRadio", &Radio)
        .def("EdyUpdateSlider", &Slider)
        .def("EdyUpdateNumber", &Number)
        .def("EdyUpdateTextbox", &Textbox)
        .def("EdyUpdateStringBox", &Textbox)
        .def("EdyUpdateButton", &Button)
        .def("EdyUpdateLuaBox", &LuaBox)
        .def("EdyUpdateLuaBoxReadOnly", &LuaBoxReadOnly)
        .def("EdyUpdateListBox", &ListBox)
        .def("EdyUpdateGrid", &Grid)
        .def("EdyUpdateListBoxColors", &ListBoxColors)
        .def("EdyUpdateColor", &ColorA)
        .def("EdyUpdateColor", &Color3)
        .def("EdyUpdateTexture", &Texture1)
        .def("EdyUpdateTexture", &TextureCells)
        .def("EdyUpdateLabel", &SetControlLabel<bool>)
        .def("EdyUpdateLabel", &SetControlLabel<const std::string&>)
        .def("EdyUpdateLabel", &SetControlLabel<float>)
        .def("EdyUpdateLabel", &SetControlLabel<const VectorF&>)
        .def("EdyUpdateLabel", &SetControlLabel<const VectorI&>)
        .def("EdyUpdateLabel", &SetControlLabel<const ColorRGB&>)
        .def("EdyUpdateLabel", &SetControlLabel<const ColorRGBA&>)
        .def("EdyUpdateLabel", &SetControlLabel<const ColorRGBAF&>)
        .def("EdyUpdateLabel", &SetControlLabel<const IntervalI&>)
        .def("EdyUpdateLabel", &SetControlLabel<const IntervalF&>)
        .def("EdyUpdateLabel", &SetControlLabel<const RectI&>)
        .def("EdyUpdateLabel", &SetControlLabel<const RectF&>)
        .def("EdyUpdateCheckboxEnabled", &Enabled<CheckboxKind>)
        .def("EdyUpdateRadioEnabled", &Enabled<RadioKind>)
        .def("EdyUpdateSliderEnabled", &Enabled<SliderKind>)
        .def("EdyUpdateNumberEnabled", &Enabled<NumberKind>)
        .def("EdyUpdateStringBoxEnabled", &Enabled<StringBoxKind>)
        .def("EdyUpdateButtonEnabled", &Enabled<ButtonKind>)
        .def("EdyUpdateTextureEnabled", &Enabled<TextureKind>)
        .def("EdyUpdateListBoxEnabled", &Enabled<ListBoxKind>)
        .def("EdyUpdateColorEnabled", &Enabled<ColorKind>)
        .def("EdyUpdateLabelEnabled", &Enabled<LabelKind>)
        .def("EdyUpdateDropTargetsClear", &DropTargetsClear)
        .def("EdyUpdateDropTargetsAdd", &DropTargetsAdd)
        .def("EdySelectControlByZurOzududa", &SelectControl);
}

}  // namespace SLV
