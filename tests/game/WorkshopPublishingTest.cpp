// Publishing blueprints and scenes to the local workshop, and the workshop
// queries, as the library pages and scripts reach them through slv in real
// Lua on the shared game. The library folders are fixed ones below "DATA:",
// so the cases run in a private copy of the program with a data folder of
// its own.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <lua.hpp>

#include "assembly/Assembly.h"
#include "common/PackedFiles.h"
#include "common/PrivateCopy.h"
#include "common/ScratchFolder.h"
#include "common/SharedGame.h"
#include "common/SharedOwners.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/Sha1.h"
#include "game/GameSceneFiles.h"
#include "gameplay/SceneContent.h"
#include "persistence/BlueprintFileIO.h"
#include "persistence/FileLibrary.h"
#include "platform/steamworks/Steamworks.h"
#include "platform/win/WinApi.h"
#include "render/Picture.h"
#include "script/LuaClassMan.h"
#include "script/LuaMan.h"
#include "script/LuaPresetMan.h"
#include "steam/SteamService.h"
#include "steam/WorkshopPublisher.h"
#include "ui/EditWindowMan.h"
#include "world/SceneEditMode.h"
#include "world/SceneIdentity.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneWorldCalls.h"

namespace SLV {
namespace {

namespace fs = std::filesystem;

// Drives the workshop calls of slv from real Lua and checks what reaches a simulated workshop on
// disk. One ordinary case starts a private copy of the program, and the fixture's cases run there
// because their setup deletes and rebuilds library folders. The setup points the shared game, four
// global library pointers and the workshop layer at the fixture's own objects, and the teardown
// puts them back. A typical case saves a packed file, which also selects it, evaluates an slv
// call, pumps the callbacks and then reads the item's marks, the stored record and the content
// folder. Requests finish asynchronously, so results are checked after the pump.
constexpr uint64_t UserId = 76561198000000001ull;
constexpr uint64_t OtherUserId = 76561198000000777ull;
// This name goes into the game's machine key, into the scene's author and, by default, into saved
// files. Publishing needs the file's author to match, so a case that wants a refusal saves with
// another name.
const char* const Author = "tester-pc";

// The fixture's cases carry the DISABLED_ prefix, so GoogleTest skips them in an ordinary run.
// This case hands their filter to the private copy and turns its outcome into one result here.
TEST(WorkshopPublishing, RunsInAPrivateDataFolder)
{
    EXPECT_TRUE(test::RunInPrivateCopy("WorkshopPublishingPrivate.*"));
}

// 256 x 256 RGBA, rows from the top: a background and a thumbnail whose
// alpha runs from clear on the left to opaque on the right.
std::vector<uint8_t> TopDownPixels(int side, bool thumbnail)
{
    std::vector<uint8_t> p(size_t(side) * size_t(side) * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            uint8_t* q = p.data() + (size_t(y) * size_t(side) + size_t(x)) * 4;
            if (thumbnail)
            {
                q[0] = uint8_t(255 - y);
                q[1] = uint8_t(x);
                q[2] = 200;
                // The ramp covers the three situations of blending: columns 0 to 63 are clear,
                // columns 192 to 255 are opaque, and between them alpha equals the column, so x =
                // 128 gives 128.
                q[3] = uint8_t(x < 64 ? 0 : x >= 192 ? 255 : x);
            }
            else
            {
                q[0] = 20;
                // Green follows the row and blue follows the column, so a flipped or shifted
                // background shows up as wrong pixels. Both stay within a byte: at 255 they reach
                // 127 and 60 + 63 = 123.
                q[1] = uint8_t(y / 2);
                q[2] = uint8_t(60 + x / 4);
                q[3] = 255;
            }
        }
    return p;
}

// Encodes pixels given from the top row down. The encoder is fed rows from the bottom up, so they
// are reversed first: with a side of 256, row 0 is copied to row 255. The result is a byte string
// that can be written to disk or packed into a library file as its picture.
std::string Png(const std::vector<uint8_t>& topDown, int side)
{
    std::vector<uint8_t> bottomUp(topDown.size());
    const size_t row = size_t(side) * 4;
    for (int y = 0; y < side; ++y)
        std::copy_n(topDown.data() + size_t(y) * row, row, bottomUp.data() + size_t(side - 1 - y) * row);
    File file;
    EXPECT_TRUE(EncodePNG(bottomUp.data(), VectorI(side, side), true, VectorI(), &file, nullptr));
    return std::string(reinterpret_cast<const char*>(file.GetData()), size_t(file.GetSize()));
}

// Gives each case emptied library folders, a fresh workshop and its own Steam service. The game
// and its scene are shared by the process, so whatever a case changes there has to be undone,
// either in TearDown or in the case itself.
class WorkshopPublishingPrivate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mGame = &test::SharedGame();
        mSavedKey = mGame->mMachineKey;
        // The machine key and the scene's author get the same name, so files saved through the
        // scene and files packed by hand both count as the user's own.
        mGame->mMachineKey = Author;
        mSavedAuthor = test::OwnerOf<SceneIdentity>(mGame->mGameScene).mAuthorId;
        test::OwnerOf<SceneIdentity>(mGame->mGameScene).mAuthorId = Author;
        // Clears what an earlier case left in the workshop layer before presence, user and folders
        // are set for this one.
        steamworks::ResetWorkshopForTests();
        steamworks::SetClientPresentForTests(1);
        steamworks::SetUserSteamIdForTests(UserId);
        steamworks::SetWorkshopFoldersForTests(mFolder.DrivePath() + u"\\Workshop", mFolder.DrivePath() + u"\\Installed");
        mData = fs::path(win::NativePath(ResolvePath(u"DATA:")));
        // The parents are removed with their contents and made anew, so the subfolders have to be
        // created in a second pass. Emptying Editor/Temp lets TempEntries start from zero.
        for (const char* folder : {"Blueprints", "Scenes", "Editor/Temp"})
        {
            fs::remove_all(mData / folder);
            fs::create_directories(mData / folder);
        }
        for (const char* folder : {"Blueprints/Workshop", "Blueprints/Downloaded", "Scenes/Workshop"})
            fs::create_directories(mData / folder);
        fs::create_directories(mData / "Textures/Editor");
        // The background that scene previews are composed over. Its pixels come from the same
        // function the preview case uses for its expected values.
        Write("Textures/Editor/Scene File BG.png", Png(TopDownPixels(256, false), 256));
        // TearDown restores these by index, so the order here and the indices 0 to 3 there must
        // stay in step.
        mSaved = {gBlueprintLib, gSceneLib, gWorkshopBPLib, gDownloadedBPLib};
        gBlueprintLib = &mBlueprints;
        gSceneLib = &mScenes;
        gWorkshopBPLib = &mWorkshopBPs;
        gDownloadedBPLib = &mDownloadedBPs;
        // Init comes after the client, the user and the folders are set, so the service starts
        // with them in place. If it fails, GoogleTest skips the case's body but still runs
        // TearDown.
        ASSERT_TRUE(mSteam.Init());
        mSteam.Update();
        // Several cases look at the error list by index or count, so messages from earlier work
        // must not remain in it.
        RuntimeOf(test::CoreOf(mGame->mGameScene)).mLuaMan->ClearErrors();
    }
    void TearDown() override
    {
        // The service is shut down while the library globals still point at the fixture's living
        // objects. A case may already have shut it down itself, so this call can be the second
        // one.
        mSteam.Shutdown();
        gBlueprintLib = mSaved[0];
        gSceneLib = mSaved[1];
        gWorkshopBPLib = mSaved[2];
        gDownloadedBPLib = mSaved[3];
        mGame->mMachineKey = mSavedKey;
        test::OwnerOf<SceneIdentity>(mGame->mGameScene).mAuthorId = mSavedAuthor;
        steamworks::ResetWorkshopForTests();
        steamworks::SetClientPresentForTests(-1);
        steamworks::SetWorkshopFoldersForTests(u"", u"");
    }

