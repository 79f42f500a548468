// Creation and shut-down of the application objects, the leak report of
// script handles, and the marker files of the first start and of a
// configuration reset. Whatever writes the engine log or the marker files
// runs in a private copy of the test program.
#include "common/Paths.h"
#include "Fixtures.h"

#include "app/AppObjects.h"
#include "app/InputMan.h"
#include "game/StartupMarkers.h"
#include "audio/AudioLib.h"
#include "audio/SoundLib.h"
#include "audio/SoundMan.h"
#include "audio/VideoMan.h"
#include "editor/DropFiles.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/ThreadPool.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/SLVGame.h"
#include "persistence/FileLibrary.h"
#include "physics/materials/MaterialMan.h"
#include "platform/steamworks/Steamworks.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinFile.h"
#include "render/PictureMan.h"
#include "render/Renderer.h"
#include "render/TextureMan.h"
#include "script/LuaClassMan.h"
#include "script/LuaMan.h"
#include "script/LuaPresetMan.h"
#include "script/PSWrap.h"
#include "steam/SteamService.h"
#include "ui/CoherentUI.h"
#include "ui/EditModePages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace SLV {
namespace {

// Counts the lines that hold the phrase, not its occurrences, so a report of several handles on
// one line counts as one.
size_t CountLeakLines(const std::vector<std::string>& log)
{
    return size_t(std::count_if(log.begin(), log.end(),
                                [](const std::string& l) { return l.find("PSWrap objects not deallocated") != l.npos; }));
}

// Checks that the listed globals are all set, or all null. A mismatch is reported by its index in
// this array, and the loop goes on, so one run shows each global in the wrong state.
void ExpectAllObjects(bool alive)
{
    const void* objects[] = {gSLVLogger,       gSLVOptions,     gUserConfig,      gThreadPoolPair, gDropFiles,
                             gInputMan,        gLuaPresetMan,   gLuaClassMan,     gLuaMan,         gPictureMan,
                             gTextureMan,      gMaterialMan,    gBlueprintLib,    gWorkshopBPLib,  gDownloadedBPLib,
                             gSceneBPLib,      gSceneLib,       gWorkshopSceneLib, gDownloadedSceneLib,
                             gSceneFragmentLib, gRenderer,      gAudioLib,        gSoundLib,       gSoundMan,
                             gVideoMan,        gSteamService,   gPSLib,           gMaterialPSLib,  gCoherentUI,
                             gSLVGame};
    for (size_t i = 0; i < std::size(objects); ++i)
        EXPECT_EQ(objects[i] != nullptr, alive) << "object " << i;
}

// The DISABLED_ prefix keeps googletest from running this in the ordinary pass;
// RunInTheirOwnProcess below starts it by its full name. A rename has to be made in both places.
TEST(AppObjectsPrivate, DISABLED_CreatedAndDestroyedInTheirOrders)
{
    WriteLogHeader();
    CreateAppObjects();
    ExpectAllObjects(true);
    EXPECT_EQ(gLuaClassMan->mClasses.count, 2);
    DestroyAppObjects();
    ExpectAllObjects(false);

    // Read only after the shut-down, so that the one log holds the creation lines as well as the
    // deletion lines.
    const std::vector<std::string> log = test::ReadEngineLog();
    EXPECT_TRUE(test::LinesFollow(log, test::CreationLines()));
    EXPECT_TRUE(test::LinesFollow(log, test::ShutDownLines()));
    EXPECT_EQ(CountLeakLines(log), 0u);
}

TEST(AppObjectsPrivate, DISABLED_LiveScriptHandleIsReportedOnce)
{
    WriteLogHeader();
    CreateAppObjects();
    // This handle stays alive past DestroyAppObjects, while the copy made from it dies at the end
    // of its own block. Two handles were made and one is left, hence "1 ... (2 total)" in the
    // expected line.
    auto kept = std::make_unique<PSWrap>();
    { PSWrap released(*kept); }
    DestroyAppObjects();

    const std::vector<std::string> log = test::ReadEngineLog();
    // An assertion, not an expectation: without exactly one report line the check of its place in
    // the order would say little.
    ASSERT_EQ(CountLeakLines(log), 1u);
    // Reported between the user configuration and the logger.
    EXPECT_TRUE(test::LinesFollow(log, {"Deleting UserConfig", "Error! 1 PSWrap objects not deallocated (2 total)",
                                 "Deleting SLVLogger"}));
}

// Runs the two disabled tests above in private copies, so that the global objects and the engine
// log they use stay out of this process.
TEST(AppObjects, RunInTheirOwnProcess)
{
    EXPECT_TRUE(test::RunInPrivateCopy("AppObjectsPrivate.DISABLED_CreatedAndDestroyedInTheirOrders"));
    EXPECT_TRUE(test::RunInPrivateCopy("AppObjectsPrivate.DISABLED_LiveScriptHandleIsReportedOnce"));
}

TEST(AppObjects, InitialStateOfTheManagers)
{
    // The managers are built here as plain locals, without CreateAppObjects. The count is asserted
    // first because the next lines index the first two entries.
    LuaClassMan classes;
    ASSERT_EQ(classes.mClasses.count, 2);
    EXPECT_EQ(classes.mClasses.data[0]->mName, "Blueprint");
    EXPECT_EQ(classes.mClasses.data[1]->mName, "Activity");

    LuaPresetMan presets;
    DropFiles drops;
    // An index of -1 stands for no selection, as 0 would already be the first entry.
    for (int32_t selected : {presets.mPresets.selected, drops.mFiles.selected})
        EXPECT_EQ(selected, -1);

    // The sound library starts with every bucket chain empty.
    auto sounds = std::make_unique<SoundLib>();
    EXPECT_TRUE(std::all_of(sounds->mBuckets, sounds->mBuckets + SoundLib::BucketCount,
                            [](AudioFile* f) { return !f; }));
}

TEST(AppObjects, GameHasOnePagePerEditMode)
{
    // The position in this list is the edit mode's number: mode 3 must give "slv_edit_object".
    // Moving a name changes which page a mode opens.
    const char16_t* const names[] = {u"slv_edit_scene",    u"slv_edit_blueprint", u"slv_edit_assembly",
                                     u"slv_edit_object",   u"slv_edit_joint",     u"slv_edit_particle_system",
                                     u"slv_edit_light",    u"slv_edit_water",     u"slv_edit_activity",
                                     u"slv_edit_materials", u"slv_edit_tests"};
    ZurOzududa pages;
    // Asserted, since the loop below reads eleven entries of the page list.
    ASSERT_EQ(pages.mPages.count, 11);
    EXPECT_EQ(pages.mPages.selected, 0);
    EXPECT_FALSE(pages.mChanged);
    for (int32_t mode = 0; mode < 11; ++mode)
    {
        EXPECT_EQ(GetEditModePageName(mode), names[mode]);
        EXPECT_EQ(pages.mPages.data[mode]->mName, names[mode]);
    }
    // The first number past the end and a negative one both give an empty name, so a caller may
    // ask with a mode out of range.
    EXPECT_EQ(GetEditModePageName(11), u"");
    EXPECT_EQ(GetEditModePageName(-1), u"");
}

TEST(AppObjects, SoundLibraryListsTheAudioFilesOfItsFolderTree)
{
    test::TempDataFolder folder;
    const std::string native = win::NativePath(ResolvePath(folder.DrivePath()));
    std::filesystem::create_directories(native + "/Music/Old");
    // Five of the six files are audio. The set covers a capital extension, the .oga ending, and
    // folders one and two levels deep; notes.txt must be left out.
    for (const char* name : {"hit.wav", "wind.OGG", "voice.oga", "notes.txt", "Music/song.ogg", "Music/Old/a.wav"})
        folder.WriteFile(name, "x");

    SoundLib sounds;
    // The library takes its folder without the drive, so the first five characters of the drive
    // path, the length of "DATA:", are cut off.
    sounds.mAudioFolder = folder.DrivePath().substr(5);
    sounds.Init();
    std::vector<std::u16string> found;
    for (int i = 0; i < sounds.mFiles.count; ++i)
        found.push_back(sounds.mFiles.data[i]->mFolder + u"|" + sounds.mFiles.data[i]->mName);
    // Sorting makes the check independent of the order in which the folders are read. The bar
    // sorts after the backslash and the letters, so "Music\Old|" comes before "Music|" and files
    // of the top folder, which start with the bar, come last.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::u16string>{u"Music\\Old|Music\\Old\\a.wav", u"Music|Music\\song.ogg",
                                                  u"|hit.wav", u"|voice.oga", u"|wind.OGG"}));

    // Listed again from scratch, never twice.
    sounds.Init();
    EXPECT_EQ(sounds.mFiles.count, 5);
}

