/*
 * Checks a list of materials from outside: how the selection moves on insert and delete, how list
 * records of different versions and a damaged one load, and how undo snapshots are pushed, dropped
 * and handed back. The particle tests build real assemblies in a scene, save them as blueprint
 * pictures, register the files in a library and let the list load them and link them to materials
 * by name. The global library pointer is shared state there, set before a test and cleared after
 * it. The last test loads the shipped materials and saves them back to compare the bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "assembly/Assembly.h"
#include "common/ScratchFolder.h"
#include "common/SharedOwners.h"
#include "common/ShippedData.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "game/MaterialsFile.h"
#include "gameplay/SceneContent.h"
#include "particles/PS.h"
#include "persistence/BlueprintFileIO.h"
#include "persistence/FileLibrary.h"
#include "physics/materials/MaterialMan.h"
#include "platform/win/WinApi.h"
#include "world/SceneLists.h"
#include "world/SceneStep.h"
#include "world/SceneWorldCalls.h"
#include "world/scene/SceneLinkTables.h"

namespace SLV {
namespace {

namespace fs = std::filesystem;

// The index is not checked here, so the list must hold more than i materials. The name comes back
// as a copy, which stays valid when the list is loaded again.
std::string NameAt(const MaterialMan& list, int i)
{
    return list.data[i]->mName;
}

void Fill(MaterialMan& list, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        list.AddNew()->mName = name;
}

class MaterialManTest : public ::testing::Test
{
protected:
    // Declared before the list, so the logger is built first and destroyed last.
    SLVLogger mLogger;
    MaterialMan mList;
};

TEST_F(MaterialManTest, SelectionFollowsDeleteAndInsert)
{
    // An index of -1 means that nothing is selected. The insert flag chooses between InsertNew and
    // Delete, both called with the row's index on a list of a, b and c.
    struct Case
    {
        const char* name;
        int selectedBefore;
        bool insert;
        int index;
        int selectedAfter;
    };
    // The selection stays on the same material where it can: deleting index 0 shifts c from 2 to
    // 1, and inserting at 0 pushes a from 0 to 1. When the selected last entry goes, the new last
    // one, index 1, takes over.
    const Case cases[] = {
        {"delete the selected last of three", 2, false, 2, 1},
        {"delete 0 while 2 is selected", 2, false, 0, 1},
        {"delete after the selection", 0, false, 1, 0},
        {"delete with nothing selected", -1, false, 1, 0},
        {"insert at 0 with 0 selected", 0, true, 0, 1},
        {"insert after the selection", 1, true, 2, 1},
    };
    for (const Case& c : cases)
    {
        // A new list for each row, because the previous row changed both the length and the
        // selection.
        MaterialMan list;
        Fill(list, {"a", "b", "c"});
        list.selected = c.selectedBefore;
        if (c.insert)
            EXPECT_NE(list.InsertNew(c.index), nullptr) << c.name;
        else
            EXPECT_TRUE(list.Delete(c.index)) << c.name;
        EXPECT_EQ(list.selected, c.selectedAfter) << c.name;
    }
    MaterialMan empty;
    // An index equal to the count is accepted, which is what lets an empty list grow through
    // InsertNew. It does not select the new entry.
    EXPECT_NE(empty.InsertNew(0), nullptr);
    EXPECT_EQ(empty.selected, -1);
    // The list now holds one material, so 5 lies past its end and Delete(1) below has nothing to
    // remove.
    EXPECT_EQ(empty.InsertNew(5), nullptr);
    EXPECT_FALSE(empty.Delete(1));
    EXPECT_EQ(empty.GetByName(""), nullptr) << "even though the new material has an empty name";
}

TEST_F(MaterialManTest, ListRecordVersionsAndDamage)
{
    Fill(mList, {"Rock", "Wood"});
    mList.selected = 1;
    mList.mLabel = "Edit density";
    File file;
    mList.Save(file);
    // Writing and reading share one position, so it has to go back to the start before the load.
    file.Seek(0);
    MaterialMan copy;
    copy.Load(file);
    ASSERT_EQ(copy.count, 2);
    EXPECT_EQ(NameAt(copy, 1), "Wood");
    EXPECT_EQ(copy.selected, 1);
    EXPECT_EQ(copy.mLabel, "Edit density");

    // Version 1 has no label.
    File v1;
    // Written by hand in record order: version, count 1, one material, closing int. A label would
    // stand between version and count from version 2 on.
    v1.SaveChar(1);
    v1.SaveInt(1);
    Material one;
    one.mName = "Only";
    one.Save(v1);
    v1.SaveInt(0);
    v1.Seek(0);
    // A leftover value makes it visible that loading version 1 clears the label instead of leaving
    // it alone. The count going from 2 to 1 shows in the same way that a load replaces the old
    // entries.
    copy.mLabel = "stale";
    copy.Load(v1);
    EXPECT_EQ(copy.mLabel, "");
    ASSERT_EQ(copy.count, 1);
    EXPECT_EQ(NameAt(copy, 0), "Only");

    // A crafted material count reserves nothing and loops over nothing.
    File crafted;
    crafted.SaveChar(2);
    crafted.SaveString("");
    // That is 2147483632 materials, with four bytes left in the file after it. The low capacity
    // checked below shows that the count was not used to reserve memory.
    crafted.SaveInt(0x7FFFFFF0);
    crafted.SaveInt(0);
    crafted.Seek(0);
    copy.Load(crafted);
    EXPECT_EQ(copy.count, 0);
    EXPECT_LE(copy.capacity, 4);
}

TEST_F(MaterialManTest, UndoHistory)
{
    Fill(mList, {"First"});
    mList.UndoAutoSave("one");
    ASSERT_EQ(mList.mUndo.mSnapshots.count, 1);
    EXPECT_EQ(mList.mUndo.mSnapshots.selected, 0);
    mList.data[0]->mName = "Changed";

    // The history goes from one snapshot to two: "Changed" is added at index 1 so that redo can
    // bring it back, index 0 is returned, and the selection drops from 0 to -1. The returned file
    // is the history's own entry, not a copy.
    File* undo = mList.UndoMaterials();
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo, mList.mUndo.mSnapshots.data[0]);
    EXPECT_EQ(mList.mUndo.mSnapshots.count, 2) << "the present state is pushed first";
    EXPECT_EQ(mList.mUndo.mSnapshots.selected, -1);
    mList.Load(*undo);
    EXPECT_EQ(NameAt(mList, 0), "First");

    // Redo hands out the snapshot two after the selection: -1 + 2 gives index 1, and the selection
    // becomes 0. The next call would need index 2 of 2 and returns null.
    File* redo = mList.GetRedoSnapshot();
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(redo, mList.mUndo.mSnapshots.data[1]);
    EXPECT_EQ(mList.mUndo.mSnapshots.selected, 0);
    EXPECT_EQ(mList.GetRedoSnapshot(), nullptr);
    mList.Load(*redo);
    EXPECT_EQ(NameAt(mList, 0), "Changed");

    // An auto-save after an undo drops every snapshot after the current one.
    File* first = mList.mUndo.mSnapshots.data[0];
    // The selection is 0 here, so index 1 is dropped and the new snapshot takes its place; the
    // count stays 2.
    mList.UndoAutoSave("two");
    EXPECT_EQ(mList.mUndo.mSnapshots.count, 2) << "the redo snapshot went";
    EXPECT_EQ(mList.mUndo.mSnapshots.data[0], first);
    mList.UndoAutoSave("three");
    ASSERT_EQ(mList.mUndo.mSnapshots.count, 3);
    // Setting the selection by hand imitates an undo. With 1 selected out of three, index 2 is
    // replaced by "four" and becomes the selected one.
    mList.mUndo.mSnapshots.selected = 1;
    File* kept = mList.mUndo.mSnapshots.data[1];
    mList.UndoAutoSave("four");
    EXPECT_EQ(mList.mUndo.mSnapshots.count, 3);
    EXPECT_EQ(mList.mUndo.mSnapshots.data[1], kept);
    EXPECT_EQ(mList.mUndo.mSnapshots.selected, 2);

    // A series takes one snapshot until the scene closes it.
    mList.UndoAutoSaveStartSerie("drag");
    // The first call left the series open, so this one adds nothing: three snapshots become four,
    // not five.
    mList.UndoAutoSaveStartSerie("drag");
    EXPECT_EQ(mList.mUndo.mSnapshots.count, 4);
    EXPECT_TRUE(mList.mUndoSeriesOpen);
}

// A material PS library in "Material PSs\<unique>" of the data folder.
class MaterialPSTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Process id and test name keep the folders apart when several test processes run at once.
        mUnique = "matps_" + std::to_string(getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        mNative = fs::path(win::NativePath(ResolvePath(u"DATA:"))) / "Material PSs" / mUnique;
        fs::create_directories(mNative);
        gMaterialPSLib = &mLibrary;
        // The loaded particle systems are expected to carry this step of 0.01 as their time step.
        StepOf(mCore).mDt = 1.0f / 100.0f;
    }
    void TearDown() override
    {
        // The global points at a member of this fixture and must be cleared before that member is
        // destroyed.
        gMaterialPSLib = nullptr;
        // With an error code the removals report failure instead of throwing. RootFile lies one
        // folder higher, so it needs its own removal.
        std::error_code ec;
        fs::remove_all(mNative, ec);
        fs::remove(mNative.parent_path() / RootFile, ec);
    }
    // A particle-system file of the library holding one PS, saved under that
    // name; in the library's own folder with atRoot.
    void AddPSFile(const std::string& file, const std::string& psName, bool atRoot = false)
    {
        Assembly* a = ListsOf(mCore).mAssemblies.Add();
        ASSERT_NE(a, nullptr);
        PutInScene(*a, NamesOf(test::CoreOf(*mScene)));
        a->mBlueprint.mName = psName;
        a->mBlueprint.mPSs.AddNew()->mName = "PS";
        ASSERT_TRUE(mBlueprints.BuildAssemblyFromBlueprint(a, {}));
        File picture;
        const bool saved = mBlueprints.SaveBlueprintFile(u"Material PSs\\" + StringToWString(mUnique), a, picture,
                                                         false, "Solvane Particle System", false, false, RectF());
        // Deleted before the result is asserted, so a failed save does not leave the assembly in
        // the scene.
        test::OwnerOf<SceneContent>(*mScene).DeleteAssembly(a);
        ASSERT_TRUE(saved);
        // The save names the picture after the blueprint. Moving it away at once lets a second
        // file with the same particle system name be saved.
        fs::rename(mNative / (psName + ".png"), atRoot ? mNative.parent_path() / file : mNative / file);
        mLibrary.mFiles.files.Add(StringToWString(atRoot ? file : mUnique + "\\" + file));
    }

    static constexpr const char* RootFile = "smoke_puff-2.ps";

    SLVLogger mLogger;
    std::string mUnique;
    fs::path mNative;
    FileLibrary mLibrary;
    // The scene has to be declared before the two references below, which are initialised from it.
    test::OwnScene mScene = test::MakeScene();
    SceneCore& mCore = test::CoreOf(*mScene);
    BlueprintFileIO& mBlueprints = test::OwnerOf<BlueprintFileIO>(*mScene);
    MaterialMan mList;
};

TEST_F(MaterialPSTest, PSsComeFromTheLibraryAndMaterialsLinkToThem)
{
    AddPSFile("first.ps", "Sparks");
    AddPSFile("missing.ps", "Gone");
    // The library still lists this file, so loading meets an entry with nothing behind it. Four
    // entries therefore give three particle systems.
    fs::remove(mNative / "missing.ps");
    AddPSFile("second.ps", "Sparks");
    AddPSFile(RootFile, "Smoke Puff 2", true);
    Material* m = mList.AddNew();
    m->mGrindPSNames.Add("Sparks");
    m->mDentPSNames.Add("Smoke Puff 2");
    m->mDentPSNames.Add("None");

    LinkMaterialList(mList.mLinks);
    mList.mPSResavePending = true;
    mList.LoadMaterialPSs(nullptr);
    EXPECT_TRUE(mList.mPSResavePending) << "nothing happens without a scene";
    mList.LoadMaterialPSs(mScene.get());
    EXPECT_FALSE(mList.mPSResavePending);
    const DefaultMan<PS>& pss = mList.mMaterialPSs.mPSs;
    ASSERT_EQ(pss.count, 3);
    EXPECT_EQ(pss.data[2]->mName, "Smoke Puff 2");
    EXPECT_FLOAT_EQ(pss.data[0]->mTimeStep, 0.01f);
    EXPECT_EQ(pss.data[0]->mRandomGenerator.GetSeed(), 0);
    EXPECT_EQ(ListsOf(mCore).mPSs.mPSs.count, 0) << "the temporary assemblies are gone";

    // Two systems are called "Sparks", at 0 and 1. The lookup by name returns the later one, while
    // the material's link takes the first.
    EXPECT_EQ(mList.GetPSByName("Sparks"), pss.data[1]);
    ASSERT_EQ(m->mGrindPSs.count, 1);
    EXPECT_EQ(m->mGrindPSs.data[0], pss.data[0]);
    ASSERT_EQ(m->mDentPSs.count, 2);
    EXPECT_EQ(m->mDentPSs.data[0], pss.data[2]);
    // "None" matches no system but keeps its slot as null, so the pointers stay parallel to the
    // names.
    EXPECT_EQ(m->mDentPSs.data[1], nullptr);
}

TEST(ShippedMaterials, LoadAndSaveBackByteForByte)
{
    test::InstallShippedData({"Scenes/slv_default_materials.xml"});
    SLVLogger logger;
    MaterialMan list;
    ASSERT_TRUE(LoadMaterialsFile(list, nullptr));
    for (const char* name : {"Default", "Vegetation Dense", "Metal Dense", "Mechanical", "Flesh Armored", "Gas Tank"})
    {
        const Material* m = list.GetByName(name);
        ASSERT_NE(m, nullptr) << name;
        EXPECT_NEAR(m->mResMetals + m->mResCarbon + m->mResWater + m->mResSilicon, 1.0f, 1e-5f) << name;
        EXPECT_GT(m->mDensity, 0.0f) << name;
    }
    EXPECT_FALSE(list.mChanged);

    File again;
    // Puts the empty file into XML form before the save; the comparison below is made on text.
    again.ClearXml();
    list.Save(again);
    test::TempDataFolder folder;
    ASSERT_TRUE(again.Save(folder.DrivePath() + u"\\resaved.xml"));
    std::string shipped;
    ASSERT_TRUE(ReadTextFile(MaterialsFileName, &shipped));
    EXPECT_EQ(folder.ReadFile("resaved.xml"), shipped);

    // A file that does not parse is reported and changes nothing.
    folder.WriteFile("broken.xml", "<root><list acnt=\"2\"><i>Rock");
    const std::string before = folder.ReadFile("broken.xml");
    EXPECT_FALSE(LoadMaterialsFile(list, nullptr, folder.DrivePath() + u"\\broken.xml"));
    // A material from the earlier load is still found, so the failed load did not empty the list
    // first.
    EXPECT_NE(list.GetByName("Gas Tank"), nullptr);
    EXPECT_EQ(folder.ReadFile("broken.xml"), before);
}

}  // namespace
}  // namespace SLV
