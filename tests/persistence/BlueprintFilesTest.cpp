/*
 * Checks that assemblies survive the trip through blueprint files: built in a scene, saved as a
 * PNG with data behind the picture, then read back and built again. Tests go through the fixture's
 * Build, Save and Load, or assemble, cut or patch the file bytes by hand before a load. A Load
 * finds its file by the name an earlier Save or write gave it, so that order matters. Besides the
 * scene objects, the tests look at what saving and loading leave on disk: backups, scripts and
 * extracted textures.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/File.h"
#include "foundation/LibraryItem.h"
#include "foundation/PackedFile.h"
#include "foundation/StringArray.h"
#include "foundation/settings/SLVConfig.h"
#include "particles/PS.h"
#include "persistence/BlueprintFileIO.h"
#include "persistence/BlueprintFixture.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "platform/win/WinApi.h"
#include "world/SceneLists.h"
#include "world/SceneWorldCalls.h"

namespace SLV {
namespace {

namespace fs = std::filesystem;

// Adds global options and a ready-made pair of objects to the blueprint fixture. gtest creates a
// fresh instance for each test, so nothing held here carries over from one test to the next.
class BlueprintFilesTest : public test::BlueprintFixture
{
protected:
    void SetUp() override
    {
        BlueprintFixture::SetUp();
        // Options that already exist stay in use. Only when there are none does the fixture make
        // its own, so a null mOptions later means the global belongs to someone else.
        if (!gSLVOptions)
        {
            mOptions = std::make_unique<SLVConfig>();
            gSLVOptions = mOptions.get();
        }
    }
    void TearDown() override
    {
        // Clears the global only if SetUp filled it. The options object dies with the fixture,
        // after TearDown, so the pointer would otherwise dangle into the next test.
        if (mOptions)
            gSLVOptions = nullptr;
        BlueprintFixture::TearDown();
    }
    // A built two-MO blueprint with a joint, ready to save.
    Assembly* Pair(const std::string& name)
    {
        Assembly* a = NewAssembly(name);
        AddMO(a->mBlueprint, "A", "box.png", {}, true);
        AddMO(a->mBlueprint, "B", "red.png", {2.0f, 0.0f});
        // The anchors meet halfway between the objects: A at x = 0 plus 1 and B at x = 2 minus 1
        // both give x = 1.
        AddJoint(a->mBlueprint, "J", "A", "B", {1.0f, 0.0f}, {-1.0f, 0.0f});
        a->mBlueprint.mScript = "function Build() end\n";
        // EXPECT, not ASSERT: a fatal gtest assertion returns without a value, which a function
        // returning a pointer cannot do. A failed build is therefore reported, but the assembly is
        // still handed back.
        EXPECT_TRUE(Build(a));
        return a;
    }
    std::string FileBytes(const std::string& relative) const { return mData->ReadFile(relative); }
    // A file that cannot be opened gives an empty string rather than an error, so callers that
    // need the file must check for that.
    static std::string NativeBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::unique_ptr<SLVConfig> mOptions;
};

TEST_F(BlueprintFilesTest, ASavedBlueprintLoadsBackBuilt)
{
    Assembly* saved = Pair("Cart");
    saved->mBlueprint.mTags.Add("Vehicle");
    ASSERT_TRUE(Save(saved));
    EXPECT_FALSE(saved->mBlueprintChanged);
    EXPECT_EQ(saved->mInfoText, "BLUEPRINT SAVED");
    EXPECT_EQ(gSLVOptions->mLastActionString, "Saved blueprint Cart.png");
    EXPECT_TRUE(fs::exists(LibraryNative() + "/backups/Cart.png"));
    EXPECT_TRUE(saved->mBlueprint.mAuthors.Contains("tester-box"));

    Assembly* loaded = Load("Cart");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->mBlueprint.mName, "Cart");
    EXPECT_TRUE(loaded->mBlueprint.mTags.Contains("Vehicle"));
    ASSERT_EQ(loaded->mMOs.count, 2);
    ASSERT_EQ(loaded->mJoints.count, 1);
    // The blueprint joint names its objects, so this shows that the name "B" was resolved to the
    // newly built second MO and not to the saved assembly's one.
    EXPECT_EQ(loaded->mJoints.data[0]->mMOB, loaded->mMOs.data[1]);
    EXPECT_NEAR(loaded->mBlueprint.mMass, saved->GetMass(), 1e-3f);
    EXPECT_EQ(loaded->mFilePath, Library() + u"\\Cart.png");
}

TEST_F(BlueprintFilesTest, SavesThatCannotHappenChangeNothing)
{
    Assembly* nameless = Pair("");
    EXPECT_FALSE(Save(nameless));
    // Also rules out a "backups" folder: a refused save must leave no trace at all.
    EXPECT_TRUE(fs::is_empty(LibraryNative()));

    // A path that cannot be written: false, the flag stays, nothing shown.
    Assembly* blocked = Pair("Blocked");
    // A directory that already has the target's name makes it impossible to write the file there.
    fs::create_directories(LibraryNative() + "/Blocked.png");
    gSLVOptions->mLastActionString = "before";
    EXPECT_FALSE(Save(blocked));
    EXPECT_TRUE(blocked->mBlueprintChanged);
    EXPECT_TRUE(blocked->mInfoText.empty());
    EXPECT_EQ(gSLVOptions->mLastActionString, "before");
    EXPECT_TRUE(fs::is_directory(LibraryNative() + "/Blocked.png"));
}

TEST_F(BlueprintFilesTest, JointPointsListWorldJointsBeforeMounts)
{
    Assembly* a = NewAssembly("Posts");
    AddMO(a->mBlueprint, "A", "box.png", {}, true);
    AddMO(a->mBlueprint, "B", "box.png", {3.0f, 0.0f});
    // The mount joint is added first on purpose. Blueprint order would give kinds 2, 1, 1, so the
    // expected 1, 1, 2 can only come from sorting world joints to the front.
    AddJoint(a->mBlueprint, "Mount", "A", "").mMountJoint = true;
    AddJoint(a->mBlueprint, "W1", "A", "").mAutoMountToWorld = true;
    AddJoint(a->mBlueprint, "Hinge", "A", "B");
    AddJoint(a->mBlueprint, "W2", "B", "").mAutoMountToWorld = true;
    ASSERT_TRUE(Build(a));
    ASSERT_TRUE(Save(a));
    LibraryItem item;
    ASSERT_EQ(ReadLibraryItemHeader(mData->DrivePath() + u"\\Posts.png", &item, false), FileTypeBlueprint);
    // Four joints but three records: "Hinge" connects two objects and yields no joint point.
    ASSERT_EQ(item.records.count, 3);
    EXPECT_EQ(item.records.data[0].kind, 1);
    EXPECT_EQ(item.records.data[1].kind, 1);
    EXPECT_EQ(item.records.data[2].kind, 2);
}

// A pose list read from a record always starts with "Idle 1", so "Idle"
// alone never comes to be chosen from a file.
TEST_F(BlueprintFilesTest, TheStartPoseIsFetalElseIdle1)
{
    struct Case
    {
        std::vector<std::string> poses;
        std::string chosen;
    };
    // "Fetal" wins although it stands last, and "Idle 1" wins over an "Idle" listed before it. In
    // both cases the chosen pose differs from index 0, which is the one saved as selected.
    const Case cases[] = {{{"Idle 1", "Run", "Fetal"}, "Fetal"}, {{"Idle", "Idle 1"}, "Idle 1"}};
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.chosen);
        const std::string name = "Poser" + std::to_string(n++);
        Assembly* a = NewAssembly(name);
        AddMO(a->mBlueprint, "A", "box.png", {}, true);
        AddMO(a->mBlueprint, "B", "box.png", {});
        BlueprintJoint& j = AddJoint(a->mBlueprint, "J", "A", "B");
        // AddJoint has already put an idle pose in the list; without clearing it the cases would
        // not start from exactly their own poses.
        j.mPoses.mList.DeleteAll();
        for (const std::string& pose : c.poses)
            j.mPoses.AddNew()->mName = pose;
        j.mPoses.mSelected = 0;
        ASSERT_TRUE(Build(a));
        ASSERT_TRUE(Save(a));
        Assembly* loaded = Load(name, true);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->mBlueprint.mJoints.data[0]->mPoses.GetSelectedName(), c.chosen);
    }
}

TEST_F(BlueprintFilesTest, AnExplicitPathKeepsTheLibraryPath)
{
    ASSERT_TRUE(Save(Pair("Kept")));
    // The copy lands in the "backups" folder that the save has just created; copy_file makes no
    // folders itself.
    fs::copy_file(LibraryNative() + "/Kept.png", LibraryNative() + "/backups/old copy.png");
    Assembly* loaded = Load("Kept", false, 0, mData->DrivePath() + u"\\backups\\old copy.png");
    ASSERT_NE(loaded, nullptr);
    // The data came from the backup, yet the assembly keeps the path made of folder and file name,
    // so it still belongs to its library entry.
    EXPECT_EQ(loaded->mFilePath, Library() + u"\\Kept.png");
}

TEST_F(BlueprintFilesTest, TheScriptFileIsWrittenOnceAndReplacedUnlessKept)
{
    ASSERT_TRUE(Save(Pair("Scripted")));
    const std::string script = mScriptsNative + "/Scripted.lua";
    // No script file exists before this load, so the default mode 0 has to create it from the
    // blueprint's script.
    ASSERT_NE(Load("Scripted"), nullptr);
    std::ifstream first(script);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "function Build() end\n");

    struct Case
    {
        int32_t mode;
        std::string after;
    };
    // Mode 2 keeps the edited file, mode 0 overwrites it with the blueprint's script. The edit is
    // written anew for each case, so neither depends on the other.
    for (const Case& c : {Case{2, "-- mine\n"}, Case{0, "function Build() end\n"}})
    {
        SCOPED_TRACE(c.mode);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the load looks at it.
        std::ofstream(script, std::ios::trunc) << "-- mine\n";
        ASSERT_NE(Load("Scripted", false, c.mode), nullptr);
        std::ifstream in(script);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.after);
    }
    // The replaced edit went to a dated backup.
    EXPECT_TRUE(fs::exists(mScriptsNative + "/backups"));
}

TEST_F(BlueprintFilesTest, AParticleSystemFileNamesItsFirstPSAndWritesNoScript)
{
    Assembly* a = NewAssembly("Sparks");
    BlueprintPS& entry = *a->mBlueprint.mPSs.AddNew();
    entry.mName = "Emitter";
    ASSERT_TRUE(Build(a));
    ASSERT_TRUE(Save(a, "Solvane Particle System"));
    Assembly* loaded = Load("Sparks");
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->mPSs.count, 1);
    // The entry was called "Emitter"; after the round trip it carries the blueprint's name
    // instead.
    EXPECT_EQ(loaded->mPSs.data[0]->mName, "Sparks");
    EXPECT_FALSE(fs::exists(mScriptsNative + "/Sparks.lua"));
}

// The textures a blueprint uses go into its file and come out beside it on
// another machine; a different file already there keeps its name.
TEST_F(BlueprintFilesTest, EmbeddedTexturesTravelWithTheFile)
{
    Assembly* saved = Pair("Cart");
    ASSERT_TRUE(Save(saved));
    // Texture names are relative to the "Textures" root, so they start with the library folder,
    // followed by a folder named after the blueprint.
    const std::string own = win::Utf16ToUtf8(Library()) + "\\Cart\\";
    EXPECT_EQ(saved->mBlueprint.mMOs.data[0]->mTextureFile, own + "box.png");
    const std::string textures = mOwnFolders[1];
    const std::string box = NativeBytes(textures + "/Cart/box.png");
    // NativeBytes returns nothing for a missing file, and two missing files would compare equal
    // further down.
    ASSERT_FALSE(box.empty());
    // Saved again, the copies are found in place: the same bytes.
    const std::string first = FileBytes("Cart.png");
    ASSERT_TRUE(Save(saved));
    EXPECT_EQ(FileBytes("Cart.png"), first);

    fs::remove_all(textures);
    fs::create_directories(textures + "/Cart");
    // Same name as an embedded texture but other contents, so the load has to pick the free name
    // red1.png for its own copy.
    std::ofstream(textures + "/Cart/red.png", std::ios::binary) << "someone else's";
    Assembly* loaded = Load("Cart");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->mBlueprint.mMOs.data[0]->mTextureFile, own + "box.png");
    EXPECT_EQ(loaded->mBlueprint.mMOs.data[1]->mTextureFile, own + "red1.png");
    EXPECT_EQ(NativeBytes(textures + "/Cart/box.png"), box);
    EXPECT_EQ(NativeBytes(textures + "/Cart/red.png"), "someone else's");
}

// Names read from a file choose no folder: an embedded name keeps only its
// file part, and a blueprint name of dots writes no file at all.
TEST_F(BlueprintFilesTest, NamesFromTheFileStayInsideItsFolders)
{
    ASSERT_TRUE(Save(Pair("Cart")));
    const std::string bytes = FileBytes("Cart.png");
    const std::string textures = mOwnFolders[1];
    const std::string root = fs::path(textures).parent_path().string();
    // Searches from the type text onwards, so a chance match inside the picture is not hit.
    // Replacements must be as long as the text they replace, or the stored lengths and sizes would
    // no longer fit.
    auto patched = [&](const std::string& from, const std::string& to) {
        std::string copy = bytes;
        const size_t at = copy.find(from, copy.find("Solvane Blueprint"));
        EXPECT_NE(at, std::string::npos);
        copy.replace(at, from.size(), to);
        return copy;
    };
    // Strings are stored behind a four-byte length, lowest byte first. Including it matches a bare
    // "box.png" of 7 characters but not a longer path ending in it. The explicit size 4 is needed
    // because the literals contain zero bytes.
    const std::string lengthSeven("\x07\0\0\0", 4), lengthFour("\x04\0\0\0", 4);

    fs::remove_all(textures);
    // "..\..\b" has 7 characters, just like "box.png". Followed literally from the Cart folder it
    // would end up in root.
    mData->WriteFile("Cart.png", patched(lengthSeven + "box.png", lengthSeven + "..\\..\\b"));
    ASSERT_NE(Load("Cart"), nullptr);
    EXPECT_TRUE(fs::exists(textures + "/Cart/b"));
    EXPECT_FALSE(fs::exists(root + "/b"));
    EXPECT_FALSE(fs::exists(textures + "/b"));

    // The previous load filled these folders; they are emptied so that anything found afterwards
    // comes from the next load.
    fs::remove_all(textures);
    fs::remove_all(mScriptsNative);
    mData->WriteFile("Cart.png", patched(lengthFour + "Cart", lengthFour + "..\\."));
    ASSERT_NE(Load("Cart"), nullptr);
    EXPECT_FALSE(fs::exists(textures));
    // The script folder itself may exist as long as it is empty. The exists test comes first
    // because is_empty throws on a missing path.
    EXPECT_FALSE(fs::exists(mScriptsNative) && !fs::is_empty(mScriptsNative));
}

// Header version 9 has no second list, mass, totals or joint points.
TEST_F(BlueprintFilesTest, AVersion9HeaderComputesTheMassAfterBuilding)
{
    Assembly* source = Pair("Old");
    File out;
    const std::string png = test::ArtPng({"#"});
    out.SaveBytes(png.data(), int32_t(png.size()));
    // The size is taken before any data follows, since the trailer must state where the picture
    // ends.
    const int32_t pictureSize = out.GetSize();
    out.WritePackedFileHeader("Solvane Blueprint");
    out.SaveUChar(9);
    out.SaveString("Old");
    out.SaveString("old-author");
    StringArray authors;
    authors.Add("old-author");
    authors.Save(out);
    out.SaveInt(1);
    out.SaveInt(3);
    out.SaveInt(1);
    out.SaveFloat(2.5f);
    StringArray tags;
    tags.Add("Antique");
    tags.Save(out);
    for (float f : {-1.0f, -1.0f, 1.0f, 1.0f})
        out.SaveFloat(f);
    out.SaveInt(0);
    out.SaveInt(0);
    source->Save(out);
    // Must be computed before the trailer is appended, as the trailer does not count as data. With
    // a picture of 100 bytes and 400 bytes so far, it is 300.
    const int32_t dataSize = out.GetSize() - pictureSize;
    out.SaveUInt(PackedFileMagic);
    out.SaveInt(pictureSize);
    out.SaveInt(dataSize);
    ASSERT_TRUE(out.Save(mData->DrivePath() + u"\\Old.png"));

    // Fills the target by hand instead of calling Load, because it must hold stale values
    // beforehand: the old target entry has to vanish and the mass of 99 has to be replaced.
    Assembly* target = ListsOf(mCore)->mAssemblies.Add();
    PutInScene(*target, NamesOf(test::CoreOf(*mScene)));
    target->mBlueprint.mTargets.Add("Stale");
    target->mBlueprint.mMass = 99.0f;
    ASSERT_TRUE(Own<BlueprintFileIO>().LoadBlueprintFile(
        {.mFolder = Library(), .mFileName = u"Old.png", .mRead = {.mPlacement = {.mPosition = {5.0f, 5.0f}}}}, target));
    const Blueprint& b = target->mBlueprint;
    EXPECT_EQ(b.mTargets.count, 0);
    EXPECT_EQ(target->mTitle, "old-author");
    ASSERT_EQ(b.mAuthorEditCounts.count, 1);
    EXPECT_EQ(b.mAuthorEditCounts.data[0], 3);
    ASSERT_EQ(target->mMOs.count, 2);
    EXPECT_GT(b.mMass, 0.0f);
    EXPECT_FLOAT_EQ(b.mMass, target->GetMass());
}

TEST_F(BlueprintFilesTest, CutOrDamagedFilesBuildNothing)
{
    ASSERT_TRUE(Save(Pair("Whole")));
    const std::string bytes = FileBytes("Whole.png");
    // Counted after the save, so the source assembly and its two MOs are in both numbers and only
    // leftovers of failed loads can change them.
    const int32_t mosBefore = ListsOf(mCore)->mMOs.count;
    const int32_t assembliesBefore = ListsOf(mCore)->mAssemblies.count;
    // Cut inside the picture, the header, the record; a garbled middle.
    const size_t cuts[] = {10, bytes.size() / 2, bytes.size() - 13};
    for (size_t cut : cuts)
    {
        SCOPED_TRACE(cut);
        mData->WriteFile("Cut.png", bytes.substr(0, cut));
        EXPECT_EQ(Load("Cut"), nullptr);
    }
    // Counts in the header that the file cannot hold.
    std::string huge = bytes;
    // Steps over the 17 characters of the type text and one more byte.
    const size_t header = huge.find("Solvane Blueprint") + 17 + 1;
    // Four bytes of 0x7f read as one int32 give 2139062143, which is positive, so a check for
    // negative values alone would not stop it.
    for (size_t i = header; i < header + 4; ++i)
        huge[i] = char(0x7f);
    mData->WriteFile("Huge.png", huge);
    EXPECT_EQ(Load("Huge"), nullptr);
    // Load adds an assembly before it reads the file, so equal counts also show that each failed
    // load removed it again.
    EXPECT_EQ(ListsOf(mCore)->mAssemblies.count, assembliesBefore);
    EXPECT_EQ(ListsOf(mCore)->mMOs.count, mosBefore);
}

}  // namespace
}  // namespace SLV
