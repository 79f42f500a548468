// Two windows the engine feeds: the colour picker, which a page's Lua opens
// with a start colour and texts of its own that the picker page hands back,
// and the LUA ERRORS page, refreshed with the newest entries of the current
// scene's error ring whenever the ring changed.
#pragma once

#include <string>

#include "game/EditPageCalls.h"

namespace SLV {

class EditWindowMan;
class GameUpdate;
class Scene;

class ColorPickerPage : public ColorPickerCalls
{
public:
    // currentScene: the game's current scene, whose error ring the errors page shows.
    ColorPickerPage(EditWindowMan& windows, GameUpdate& update, Scene* const& currentScene)
        : mWindows(windows), mUpdate(update), mCurrentScene(currentScene)
    {
    }

    void ColorPickStart(const std::string& id, const ColorRGBA& color, const std::string& t1, const std::string& t2,
                        const std::string& t3, const std::string& title) override;
    void ColorPickStart(const std::string& id, const ColorRGB& color, const std::string& t1, const std::string& t2,
                        const std::string& t3, const std::string& title) override;
    void EdyUpdateLuaResWindow(int32_t revision) override;
    // Sends the errors page its rows unless the ring's change counter is the
    // revision last sent.
    void UpdateLuaErrorsPage(int32_t revisionSent);

    static constexpr int32_t KindColorPicker = 2;
    static constexpr int32_t KindLuaErrors = 8;
    static constexpr int32_t ErrorRows = 20;

private:
    // colors: the colour's bytes, already joined as quoted arguments.
    void Start(const char* function, const std::string& id, const std::string& colors, const std::string& t1,
               const std::string& t2, const std::string& t3, const std::string& title);

    EditWindowMan& mWindows;
    GameUpdate& mUpdate;
    Scene* const& mCurrentScene;
};

}  // namespace SLV
