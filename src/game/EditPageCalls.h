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
class Material;
class SoundSet;
class SoundSetMan;
class ColorRGBA;
class ColorRGBAF;
class IntervalF;
class IntervalI;
class RectF;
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
    virtual void EdyUpdateLabel(const std::string& id, const RectF& value) = 0;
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

// The edit-mode switch, the master edit panel and the game's editor-window
// methods. Those that answer a page queue on the calling window.
class EditModeCalls
{
public:
    enum GoEditTarget
    {
        GoBlueprintMO,
        GoBlueprintJoint,
        GoBlueprintPS,
        GoBlueprintLight,
        GoTerrain,
        GoMO,
        GoJoint,
        GoPS,
        GoLight,
    };
    enum ShowHideTarget
    {
        BlueprintEditor,
        BlueprintLibrary,
        TextureLibrary,
        PSLibrary,
        SceneLibrary,
        AudioLibrary,
    };
    virtual ~EditModeCalls() = default;
    // A previous mode outside 0 .. 10 stands for the scene's current one.
    virtual void EdyRequestEditWhat(int32_t mode, bool keepOldPage, int32_t previousMode) = 0;
    virtual void MasterPanelGetEditingWhat() = 0;
    virtual void MasterPanelGetVisibleWindows() = 0;
    // id goes into the call as it is: the caller supplies its quotes.
    virtual void MasterPanelUpdateViewButton(const std::string& id, bool on) = 0;
    virtual void MasterPanelRequestShowHideWindow(int32_t button) = 0;
    virtual void MasterPanelRequestSwitchWindowExternal(int32_t n) = 0;
    virtual void GoEdit(GoEditTarget target) = 0;
    virtual void ShowHide(ShowHideTarget target) = 0;
    virtual void ShowBlueprint3DVisualisation() = 0;
    virtual void SetEditMode() = 0;
    virtual void SelectEditWindowNone() = 0;
    virtual void ShowHideJointConstraints() = 0;
    virtual void ZurOzududaRefresh() = 0;
    virtual void RequireEdyWindowRefresh() = 0;
    // A web address goes to the desktop's browser; "" is the help window.
    virtual void OpenHelpWindow(const std::string& address) = 0;
    virtual void CloseHelpWindow() = 0;
    virtual bool GetHelpWindowIsOpen() = 0;
    virtual void VideoPlaybackEndedEvent() = 0;
};

// The material list's editing, the colour picker's table and the blend modes.
class MaterialEditCalls
{
public:
    virtual ~MaterialEditCalls() = default;
    virtual int32_t GetPhysicsMaterialsCount() = 0;
    virtual int32_t GetSelectedPhysicsMaterialIndex() = 0;
    virtual std::string GetPhysicsMaterialNameByIndex(int32_t index) = 0;
    virtual int32_t GetPhysicsMaterialIndexByName(const std::string& name) = 0;
    virtual std::string GetPhysicsMaterialsListArray() = 0;
    virtual bool GetMaterialsChanged() = 0;
    // Null when none was inserted.
    virtual Material* AddPhysicsMaterial() = 0;
    virtual void DelPhysicsMaterial() = 0;
    virtual void MovePhysicsMaterialUp() = 0;
    virtual void MovePhysicsMaterialDown() = 0;
    virtual void SM_SetName(const std::string& name) = 0;
    virtual void CopySelectedMaterial() = 0;
    virtual void PasteMaterialToSelected() = 0;
    virtual void UpdateAllMOsBurningParametersByMaterial() = 0;
    virtual void SavePhysicsMaterials() = 0;
    // The materials file into the list (the loading task); a file that
    // cannot be read leaves the list as it is.
    virtual bool LoadPhysicsMaterials() = 0;
    virtual void GoEditPhysicsMaterial() = 0;
    virtual void GoEditObjectMaterial() = 0;
    virtual void GoEditMaterialPS(int32_t slot) = 0;
    virtual void GetColorPickerTableColors() = 0;
    virtual void SaveColorPickerTableColor(int32_t column, int32_t row, int32_t red, int32_t green, int32_t blue,
                                           int32_t alpha) = 0;
    virtual void EdyRefreshColorPickerColor(const ColorRGBA& color) = 0;
    virtual void EdyRefreshColorPickerColor(const ColorRGB& color) = 0;
};

// The editor's in-memory clipboards and the terrain-object placing settings.
// A missing set or list, an empty clipboard, no edited blueprint or a joint
// the target lacks does nothing.
class ClipboardCalls
{
public:
    virtual ~ClipboardCalls() = default;
    virtual void EdyCopySoundSet(SoundSet* set) = 0;
    virtual void EdyPasteSoundSet(SoundSetMan* list) = 0;
    virtual bool EdyCopySoundSetSaved() = 0;
    virtual void EdyCopySoundSetList(SoundSetMan* list) = 0;
    virtual void EdyPasteSoundSetList(SoundSetMan* list) = 0;
    virtual bool EdyCopySoundSetListSaved() = 0;
    virtual void EdyCopySoundSetPitchBW(SoundSet* set) = 0;
    virtual void EdyPasteSoundSetPitchBW(SoundSet* set) = 0;
    virtual void EdyPasteSoundSetPitchBWToAll() = 0;
    virtual bool EdyCopySoundSetPitchBWSaved() = 0;
    virtual void EdyCopySoundSetVolumeBW(SoundSet* set) = 0;
    virtual void EdyPasteSoundSetVolumeBW(SoundSet* set) = 0;
    virtual void EdyPasteSoundSetVolumeBWToAll() = 0;
    virtual bool EdyCopySoundSetVolumeBWSaved() = 0;
    virtual void EdyCopyActivity() = 0;
    virtual void EdyPasteActivity() = 0;
    // indexes: pose numbers separated by ','; the first empty piece ends them.
    virtual void EdyCopyBlueprintPoses(const std::string& indexes) = 0;
    virtual void EdyCopyBlueprintPosesByString(const std::string& prefix) = 0;
    virtual void EdyPasteBlueprintPoses() = 0;
    virtual void EdyPasteBlueprintPosesNoOverwrite() = 0;
};

}  // namespace SLV
