#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/File.h"
#include "foundation/LibraryItem.h"
#include "foundation/PackedFile.h"
#include "foundation/settings/SLVConfig.h"
#include "particles/PS.h"
#include "persistence/BlueprintFixture.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "platform/win/WinApi.h"

namespace SLV {
namespace {

namespace fs = std::filesystem;

class BlueprintFilesTest : public test::BlueprintFixture
{
protected:
    void SetUp() override
    {
        BlueprintFixture::SetUp();
        if (!gSLVOptions)
        {
            mOptions = std::make_unique<SLVConfig>();
            gSLVOptions = mOptions.get();
        }
    }
    void TearDown() override
    {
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
        AddJoint(a->mBlueprint, "J", "A", "B", {1.0f, 0.0f}, {-1.0f, 0.0f});
        a->mBlueprint.mScript = "function Build() end\n";
        EXPECT_TRUE(Build(a));
        return a;
    }
    std::string FileBytes(const std::string& relative) const { return mData->ReadFile(relative); }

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
    EXPECT_EQ(loaded->mJoints.data[0]->mMOB, loaded->mMOs.data[1]);
    EXPECT_NEAR(loaded->mBlueprint.mMass, saved->GetMass(), 1e-3f);
    EXPECT_EQ(loaded->mFilePath, Library() + u"\\Cart.png");
}

TEST_F(BlueprintFilesTest, SavesThatCannotHappenChangeNothing)
{
    Assembly* nameless = Pair("");
    EXPECT_FALSE(Save(nameless));
    EXPECT_TRUE(fs::is_empty(LibraryNative()));

    // A path that cannot be written: false, the flag stays, nothing shown.
    Assembly* blocked = Pair("Blocked");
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
    AddJoint(a->mBlueprint, "Mount", "A", "").mMountJoint = true;
    AddJoint(a->mBlueprint, "W1", "A", "").mAutoMountToWorld = true;
    AddJoint(a->mBlueprint, "Hinge", "A", "B");
    AddJoint(a->mBlueprint, "W2", "B", "").mAutoMountToWorld = true;
    ASSERT_TRUE(Build(a));
    ASSERT_TRUE(Save(a));
    LibraryItem item;
    ASSERT_EQ(ReadLibraryItemHeader(mData->DrivePath() + u"\\Posts.png", &item, false), FileTypeBlueprint);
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
    fs::copy_file(LibraryNative() + "/Kept.png", LibraryNative() + "/backups/old copy.png");
    Assembly* loaded = Load("Kept", false, 0, mData->DrivePath() + u"\\backups\\old copy.png");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->mFilePath, Library() + u"\\Kept.png");
}

TEST_F(BlueprintFilesTest, TheScriptFileIsWrittenOnceAndReplacedUnlessKept)
{
    ASSERT_TRUE(Save(Pair("Scripted")));
    const std::string script = mScriptsNative + "/Scripted.lua";
    ASSERT_NE(Load("Scripted"), nullptr);
    std::ifstream first(script);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "function Build() end\n");

    struct Case
    {
        int32_t mode;
        std::string after;
    };
    for (const Case& c : {Case{2, "-- mine\n"}, Case{0, "function Build() end\n"}})
    {
        SCOPED_TRACE(c.mode);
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
    EXPECT_EQ(loaded->mPSs.data[0]->mName, "Sparks");
    EXPECT_FALSE(fs::exists(mScriptsNative + "/Sparks.lua"));
}

TEST_F(BlueprintFilesTest, CutOrDamagedFilesBuildNothing)
{
    ASSERT_TRUE(Save(Pair("Whole")));
    const std::string bytes = FileBytes("Whole.png");
    const int32_t mosBefore = mScene->mMOs.count;
    const int32_t assembliesBefore = mScene->mAssemblies.count;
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
    const size_t header = huge.find("Solvane Blueprint") + 17 + 1;
    for (size_t i = header; i < header + 4; ++i)
        huge[i] = char(0x7f);
    mData->WriteFile("Huge.png", huge);
    EXPECT_EQ(Load("Huge"), nullptr);
    EXPECT_EQ(mScene->mAssemblies.count, assembliesBefore);
    EXPECT_EQ(mScene->mMOs.count, mosBefore);
}

}  // namespace
}  // namespace SLV