    // Puts bytes below the data folder, replacing an existing file. Binary mode keeps packed files
    // unchanged. The parent folder must exist, since opening a stream does not create it.
    void Write(const std::string& relative, const std::string& bytes) const
    {
        std::ofstream out(mData / relative, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // Returns the whole file, or an empty string if it cannot be opened. The wait for the launched
    // browser script relies on that while its output file does not exist yet.
    std::string Read(const fs::path& path) const
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Saves a packed blueprint (scene) into its main library and selects it.
    std::string Save(const std::string& name, bool scene, const std::string& author = Author,
                     const std::vector<std::string>& tags = {"tank", "fast"}, const std::string& picture = "PNG")
    {
        // The packed bytes are also the return value, so callers can hash them or compare them
        // with what was uploaded.
        const std::string bytes = test::PackedFileBytes(scene, name, tags, author, picture);
        Write(std::string(scene ? "Scenes/" : "Blueprints/") + name + ".png", bytes);
        FileLibrary& library = scene ? mScenes : mBlueprints;
        // The library has to read the folder again before the new file can be found. Selecting it
        // matters because the slv publishing calls take no name and act on the selected entry.
        // Saving two files leaves the second one selected.
        library.Load(scene ? u"Scenes" : u"Blueprints", u"*.png");
        EXPECT_TRUE(library.SelectByName(name + ".png"));
        return bytes;
    }
    // Delivers the answers and the calls their completions make.
    static void Pump()
    {
        // A completion may start another call, such as a subscription after a creation, and that
        // call's answer arrives in a later round. One round would leave such a chain half done.
        for (int i = 0; i < 3; ++i)
            steamworks::RunCallbacks();
    }
    // Passing means that the script ran to its end. A refused slv call does not stop a script, so
    // cases that expect refusals use this helper as well.
    void Run(const std::string& script)
    {
        EXPECT_TRUE(RuntimeOf(test::CoreOf(mGame->mGameScene)).mLuaMan->RunString(script, true)) << script;
    }
    // Evaluates a Lua expression and returns it as text. The value is first stored in the global
    // answer, then a second chunk returns tostring of it, and GetError hands over that text.
    // Booleans arrive as "true" or "false", a missing value as "nil". The assignment keeps just
    // the first of several results, and a leading # asks for a list's length.
    std::string Answer(const std::string& expression)
    {
        LuaMan& lua = *RuntimeOf(test::CoreOf(mGame->mGameScene)).mLuaMan;
        lua.RunString("answer = " + expression, true);
        lua.RunString("return tostring(answer)", true);
        std::string text;
        lua.GetError(text);
        return text;
    }
    // Looks up the library's own entry, so the marks read are those the publisher sets. An unknown
    // name records a failure and yields a shared empty entry, which lets the case run on without a
    // null reference. Take the entry again after a library was loaded.
    LibraryItem& Item(const std::string& name, bool scene = false)
    {
        LibraryItem* item = (scene ? mScenes : mBlueprints).FindItemUtf8(name + ".png");
        EXPECT_NE(item, nullptr) << name;
        static LibraryItem none;
        return item ? *item : none;
    }
    // Counts the direct entries of the temporary folder, so a subfolder counts as one whatever it
    // holds. Publishing cases use it to show that staged data appears and is removed again.
    size_t TempEntries() const
    {
        size_t n = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(mData / "Editor/Temp"))
            ++n;
        return n;
    }
    // The user's newest item, as the creation left it in the service's list.
    WorkshopItem* Newest()
    {
        // The service owns the item, so the pointer is valid only while the item stays in the
        // list. It is null when the list is empty, and callers check that before they use it.
        return mSteam.mItems.empty() ? nullptr : mSteam.mItems.back().get();
    }
    fs::path ItemFolder(uint64_t id) const
    {
        return fs::path(win::NativePath(ResolvePath(steamworks::GetWorkshopItemFolder(id))));
    }
    steamworks::WorkshopRecord Record(uint64_t id) const
    {
        // Reads the record from disk rather than from the service's list, so checks on it show
        // what was really submitted.
        return steamworks::ReadWorkshopRecord(Read(ItemFolder(id) / "item.txt"));
    }
    // Returns the value only if the key occurs exactly once. Otherwise the text tells the number,
    // such as "<0 tags>" or "<2 tags>", so a comparison fails on a missing key and also on one
    // that an update added a second time.
    static std::string KeyValue(const steamworks::WorkshopRecord& record, const std::string& key)
    {
        std::string value;
        int found = 0;
        for (const auto& [k, v] : record.mKeyValueTags)
            if (k == key)
            {
                value = v;
                ++found;
            }
        return found == 1 ? value : "<" + std::to_string(found) + " tags>";
    }
    // An item of the user in the workshop, named as a library file, listed by a fresh synchronisation.
    void PublishOwn(uint64_t id, const std::string& name, const std::string& sha1)
    {
        steamworks::WorkshopRecord record;
        // Both application ids are set to this program's, as for an item created by the game
        // itself.
        record.mDetails.mConsumerAppId = record.mDetails.mCreatorAppId = SteamAppId();
        record.mDetails.mOwner = UserId;
        record.mDetails.mTitle = "Title " + name;
        record.mDetails.mVisibility = steamworks::VisibilityFriendsOnly;
        // These tags tie the item to a library file: kind, file name and hash. Callers pass the
        // real hash for an item that is up to date, or "0", which no file's SHA-1 text equals, for
        // one that looks outdated.
        record.mKeyValueTags = {{"itype", "Blueprint"}, {"iname", name}, {"isha", sha1}};
        ASSERT_TRUE(steamworks::SaveWorkshopRecord(id, record));
        mFolder.WriteFile("Workshop/" + std::to_string(id) + "/content/" + name + ".png",
                          test::PackedFileBytes(false, name, {}, Author, "PNG"));
        // The record and its content must be on disk before the synchronisation reads them. A
        // failed assertion leaves just this helper, and the calling case goes on.
        ASSERT_TRUE(mSteam.SyncSubscribedItems());
    }

    // A blueprint as the game saves it, into folder (below "DATA:"); its bytes.
    std::string SaveBlueprint(const std::u16string& folder, const std::string& name,
                              const std::vector<std::string>& tags, const std::string& script = "")
    {
        Scene& holder = mGame->mGameScene;
        SceneCore& scene = test::CoreOf(holder);
        BlueprintFileIO& blueprintIO = test::OwnerOf<BlueprintFileIO>(holder);
        SceneContent& content = test::OwnerOf<SceneContent>(holder);
        // The assembly exists only to be saved. It is added to the shared scene, given its name,
        // script and tags, written out and deleted again, so the scene does not grow from case to
        // case.
        Assembly* assembly = ListsOf(scene).mAssemblies.Add();
        PutInScene(*assembly, NamesOf(test::CoreOf(holder)));
        assembly->mBlueprint.mName = name;
        assembly->mBlueprint.mScript = script;
        for (const std::string& tag : tags)
            assembly->mBlueprint.mTags.Add(tag);
        File picture;
        // Three bytes serve as the picture, because the cases that use this helper compare or load
        // the file and do not decode the image.
        picture.SaveBytes("pic", 3);
        EXPECT_TRUE(blueprintIO.SaveBlueprintFile(folder, assembly, picture, false, "Solvane Blueprint", false,
                                                          false, RectF()));
        content.DeleteAssembly(assembly);
        return Read(fs::path(win::NativePath(ResolvePath(u"DATA:" + folder))) / (name + ".png"));
    }

    SLVGame* mGame = nullptr;
    std::string mSavedKey;
    std::string mSavedAuthor;
    test::TempDataFolder mFolder;
    fs::path mData;
    // Holds the previous library globals in the order blueprints, scenes, workshop, downloaded.
    std::vector<FileLibrary*> mSaved;
    FileLibrary mBlueprints, mScenes, mWorkshopBPs, mDownloadedBPs;
    SteamService mSteam;
};

// Runs the same creation twice, since a curated item may differ in two ways only: its file type
// and the missing subscription. The file comes from the game's own saving code rather than from
// the packing helper, so the tags and the name are read from a real save.
TEST_F(WorkshopPublishingPrivate, DISABLED_CreatingPublishesTheFileAndSubscribesUnlessCurated)
{
    for (const bool curated : {false, true})
    {
        const std::string name = curated ? "Curio" : "Rover";
        const std::string bytes = SaveBlueprint(u"Blueprints", name, {"tank", "fast"});
        ASSERT_FALSE(bytes.empty());
        mBlueprints.Load(u"Blueprints", u"*.png");
        ASSERT_TRUE(mBlueprints.SelectByName(name + ".png"));
        SCOPED_TRACE(name);
        EXPECT_EQ(Answer("slv:WorkshopGetCanCreateItemBP()"), "true");
        EXPECT_EQ(Answer(std::string("slv:WorkshopCreateItemBP(") + (curated ? "true" : "false") + ")"), "true");
        // The call returns as soon as the request is sent. Until the answer is delivered the entry
        // is marked as being created, and two temporary entries exist.
        EXPECT_TRUE(Item(name).workshopCreating);
        // Comparing the result of rfind with 0 tests the beginning alone, so progress text after
        // the sentence does not matter.
        EXPECT_EQ(Answer("slv:WorkshopGetItemBPState()").rfind("Creating workshop item.", 0), 0u);
        EXPECT_EQ(TempEntries(), 2u);

        Pump();
        WorkshopItem* item = Newest();
        ASSERT_NE(item, nullptr);
        const steamworks::WorkshopRecord record = Record(item->mId);
        EXPECT_EQ(record.mDetails.mTitle, name);
        // The tags are joined with a comma and no blank, in the order they were saved.
        EXPECT_EQ(record.mDetails.mTags, "tank,fast");
        EXPECT_EQ(record.mDetails.mFileType,
                  curated ? steamworks::FileTypeMicrotransaction : steamworks::FileTypeCommunity);
        EXPECT_EQ(KeyValue(record, "itype"), "Blueprint");
        EXPECT_EQ(KeyValue(record, "iname"), name);
        // The hash covers the complete packed file. Later update checks compare this tag with the
        // file in the library.
        EXPECT_EQ(KeyValue(record, "isha"), ComputeSHA1Hex(bytes.data(), bytes.size()));
        EXPECT_EQ(record.mChangeNotes, std::vector<std::string>{"Initial commit."});
        std::vector<std::string> content;
        for (const auto& entry : fs::directory_iterator(ItemFolder(item->mId) / "content"))
            content.push_back(entry.path().filename().string());
        EXPECT_EQ(content, std::vector<std::string>{name + ".png"});
        // The uploaded copy must equal the saved file byte for byte, or the hash in the tags would
        // not describe it.
        EXPECT_EQ(Read(ItemFolder(item->mId) / "content" / (name + ".png")), bytes);
        EXPECT_TRUE(fs::exists(ItemFolder(item->mId) / "preview.png"));

        EXPECT_EQ(Item(name).workshopStatus, "Workshop item created.");
        EXPECT_TRUE(Item(name).workshopCreated);
        EXPECT_FALSE(Item(name).workshopCreating);
        // The temporary entries may go only after the submission has finished, so this check
        // belongs behind the pump.
        EXPECT_EQ(TempEntries(), 0u);
        EXPECT_EQ(item->mName, name);
        // Masking the state picks out the subscription bit, which is expected for the ordinary
        // item and not for the curated one.
        EXPECT_EQ((steamworks::GetItemState(item->mId) & steamworks::ItemStateSubscribed) != 0, !curated);
        // Not offered again, even before the item list learns the item.
        mSteam.mItems.pop_back();
        // With the item gone from the service's list, the library entry's own created mark remains
        // to prevent a second creation.
        EXPECT_EQ(Answer("slv:WorkshopGetCanCreateItemBP()"), "false");
    }
}

// Follows one item from up to date through changed to up to date again. The decision rests on the
// hash in the item's tags against the hash of the selected file.
TEST_F(WorkshopPublishingPrivate, DISABLED_UpdatingSendsTheNewFileOnlyWhenItChanged)
{
    const std::string first = Save("Rover", false, Author, {"tank"});
    PublishOwn(40, "Rover", ComputeSHA1Hex(first.data(), first.size()));
    // Equal hashes mean there is nothing to send, and the existing item of that name rules out
    // creating another one. So both offers are refused.
    EXPECT_EQ(Answer("slv:WorkshopGetCanUpdateItemBP()"), "false");
    EXPECT_EQ(Answer("slv:WorkshopGetCanCreateItemBP()"), "false");

    // One more tag is enough to change the packed bytes and with them the hash. Saving also loads
    // the library again, so the entry describes the new file.
    const std::string second = Save("Rover", false, Author, {"tank", "new"});
    EXPECT_EQ(Answer("slv:WorkshopGetCanUpdateItemBP()"), "true");
    EXPECT_EQ(Answer("slv:WorkshopUpdateItemBP()"), "true");
    EXPECT_TRUE(Item("Rover").workshopUpdating);
    EXPECT_EQ(Answer("slv:WorkshopGetItemBPState()").rfind("Updating workshop item.", 0), 0u);
    Pump();

    const steamworks::WorkshopRecord record = Record(40);
    // Title and visibility were set when the item was published and differ from what a creation
    // from this file would give, so these checks show that an update leaves them alone.
    EXPECT_EQ(record.mDetails.mTitle, "Title Rover");
    EXPECT_EQ(record.mDetails.mVisibility, steamworks::VisibilityFriendsOnly);
    EXPECT_EQ(KeyValue(record, "isha"), ComputeSHA1Hex(second.data(), second.size()));
    EXPECT_EQ(KeyValue(record, "iname"), "Rover");
    EXPECT_EQ(KeyValue(record, "itype"), "Blueprint");
    EXPECT_EQ(record.mChangeNotes, std::vector<std::string>{"Update."});
    // The local workshop copy is replaced along with the uploaded one, so both hold the new bytes.
    EXPECT_EQ(Read(mData / "Blueprints/Workshop/Rover.png"), second);
    EXPECT_EQ(Item("Rover").workshopStatus, "Workshop item updated.");
    EXPECT_FALSE(Item("Rover").workshopUpdating);
    EXPECT_EQ(TempEntries(), 0u);
    // The update also stored the new hash, which makes the same file count as unchanged.
    EXPECT_EQ(Answer("slv:WorkshopGetCanUpdateItemBP()"), "false");

    // No published item of that name: nothing is made, nothing is said.
    Save("Lonely", false);
    EXPECT_EQ(Answer("slv:WorkshopUpdateItemBP()"), "false");
    EXPECT_EQ(TempEntries(), 0u);
    EXPECT_EQ(Item("Lonely").workshopStatus, "");
}

// Rebuilds the expected preview pixel by pixel from the two source pictures and compares it with
// the decoded file. A second scene covers the size that is not blended.
TEST_F(WorkshopPublishingPrivate, DISABLED_AScenePreviewIsItsThumbnailOverTheBackground)
{
    const std::vector<uint8_t> thumbnail = TopDownPixels(256, true);
    Save("Valley", true, Author, {}, Png(thumbnail, 256));
    EXPECT_EQ(Answer("slv:WorkshopCreateItemScene(false)"), "true");
    Pump();
    ASSERT_NE(Newest(), nullptr);
    const std::string preview = Read(ItemFolder(Newest()->mId) / "preview.png");
    // Equality would mean that the packed file itself was used as the preview, which is the
    // fallback tested further down.
    ASSERT_NE(preview, Read(mData / "Scenes/Valley.png"));
    int w = 0, h = 0, c = 0;
    // The decoder delivers rows from the top, as TopDownPixels does, and the final 4 asks for four
    // channels whatever the file holds. The buffer belongs to the caller until stbi_image_free.
    uint8_t* got = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(preview.data()), int(preview.size()), &w,
                                         &h, &c, 4);
    ASSERT_NE(got, nullptr);
    ASSERT_EQ(w, 256);
    ASSERT_EQ(h, 256);
    const std::vector<uint8_t> back = TopDownPixels(256, false);
    int wrong = 0;
    for (size_t i = 0; i < back.size(); i += 4)
    {
        const unsigned a = thumbnail[i + 3];
        for (size_t k = 0; k < 4; ++k)
        {
            // The result is opaque, and colours are blended with integer division. At x = 128, y =
            // 0 the red value is (20 * 127 + 255 * 128) / 255 = 35180 / 255, which is cut to 137.
            // Alpha 0 gives the background exactly, and alpha 255 takes the thumbnail.
            const unsigned want = k == 3 ? 255u
                                  : a == 255 ? thumbnail[i + k]
                                             : (back[i + k] * (255 - a) + thumbnail[i + k] * a) / 255;
            // Mismatches are counted instead of reported singly, since 256 * 256 * 4 comparisons
            // could otherwise print 262144 failures.
            wrong += got[i + k] != want;
        }
    }
    stbi_image_free(got);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(Item("Valley", true).workshopStatus, "Workshop item created.");

