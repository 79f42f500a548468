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

using Id = const std::string&;
using Text = const std::string&;

// Runs f on the editor's control updates; nothing without an editor.
template <typename F>
void With(SLVGame& game, F f)
{
    if (EdyControlCalls* calls = game.EditorFrame().ControlCalls())
        f(*calls);
}

void Checkbox(SLVGame& g, Id id, bool on) { With(g, [&](EdyControlCalls& c) { c.EdyUpdateCheckbox(id, on); }); }
void Radio(SLVGame& g, Id id, int v) { With(g, [&](EdyControlCalls& c) { c.EdyUpdateRadio(id, v); }); }
void Slider(SLVGame& g, Id id, float v) { With(g, [&](EdyControlCalls& c) { c.EdyUpdateSlider(id, v); }); }
void Number(SLVGame& g, Id id, float v) { With(g, [&](EdyControlCalls& c) { c.EdyUpdateNumber(id, v); }); }
void Textbox(SLVGame& g, Id id, Text t) { With(g, [&](EdyControlCalls& c) { c.EdyUpdateTextbox(id, t); }); }
void Button(SLVGame& g, Id id, Text t) { With(g, [&](EdyControlCalls& c) { c.EdyUpdateButton(id, t); }); }
void LuaBox(SLVGame& g, Id id, Text t) { With(g, [&](EdyControlCalls& c) { c.EdyUpdateLuaBox(id, t); }); }
void LuaBoxReadOnly(SLVGame& g, Id id, bool on)
{
    With(g, [&](EdyControlCalls& c) { c.EdyUpdateLuaBoxReadOnly(id, on); });
}
void ListBox(SLVGame& g, Id id, Text items, int selected)
{
    With(g, [&](EdyControlCalls& c) { c.EdyUpdateListBox(id, items, selected); });
}
void Grid(SLVGame& g, Id id, Text items, int selected)
{
    With(g, [&](EdyControlCalls& c) { c.EdyUpdateGrid(id, items, selected); });
}
void ListBoxColors(SLVGame& g, Id id, Text colors)
{
    With(g, [&](EdyControlCalls& c) { c.EdyUpdateListBoxColors(id, colors); });
}
void ColorA(SLVGame& g, Id id, const ColorRGBA& v) { With(g, [&](EdyControlCalls& c) { c.EdyUpdateColor(id, v); }); }
void Color3(SLVGame& g, Id id, const ColorRGB& v) { With(g, [&](EdyControlCalls& c) { c.EdyUpdateColor(id, v); }); }
void Texture1(SLVGame& g, Id id, Text name) { With(g, [&](EdyControlCalls& c) { c.EdyUpdateTexture(id, name); }); }
void TextureCells(SLVGame& g, Id id, Text name, const VectorI& cells)
{
    With(g, [&](EdyControlCalls& c) { c.EdyUpdateTexture(id, name, cells); });
}

template <typename T>
void Label(SLVGame& g, Id id, T value)
{
    With(g, [&](EdyControlCalls& c) { c.EdyUpdateLabel(id, value); });
}

template <const char* Kind>
void Enabled(SLVGame& g, Id id, bool on)
{
    With(g, [&](EdyControlCalls& c) { c.EdyUpdateEnabled(Kind, id, on); });
}
constexpr char CheckboxKind[] = "checkbox";
constexpr char RadioKind[] = "radio";
constexpr char SliderKind[] = "slider";
constexpr char NumberKind[] = "number";
constexpr char StringBoxKind[] = "stringbox";
constexpr char ButtonKind[] = "button";
constexpr char TextureKind[] = "texture";
constexpr char ListBoxKind[] = "listbox";
constexpr char ColorKind[] = "color";
constexpr char LabelKind[] = "label";

void DropTargetsClear(SLVGame& g) { With(g, [&](EdyControlCalls& c) { c.EdyUpdateDropTargetsClear(); }); }
void DropTargetsAdd(SLVGame& g, Text kind, Text label, Text script, int x1, int y1, int x2, int y2)
{
    With(g, [&](EdyControlCalls& c) { c.EdyUpdateDropTargetsAdd(kind, label, script, x1, y1, x2, y2); });
}
void SelectControl(SLVGame& g) { With(g, [&](EdyControlCalls& c) { c.EdySelectControlByZurOzududa(); }); }

}  // namespace

void AddEdyControlMethods(SLVGameClass& game)
{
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
        .def("EdyUpdateLabel", &Label<bool>)
        .def("EdyUpdateLabel", &Label<const std::string&>)
        .def("EdyUpdateLabel", &Label<float>)
        .def("EdyUpdateLabel", &Label<const VectorF&>)
        .def("EdyUpdateLabel", &Label<const VectorI&>)
        .def("EdyUpdateLabel", &Label<const ColorRGB&>)
        .def("EdyUpdateLabel", &Label<const ColorRGBA&>)
        .def("EdyUpdateLabel", &Label<const ColorRGBAF&>)
        .def("EdyUpdateLabel", &Label<const IntervalI&>)
        .def("EdyUpdateLabel", &Label<const IntervalF&>)
        .def("EdyUpdateLabel", &Label<const RectI&>)
        .def("EdyUpdateLabel", &Label<const RectF&>)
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
