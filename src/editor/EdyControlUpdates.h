// The control updates a page's Lua asks for: each builds one JavaScript call
// and queues it on the calling window, whose page runs it when the poll
// delivers. Ids, item lists and colour texts come from our own pages and go
// in as they are; text values are percent-encoded, so no quote or line break
// in a scene or file name can end a string.
#pragma once

#include <string>

#include "game/EditPageCalls.h"

namespace SLV {

class EditWindow;
class SLVGame;
class Texture;

class EdyControlUpdates : public EdyControlCalls
{
public:
    explicit EdyControlUpdates(SLVGame& game) : mGame(game) {}
    EdyControlUpdates(const EdyControlUpdates&) = delete;
    EdyControlUpdates& operator=(const EdyControlUpdates&) = delete;

    void EdyUpdateCheckbox(const std::string& id, bool on) override;
    void EdyUpdateRadio(const std::string& id, int32_t value) override;
    void EdyUpdateSlider(const std::string& id, float value) override;
    void EdyUpdateNumber(const std::string& id, float value) override;
    void EdyUpdateTextbox(const std::string& id, const std::string& text) override;
    void EdyUpdateButton(const std::string& id, const std::string& text) override;
    void EdyUpdateLuaBox(const std::string& id, const std::string& text) override;
    void EdyUpdateLuaBoxReadOnly(const std::string& id, bool readOnly) override;
    void EdyUpdateListBox(const std::string& id, const std::string& items, int32_t selected) override;
    void EdyUpdateGrid(const std::string& id, const std::string& items, int32_t selected) override;
    void EdyUpdateListBoxColors(const std::string& id, const std::string& colors) override;
    void EdyUpdateColor(const std::string& id, const ColorRGBA& color) override;
    void EdyUpdateColor(const std::string& id, const ColorRGB& color) override;
    void EdyUpdateTexture(const std::string& id, const std::string& name) override;
    void EdyUpdateTexture(const std::string& id, const std::string& name, const VectorI& cells) override;
    void EdyUpdateLabel(const std::string& id, bool value) override;
    void EdyUpdateLabel(const std::string& id, const std::string& value) override;
    void EdyUpdateLabel(const std::string& id, float value) override;
    void EdyUpdateLabel(const std::string& id, const VectorF& value) override;
    void EdyUpdateLabel(const std::string& id, const VectorI& value) override;
    void EdyUpdateLabel(const std::string& id, const ColorRGB& value) override;
    void EdyUpdateLabel(const std::string& id, const ColorRGBA& value) override;
    void EdyUpdateLabel(const std::string& id, const ColorRGBAF& value) override;
    void EdyUpdateLabel(const std::string& id, const IntervalI& value) override;
    void EdyUpdateLabel(const std::string& id, const IntervalF& value) override;
    void EdyUpdateLabel(const std::string& id, const RectI& value) override;
    void EdyUpdateLabel(const std::string& id, const RectF& value) override;
    void EdyUpdateEnabled(const char* kind, const std::string& id, bool enabled) override;
    void EdyUpdateDropTargetsClear() override;
    void EdyUpdateDropTargetsAdd(const std::string& kind, const std::string& label, const std::string& script,
                                 int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    void EdySelectControlByZurOzududa() override;

    // The file kind of a drop zone's kind name; 0 for any other text.
    static int32_t DropKindOf(const std::string& name);

private:
    // Queues function(args); on the calling window only.
    void Send(const char* function, const std::string& args);
    void SendLabel(const std::string& id, const std::string& written);
    void SendTexture(const std::string& id, const std::string& name, int32_t cellsX, int32_t cellsY);

    SLVGame& mGame;
    // The frame-cell texture last shown; the next one releases it (the
    // texture manager frees what is left at its end).
    Texture* mHeldTexture = nullptr;
};

}  // namespace SLV