TEST(StartupMarkers, MarkerTextIsExactlyDigitsWorthOne)
{
    // Built in place: g++ 12 takes the inlined operator+ of a long string for
    // a copy past its end (-Warray-bounds).
    std::string longOne(201, '0');
    longOne.back() = '1';
    // Blanks and line breaks around the digits are ignored, but not between them, so "1 1" is
    // unset. The value decides, not the length: 200 zeros and a one are set, while a number too
    // large for 64 bits must come out as unset and not wrap round to something else.
    const std::pair<std::string, bool> cases[] = {
        {"1", true},   {"0001", true},     {longOne, true},                     {"", false},
        {"0", false},  {"1\n", true},      {"2", false},                        {"10", false},
        {" 1", true},  {"01x", false},     {"99999999999999999999999", false},  {"-1", false},
        {"1\r\n", true}, {"\t1 \r\n", true}, {"1 1", false},                       {" \r\n", false},
    };
    for (const auto& [text, set] : cases)
        EXPECT_EQ(IsMarkerText(text), set) << "\"" << text << "\"";
}

// The steps build on each other: each check sees the marker file as the step before left it, so
// their order matters.
TEST(StartupMarkersPrivate, DISABLED_FirstRunAndConfigResetAreMarkedOnce)
{
    // The folder has to exist before the checks, which write their markers into it.
    std::filesystem::create_directories(win::NativePath(ResolvePath(u"DATA:Editor")));
    const std::u16string firstRun = u"DATA:Editor\\FirstRun.txt";
    const std::u16string configReset = u"DATA:Editor\\ConfigReset.txt";
    std::string text;

    // No marker: a first start, marked only when asked to.
    EXPECT_TRUE(CheckFirstRun(false));
    EXPECT_FALSE(FileExists(firstRun));
    EXPECT_TRUE(CheckFirstRun(true));
    ASSERT_TRUE(ReadTextFile(firstRun, &text));
    EXPECT_EQ(text, "1");
    EXPECT_FALSE(CheckFirstRun(true));

    // A line break of another system leaves the marker set; other text unsets it.
    ASSERT_TRUE(WriteTextFile(firstRun, "1\r\n"));
    EXPECT_FALSE(CheckFirstRun(false));
    ASSERT_TRUE(WriteTextFile(firstRun, "yes\n"));
    EXPECT_TRUE(CheckFirstRun(false));

    // A reset is due for any marker but "1", and is marked at once.
    ASSERT_TRUE(WriteTextFile(configReset, "0"));
    // The check itself writes the "1", which is why the second call, with nothing done in between,
    // returns false.
    EXPECT_TRUE(CheckConfigReset());
    ASSERT_TRUE(ReadTextFile(configReset, &text));
    EXPECT_EQ(text, "1");
    EXPECT_FALSE(CheckConfigReset());
}

