/*
 * Checks how a boot text becomes settings in a UserConfig and how those settings choose the scene
 * the game starts with. Tables of cases go through ParseBootFile, which writes the values into the
 * config and returns whether the text was whole. The start scene test then hands such a config,
 * together with scene names and tags, to ChooseStartScene, so the parse must come before the
 * choice. Values that a text does not name are expected to be the defaults of a new UserConfig.
 * One test parses the boot file in the source tree's data folder instead of a text of its own.
 */
#include "common/Paths.h"
#include "game/BootFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/settings/UserConfig.h"

namespace SLV {
namespace {

// The copy ends at count and not at strings.end(), so slots past count, if there are any, stay out
// of the comparison. count must not be larger than the size of strings, or the range runs off its
// end.
std::vector<std::string> Strings(const StringArray& list)
{
    return std::vector<std::string>(list.strings.begin(), list.strings.begin() + list.count);
}

using Lines = std::vector<std::string>;

// The first line decides the form. If it is a directive, letter for letter, the text is read as
// directives with their value lines; otherwise five lines are taken in the fixed order start,
// menu, title, big icon, small icon. That is why ":LOADSCENE" and " :loadscene" come out as start
// scene names.
TEST(BootFile, Grammar)
{
    // These three are the defaults a case expects when its text has no :appinfo group and is not
    // in the old form. The title also serves as the value that keeps mForeignTitle false when a
    // text names it.
    const std::string own = "Glebora Kelvans Early Access";
    const std::string bigIcon = "Glebora Kelvans Icon.ico";
    const std::string smallIcon = "Glebora Kelvans Small Icon.ico";
    const struct
    {
        const char* name;
        // The end of the text matters. "Base\nMenu\n" leaves an empty line after the last break,
        // so title and icons become empty; "Base\nMenu" has no further line, and "Menu" is taken
        // again for all three.
        std::string text;
        // Scene names lose everything from their last dot, even when that dot is in a folder name:
        // "My.Folder\\Menu" gives "My". Title and icon names are kept as written.
        std::string start, menu, title, big, small;
        // A list runs on until the next directive, and a second :bakescene adds to the first:
        // A.png and later B give {"A", "B"}. Bake entries lose their extension, while the tag
        // "Night.day" stays whole.
        Lines bake, tags;
        std::string saveAs;
        // :bakescene turns bakeMode on; :saveas or :addtags alone leave it off. foreign is true
        // once a title other than the default one is read, and an empty title from a cut text
        // counts as such.
        bool bakeMode, foreign;
    } cases[] = {
        {"old form; a sixth line is ignored", "Base.png\nMenu.png\nMy Game\nbig.ico\nsmall.ico\n:bakescene\nX\n",
         "Base", "Menu", "My Game", "big.ico", "small.ico", {}, {}, "", false, true},
        {"directive form", ":loadscene\nBase.png\n:loadmap\nMenu.png\n:appinfo\nMy Game\nbig.ico\nsmall.ico\n",
         "Base", "Menu", "My Game", "big.ico", "small.ico", {}, {}, "", false, true},
        {"bake list", ":bakescene\nAlpha.png\nBeta.png\nGamma\n", "Roduriv", "Zeredodu Dudu Z79E", own, bigIcon,
         smallIcon, {"Alpha", "Beta", "Gamma"}, {}, "", true, false},
        {"tags keep their dots", ":addtags\nDesert\nNight.day\n", "Roduriv", "Zeredodu Dudu Z79E", own, bigIcon,
         smallIcon, {}, {"Desert", "Night.day"}, "", false, false},
        {"save-as name, last one wins", ":saveas\nFirst.png\nBaked.world.png\n", "Roduriv", "Zeredodu Dudu Z79E", own,
         bigIcon, smallIcon, {}, {}, "Baked.world", false, false},
        {"an empty line ends the file", ":loadscene\nBase\n\n:loadmap\nMenu\n:appinfo\nT\nb\ns\n", "Base",
         "Zeredodu Dudu Z79E", own, bigIcon, smallIcon, {}, {}, "", false, false},
        {"directives need the exact line", ":LOADSCENE\nMenu.png\nMy Game\nbig.ico\nsmall.ico\n", ":LOADSCENE",
         "Menu", "My Game", "big.ico", "small.ico", {}, {}, "", false, true},
        {"a directive with spaces is a value", " :loadscene\nM\nT\nb\ns", " :loadscene", "M", "T", "b", "s", {}, {}, "",
         false, true},
        {"extension cut at the last dot", ":loadscene\nScenes\\Base.png\n:loadmap\nMy.Folder\\Menu\n", "Scenes\\Base",
         "My", own, bigIcon, smallIcon, {}, {}, "", false, false},
        {"the own title clears the flag", ":appinfo\nGlebora Kelvans Early Access\nb.ico\ns.ico\n", "Roduriv",
         "Zeredodu Dudu Z79E", own, "b.ico", "s.ico", {}, {}, "", false, false},
        {"app info groups repeat", ":appinfo\nOne\nb1\ns1\nTwo\nb2\ns2\n", "Roduriv", "Zeredodu Dudu Z79E", "Two",
         "b2", "s2", {}, {}, "", false, true},
        {"a group takes directive lines as values", ":appinfo\nT\n:loadscene\nX\n", "Roduriv", "Zeredodu Dudu Z79E",
         "T", ":loadscene", "X", {}, {}, "", false, true},
        {"old form cut after a line break: empty fields", "Base\nMenu\n", "Base", "Menu", "", "", "", {}, {}, "",
         false, true},
        {"old form cut without a line break: the last line again", "Base\nMenu", "Base", "Menu", "Menu", "Menu",
         "Menu", {}, {}, "", false, true},
        {"app info cut short", ":appinfo\nMy Game", "Roduriv", "Zeredodu Dudu Z79E", "My Game", "My Game", "My Game",
         {}, {}, "", false, true},
        {"everything at once",
         ":bakescene\nA.png\n:addtags\nT1\n:saveas\nOut.png\n:loadscene\nS.png\n:loadmap\nM.png\n:bakescene\nB\n",
         "S", "M", own, bigIcon, smallIcon, {"A", "B"}, {"T1"}, "Out", true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new config for each case, because the expected defaults and empty lists hold only
        // while no earlier text has been parsed into it.
        UserConfig config;
        ParseBootFile(c.text, config);
        EXPECT_EQ(config.mStartSceneName, c.start);
        EXPECT_EQ(config.mMenuSceneName, c.menu);
        EXPECT_EQ(config.mWindowTitle, c.title);
        EXPECT_EQ(config.mBigIconFile, c.big);
        EXPECT_EQ(config.mSmallIconFile, c.small);
        EXPECT_EQ(Strings(config.mBakeSceneList), c.bake);
        EXPECT_EQ(Strings(config.mBakeSceneTags), c.tags);
        EXPECT_EQ(config.mSaveAsName, c.saveAs);
        EXPECT_EQ(config.mBakeMode, c.bakeMode);
        EXPECT_EQ(config.mForeignTitle, c.foreign);
    }
}

// A text cut short is told apart from a whole one, so that it can be said.
TEST(BootFile, ATextCutShortIsToldApart)
{
    // A text is cut short when a value line is still owed at its end: ":loadmap\n" has the
    // directive but no name. In the third case the same dangling :loadmap does no harm, as the
    // empty line before it has already ended the reading.
    const struct
    {
        const char* text;
        bool whole;
    } cases[] = {
        {"Base.png\nMenu.png\nMy Game\nbig.ico\nsmall.ico\n", true},
        {":loadscene\nBase.png\n:appinfo\nT\nb\ns\n", true},
        {":loadscene\nBase\n\n:loadmap\n", true},
        {"", true},
        {"Base\nMenu\n", false},
        {"Base\nMenu", false},
        {":appinfo\nMy Game", false},
        {":loadscene\nBase.png\n:loadmap\n", false},
        {":loadscene", false},
    };
    for (const auto& c : cases)
    {
        UserConfig config;
        EXPECT_EQ(ParseBootFile(c.text, config), c.whole) << c.text;
    }
}

TEST(BootFile, EmptyTextChangesNothingNotEvenTheFlags)
{
    UserConfig config;
    config.mForeignTitle = true;
    // An entry that is already in the list must not turn bake mode on by itself when there is no
    // text to read.
    config.mBakeSceneList.Add("Left over");
    ParseBootFile("", config);
    EXPECT_TRUE(config.mForeignTitle);
    EXPECT_FALSE(config.mBakeMode);
    EXPECT_EQ(config.mWindowTitle, "Glebora Kelvans Early Access");

    // The one-argument form fills the global configuration.
    ParseBootFile(":loadscene\nGlobal.png\n");
    // The local config is read although it was not passed in, so this check relies on it being the
    // global configuration at this point.
    EXPECT_EQ(config.mStartSceneName, "Global");
}

// Our edition carries the editor: its own title, so the agreement is asked
// for and, once accepted, the editor keys act.
TEST(BootFile, ShippedBootFileNamesOurEdition)
{
    std::string text;
    {
        // Opened in binary mode so that the parser gets the line breaks as they are in the file.
        // At most 4096 bytes are read below; a longer boot file would be parsed without its tail.
        FILE* f = std::fopen((SLV::test::SourceDir() + "/data/Glebora Kelvans.slv").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        char buffer[4096];
        size_t n = std::fread(buffer, 1, sizeof(buffer), f);
        std::fclose(f);
        text.assign(buffer, n);
    }
    UserConfig config;
    ParseBootFile(text, config);
    EXPECT_EQ(config.mStartSceneName, "Roduriv");
    EXPECT_EQ(config.mMenuSceneName, "Zeredodu Dudu Z79E");
    EXPECT_EQ(config.mWindowTitle, "Solvane");
    EXPECT_EQ(config.mBigIconFile, "Glebora Kelvans Icon.ico");
    EXPECT_EQ(config.mSmallIconFile, "Glebora Kelvans Small Icon.ico");
    EXPECT_TRUE(config.mForeignTitle);
    EXPECT_FALSE(config.mBakeMode);
}

// The order of choice, as the cases show it: the first bake entry wins over all else, then the
// scene to continue if a saved game exists, then the boot text's scene or its default "Roduriv".
TEST(BootFile, StartSceneChoice)
{
    const struct
    {
        const char* name;
        std::string boot;
        bool savegame;
        // Counts only with a saved game and outside a bake run. "Later.png" without a saved game
        // still gives "Roduriv.png".
        std::string loadNext;
        // start is the file name with ".png" put on again, so a boot scene "Base.jpg" starts
        // "Base.png". bakeName is the :saveas name, or the first bake entry if none was given:
        // "Out" in one case, "Alpha" in the other.
        std::string start, sceneName, bakeName;
        bool bakeModeAfter;
    } cases[] = {
        {"nothing named, no saved game", "", false, "", "Roduriv.png", "Roduriv", "", false},
        {"nothing named, no saved game, a scene to continue", "", false, "Later.png", "Roduriv.png", "Roduriv", "",
         false},
        {"saved game continues where asked", "", true, "Later.png", "Later.png", "Later", "", false},
        {"saved game, nothing to continue", ":loadscene\nBase\n", true, "", "Base.png", "Base", "", false},
        // A boot file's own scene is not replaced by the game's first scene.
        {"boot scene without a saved game", ":loadscene\nBase.png\n", false, "", "Base.png", "Base", "", false},
        {"boot scene in the old form", "Base.jpg\nMenu\nT\nb\ns\n", false, "Later", "Base.png", "Base", "", false},
        {"bake run without a saved game", ":bakescene\nAlpha.png\nBeta\n:saveas\nOut.png\n", false, "", "Alpha.png",
         "Alpha", "Out", true},
        {"bake run, name from the first entry", ":bakescene\nAlpha.png\nBeta\n", true, "Later", "Alpha.png", "Alpha",
         "Alpha", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        UserConfig config;
        ParseBootFile(c.boot, config);
        config.mLoadSceneOnNextGameStart = c.loadNext;
        // Scene 0 consists of a name and one entry in each of the two tag lists. All three are
        // added before SetSceneTag writes to index 0.
        config.mSceneNames.Add("Roduriv");
        config.mSceneTagKeys.AddNew();
        config.mSceneTagValues.AddNew();
        if (c.savegame)
            config.SetSceneTag(0, "Savegame", "1");
        StartSceneChoice choice = ChooseStartScene(config);
        EXPECT_EQ(choice.startScene, c.start);
        EXPECT_EQ(choice.sceneName, c.sceneName);
        EXPECT_EQ(choice.bakeName, c.bakeName);
        EXPECT_EQ(config.mBakeMode, c.bakeModeAfter);
    }
}

}  // namespace
}  // namespace SLV
