// What scripts ask of the edit pages through slv: the control updates of the
// calling page, the Lua console and the last action, edit and error texts,
// the colour picker and the Lua errors page. The editor's owners answer them;
// the game reaches those through its editor frame hooks (null without an
// editor, and the Lua methods then do nothing).
#pragma once

#include <cstdint>
#include <string>

namespace SLV {

class ColorRGB;
class ColorRGBA;
class ColorRGBAF;
class IntervalF;
class IntervalI;
class RectI;
class VectorF;
class VectorI;

// Each builds one JavaScript call and queues it on the calling window; with
// no calling window (any script but a page's) nothing is sent.
class EdyControlCalls
{
public:
    virtual ~EdyControlCalls() = default;
    virtual void EdyUpdateCheckbox(const std::string& id, bool on) = 0;
    virtual void EdyUpdateRadio(const std::string& id, int32_t value) = 0;
    virtual void EdyUpdateSlider(const std::string& id, float value) = 0;
    virtual void EdyUpdateNumber(const std::string& id, float value) = 0;
    virtual void EdyUpdateTextbox(const std::string& id, const std::string& text) = 0;
    virtual void EdyUpdateButton(const std::string& id, const std::string& text) = 0;
    virtual void EdyUpdateLuaBox(const std::string& id, const std::string& text) = 0;
    virtual void EdyUpdateLuaBoxReadOnly(const std::string& id, bool readOnly) = 0;
    // items: a JavaScript array text, sent as it is.
    virtual void EdyUpdateListBox(const std::string& id, const std::string& items, int32_t selected) = 0;
    virtual void EdyUpdateGrid(const std::string& id, const std::string& items, int32_t selected) = 0;
    virtual void EdyUpdateListBoxColors(const std::string& id, const std::string& colors) = 0;
    virtual void EdyUpdateColor(const std::string& id, const ColorRGBA& color) = 0;
    virtual void EdyUpdateColor(const std::string& id, const ColorRGB& color) = 0;
    virtual void EdyUpdateTexture(const std::string& id, const std::string& name) = 0;
    virtual void EdyUpdateTexture(const std::string& id, const std::string& name, const VectorI& cells) = 0;
    virtual void EdyUpdateLabel(const std::string& id, bool value) = 0;
    virtual void EdyUpdateLabel(const std::string& id, const std::string& value) = 0;
    virtual void EdyUpdateLabel(const std::string& id, float value) = 0;
    virtual void EdyUpdateLabel(const std::string& id, const VectorF& value) = 0;
    virtual void EdyUpdateLabel(const std::string& id, const VectorI& value) = 0;
    virtual void EdyUpdateLabel(const std::string& id, const ColorRGB& value) = 0;
    virtual void EdyUpdateLabel(const std::string& id, const ColorRGBA& value) = 0;
    virtual void EdyUpdateLabel(const std::string& id, const ColorRGBAF& value) = 0;
    virtual void EdyUpdateLabel(const std::string& id, const IntervalI& value) = 0;
    virtual void EdyUpdateLabel(const std::string& id, const IntervalF& value) = 0;
    virtual void EdyUpdateLabel(const std::string& id, const RectI& value) = 0;
    // kind: "checkbox", "radio", "slider", "number", "stringbox", "button",
    // "texture", "listbox", "color" or "label".
    virtual void EdyUpdateEnabled(const char* kind, const std::string& id, bool enabled) = 0;
    virtual void EdyUpdateDropTargetsClear() = 0;
    virtual void EdyUpdateDropTargetsAdd(const std::string& kind, const std::string& label,
                                         const std::string& script, int32_t x1, int32_t y1, int32_t x2,
                                         int32_t y2) = 0;
    // To the builder's selected page, whoever calls.
    virtual void EdySelectControlByZurOzududa() = 0;
};

class LuaConsoleCalls
{
public:
    virtual ~LuaConsoleCalls() = default;
    virtual void AddLuaResultStringToConsole(const std::string& text) = 0;
    virtual void ShowLuaConsole() = 0;
    // Empties the current scene's error ring; the notice goes until the next error.
    virtual void CleanUpLuaResults() = 0;
    virtual std::string GetLastActionString() = 0;
    virtual std::string GetLastLuaEditString() = 0;
    // The newest error's message; with an empty ring the one returned before.
    virtual std::string GetLastErrorString() = 0;
};

class ColorPickerCalls
{
public:
    virtual ~ColorPickerCalls() = default;
    // Hands the picker page the id, the colour and the three texts as they
    // are; title: percent-encoded, added to the window's title.
    virtual void ColorPickStart(const std::string& id, const ColorRGBA& color, const std::string& t1,
                                const std::string& t2, const std::string& t3, const std::string& title) = 0;
    virtual void ColorPickStart(const std::string& id, const ColorRGB& color, const std::string& t1,
                                const std::string& t2, const std::string& t3, const std::string& title) = 0;
    // The errors revision last sent; one the ring's counter does not hold
    // (-1) makes the next refresh send every row.
    virtual void EdyUpdateLuaResWindow(int32_t revision) = 0;
};

}  // namespace SLV
