// The user configuration's list of known scenes against real library folders.
#include "foundation/settings/UserConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/LibraryItem.h"
#include "foundation/PackedFile.h"
#include "foundation/StringArray.h"
#include "foundation/Strings.h"
#include "persistence/FileLibrary.h"
#include "platform/win/WinApi.h"
#include "script/LuaMan.h"
#include "world/SceneUserTags.h"

namespace SLV {
namespace {

namespace fs = std::filesystem;

// Copies only the first count entries, so count rather than the vector's size is taken as the
// list's length. The copy is sorted by bytes, so the expected names must be written in that order,
// whatever order the listing found them in.
std::vector<std::string> Strings(const StringArray& list)
{
    std::vector<std::string> out(list.strings.begin(), list.strings.begin() + list.count);
    std::sort(out.begin(), out.end());
    return out;
}

using Names = std::vector<std::string>;

// A packed file as the scene saver writes it (header version 16).
std::string PackedFile(const std::string& name, const char* typeText, const std::vector<std::string>& tags,
                       float size, const std::string& body)
{
    File f;
    const std::string picture = "\x89PNG picture stand-in";
    f.SaveBytes(picture.data(), int(picture.size()));
    // The packed block starts where the picture ends. Its offset is measured here because the
    // trailer has to name it.
    const int blockStart = f.GetPosition();
    f.WritePackedFileHeader(typeText);
    f.SaveChar(16);
    f.SaveString(name);
    f.SaveString("description");
    f.SaveString("goal");
    f.SaveString("author");
    StringArray authors, tagList, empty;
    authors.Save(f);
    f.SaveInt(0);
    f.SaveInt(0);
    // Each tag goes in as an entry of its own; with no tags an empty list is still written, so the
    // fields after it keep their place.
    for (const std::string& tag : tags)
        tagList.Add(tag);
    tagList.Save(f);
    empty.Save(f);
    // The bounds are a square around the origin, corner by corner: a size of 100 gives -100, -100,
    // 100, 100, which a listing shows as x1 = -100 and y2 = 100.
    for (float v : {-size, -size, size, size})
        f.SaveFloat(v);
    for (float v : {0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f})
        f.SaveFloat(v);
    f.SaveInt(0);
    f.SaveInt(0);
    f.SaveBytes(body.data(), int(body.size()));
    // Must be measured before the trailer is written, or the trailer would count as part of the
    // block.
    const int blockSize = f.GetPosition() - blockStart;
    f.SaveUInt(PackedFileMagic);
    f.SaveInt(blockStart);
    f.SaveInt(blockSize);
    return f.GetBufferAsString();
}

// A scene library and a workshop scene library in a temporary folder.
class SceneListTest : public ::testing::Test
{
protected:
    // Both libraries are loaded while their folders are still empty, so a test's files come in
    // only through the Reload calls in Update. UpdateSceneList is handed no library, which is why
    // the two globals must point at the fixture's own.
    void SetUp() override
    {
        std::u16string base = mFolder.DrivePath().substr(5);  // below "DATA:"
        fs::create_directories(Native(u"Scenes"));
        fs::create_directories(Native(u"Workshop"));
        mScenes.Load(base + u"\\Scenes", u"*.png");
        mWorkshop.Load(base + u"\\Workshop", u"*.png");
        gSceneLib = &mScenes;
        gWorkshopSceneLib = &mWorkshop;
    }
    // The libraries die with the fixture, so the globals must not go on pointing at them when the
    // next test starts.
    void TearDown() override
    {
        gSceneLib = nullptr;
        gWorkshopSceneLib = nullptr;
    }
    // Turns a folder name below the temporary drive into a path std::filesystem can use; the
    // engine's own calls keep the backslash form.
    std::string Native(const std::u16string& sub) const
    {
        return win::NativePath(ResolvePath(mFolder.DrivePath() + u"\\" + sub));
    }
    void Write(const char* folder, const std::string& file, const std::string& bytes)
    {
        mFolder.WriteFile(std::string(folder) + "/" + file, bytes);
    }
    void Remove(const char* folder, const std::string& file)
    {
        fs::remove(Native(win::Utf8ToUtf16(folder)) + "/" + file);
    }
    // The name serves both as the file name and as the name in the header. Adding a scene again
    // under the same name and folder replaces its file, which is how tests edit a scene; a
    // different body alone changes the content but neither name, tags nor bounds.
    void AddScene(const char* folder, const std::string& name, const std::vector<std::string>& tags, float size = 100.0f,
               const std::string& body = "body")
    {
        Write(folder, name + ".png", PackedFile(name, PackedTextScene, tags, size, body));
    }
    // The libraries rescan, as after the loading task's or a watcher's reload.
    void Update(UserConfig& config, const std::string& menu = "")
    {
        mScenes.Reload();
        mWorkshop.Reload();
        // Cleared just before the call, so a true value afterwards can only come from this
        // listing.
        config.mChanged = false;
        config.UpdateSceneList(menu);
    }
    // A name that is not listed has a negative index, which must be ruled out before it is used on
    // the per-scene list. False therefore means either not listed or listed but gone.
    static bool Available(const UserConfig& c, const std::string& name)
    {
        int i = c.FindScene(name);
        return i >= 0 && c.mSceneAvailable.data[i] != 0;
    }
    static bool Mappable(const UserConfig& c, const std::string& name)
    {
        int i = c.FindScene(name);
        return i >= 0 && c.mSceneMappable.data[i] != 0;
    }