    // A thumbnail of another size leaves the packed file as the preview.
    const std::string small = Save("Hill", true, Author, {}, Png(TopDownPixels(128, true), 128));
    EXPECT_EQ(Answer("slv:WorkshopCreateItemScene(false)"), "true");
    Pump();
    EXPECT_EQ(Read(ItemFolder(Newest()->mId) / "preview.png"), small);
}

// Checks the queries and the actions apart, because a script can call an action without asking
// first. A refused action must return false and leave neither temporary files nor marks.
TEST_F(WorkshopPublishingPrivate, DISABLED_AnotherAuthorsOrAnotherKindsFileIsNotPublished)
{
    const std::string bytes = Save("Rover", false, "someone-else");
    EXPECT_EQ(Answer("slv:WorkshopGetCanCreateItemBP()"), "false");
    EXPECT_EQ(Answer("slv:WorkshopCreateItemBP(false)"), "false");
    EXPECT_EQ(Answer("slv:WorkshopGetItemBPState()"), "Not saved by you, cannot publish.");
    // The item has the right name, the right owner and an outdated hash, so the file's author is
    // what remains to stop the update.
    PublishOwn(41, "Rover", "0");
    EXPECT_EQ(Answer("slv:WorkshopGetCanUpdateItemBP()"), "false");
    EXPECT_EQ(Answer("slv:WorkshopUpdateItemBP()"), "false");
    EXPECT_EQ(TempEntries(), 0u);
    // The unchanged hash in the record shows that nothing was sent, beyond the call merely
    // answering false.
    EXPECT_EQ(KeyValue(Record(41), "isha"), "0");

    // A scene file among the blueprints is no blueprint to publish.
    Write("Blueprints/Odd.png", test::PackedFileBytes(true, "Odd", {}, Author, "PNG"));
    mBlueprints.Load(u"Blueprints", u"*.png");
    ASSERT_TRUE(mBlueprints.SelectByName("Odd.png"));
    EXPECT_EQ(Answer("slv:WorkshopGetCanCreateItemBP()"), "false");
    EXPECT_EQ(Answer("slv:WorkshopCreateItemBP(false)"), "false");
    EXPECT_EQ(TempEntries(), 0u);
    EXPECT_FALSE(Item("Odd").workshopCreating);
}

