// The boot file: a few lines that name the start and menu scenes, the main
// window's title and icons and, for unattended runs, the scenes to bake into
// one, its tags and its name. Two forms exist: the old one (five lines in a
// fixed order) and the directive form, where a line such as ":loadscene"
// says what the following lines are.
#pragma once

#include <string>

namespace SLV {

class UserConfig;

// Fills the boot fields of the configuration from the boot text (lines end
// in "\n", carriage returns already removed) and sets its bake-mode and
// foreign-title flags. An empty text changes nothing. False when the text
// was cut short: a group with fewer lines than it takes, or a directive on
// the last line.
bool ParseBootFile(std::string text, UserConfig& config);
// The same on gUserConfig.
bool ParseBootFile(std::string text);

// What the start-up loading loads into the game scene.
struct StartSceneChoice
{
    std::string startScene;  // file name with the extension "png"
    std::string sceneName;   // startScene without its extension
    std::string bakeName;    // name of the baked scene in a bake run
};

// Chooses the start scene from the boot fields and the configuration; clears
// bake mode when it is not used.
StartSceneChoice ChooseStartScene(UserConfig& config);

}  // namespace SLV