    // Declared before the libraries, so the folder is destroyed after them.
    test::TempDataFolder mFolder;
    FileLibrary mScenes;
    FileLibrary mWorkshop;
};

TEST_F(SceneListTest, FirstListingTakesEveryScene)
{
    AddScene("Scenes", "Alpha", {"Mappable"});
    AddScene("Scenes", "Beta", {});
    AddScene("Scenes", "Menu", {});
    // Carries the tag "Mappable" on purpose: its absence from the list shows that the file's type
    // decides, not its tags.
    Write("Scenes", "Robot.png", PackedFile("Robot", PackedTextBlueprint, {"Mappable"}, 5.0f, "bp"));
    Write("Scenes", "Picture.png", "\x89PNG only a picture");
    // The workshop's copy of a scene is the one that counts.
    AddScene("Workshop", "Beta", {"Glebora"});
    AddScene("Workshop", "Gamma", {"Glebora"});

    UserConfig c;
    Update(c, "Menu");
    // Beta lies in both folders but is listed once; the blueprint and the bare picture are left
    // out.
    EXPECT_EQ(Strings(c.mSceneNames), (Names{"Alpha", "Beta", "Gamma", "Menu"}));
    EXPECT_TRUE(c.mChanged);
    EXPECT_FALSE(c.mFreshSceneList);
    EXPECT_EQ(c.GetListedMenuSceneName(), "Menu");
    for (const char* name : {"Alpha", "Beta", "Gamma", "Menu"})
        EXPECT_TRUE(Available(c, name)) << name;
    // Either tag puts a scene on the map. Beta's copy in "Scenes" has no tags, so it can only be
    // mappable through the workshop's copy.
    EXPECT_TRUE(Mappable(c, "Alpha") && Mappable(c, "Beta") && Mappable(c, "Gamma"));
    EXPECT_FALSE(Mappable(c, "Menu"));
    // The first listing reports nothing as new.
    EXPECT_EQ(c.mNewMappableScenes.count + c.mRemovedMappableScenes.count + c.mUpdatedMappableScenes.count, 0);
    // This tag comes from the menu name given to Update; the file itself was written without tags.
    EXPECT_EQ(c.GetSceneTag(c.FindScene("Menu"), "IsMenuScene"), "true");
    EXPECT_EQ(c.GetSceneTag(c.FindScene("Alpha"), "IsMenuScene"), "");
    int alpha = c.FindScene("Alpha");
    EXPECT_EQ(c.mSceneBounds.data[alpha].x1, -100.0f);
    EXPECT_EQ(c.mSceneBounds.data[alpha].y2, 100.0f);
    // A SHA-1 digest has 20 bytes, which makes 40 hexadecimal digits.
    EXPECT_EQ(c.mSceneContentSHA1.strings[size_t(alpha)].size(), 40u);

    // The tags are reached by scene name too.
    EXPECT_EQ(GetSceneUserTagValue("Menu", "IsMenuScene"), "true");
    EXPECT_EQ(GetSceneUserTagValue("Nowhere", "IsMenuScene"), "");
}

TEST_F(SceneListTest, LaterListingsReportWhatChanged)
{
    AddScene("Scenes", "Alpha", {"Mappable"});
    AddScene("Scenes", "Beta", {});
    AddScene("Scenes", "Plain", {});
    AddScene("Workshop", "Gamma", {"Glebora"});
    UserConfig c;
    // This listing is the baseline. As a first listing it reports nothing, so whatever the report
    // lists hold later comes from the changes below.
    Update(c);

    // Nothing changed: nothing reported, nothing to save.
    Update(c);
    EXPECT_FALSE(c.mChanged);

    // Same name and bounds, other content: only the hash tells.
    AddScene("Scenes", "Alpha", {"Mappable"}, 100.0f, "edited body");
    // A scene that gains the tag "Glebora" is new on the map.
    AddScene("Scenes", "Beta", {"Glebora"});
    // Other bounds of a scene that is not on the map: updated quietly.
    AddScene("Scenes", "Plain", {}, 50.0f);
    Remove("Workshop", "Gamma.png");
    AddScene("Scenes", "Fresh", {"Mappable"});
    AddScene("Scenes", "Quiet", {});
    // Copied out before the listing replaces the entry, to have something to compare the new hash
    // with.
    std::string oldPlainHash = c.mSceneContentSHA1.strings[size_t(c.FindScene("Plain"))];
    Update(c);
    EXPECT_TRUE(c.mChanged);
    // Plain changed too, but it is not on the map and so goes unreported.
    EXPECT_EQ(Strings(c.mUpdatedMappableScenes), Names{"Alpha"});
    // New here means new on the map: Beta was already listed and counts because of its added tag,
    // while Quiet is a new file without a tag and does not count.
    EXPECT_EQ(Strings(c.mNewMappableScenes), (Names{"Beta", "Fresh"}));
    EXPECT_EQ(Strings(c.mRemovedMappableScenes), Names{"Gamma"});
    EXPECT_TRUE(Mappable(c, "Beta"));
    EXPECT_FALSE(Available(c, "Gamma"));
    EXPECT_TRUE(Available(c, "Fresh") && Available(c, "Quiet"));
    int plain = c.FindScene("Plain");
    EXPECT_EQ(c.mSceneBounds.data[plain].x2, 50.0f);
    EXPECT_NE(c.mSceneContentSHA1.strings[size_t(plain)], oldPlainHash);
    // A scene that left stays listed, with its tags.
    EXPECT_GE(c.FindScene("Gamma"), 0);

    // It comes back.
    AddScene("Workshop", "Gamma", {"Glebora"});
    Update(c);
    EXPECT_TRUE(Available(c, "Gamma"));
    // The report lists add up over listings: Beta and Fresh are still there from the listing
    // before, and Gamma joins them.
    EXPECT_EQ(Strings(c.mNewMappableScenes), (Names{"Beta", "Fresh", "Gamma"}));

    // Every per-scene list still has one entry per scene.
    int n = c.mSceneNames.count;
    // The per-scene lists run in parallel, and an index from FindScene is used on all of them. One
    // list falling short would pair scenes with the wrong data.
    EXPECT_EQ(c.mSceneAvailable.count, n);
    EXPECT_EQ(c.mSceneMappable.count, n);
    EXPECT_EQ(c.mSceneBounds.count, n);
    EXPECT_EQ(c.mSceneContentSHA1.count, n);
    EXPECT_EQ(c.mSceneTagKeys.count, n);
    EXPECT_EQ(c.mSceneTagValues.count, n);
}

TEST_F(SceneListTest, ListSurvivesASaveAndLoad)
{
    AddScene("Scenes", "Alpha", {"Mappable"});
    UserConfig c;
    Update(c, "Alpha");
    File archive;
    c.Serialize(archive);
    // Writing leaves the position at the end, so the archive is rewound before it is read.
    archive.Seek(0);

    UserConfig loaded;
    ASSERT_TRUE(loaded.Deserialize(archive));
    // A fresh list reports nothing as new in any case, so the flag has to be off for the count of
    // new scenes below to prove anything.
    EXPECT_FALSE(loaded.mFreshSceneList);
    Update(loaded, "Alpha");
    // The scene is known and unchanged, so nothing is reported as new.
    EXPECT_EQ(loaded.mNewMappableScenes.count, 0);
    EXPECT_EQ(loaded.mSceneNames.count, 1);
    EXPECT_EQ(loaded.GetSceneTag(0, "IsMenuScene"), "true");
}

// Names in several scripts, stored on disk as UTF-8.
const char* const ForeignNames[] = {"Café", "Grün", "Straße", "Мост", "橋の上"};

// Sorted by bytes like the result of Strings, so the two can be compared directly. The suffix is
// added before sorting, as it can affect the order.
Names SortedForeignNames(const std::string& suffix = "")
{
    Names names;
    for (const char* name : ForeignNames)
        names.push_back(name + suffix);
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(SceneListTest, ScenesNamedInAnyScriptAreListedLoadedAndSavedUnderTheirOwnName)
{
    for (const char* name : ForeignNames)
        AddScene("Scenes", name, {"Mappable"});
    UserConfig c;
    Update(c);
    // Listed as the bytes on disk, so they show as written.
    EXPECT_EQ(Strings(c.mSceneNames), SortedForeignNames());

    const std::u16string scenes = mFolder.DrivePath() + u"\\Scenes\\";
    for (const char* name : ForeignNames)
    {
        SCOPED_TRACE(name);
        // Loaded by the listed name.
        const std::u16string path = scenes + StringToWString(name) + u".png";
        LibraryItem item;
        // Reads the header straight from the path, while FindItem below goes through the loaded
        // library; both must reach the file from the same listed name.
        EXPECT_EQ(ReadLibraryItemHeader(path, &item, false), FileTypeScene);
        LibraryItem* listed = mScenes.FindItem(StringToWString(name) + u".png");
        ASSERT_NE(listed, nullptr);
        EXPECT_EQ(listed->type, FileTypeScene);
        // Saved by that name: the same file, not a second one beside it.
        File file;
        // The size of 40 differs from AddScene's default of 100, so the bounds checked after the
        // next listing show that the saved bytes replaced the old ones.
        const std::string bytes = PackedFile(name, PackedTextScene, {"Mappable"}, 40.0f, "saved");
        file.SaveBytes(bytes.data(), int(bytes.size()));
        ASSERT_TRUE(file.Save(path));
    }
    Update(c);
    EXPECT_EQ(Strings(c.mSceneNames), SortedForeignNames());
    // Rewritten scenes are no new ones. A save under a garbled name would have shown up here as an
    // additional scene.
    EXPECT_EQ(c.mNewMappableScenes.count, 0);
    for (const char* name : ForeignNames)
        EXPECT_EQ(c.mSceneBounds.data[c.FindScene(name)].x2, 40.0f) << name;
    // Checks the folder itself, since the list alone would not show a stray file that is no scene.
    for (const auto& entry : fs::directory_iterator(Native(u"Scenes")))
        EXPECT_NE(std::find(std::begin(ForeignNames), std::end(ForeignNames), entry.path().stem().string()),
                  std::end(ForeignNames))
            << entry.path();
}

TEST_F(SceneListTest, BlueprintsAndScriptsNamedInAnyScriptKeepTheirNames)
{
    // Kept without the drive, as Load takes it; the script paths and ListFiles below put "DATA:"
    // in front again.
    const std::u16string base = mFolder.DrivePath().substr(5) + u"\\Blueprints";
    fs::create_directories(Native(u"Blueprints"));
    for (const char* name : ForeignNames)
        Write("Blueprints", std::string(name) + ".png", PackedFile(name, PackedTextBlueprint, {}, 5.0f, "bp"));
    FileLibrary blueprints;
    blueprints.Load(base, u"*.png");
    Names listed;
    for (int i = 0; i < blueprints.mFiles.files.count; ++i)
    {
        const std::u16string& file = blueprints.mFiles.files.strings[size_t(i)];
        listed.push_back(WStringToString(RemoveExtensionW(GetFileNamePartW(file))));
    }
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, SortedForeignNames());

    for (const char* name : ForeignNames)
    {
        SCOPED_TRACE(name);
        LibraryItem* item = blueprints.FindItem(StringToWString(name) + u".png");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->type, FileTypeBlueprint);
        // The blueprint's script, saved under the blueprint's name and read back.
        const std::u16string scriptPath = u"DATA:" + base + u"\\" + StringToWString(name) + u".lua";
        // The text holds the name too, so the round trip covers foreign letters in the content as
        // well as in the path.
        const std::string text = std::string("-- ") + name;
        ASSERT_TRUE(WriteTextFile(scriptPath, text));
        // The script is written through the engine's UTF-16 path but looked up by the UTF-8 name,
        // which shows that the file on disk has exactly that name.
        EXPECT_TRUE(fs::exists(Native(u"Blueprints") + "/" + name + ".lua"));
        std::string back;
        ASSERT_TRUE(ReadScriptFile(scriptPath, back));
        EXPECT_EQ(back, text);
    }
    WStringArray scripts;
    // The scripts lie beside the blueprints' pictures, so the pattern has to keep the .png files
    // out.
    ListFiles(false, u"DATA:" + base, u"*.lua", u"", scripts);
    Names scriptNames;
    for (int i = 0; i < scripts.count; ++i)
        scriptNames.push_back(WStringToString(scripts.strings[size_t(i)]));
    std::sort(scriptNames.begin(), scriptNames.end());
    EXPECT_EQ(scriptNames, SortedForeignNames(".lua"));
}

}  // namespace
}  // namespace SLV