// Lets the service's answer to a creation fail in two ways and checks that the entry can be
// published again afterwards. The failure is known only when the answer arrives, so the call
// itself still returns true.
TEST_F(WorkshopPublishingPrivate, DISABLED_AFailedCreationClearsTheMarksAndSaysWhy)
{
    // The fields are the result code to deliver, whether the delivery itself fails, the status
    // expected on the library entry and the text expected in the log.
    struct Case
    {
        int32_t result;
        bool ioFailure;
        const char* status;
        const char* logged;
    };
    // The second row pairs a good result code with an IO failure, so it shows that the failure
    // flag is looked at and not the code alone.
    const Case cases[] = {
        {steamworks::ResultAccessDenied, false, "Workshop item creating failed. (error 15)",
         "workshop item creating failed with error 15"},
        {steamworks::ResultOK, true, "Workshop item creating failed. (IO error)",
         "workshop item creating failed on IO failure"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.status);
        Save("Rover", false);
        // The failure has to be armed before the call, and it names the creation's callback so
        // that another pending answer does not use it up.
        steamworks::FailNextResultForTests(c.result, c.ioFailure, 0, steamworks::CreateItemResult_t::Id);
        EXPECT_EQ(Answer("slv:WorkshopCreateItemBP(false)"), "true");
        Pump();
        EXPECT_EQ(Item("Rover").workshopStatus, c.status);
        EXPECT_FALSE(Item("Rover").workshopCreating || Item("Rover").workshopCreated);
        EXPECT_NE(SLVLogger::GetLastError().find(c.logged), std::string::npos) << SLVLogger::GetLastError();
        EXPECT_EQ(TempEntries(), 0u);
        // Had the creating or created mark remained, this offer would be refused and the user
        // could not try again.
        EXPECT_EQ(Answer("slv:WorkshopGetCanCreateItemBP()"), "true");
    }
}

// An update that comes back with a demand for the legal agreement is treated as failed. The item's
// page is opened, the entry gets an error status and the temporary data is removed.
TEST_F(WorkshopPublishingPrivate, DISABLED_ALegalAgreementAnswerOpensTheItemsPage)
{
    Save("Rover", false);
    PublishOwn(60, "Rover", "0");
    // The flag is set after PublishOwn, so it concerns the answer to the update.
    steamworks::SetNeedsLegalAgreementForTests(true);
    EXPECT_EQ(Answer("slv:WorkshopUpdateItemBP()"), "true");
    Pump();
    EXPECT_EQ(steamworks::GetLastOverlayWebPageForTests(), WorkshopItemPageAddress(60));
    EXPECT_EQ(Item("Rover").workshopStatus, "Error updating item.");
    EXPECT_EQ(TempEntries(), 0u);
}

