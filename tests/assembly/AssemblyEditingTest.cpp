// The edited assembly's side of blueprint editing over real files: undo
// points, backups, the save's folders, copies and script file, and the
// import of a script changed outside the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assembly/Assembly.h"
#include "common/ScratchFolder.h"
#include "common/ScriptState.h"
#include "foundation/Drives.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "particles/PS.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "platform/win/WinApi.h"
#include "script/LuaClassMan.h"
#include "script/LuaPresetMan.h"
#include "world/Light.h"

namespace SLV {
namespace {

namespace fs = std::filesystem;

// Turns a drive path such as "DATA:Scripts\\x.lua" into one that std::filesystem can open:
// ResolvePath replaces the drive first, then win::NativePath gives the form the host uses. The
// tests look at the disk through this, so what they see does not depend on the assembly's own file
// code.
std::string Native(const std::u16string& drivePath)
{
    return win::NativePath(ResolvePath(drivePath));
}

// No test hands options or user to owner, yet the tests read the traces of its edits back from
// both. They therefore have to exist whenever owner is used, and the order of the members sees to
// that: they are built before owner and destroyed after it.
class AssemblyEditingTest : public ::testing::Test
{
protected:
    SLVConfig options;
    UserConfig user;
    Assembly owner;
    // Refers into owner, so it has to stay declared after it.
    Blueprint& bp = owner.mBlueprint;
};

TEST_F(AssemblyEditingTest, UndoSeriesRecordOnePointAndCountOnce)
{
    // The time since the last edit is charged to the blueprint by the next recorded edit; here the
    // first one takes all 4 seconds.
    bp.mSecondsSinceLastEdit = 4.0f;
    owner.UndoAutoSaveStartSerie("drag", "bp1");
    // While a series is open, neither kind of save adds a snapshot, raises the edit counts or
    // replaces the label, so all the checks below still show the single "drag" that opened it.
    owner.UndoAutoSave("drag more", "bp1");
    owner.SetChangedAndUndoAutoSave("drag more", "bp1");
    EXPECT_EQ(owner.mUndoHistory.GetCount(), 1);
    EXPECT_EQ(owner.mUndoLabel, "drag");
    EXPECT_EQ(bp.mUnsavedEditCount, 1);
    EXPECT_FLOAT_EQ(bp.mUnsavedEditSeconds, 4.0f);
    EXPECT_EQ(user.mBlueprintEditCount, 1);
    EXPECT_EQ(user.mLastAction, "drag");
    EXPECT_EQ(options.mLastActionString, "Blueprint edit: drag");
    EXPECT_EQ(owner.GetInfoText(), "drag");
    EXPECT_TRUE(owner.mModified);
    // Closing the series is what lets the next call record a point of its own.
    owner.EndUndoSerie();
    // A long pause is cut to 10 seconds: 4 + 10 gives the 14 expected below, not 29. The edit also
    // restarts the clock at 0.
    bp.mSecondsSinceLastEdit = 25.0f;
    owner.UndoAutoSave("rename", "bp8");
    EXPECT_EQ(owner.mUndoHistory.GetCount(), 2);
    EXPECT_EQ(bp.mUnsavedEditCount, 2);
    EXPECT_FLOAT_EQ(bp.mUnsavedEditSeconds, 14.0f) << "at most 10 seconds an edit";
    EXPECT_FLOAT_EQ(bp.mSecondsSinceLastEdit, 0.0f);

    // An empty text does not blank the info line: the label of the last edit is still what comes
    // back, shown for 4000.
    owner.SetInfoText("");
    EXPECT_EQ(owner.GetInfoText(), "rename");
    EXPECT_EQ(owner.mInfoTextDuration, 4000u);
}

TEST_F(AssemblyEditingTest, UndoFromTheLastSnapshotPushesThePresentForRedo)
{
    for (const char* label : {"one", "two", "three"})
        owner.UndoAutoSave(label, "bp1");
    // A reference, so the checks below follow the live history through each undo.
    UndoHistory& history = owner.mUndoHistory;
    ASSERT_EQ(history.GetCurrentIndex(), 2);
    EXPECT_TRUE(owner.CanUndo());
    EXPECT_FALSE(owner.CanRedo());
    // Fetched before the undo, because that call appends an entry. Comparing pointers shows that
    // the stored snapshot itself is handed out.
    File* third = history.mSnapshots.data[2];
    // At index 2 of 3 the present state is in no snapshot yet. The undo returns entry 2, appends
    // the present as entry 3 and steps the index to 1, so a redo finds its state at index + 2 = 3.
    EXPECT_EQ(owner.TakeUndoSnapshot(), third);
    ASSERT_EQ(history.GetCount(), 4);
    EXPECT_EQ(history.GetCurrentIndex(), 1);
    EXPECT_TRUE(owner.CanRedo());
    EXPECT_EQ(history.mSnapshots.data[history.GetCurrentIndex() + 2], history.mSnapshots.data[3])
        << "redo restores the state pushed by the undo";
    // Further undos only walk back: entry 1, then entry 0, which leaves the index at -1. From
    // there nothing can be undone and the call returns null.
    EXPECT_EQ(owner.TakeUndoSnapshot(), history.mSnapshots.data[1]);
    EXPECT_EQ(owner.TakeUndoSnapshot(), history.mSnapshots.data[0]);
    EXPECT_EQ(history.GetCurrentIndex(), -1);
    EXPECT_FALSE(owner.CanUndo());
    EXPECT_EQ(owner.TakeUndoSnapshot(), nullptr);
    // With the index at -1 all the stored entries lie ahead of it, so the new point replaces the
    // four of them and the count falls to 1.
    owner.UndoAutoSave("four", "bp1");
    EXPECT_EQ(history.GetCount(), 1) << "a new point drops what could be redone";
}

TEST_F(AssemblyEditingTest, BackupsAreListedAndSelectedOverRealFiles)
{
    test::TempDataFolder folder;
    bp.mName = "Rover";
    // Backups are looked for in a "backups" folder beside this file, so the path has to be set
    // before the list is asked for.
    owner.mFilePath = folder.DrivePath() + u"\\Rover.png";
    EXPECT_EQ(owner.GetPrevVersionsListArray(), "[]");
    // With an empty list an index past the end ends up as 0 instead of a negative number, and the
    // name that goes with it is empty.
    owner.SelectPrevVersion(3);
    EXPECT_EQ(owner.GetPrevVersionSelectedIndex(), 0) << "no backups";
    EXPECT_EQ(owner.GetSelectedBackupName(), "");

    // Three of the five files count as backups. "Other.y.png" belongs to another blueprint name,
    // and "Rover.png" has nothing between the name and the extension.
    for (const char* name : {"Rover.abc.png", "Rover.2026-12-01--10-00-00.Ann.png", "Rover.x.png", "Other.y.png",
                             "Rover.png"})
        folder.WriteFile(std::string("backups/") + name, "png");
    // The folder is read again here, which is why the list is no longer "[]". Each item is the
    // part between "Rover." and ".png", percent-encoded and in single quotes. The items are
    // searched for one by one, so the test does not depend on their order.
    const std::string list = owner.GetPrevVersionsListArray();
    EXPECT_EQ(owner.mBackups.count, 3);
    for (const std::string& item :
         std::vector<std::string>{"'abc'", "'" + PercentEncode("2026-12-01--10-00-00.Ann") + "'", "'x'"})
        EXPECT_NE(list.find(item), std::string::npos) << item << " in " << list;
    // Indexes are clamped to the list: with three backups -5 becomes 0 and 99 becomes 2.
    owner.SelectPrevVersion(-5);
    EXPECT_EQ(owner.GetPrevVersionSelectedIndex(), 0);
    owner.SelectPrevVersion(99);
    EXPECT_EQ(owner.GetPrevVersionSelectedIndex(), 2);
    EXPECT_EQ(owner.GetSelectedBackupName(), WStringToString(owner.mBackups.strings[2]));

    EXPECT_EQ(owner.GetCurrentFilePath(), WStringToString(folder.DrivePath()) + "\\Rover.png");
    // The short form loses the five characters of "DATA:" in front and the extension at the end.
    EXPECT_EQ(owner.GetCurrentFilePathShort(), WStringToString(folder.DrivePath()).substr(5) + "\\Rover");
}

// The save's folders below "DATA:Textures", "DATA:Audio" and "DATA:Scripts",
// named after the test's scratch folder and removed with it.
class SavePreparationTest : public AssemblyEditingTest
{
protected:
    // root has to be filled before Remove runs: with an empty root, Remove would delete the whole
    // Textures, Audio and Scripts folders. Removing first also clears what an interrupted run may
    // have left under the same name.
    void SetUp() override
    {
        root = scratch.DrivePath().substr(5);  // without "DATA:"
        Remove();
        WriteData("Textures", "src/wheel.png", "wheel pixels");
        WriteData("Textures", "src/spark.png", "spark pixels");
        WriteData("Audio", "src/beep.ogg", "beep");
    }
    void TearDown() override { Remove(); }
    void Remove()
    {
        // With an error code, remove_all reports a failure here instead of throwing, so neither a
        // folder that was never made nor a locked file ends the test.
        std::error_code ec;
        for (const char16_t* top : {u"DATA:Textures\\", u"DATA:Audio\\", u"DATA:Scripts\\"})
            fs::remove_all(Native(top + root), ec);
    }
    // Writes a file below root in one of the data folders; top is "Textures", "Audio" or
    // "Scripts", and relative uses forward slashes. Missing folders are made on the way. Binary
    // mode keeps line ends as given, so a text read back can be compared exactly.
    void WriteData(const char* top, const std::string& relative, const std::string& content)
    {
        const fs::path path = fs::path(Native(u"DATA:" + StringToWString(top))) / WStringToString(root) / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    bool Exists(const std::u16string& drivePath) { return fs::exists(Native(drivePath)); }

    // Lends its name to the three folders. As a member it is built before SetUp and still exists
    // in TearDown.
    test::TempDataFolder scratch;
    std::u16string root;
};

TEST_F(SavePreparationTest, CopiesTexturesAndSoundsAndWritesTheScript)
{
    bp.mName = "Rover";
    bp.mScript = "function Build() end";
    // File names in the parts are relative to "DATA:Textures" or "DATA:Audio", with backslashes
    // and no drive.
    BlueprintMO* mo = bp.mMOs.AddNew();
    mo->mTextureFile = WStringToString(root) + "\\src\\wheel.png";
    bp.mSoundSets.Add()->AddSound(WStringToString(root) + "\\src\\beep.ogg");
    // A local whose address goes into owner.mPSs. owner outlives this test body, so the list has
    // to be emptied before ps ends.
    PS ps;
    ps.mTextureName = WStringToString(root) + "\\src\\spark.png";
    owner.mPSs.Add(&ps);

    WStringArray textures, audio;
    std::u16string textureDir, audioDir;
    const std::u16string folder = root + u"\\Ann";
    // The target is the given folder plus the blueprint's name, here Ann\\Rover below root, alike
    // for textures and sounds. The arrays receive bare file names, the two pointers the folders
    // without a drive.
    ASSERT_TRUE(owner.PrepareBlueprintSave(folder, textures, audio, &textureDir, &audioDir, true));
    owner.mPSs.SetSize(0, 0);
    EXPECT_EQ(textureDir, folder + u"\\Rover");
    EXPECT_EQ(audioDir, folder + u"\\Rover");
    // The order is fixed: the textures of the MO entries come before those of the PSs.
    ASSERT_EQ(textures.count, 2);
    EXPECT_EQ(textures.strings[0], u"wheel.png");
    EXPECT_EQ(textures.strings[1], u"spark.png");
    ASSERT_EQ(audio.count, 1);
    EXPECT_EQ(audio.strings[0], u"beep.ogg");
    // A successful save also points the parts at the copies, so from now on the entry names
    // Ann\\Rover\\wheel.png and no longer the file in src.
    EXPECT_EQ(mo->mTextureFile, WStringToString(folder) + "\\Rover\\wheel.png");
    EXPECT_TRUE(Exists(u"DATA:Textures\\" + folder + u"\\Rover\\wheel.png"));
    EXPECT_TRUE(Exists(u"DATA:Textures\\" + folder + u"\\Rover\\spark.png"));
    EXPECT_TRUE(Exists(u"DATA:Audio\\" + folder + u"\\Rover\\beep.ogg"));
    // ps has left the list by now, but its name was changed during the save.
    EXPECT_EQ(ps.mTextureName, WStringToString(folder) + "\\Rover\\spark.png");

    // The script lies beside the blueprint's folder rather than in it: Ann\\Rover.lua, not
    // Ann\\Rover\\Rover.lua.
    const std::u16string script = u"Scripts\\" + folder + u"\\Rover.lua";
    EXPECT_EQ(owner.mScriptObject.mScriptPath, script);
    EXPECT_TRUE(owner.mScriptFileWritten);
    std::string text;
    ASSERT_TRUE(ReadTextFile(u"DATA:" + script, &text));
    EXPECT_EQ(text, bp.mScript);

    // A preview picture already in the texture folder is embedded first.
    WriteData("Textures", "Ann/Rover/Blueprint Preview Picture.png", "preview");
    owner.mScriptFileWritten = false;
    // The second save starts from a texture that already lies in the target folder. Null is
    // accepted for both folder pointers. The count of 2 is the preview plus the wheel: spark is
    // gone because the PS list was emptied, and the names of the first save do not linger in the
    // arrays.
    ASSERT_TRUE(owner.PrepareBlueprintSave(folder, textures, audio, nullptr, nullptr, true));
    EXPECT_EQ(textures.strings[0], u"Blueprint Preview Picture.png");
    EXPECT_EQ(textures.count, 2) << "the wheel copy is reused";
}

// Textures and sounds of every part: the whole PS tree, lights, MOs and joints.
TEST_F(SavePreparationTest, EveryPartBringsItsTexturesAndSounds)
{
    bp.mName = "Rover";
    for (const char* file : {"mo.ogg", "joint.ogg", "child.ogg", "light.ogg"})
        WriteData("Audio", std::string("src/") + file, file);
    WriteData("Textures", "src/lamp.png", "lamp pixels");
    const std::string src = WStringToString(root) + "\\src\\";
    MO mo;
    mo.mSoundSets.Add()->AddSound(src + "mo.ogg");
    Joint joint;
    joint.mSoundSets.Add()->AddSound(src + "joint.ogg");
    PS ps;
    // Only the child carries a texture and a sound. Finding them shows that the tree is walked,
    // and that a PS without a texture adds no empty name.
    PS* child = ps.AddChildPS();
    ASSERT_NE(child, nullptr);
    child->mTextureName = src + "spark.png";
    child->mSoundSets.Add()->AddSound(src + "child.ogg");
    Light light;
    light.mTextureFN = src + "lamp.png";
    light.mSoundSets.Add()->AddSound(src + "light.ogg");
    owner.mMOs.Add(&mo);
    owner.mJoints.Add(&joint);
    owner.mPSs.Add(&ps);
    owner.mLights.Add(&light);

    WStringArray textures, audio;
    const std::u16string folder = root + u"\\Ann";
    // The result is kept and asserted only after the lists are emptied. ASSERT_TRUE returns from
    // the test on failure, and owner would then be left holding pointers to the locals above.
    const bool prepared = owner.PrepareBlueprintSave(folder, textures, audio, nullptr, nullptr, false);
    owner.mMOs.SetSize(0, 0);
    owner.mJoints.SetSize(0, 0);
    owner.mPSs.SetSize(0, 0);
    owner.mLights.SetSize(0, 0);
    ASSERT_TRUE(prepared);
    // The vectors are compared whole, so the order of collecting is checked too: PSs before lights
    // for textures; MOs, joints, PSs, then lights for sounds.
    const std::vector<std::u16string> expectedTextures = {u"spark.png", u"lamp.png"};
    const std::vector<std::u16string> expectedAudio = {u"mo.ogg", u"joint.ogg", u"child.ogg", u"light.ogg"};
    // count, not the size of strings, says how many entries are valid.
    EXPECT_EQ(std::vector<std::u16string>(textures.strings.begin(), textures.strings.begin() + textures.count),
              expectedTextures);
    EXPECT_EQ(std::vector<std::u16string>(audio.strings.begin(), audio.strings.begin() + audio.count), expectedAudio);
    for (const std::u16string& file : expectedTextures)
        EXPECT_TRUE(Exists(u"DATA:Textures\\" + folder + u"\\Rover\\" + file)) << WStringToString(file);
    for (const std::u16string& file : expectedAudio)
        EXPECT_TRUE(Exists(u"DATA:Audio\\" + folder + u"\\Rover\\" + file)) << WStringToString(file);
    EXPECT_EQ(child->mTextureName, WStringToString(folder) + "\\Rover\\spark.png");
    EXPECT_EQ(light.mTextureFN, WStringToString(folder) + "\\Rover\\lamp.png");
}

TEST_F(SavePreparationTest, ScriptFileIsWrittenOnlyWhenItsTextDiffers)
{
    // WriteScriptFile takes a path without the drive that begins with "Scripts\\"; reading it back
    // needs "DATA:" in front.
    const std::u16string path = u"Scripts\\" + root + u"\\Ann\\Rover.lua";
    WriteData("Scripts", "Ann/Rover.lua", "return 1");
    // Equal text counts as nothing to do: the call returns false and leaves the flag alone.
    EXPECT_FALSE(owner.WriteScriptFile("return 1", path, true));
    EXPECT_FALSE(owner.mScriptFileWritten);
    EXPECT_FALSE(owner.WriteScriptFile("return 2", path, false)) << "no backup asked: kept";
    // Different text replaces the file only when a backup is asked for, and the old file then gets
    // its copy in the "backups" folder beside it.
    EXPECT_TRUE(owner.WriteScriptFile("return 2", path, true));
    EXPECT_TRUE(owner.mScriptFileWritten);
    std::string text;
    ASSERT_TRUE(ReadTextFile(u"DATA:" + path, &text));
    EXPECT_EQ(text, "return 2");
    // rfind with position 0 is a prefix test. Exactly one match shows that the two calls that
    // wrote nothing made no backup either.
    int backups = 0;
    for (const auto& entry : fs::directory_iterator(Native(u"DATA:Scripts\\" + root + u"\\Ann\\backups")))
        backups += entry.path().filename().string().rfind("Rover.", 0) == 0 ? 1 : 0;
    EXPECT_EQ(backups, 1);

    // The flag is still set from the write above and has to be cleared, or the last check could
    // not tell whether a refused path set it again.
    owner.mScriptFileWritten = false;
    // Two ways to be refused: a path that does not begin in Scripts, and one that does but climbs
    // out through "..".
    EXPECT_FALSE(owner.WriteScriptFile("x", u"Textures\\" + root + u"\\x.lua", true));
    EXPECT_FALSE(owner.WriteScriptFile("x", u"Scripts\\..\\x.lua", true));
    EXPECT_FALSE(owner.mScriptFileWritten);
}

TEST_F(SavePreparationTest, NamesAndFoldersThatLeaveTheDataFoldersAreRefused)
{
    struct Case
    {
        const char* name;
        std::u16string folder;
    };
    // The first four cases have a bad name in a good folder, the last four a good name in a bad
    // folder. Both kinds of slash and a colon are covered. A ".." is refused wherever it stands:
    // root\\..\\Ann would still end below Textures.
    const Case cases[] = {
        {"..", u"Ann"},     {"a\\b", u"Ann"},       {"a/b", u"Ann"},    {"C:x", u"Ann"},
        {"Rover", u"..\\Ann"}, {"Rover", u"Ann\\..\\.."}, {"Rover", u"D:Ann"}, {"Rover", u"Ann/../.."},
    };
    // Gives each save something to collect, so an empty texture list below means that the refusal
    // left none behind.
    bp.mMOs.AddNew()->mTextureFile = WStringToString(root) + "\\src\\wheel.png";
    for (const Case& c : cases)
    {
        bp.mName = c.name;
        WStringArray textures, audio;
        EXPECT_FALSE(owner.PrepareBlueprintSave(root + u"\\" + c.folder, textures, audio, nullptr, nullptr, false))
            << c.name << " in " << WStringToString(c.folder);
        EXPECT_EQ(textures.count, 0) << c.name;
        EXPECT_FALSE(owner.mScriptFileWritten) << c.name;
    }
    // SetUp writes only to Textures and Audio, so this folder could come from nothing but a
    // refused save. The check has to stay ahead of the accepted save at the end.
    EXPECT_FALSE(Exists(u"DATA:Scripts\\" + root)) << "nothing was written";
    bp.mName = "Rover";
    WStringArray textures, audio;
    EXPECT_FALSE(owner.PrepareBlueprintSave(u"C:\\Windows", textures, audio, nullptr, nullptr, false));
    EXPECT_TRUE(owner.PrepareBlueprintSave(root + u"\\Ann\\Scene Blueprints", textures, audio, nullptr, nullptr, false))
        << "a folder may have sub-folders";
}

TEST_F(SavePreparationTest, ChangedScriptFileIsImportedAsOneUndoPoint)
{
    // These three locals end before owner does, so the script object is unregistered on the last
    // line, while they still exist.
    LuaClassMan classes;
    LuaPresetMan presets;
    test::ScriptState lua;
    owner.mScriptObject.mLuaMan = &lua.mLua;
    owner.mScriptObject.Register(&owner, "Blueprint", "Rover");
    ASSERT_NE(owner.mScriptObject.mPreset, nullptr);
    const std::u16string path = u"Scripts\\" + root + u"\\Rover.lua";
    owner.mScriptObject.mScriptPath = path;
    bp.mScript = "Blueprint.Value = 1";
    owner.mScriptObject.SetScript(bp.mScript);

    // Set by hand, as no file has been written yet: the import is tried, finds nothing to read and
    // leaves both script and history as they were.
    owner.mScriptObject.mScriptFileChanged = true;
    owner.ImportExternalScript();
    EXPECT_EQ(bp.mScript, "Blueprint.Value = 1") << "an unreadable file changes nothing";
    EXPECT_EQ(owner.mUndoHistory.GetCount(), 0);

    // Now the file exists and its text differs from the one given to SetScript, which is what the
    // check reports.
    WriteData("Scripts", "Rover.lua", "Blueprint.Value = 2");
    EXPECT_TRUE(owner.mScriptObject.CheckScriptChanged());
    EXPECT_EQ(owner.GetExternalScriptDiffersFromInternalStr(), "(will save with external script)");
    // One import does it all: it takes over the text, records a single undo point, passes the
    // script on to the preset and clears the changed flag.
    owner.ImportExternalScript();
    EXPECT_EQ(bp.mScript, "Blueprint.Value = 2");
    EXPECT_EQ(owner.mUndoHistory.GetCount(), 1);
    EXPECT_EQ(owner.mUndoLabel, "import blueprint script from external file");
    EXPECT_EQ(user.mBlueprintEditTexts.GetSelected(), "bp8");
    // A series left open would swallow the undo point of the next edit.
    EXPECT_FALSE(owner.mUndoSerieOpen);
    EXPECT_EQ(owner.mScriptObject.mPreset->mScript, "Blueprint.Value = 2");
    // Reads the value from the preset's own table in the Lua state. Comparing mScript alone would
    // not show that the text was also run.
    EXPECT_EQ(lua.Return<int>(("return " + owner.mScriptObject.mPreset->mTableName + ".Value").c_str()), 2)
        << "the preset ran the new script";
    EXPECT_FALSE(owner.mScriptObject.mScriptFileChanged);
    owner.mScriptObject.Unregister();
}

TEST_F(AssemblyEditingTest, EditorHintsForABlueprintNeverSaved)
{
    // Without a saved file there is no script path to give, so the place of the path is taken by a
    // hint for the user.
    EXPECT_EQ(owner.GetExternalScriptFNforEditor(),
              "Input Blueprint name and save it to enable editing its Lua script!");
    EXPECT_FALSE(owner.GetExternalScriptCanBeEdited());
    EXPECT_EQ(owner.GetCurrentFilePath(), "") << "no name";
    // The title is compared with the current user's name: the same name gives no warning, another
    // one does.
    owner.mTitle = GetUserComputerName();
    EXPECT_EQ(owner.GetBPNotSavedByCurrentUserWarning(), "");
    owner.mTitle = "Someone-Else";
    EXPECT_NE(owner.GetBPNotSavedByCurrentUserWarning(), "");
}

TEST_F(AssemblyEditingTest, ChangedTextureMarksTheEntriesThatUseIt)
{
    bp.mMOs.AddNew()->mTextureFile = "wheel.png";
    bp.mMOs.AddNew()->mTextureFile = "body.png";
    // Cleared first, so that the flag checked below can only come from MarkTextureChanged.
    owner.mBlueprintChanged = false;
    owner.MarkTextureChanged(u"wheel.png");
    EXPECT_TRUE(bp.mMOs.data[0]->mTextureChanged);
    EXPECT_FALSE(bp.mMOs.data[1]->mTextureChanged);
    EXPECT_TRUE(owner.mBlueprintChanged);
    EXPECT_TRUE(owner.GetChanged());
}

}  // namespace
}  // namespace SLV
