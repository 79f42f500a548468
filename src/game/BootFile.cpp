#include "game/BootFile.h"

#include "foundation/PathText.h"
#include "foundation/settings/UserConfig.h"

namespace SLV {

namespace {

enum class BootMode
{
    OldForm,
    BakeScenes,
    Tags,
    SaveAs,
    StartScene,
    MenuScene,
    AppInfo,
};

// Hands out the lines of the text. Past the end it keeps giving what a line
// reader has left in its buffer: nothing after a final line break, else the
// last line again. Groups that run out of lines take that.
class LineReader
{
public:
    explicit LineReader(const std::string& text) : mText(text) {}

    bool AtEnd() const { return mPosition >= mText.size(); }

    const std::string& Next()
    {
        if (AtEnd())
        {
            if (!mText.empty() && mText.back() == '\n')
                mLine.clear();
            return mLine;
        }
        size_t end = mText.find('\n', mPosition);
        if (end == std::string::npos)
            end = mText.size();
        mLine.assign(mText, mPosition, end - mPosition);
        mPosition = end + 1;
        return mLine;
    }

private:
    const std::string& mText;
    size_t mPosition = 0;
    std::string mLine;
};

bool ReadDirective(const std::string& line, BootMode& mode)
{
    static const struct
    {
        const char* text;
        BootMode mode;
    } directives[] = {
        {":bakescene", BootMode::BakeScenes}, {":addtags", BootMode::Tags},      {":saveas", BootMode::SaveAs},
        {":loadscene", BootMode::StartScene}, {":loadmap", BootMode::MenuScene}, {":appinfo", BootMode::AppInfo},
    };
    for (const auto& directive : directives)
        if (line == directive.text)
        {
            mode = directive.mode;
            return true;
        }
    return false;
}

}  // namespace

bool ParseBootFile(std::string text, UserConfig& config)
{
    if (text.empty())
        return true;
    LineReader reader(text);
    // A group that needs more lines than are left, or a directive on the
    // last line, was cut short.
    bool whole = true;
    auto next = [&]() -> const std::string& {
        whole = whole && !reader.AtEnd();
        return reader.Next();
    };
    BootMode mode = BootMode::OldForm;
    bool stop = false;
    while (!stop && !reader.AtEnd())
    {
        std::string line = reader.Next();
        if (line.empty())
            break;
        if (ReadDirective(line, mode))
        {
            whole = whole && !reader.AtEnd();
            continue;
        }
        switch (mode)
        {
        case BootMode::OldForm:
            config.mStartSceneName = RemoveExtension(line);
            config.mMenuSceneName = RemoveExtension(next());
            config.mWindowTitle = next();
            config.mBigIconFile = next();
            config.mSmallIconFile = next();
            stop = true;
            break;
        case BootMode::BakeScenes:
            config.mBakeSceneList.Add(RemoveExtension(line));
            break;
        case BootMode::Tags:
            config.mBakeSceneTags.Add(line);
            break;
        case BootMode::SaveAs:
            config.mSaveAsName = RemoveExtension(line);
            break;
        case BootMode::StartScene:
            config.mStartSceneName = RemoveExtension(line);
            break;
        case BootMode::MenuScene:
            config.mMenuSceneName = RemoveExtension(line);
            break;
        case BootMode::AppInfo:
            config.mWindowTitle = line;
            config.mBigIconFile = next();
            config.mSmallIconFile = next();
            break;
        }
    }
    config.mForeignTitle = config.mWindowTitle != UserConfig::OwnWindowTitle;
    config.mBakeMode = config.mBakeSceneList.count > 0;
    return whole;
}

bool ParseBootFile(std::string text)
{
    return !gUserConfig || ParseBootFile(std::move(text), *gUserConfig);
}

StartSceneChoice ChooseStartScene(UserConfig& config)
{
    const StringArray& bakeList = config.mBakeSceneList;
    bool baking = config.mBakeMode && bakeList.count > 0;
    std::string start;
    if (baking)
        start = bakeList.strings[0];
    else
    {
        start = config.mLoadSceneOnNextGameStart.empty() ? config.mStartSceneName : config.mLoadSceneOnNextGameStart;
        config.mBakeMode = false;
    }
    // A player without a saved game starts where the boot file says (the
    // game's own first scene unless it names another), never where a
    // previous session asked to continue; a bake run keeps its scene.
    if (!baking && config.GetSceneTag(config.FindScene("Roduriv"), "Savegame").empty())
        start = config.mStartSceneName;

    StartSceneChoice choice;
    choice.startScene = SetExtension(start, "png");
    choice.sceneName = RemoveExtension(choice.startScene);
    choice.bakeName = RemoveExtension(config.mSaveAsName);
    if (choice.bakeName.empty() && bakeList.count > 0)
        choice.bakeName = RemoveExtension(bakeList.strings[0]);
    return choice;
}

}  // namespace SLV