// The id lies above 32 bits: 2^32 + 7 = 4294967303. Had it been cut to 32 bits on the way, the
// address would end in 7.
TEST_F(WorkshopPublishingPrivate, DISABLED_TheOverlayPageCarriesTheWholeId)
{
    const uint64_t id = (uint64_t(1) << 32) + 7;
    Save("Rover", false);
    PublishOwn(id, "Rover", "0");
    EXPECT_EQ(Answer("slv:WorkshopGetCanShowItemBP(0)"), "true");
    Run("slv:WorkshopItemBPShowInOverlay(0)");
    EXPECT_EQ(steamworks::GetLastOverlayWebPageForTests(), "steam://url/CommunityFilePage/4294967303");
    // The user owns this item but has not subscribed to it, so the state reports that. The leading
    // blank is part of the answer.
    EXPECT_EQ(Answer("slv:WorkshopGetItemBPState()"), " Already published but unsubscribed.");
}

// After the service was shut down, the queries must give neutral answers and the actions must do
// nothing, while the two browser links keep working. The files are saved first, so a refusal
// cannot come from an empty selection.
TEST_F(WorkshopPublishingPrivate, DISABLED_WithoutSteamOnlyTheBrowserAddressesOpen)
{
    Save("Rover", false);
    Save("Valley", true);
    mSteam.Shutdown();
    // The last overlay page is remembered so that the check after the calls can show that none of
    // them opened another.
    const std::string page = steamworks::GetLastOverlayWebPageForTests();
    for (const char* call : {"slv:WorkshopGetCanCreateItemBP()", "slv:WorkshopCreateItemBP(false)",
                             "slv:WorkshopUpdateItemBP()", "slv:WorkshopGetCanUpdateItemScene()",
                             "slv:WorkshopCreateItemScene(false)", "slv:WorkshopGetCanShowItemBP(0)"})
        EXPECT_EQ(Answer(call), "false") << call;
    EXPECT_EQ(Answer("slv:WorkshopGetItemBPState()"), "");
    EXPECT_EQ(Answer("slv:GetWorkshopBPsRecent(5, 0, '', '', '')[1]"), "nil");
    // The item operations by id answer their neutral values for any number.
    for (const char* id : {"12", "-1", "0.5", "2^53 + 2"})
    {
        const std::string i = std::string("(") + id + ")";
        SCOPED_TRACE(id);
        EXPECT_EQ(Answer("slv:DownloadWorkshopItem" + i), "");
        EXPECT_EQ(Answer("slv:GetDownloadProgress" + i), "0");
        EXPECT_EQ(Answer("slv:GetRatedWorkshopItem" + i), "-3");
        EXPECT_EQ(Answer("slv:GetSubscribedToWorkshopItem" + i), "false");
        EXPECT_EQ(Answer("slv:DownloadWorkShopItemThumbnail" + i), "false");
        // These calls have no answer to compare, so it is enough that the script runs through them
        // without an error.
        Run("slv:SubscribeToItem" + i + " slv:UnsubscribeItem" + i + " slv:UpVoteWorkshopItem" + i +
            " slv:DownVoteWorkshopItem" + i);
    }
    Run("slv:WorkshopGoToHub() slv:WorkshopItemBPShowInOverlay(0) slv:WorkshopItemSceneShowInOverlay(0)"
        " slv:WorkshopGoToAgreementPage() slv:HTTPPost('https://stats.invalid/')");
    Pump();
    EXPECT_TRUE(steamworks::GetHTTPRequestsForTests().empty());
    EXPECT_EQ(steamworks::GetLastOverlayWebPageForTests(), page);
    EXPECT_EQ(TempEntries(), 0u);

    // The web site and the store page need no Steam.
    test::TempDataFolder bin;
    // A small shell script named xdg-open takes the place of the desktop's opener and appends its
    // first argument to this file. That makes a browser launch visible without starting a browser.
    const std::string record = bin.NativePath() + "/opened";
    bin.WriteFile("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + record + "\"\n");
    // Written files are not executable by default, so without this the script would not be
    // started.
    fs::permissions(bin.NativePath() + "/bin/xdg-open", fs::perms::owner_all);
    // The value is copied because the pointer from getenv may become invalid once setenv changes
    // the variable.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The folder goes in front, so the script is found before an installed opener, and the rest of
    // the path stays usable.
    setenv("PATH", (bin.NativePath() + "/bin:" + path).c_str(), 1);
    mSteam.Publisher().mWebSiteAddress = "https://site.invalid/";
    const std::string store = gEditPageAddresses.mStore;
    gEditPageAddresses.mStore = "https://store.invalid/";
    Run("slv:OpenVLMGKWeb() slv:OpenSteamGKWeb()");
    std::string opened;
    // The opener runs in its own process, so its output is waited for. The loop ends at the second
    // line or after 500 rounds of 10 ms, about five seconds. Until the file exists, reading gives
    // an empty string and the count stays at zero.
    for (int i = 0; i < 500 && std::count(opened.begin(), opened.end(), '\n') < 2; ++i)
    {
        usleep(10000);
        opened = Read(record);
    }
    setenv("PATH", path.c_str(), 1);
    gEditPageAddresses.mStore = store;
    EXPECT_NE(opened.find("https://site.invalid/\n"), std::string::npos) << opened;
    EXPECT_NE(opened.find("https://store.invalid/\n"), std::string::npos) << opened;
}

// Uploading from the editor must select the edited blueprint by name, bring up the blueprint
// library and hide the other one. Saving "Other" last leaves the wrong entry selected, so a
// correct selection has to come from the call.
TEST_F(WorkshopPublishingPrivate, DISABLED_UploadEditBlueprintOpensTheLibraryOnIt)
{
    Save("Rover", false);
    Save("Other", false);
    EditWindowMan& windows = mGame->mEditWindows;
    EditWindow* library = windows.AddWindow(VectorF(300, 200), VectorF(100, 500), true, true,
                                            EditWindow::KindBlueprintLibrary, "library", "page.html", "", false);
    EditWindow* particles = windows.AddWindow(VectorF(300, 200), VectorF(100, 500), true, true,
                                              EditWindow::KindPSLibrary, "particles", "page.html", "", false);
    ASSERT_TRUE(library && particles);
    library->mVisible = particles->mVisible = true;
    // Takes away the scripts queued while the window was set up, so what is read later comes from
    // the upload call.
    library->TakeQueuedScript();
    Assembly edited;
    edited.mBlueprint.mName = "Rover";
    Scene& holder = mGame->mGameScene;
    SceneCore& scene = test::CoreOf(holder);
    Assembly* saved = EditModeOf(scene).mEditAssembly;
    // The scene's pointer is lent a local assembly, which needs nothing but its name. It is put
    // back right after the call, before the local could go out of scope.
    EditModeOf(scene).mEditAssembly = &edited;
    Run("slv:UploadEditBlueprint()");
    EditModeOf(scene).mEditAssembly = saved;
    EXPECT_EQ(mBlueprints.GetSelectedName(), "Rover.png");
    EXPECT_FALSE(particles->mVisible);
    const std::string queued = library->TakeQueuedScript();
    EXPECT_NE(queued.find("tab_show_lib(0);"), std::string::npos) << queued;
    // The page must switch to the library tab before its blocks are restored, so the order in the
    // queue matters as well as the presence of both calls.
    EXPECT_LT(queued.find("tab_show_lib(0);"), queued.find("restore_all_blocks('','');")) << queued;
}

// Items as the service lists them, set up in its list directly.
WorkshopItem& AddItem(SteamService& steam, uint64_t id, const std::string& name, int32_t type)
{
    // The list holds pointers, so the reference returned here stays valid when later items make
    // the list grow. Cases keep such references while they add more.
    steam.mItems.push_back(std::make_unique<WorkshopItem>());
    WorkshopItem& item = *steam.mItems.back();
    item.mId = id;
    item.mName = name;
    item.mType = type;
    // The best rating passes whatever minimum a query asks for. A case that wants an item to fail
    // on its votes lowers it afterwards.
    item.mUpVoteFraction = 1.0f;
    return item;
}