TEST(StartupMarkers, RunInTheirOwnProcess)
{
    EXPECT_TRUE(test::RunInPrivateCopy("StartupMarkersPrivate.DISABLED_FirstRunAndConfigResetAreMarkedOnce"));
}

// The program folder cannot be written (a read-only install): the marker never gets there.
int ReadOnlyMarker(const std::u16string& path, win::WriteStage stage)
{
    const std::u16string marker = u"ConfigReset.txt";
    // The size is compared first because the subtraction is unsigned and would wrap for a path
    // shorter than the marker's name. Only the end of the path is compared, so the folder does not
    // matter.
    bool isMarker = path.size() >= marker.size() && path.compare(path.size() - marker.size(), marker.size(), marker) == 0;
    // Only the creation of the marker fails, with the error of a read-only file system; 0 lets
    // other files and later stages go on.
    return isMarker && stage == win::WriteStage::Create ? EROFS : 0;
}

// The player's configuration, local and in the cloud, is deleted only for a
// reset that was recorded: never because the marker could not be written.
TEST(StartupMarkersPrivate, DISABLED_ConfigResetDeletesOnlyWhatARecordedResetAllows)
{
    std::filesystem::create_directories(win::NativePath(ResolvePath(u"DATA:Editor")));
    WriteLogHeader();
    test::TempDataFolder cloud;
    steamworks::SetClientPresentForTests(1);
    steamworks::SetRemoteStorageFolderForTests(cloud.DrivePath());
    SteamService steam;
    ASSERT_TRUE(steam.Init());

    const std::string name = "marker-test";
    const std::u16string marker = u"DATA:Editor\\ConfigReset.txt";
    // A serialized configuration with values unlike the defaults, so that a file that survived can
    // be told from one written anew.
    std::string distinctive;
    {
        UserConfig player;
        player.mLastBlueprint = "Distinctive Rover";
        player.mMusicVolume = 0.123f;
        File archive;
        player.Serialize(archive);
        distinctive = archive.GetBufferAsString();
    }
    // Deletion needs two things: a marker that is not set, and a folder where the new marker can
    // be written. Only the last row has both; the first two lack the second, and the other two are
    // already marked.
    const struct
    {
        const char* name;
        const char* marker;  // null: no marker file
        bool readOnly;
        bool deleted;
    } cases[] = {
        {"absent marker, read-only program folder", nullptr, true, false},
        {"\"0\", read-only program folder", "0", true, false},
        {"\"1\"", "1", false, false},
        {"\"1\" edited on another system", "1\r\n", false, false},
        {"\"0\"", "0", false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both copies are written again for each case, so that none depends on what the case
        // before deleted.
        cloud.WriteFile(UserConfig::CloudFileName, distinctive);
        ASSERT_TRUE(WriteTextFile(UserConfig::GetConfigPath(name), distinctive));
        // Clears the marker of the previous case. The result is not checked, as there may be no
        // file.
        DeleteFilePath(marker);
        if (c.marker)
        {
            ASSERT_TRUE(WriteTextFile(marker, c.marker));
        }
        // The fault is switched on only after the case's own marker is written, as that write
        // would fail too, and switched off straight after the call under test.
        win::SetWriteFaultHookForTests(c.readOnly ? ReadOnlyMarker : nullptr);
        EXPECT_EQ(ResetUserConfigIfAsked(name), c.deleted);
        win::SetWriteFaultHookForTests(nullptr);

        EXPECT_EQ(steamworks::RemoteFileExists(UserConfig::CloudFileName), !c.deleted);
        EXPECT_EQ(FileExists(UserConfig::GetConfigPath(name)), !c.deleted);
        if (!c.deleted)
        {
            EXPECT_EQ(cloud.ReadFile(UserConfig::CloudFileName), distinctive);
            UserConfig loaded;
            loaded.Load(name);
            EXPECT_EQ(loaded.mLastBlueprint, "Distinctive Rover");
        }
        std::string text;
        // Afterwards a marker exists if the case supplied one or the folder could be written. Only
        // the first case, with neither, ends without one.
        EXPECT_EQ(ReadTextFile(marker, &text), c.marker || !c.readOnly);
        if (!c.readOnly)
        {
            // A marker that was already set keeps its bytes: "1\r\n" stays "1\r\n". After a reset
            // the "0" has become "1".
            EXPECT_EQ(text, c.marker && !c.deleted ? c.marker : "1");
        }
    }
    // Read once after the loop, so these checks cover the cases together and do not tell which one
    // wrote a line.
    std::string log;
    ASSERT_TRUE(ReadTextFile(GetLogFilePath(), &log));
    EXPECT_NE(log.find("could not be written; nothing is deleted."), std::string::npos) << log;
    // The one deletion is said, local and cloud.
    EXPECT_NE(log.find("User configuration reset: " + WStringToString(UserConfig::GetConfigPath(name)) + " deleted"),
              std::string::npos)
        << log;
    DeleteFilePath(UserConfig::GetConfigPath(name));
    steam.Shutdown();
    steamworks::SetClientPresentForTests(-1);
    steamworks::SetRemoteStorageFolderForTests(u"");
}

TEST(StartupMarkers, ConfigResetNeedsARecordedMarker)
{
    EXPECT_TRUE(test::RunInPrivateCopy("StartupMarkersPrivate.DISABLED_ConfigResetDeletesOnlyWhatARecordedResetAllows"));
}

// The shipped data holds the marker set, so a first start resets nothing.
TEST(StartupMarkers, ShippedDataHoldsTheConfigResetMarkerSet)
{
    std::string text;
    // Read from the source tree, not from the test's own program folder, so it is the shipped file
    // that is checked.
    ASSERT_TRUE(win::ReadWholeFile(win::EnginePath(SLV::test::SourceDir() + "/data/Editor/ConfigReset.txt"), text));
    EXPECT_TRUE(IsMarkerText(text));
    // Stricter than the line above, which would also accept blanks or a line break around the
    // digit.
    EXPECT_EQ(text, "1");
}

}  // namespace
}  // namespace SLV