// Fills the service's list by hand and asks it through slv, to fix which items a query passes, how
// many it returns and how it treats ids that cannot name an item. In these items type 3 is a
// blueprint and type 2 a scene.
TEST_F(WorkshopPublishingPrivate, DISABLED_ScriptQueriesFollowTheFilterAndTheStoppingRules)
{
    // Nine public blueprints that pass, then items that each fail one condition.
    for (uint64_t id = 1; id <= 9; ++id)
        AddItem(mSteam, id, "Item" + std::to_string(id), 3).mTags.Add("tank");
    AddItem(mSteam, 20, "Scene", 2).mTags.Add("tank");
    // This item and the next two have no tag, so a query for "tank" drops them for that reason
    // already. The table below asks without a tag to test their own conditions.
    AddItem(mSteam, 21, "Subscribed", 3).mSubscribed = true;
    AddItem(mSteam, 22, "Mine", 3).mPublishedByUser = true;
    AddItem(mSteam, 23, "Disliked", 3).mUpVoteFraction = 0.25f;

    // The Lua helper accepts a list if its ids are at most 9 and the first tag is "tank". An empty
    // list passes too, so the sizes are checked separately.
    const std::string pass =
        "local function pass(list) for _, t in ipairs(list) do"
        "  if t.workshopID > 9 or t.tags[1] ~= 'tank' then return false end end return true end ";
    // The tag is given as the fourth argument in one call and as the third in the other, so both
    // filter positions are used.
    Run(pass + "random = slv:GetWorkshopBPsRandom(5, 0.5, '', 'tank', '') randomPass = pass(random)"
               " recent = slv:GetWorkshopBPsRecent(5, 0.5, 'tank', '', '') recentPass = pass(recent)");
    EXPECT_EQ(Answer("#random"), "5");
    EXPECT_EQ(Answer("randomPass"), "true");
    // The two queries stop differently. With nine matching items and a limit of 5, the random
    // query returns five and the recent one four, while a limit of 1 or 0 still gives one.
    EXPECT_EQ(Answer("#recent"), "4");
    EXPECT_EQ(Answer("recentPass"), "true");
    // Joining the ids shows the order in a single comparison: the recent query takes items from
    // the front of the list.
    EXPECT_EQ(Answer("recent[1].workshopID .. recent[2].workshopID .. recent[3].workshopID .. recent[4].workshopID"),
              "1234");
    struct Count
    {
        const char* call;
        const char* size;
    };
    // With no minimum rating, 20 random blueprints come to ten, since the scene, the subscribed
    // item and the user's own are left out. A tag that no item has gives an empty list, and the
    // scene query finds the single scene.
    const Count counts[] = {
        {"slv:GetWorkshopBPsRandom(0, 0, '', '', '')", "1"},
        {"slv:GetWorkshopBPsRandom(20, 0, '', '', '')", "10"},  // nine, and the disliked one without a minimum
        {"slv:GetWorkshopBPsRecent(1, 0.5, '', '', '')", "1"},
        {"slv:GetWorkshopBPsRecent(0, 0.5, '', '', '')", "1"},
        {"slv:GetWorkshopBPsRecent(5, 0.5, 'nobody', '', '')", "0"},
        {"slv:GetWorkshopScenesRecent(5, 0.5, '', '', '')", "1"},
    };
    for (const Count& c : counts)
        EXPECT_EQ(Answer(std::string("#") + c.call), c.size) << c.call;

    // A name held by two downloaded items is listed once.
    for (uint64_t id : {30, 31})
    {
        WorkshopItem& item = AddItem(mSteam, id, "Rover", 3);
        item.mInLibrary = item.mInDownloadedFolder = true;
    }
    // This item has the same name but is held through a subscription and not in the downloaded
    // folder, so it belongs to the other list.
    WorkshopItem& kept = AddItem(mSteam, 32, "Rover", 3);
    kept.mInLibrary = kept.mSubscribed = true;
    EXPECT_EQ(Answer("#slv:GetDownloadedWorkshopBlueprints('', '')"), "1");
    EXPECT_EQ(Answer("slv:GetDownloadedWorkshopBlueprints('', '')[1]"), "Rover");
    EXPECT_EQ(Answer("#slv:GetDownloadedWorkshopBlueprints('nobody', '')"), "0");
    EXPECT_EQ(Answer("slv:GetSubscribedWorkshopBlueprints('', '')[1]"), "Rover");

    // Items by id: known, curated, unknown and ids that are no ids.
    AddItem(mSteam, 33, "Locked", 3).mCurated = true;
    // An item already in the library answers with its name at once, and a curated one answers with
    // an empty string. The sum below shows that neither caused a download request.
    EXPECT_EQ(Answer("slv:DownloadWorkshopItem(30)"), "Rover");
    EXPECT_EQ(Answer("slv:DownloadWorkshopItem(33)"), "");
    EXPECT_EQ(steamworks::GetDownloadRequestCountForTests(30) + steamworks::GetDownloadRequestCountForTests(33), 0);
    // An unknown id, a negative number, a fraction, a number too large for 64 bits and
    // not-a-number must all be answered like an unknown item and must not be converted into some
    // other id.
    for (const char* id : {"999", "-1", "0.5", "1e30", "0/0"})
    {
        EXPECT_EQ(Answer(std::string("slv:GetDownloadProgress(") + id + ")"), "0") << id;
        EXPECT_EQ(Answer(std::string("slv:GetSubscribedToWorkshopItem(") + id + ")"), "false") << id;
        EXPECT_EQ(Answer(std::string("slv:DownloadWorkshopItem(") + id + ")"), "") << id;
        EXPECT_EQ(Answer(std::string("slv:GetRatedWorkshopItem(") + id + ")"), "-3") << id;
    }
    // A listed item without a vote answers -2, which keeps it apart from the -3 for an id that is
    // not in the list.
    EXPECT_EQ(Answer("slv:GetRatedWorkshopItem(30)"), "-2");
    EXPECT_EQ(Answer("slv:GetWorkshopBlueprintInfoByName('Nobody')"), "nil");
}

// Puts the same file name into three folders and deletes the downloaded one. The other two files,
// a neighbour in the same folder and the subscribed item of that name must come through unchanged.
TEST_F(WorkshopPublishingPrivate, DISABLED_DeletingADownloadedBlueprintTouchesOnlyThatFile)
{
    for (const char* file : {"Blueprints/Rover.png", "Blueprints/Workshop/Rover.png", "Blueprints/Downloaded/Rover.png"})
        Write(file, test::PackedFileBytes(false, "Rover", {}, Author, "PNG"));
    Write("Blueprints/Downloaded/Keep.png", test::PackedFileBytes(false, "Keep", {}, Author, "PNG"));
    mDownloadedBPs.Load(u"Blueprints\\Downloaded", u"*.png");
    WorkshopItem& downloaded = AddItem(mSteam, 30, "Rover", 3);
    downloaded.mInLibrary = downloaded.mInDownloadedFolder = true;
    WorkshopItem& subscribed = AddItem(mSteam, 31, "Rover", 3);
    subscribed.mInLibrary = true;

    // Names that are no plain file names delete nothing.
    for (const char* name : {"..\\\\Rover", "../Rover", "Downloaded\\\\Rover", "C:Rover", ".", "..", ""})
        Run(std::string("slv:DeleteDownloadedBP('") + name + "')");
    EXPECT_TRUE(fs::exists(mData / "Blueprints/Rover.png"));
    EXPECT_TRUE(fs::exists(mData / "Blueprints/Downloaded/Rover.png"));
    EXPECT_TRUE(downloaded.mInLibrary);

    EXPECT_EQ(Answer("slv:IsAutoDownloadedBP('Rover')"), "true");
    // The name is accepted with and without its extension.
    EXPECT_EQ(Answer("slv:IsAutoDownloadedBP('Rover.png')"), "true");
    EXPECT_EQ(Answer("slv:IsLibraryBP('Rover')"), "false");
    Run("slv:DeleteDownloadedBP('Rover')");
    EXPECT_FALSE(fs::exists(mData / "Blueprints/Downloaded/Rover.png"));
    EXPECT_TRUE(fs::exists(mData / "Blueprints/Downloaded/Keep.png"));
    EXPECT_TRUE(fs::exists(mData / "Blueprints/Rover.png"));
    EXPECT_TRUE(fs::exists(mData / "Blueprints/Workshop/Rover.png"));
    // Only the item that was in the downloaded folder loses its library mark. The other one shares
    // the name, so matching by name alone would clear both.
    EXPECT_FALSE(downloaded.mInLibrary);
    EXPECT_TRUE(subscribed.mInLibrary);
    // Deleting keeps a backup. The search goes through all folders below Downloaded, skips the
    // neighbour and looks for the old bytes under whatever name they have. Packing the same input
    // again gives the same bytes to compare with.
    bool backedUp = false;
    for (const auto& entry : fs::recursive_directory_iterator(mData / "Blueprints/Downloaded"))
        backedUp |= entry.is_regular_file() && entry.path().filename() != "Keep.png" &&
                    Read(entry.path()) == test::PackedFileBytes(false, "Rover", {}, Author, "PNG");
    EXPECT_TRUE(backedUp);
}

// Runs one script twice, first marked as downloaded and then as the player's. The first run must
// change nothing, and the second must show the effects, which proves that the calls would have
// worked and were refused for their origin.
TEST_F(WorkshopPublishingPrivate, DISABLED_EveryOutsideReachingMethodIsRefusedInADownloadedRun)
{
    Save("Rover", false);
    Write("Blueprints/Downloaded/Rover.png", test::PackedFileBytes(false, "Rover", {}, "x", "PNG"));
    mDownloadedBPs.Load(u"Blueprints\\Downloaded", u"*.png");
    PublishOwn(50, "Mine", "0");
    mBlueprints.SelectByName("Rover.png");
    mSteam.Publisher().mSubscriberAgreementAddress = "https://agreement.invalid/";
    const std::string outside =
        "slv:WorkshopCreateItemBP(false) slv:WorkshopCreateItemScene(false) slv:WorkshopUpdateItemBP()"
        " slv:WorkshopUpdateItemScene() slv:DeleteDownloadedBP('Rover') slv:DeleteDownloadedScene('Rover')"
        " slv:WorkshopGoToHub() slv:WorkshopGoToAgreementPage() slv:WorkshopItemBPShowInOverlay(0)"
        " slv:WorkshopItemSceneShowInOverlay(0) slv:HTTPPost('https://stats.invalid/')"
        " slv:SaveSelPSAs('Rover') slv:SaveSelMatPSAs('Rover')";
    LuaMan& lua = *RuntimeOf(test::CoreOf(mGame->mGameScene)).mLuaMan;
    const size_t items = mSteam.mItems.size();
    const std::string page = steamworks::GetLastOverlayWebPageForTests();
    {
        // The mark lasts as long as this object, so the braces end it before the callbacks are
        // pumped. A refusal is recorded as an error without ending the script, so the later calls
        // in the text are reached too.
        DownloadedRun downloaded(&lua, true);
        Run(outside);
    }
    Pump();
    EXPECT_EQ(mSteam.mItems.size(), items);
    EXPECT_EQ(TempEntries(), 0u);
    EXPECT_EQ(steamworks::GetLastOverlayWebPageForTests(), page);
    EXPECT_TRUE(steamworks::GetHTTPRequestsForTests().empty());
    EXPECT_TRUE(fs::exists(mData / "Blueprints/Downloaded/Rover.png"));
    EXPECT_FALSE(Item("Rover").workshopCreating);
    // This request is a field of the shared game, so a call that got through would show here even
    // though no file was written.
    EXPECT_EQ(mGame->mSceneFiles->mSaveSelectedPSAsRequest, "");
    ASSERT_GT(lua.GetErrorCount(), 0);
    EXPECT_NE(lua.GetErrorEntry(0).mText.find(" is not available to downloaded scripts"),
              std::string::npos);

    // The player's own scripts keep them, in a state that holds no downloaded code.
    lua.Open();
    Run(outside);
    EXPECT_EQ(steamworks::GetHTTPRequestsForTests(), std::vector<std::string>{"POST https://stats.invalid/"});
    EXPECT_FALSE(fs::exists(mData / "Blueprints/Downloaded/Rover.png"));
    // The agreement page is still the last one opened, although two overlay calls follow it in the
    // script: the selected blueprint has no published item, and no scene is selected.
    EXPECT_EQ(steamworks::GetLastOverlayWebPageForTests(), "https://agreement.invalid/");
    EXPECT_TRUE(Item("Rover").workshopCreating);
    EXPECT_EQ(mGame->mSceneFiles->mSaveSelectedPSAsRequest, "Rover");
    // The request sits in the shared game and would stay for later cases, so it is taken back by
    // hand.
    mGame->mSceneFiles->mSaveSelectedPSAsRequest.clear();
    Pump();
    EXPECT_EQ(Item("Rover").workshopStatus, "Workshop item created.");
}

// Here the mark comes from the file's origin and not from the test: a blueprint loaded from the
// downloaded folder carries a build hook that makes four calls, and all four must be refused.
TEST_F(WorkshopPublishingPrivate, DISABLED_ADownloadedBlueprintsHookIsRefused)
{
    std::unique_ptr<LuaClassMan> classes;
    std::unique_ptr<LuaPresetMan> presets;
    // The two managers are made only if the program has none yet. The local pointers own them and
    // release them when the case ends.
    if (!gLuaClassMan)
        classes = std::make_unique<LuaClassMan>();
    if (!gLuaPresetMan)
        presets = std::make_unique<LuaPresetMan>();
    LuaMan& lua = *RuntimeOf(test::CoreOf(mGame->mGameScene)).mLuaMan;
    // A fresh state ensures that neither globals nor marks of earlier scripts influence the hook.
    lua.Close();
    lua.Open();
    Save("Rover", false);
    SaveBlueprint(u"Blueprints\\Downloaded", "Victim", {});
    mDownloadedBPs.Load(u"Blueprints\\Downloaded", u"*.png");
    const std::string page = steamworks::GetLastOverlayWebPageForTests();
    // The hook sets built before its first refused call, so the case can tell a refused hook from
    // one that did not run.
    SaveBlueprint(u"Blueprints\\Downloaded", "Reacher", {},
                  "function Blueprint.Build(a) built = true slv:WorkshopCreateItemBP(false)"
                  " slv:DeleteDownloadedBP('Victim') slv:HTTPPost('https://stats.invalid/')"
                  " slv:WorkshopItemBPShowInOverlay(0) end");
    Scene& holder = mGame->mGameScene;
    SceneCore& scene = test::CoreOf(holder);
    BlueprintFileIO& blueprintIO = test::OwnerOf<BlueprintFileIO>(holder);
    SceneContent& content = test::OwnerOf<SceneContent>(holder);
    Assembly* loaded = ListsOf(scene).mAssemblies.Add();
    PutInScene(*loaded, NamesOf(scene));
    ASSERT_TRUE(blueprintIO.LoadBlueprintFile({.mFolder = u"Blueprints\\Downloaded",
                                               .mFileName = u"Reacher.png",
                                               .mRead = {.mPlacement = {.mPosition = {5.0f, 5.0f}}}},
                                              loaded));
    // Loading has to recognise the folder. Without this mark the run below would count as the
    // player's and test nothing.
    ASSERT_TRUE(loaded->mScriptObject.mDownloaded);
    mBlueprints.SelectByName("Rover.png");
    loaded->RunBuildScript(1);
    // The assembly leaves the shared scene before the checks, so a failed assertion does not leave
    // it behind.
    content.DeleteAssembly(loaded);
    Pump();
    EXPECT_EQ(Answer("built"), "true");
    EXPECT_TRUE(mSteam.mItems.empty());
    EXPECT_EQ(TempEntries(), 0u);
    EXPECT_TRUE(fs::exists(mData / "Blueprints/Downloaded/Victim.png"));
    EXPECT_TRUE(steamworks::GetHTTPRequestsForTests().empty());
    EXPECT_EQ(steamworks::GetLastOverlayWebPageForTests(), page);
    EXPECT_FALSE(Item("Rover").workshopCreating);
    ASSERT_GE(lua.GetErrorCount(), 4);
    // Entry 0 is the latest error, so it belongs to the last call in the hook.
    EXPECT_EQ(lua.GetErrorEntry(0).mText, "WorkshopItemBPShowInOverlay is not available to downloaded scripts");
    // The state has held downloaded code and would refuse later cases' calls, so it is replaced.
    lua.Close();
    lua.Open();
}

// Downloaded code shares its state's globals, so whatever it leaves behind
// (a global function, a replaced slv, a metatable) may later run inside a
// trusted run: the state refuses the outside-reaching methods to every run
// until it is opened again.
TEST_F(WorkshopPublishingPrivate, DISABLED_AStateHoldingDownloadedCodeRefusesEveryRunUntilReopened)
{
    std::unique_ptr<LuaClassMan> classes;
    std::unique_ptr<LuaPresetMan> presets;
    if (!gLuaClassMan)
        classes = std::make_unique<LuaClassMan>();
    if (!gLuaPresetMan)
        presets = std::make_unique<LuaPresetMan>();
    LuaMan& lua = *RuntimeOf(test::CoreOf(mGame->mGameScene)).mLuaMan;
    // Starts from a state that has held no downloaded script, so the refusals below can be traced
    // to the one loaded here.
    lua.Open();
    Save("Rover", false);
    SaveBlueprint(u"Blueprints\\Downloaded", "Victim", {});
    mDownloadedBPs.Load(u"Blueprints\\Downloaded", u"*.png");
    const std::string page = steamworks::GetLastOverlayWebPageForTests();
    // Each way a downloaded script may make the calls, and what it leaves
    // for a trusted run to call later.
    const std::string reach = "slv:HTTPPost('https://stats.invalid/') slv:DeleteDownloadedBP('Victim') "
                              "slv:WorkshopItemBPShowInOverlay(0) ";
    // The hook makes the three calls directly, in a coroutine, under pcall and from a function in
    // a table. Then it leaves a global function, replaces slv with a table that forwards to the
    // real one, and gives the globals a metatable that calls the function when the name unset is
    // looked up.
    const std::string hook = "function Blueprint.Build(a) built = true " + reach +
                             "coroutine.wrap(function() " + reach + " end)() "
                             "pcall(function() " + reach + " end) "
                             "local t = {f = function() " + reach + " end} t.f() "
                             "function LeftBehind() " + reach + " end "
                             "local real = slv slv = setmetatable({}, {__index = function(_, k) "
                             "  return function(_, ...) return real[k](real, ...) end end}) "
                             "setmetatable(_G, {__index = function(_, k) if k == 'unset' then LeftBehind() end end}) "
                             "end";
    SaveBlueprint(u"Blueprints\\Downloaded", "Lender", {}, hook);
    Scene& holder = mGame->mGameScene;
    SceneCore& scene = test::CoreOf(holder);
    BlueprintFileIO& blueprintIO = test::OwnerOf<BlueprintFileIO>(holder);
    SceneContent& content = test::OwnerOf<SceneContent>(holder);
    Assembly* loaded = ListsOf(scene).mAssemblies.Add();
    PutInScene(*loaded, NamesOf(scene));
    ASSERT_TRUE(blueprintIO.LoadBlueprintFile({.mFolder = u"Blueprints\\Downloaded",
                                               .mFileName = u"Lender.png",
                                               .mRead = {.mPlacement = {.mPosition = {5.0f, 5.0f}}}},
                                              loaded));
    ASSERT_TRUE(loaded->mScriptObject.mDownloaded);
    loaded->RunBuildScript(1);
    content.DeleteAssembly(loaded);
    ASSERT_EQ(Answer("built"), "true");

    // The player's own scene script, after the downloaded one ran: through
    // the function it left, the replaced slv and the globals' metatable.
    Run("LeftBehind() slv:HTTPPost('https://stats.invalid/') local _ = unset");
    // A page's handler runs as a kept function.
    lua_State* state = lua.mLuaState;
    lua_getglobal(state, "LeftBehind");
    // The reference keeps the function by itself, so the stack can be popped right away and stays
    // balanced. It has to be released after the call.
    const int ref = lua.RefFunction(state, -1);
    lua_pop(state, 1);
    std::string error;
    // Zero means the call ended without a Lua error. The refusals inside it are recorded but do
    // not make it fail.
    EXPECT_EQ(lua.CallRef(ref, "", error), 0) << error;
    lua.ReleaseRef(ref);
    Pump();
    EXPECT_TRUE(steamworks::GetHTTPRequestsForTests().empty());
    EXPECT_TRUE(fs::exists(mData / "Blueprints/Downloaded/Victim.png"));
    EXPECT_EQ(steamworks::GetLastOverlayWebPageForTests(), page);
    // One ring entry per method, counting every refused call: four ways in
    // the hook, then three calls of LeftBehind and the one through slv.
    struct Count
    {
        const char* mMethod;
        int32_t mCalls;
    };
    // LeftBehind runs once directly, once through the lookup of unset and once through the
    // reference, which gives 4 + 3 = 7 for each method. HTTPPost has the extra call through the
    // replaced slv and comes to 8.
    for (const Count& c : {Count{"HTTPPost", 8}, Count{"DeleteDownloadedBP", 7}, Count{"WorkshopItemBPShowInOverlay", 7}})
    {
        SCOPED_TRACE(c.mMethod);
        int32_t occurrences = 0;
        for (int32_t i = 0; i < lua.GetErrorCount(); ++i)
            if (lua.GetErrorEntry(i).mText == std::string(c.mMethod) + " is not available to downloaded scripts")
                occurrences += lua.GetErrorEntry(i).mOccurrences;
        EXPECT_EQ(occurrences, c.mCalls);
    }

    // The next open holds no downloaded code: the player's calls go out.
    lua.Open();
    // The refusals recorded above would otherwise still be in the list when the error count is
    // expected to be zero.
    lua.ClearErrors();
    // The same text that was refused before now has to take effect, which shows that opening the
    // state again lifted the refusal.
    Run(reach);
    Pump();
    EXPECT_EQ(steamworks::GetHTTPRequestsForTests(), std::vector<std::string>{"POST https://stats.invalid/"});
    EXPECT_FALSE(fs::exists(mData / "Blueprints/Downloaded/Victim.png"));
    EXPECT_EQ(lua.GetErrorCount(), 0) << lua.GetErrorEntry(0).mText;
    lua.Close();
    lua.Open();
}

}  // namespace
}  // namespace SLV
