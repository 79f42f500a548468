// The MATERIAL page's editing of the game's material list and the colour
// picker's table, as the pages' Lua calls them through slv, with the two
// files in a temporary data folder and terrain objects of the game's four
// scenes linked to the materials.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/ScratchFolder.h"
#include "common/SharedGame.h"
#include "common/SharedOwners.h"
#include "editor/EditorFrame.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "gameplay/SceneServices.h"
#include "particles/PS.h"
#include "physics/materials/MaterialMan.h"
#include "script/LuaMan.h"
#include "ui/EditWindow.h"
#include "ui/EditWindowMan.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneRuntime.h"
#include "world/SceneTerrain.h"
#include "world/TO.h"

namespace SLV {
namespace {

// Gives each test a material list of its own in place of the game's, an editor frame hooked into
// the shared game and one colour picker window. Tests call slv through Run and then look at the
// C++ side, or at the script queued for the window.
class MaterialEditingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mGame = &test::SharedGame();
        // The global is kept before the fixture's own manager is made, and TearDown puts it back
        // after that one is gone.
        mSaved = gMaterialMan;
        mMaterials = std::make_unique<MaterialMan>();
        // The tests count on these places: Stone is 0, Ice 1 and Wood 2.
        for (const char* name : {"Stone", "Ice", "Wood"})
            mMaterials->AddNew()->mName = name;
        mMaterials->selected = 0;
        mGame->SetShellHooks(&mFrame, nullptr, nullptr);
        // Both paths are moved to the temporary folder, so saving in a test does not write over
        // the game's own files.
        Edit().mMaterialsFile = mFolder.DrivePath() + u"\\materials.xml";
        Edit().mColorTableFile = mFolder.DrivePath() + u"\\ColorPickerTable.slv";
        EditWindowMan& windows = mGame->mEditWindows;
        test::DeleteEditWindows(*mGame);
        mPicker = windows.AddWindow(VectorF(300, 300), VectorF(0, 300), true, true, EditWindow::KindColorPicker, "p",
                                    "", "", false);
        ASSERT_TRUE(mPicker);
        mPicker->mNoPage = false;
    }
    // The terrain objects hold pointers to the materials, so they are deleted before the list is.
    // The shell hooks are taken off while the frame they point at still exists.
    void TearDown() override
    {
        for (TO* to : mTOs)
            for (Scene* scene : Scenes())
                for (int32_t i = test::OwnerOf<SceneTerrain>(*scene).mTOs.count - 1; i >= 0; --i)
                    if (test::OwnerOf<SceneTerrain>(*scene).mTOs.data[i] == to)
                        test::OwnerOf<SceneTerrain>(*scene).DeleteTO(i);
        test::DeleteEditWindows(*mGame);
        mGame->SetShellHooks(nullptr, nullptr, nullptr);
        mMaterials.reset();
        gMaterialMan = mSaved;
    }

    MaterialEditing& Edit() { return mFrame.mMaterials; }
    std::vector<Scene*> Scenes()
    {
        return {&mGame->mGameScene, &mGame->mMenuScene, &mGame->mSceneForLoadingEngine, &mGame->mSceneForPreloading};
    }
    // One terrain object in each of the four scenes using the material name.
    void LinkTerrain(const std::string& name)
    {
        for (Scene* scene : Scenes())
        {
            TO* to = test::OwnerOf<SceneTerrain>(*scene).AddTO();
            to->SetPhysicsMaterialName(name);
            mTOs.push_back(to);
        }
    }
    // Runs a chunk in the current scene's Lua and returns its result as text: "nil" for a nil
    // result, "(error) " and the message when the chunk fails with one, "(failed)" when it fails
    // without. The caller stands for the page the script comes from and is the current window only
    // during the run; null means that no page is calling.
    std::string Run(const std::string& chunk, EditWindow* caller = nullptr)
    {
        mGame->mEditWindows.mCurrentWindow = caller;
        LuaMan& lua = *RuntimeOf(test::CoreOf(*mGame->mCurrentScene)).mLuaMan;
        std::string text = "(failed)";
        if (lua.RunString(chunk, true))
            text = lua_isnil(lua.mLuaState, -1) ? "nil" : luaL_tolstring(lua.mLuaState, -1, nullptr);
        else if (lua_isstring(lua.mLuaState, -1))
            text = std::string("(error) ") + lua_tostring(lua.mLuaState, -1);
        // The text has been copied by now. Clearing also removes the string that luaL_tolstring
        // pushed, so nothing is left over for the next chunk.
        lua.ClearStack();
        mGame->mEditWindows.mCurrentWindow = nullptr;
        return text;
    }
    std::string Names()
    {
        std::string names;
        for (int32_t i = 0; i < mMaterials->count; ++i)
            names += (i ? "," : "") + mMaterials->data[i]->mName;
        return names;
    }

    SLVGame* mGame = nullptr;
    MaterialMan* mSaved = nullptr;
    std::unique_ptr<MaterialMan> mMaterials;
    // Takes the shared game directly, because members are built before SetUp has filled in mGame.
    EditorFrame mFrame{test::SharedGame()};
    test::TempDataFolder mFolder;
    EditWindow* mPicker = nullptr;
    // Not owned here: the objects belong to the terrain of their scenes, and the list only tells
    // TearDown which ones to delete there.
    std::vector<TO*> mTOs;
};

// ---- The list

TEST_F(MaterialEditingTest, LookupsByNameAndIndex)
{
    struct Case
    {
        const char* mCall;
        const char* mResult;
    };
    // An unknown name gives the first material, index 0, while an empty name gives -1. Index 3 is
    // one past the end and, like -1, gives an empty name.
    const Case cases[] = {
        {"GetPhysicsMaterialIndexByName('Ice')", "1"},  {"GetPhysicsMaterialIndexByName('unknown')", "0"},
        {"GetPhysicsMaterialIndexByName('')", "-1"},    {"GetPhysicsMaterialNameByIndex(2)", "Wood"},
        {"GetPhysicsMaterialNameByIndex(3)", ""},       {"GetPhysicsMaterialNameByIndex(-1)", ""},
        {"GetPhysicsMaterialsCount()", "3"},            {"GetPhysicsMaterialsListArray()", "['Stone','Ice','Wood']"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(std::string("return slv:") + c.mCall), c.mResult) << c.mCall;
    // With no materials there is no first one to fall back on, so the unknown name now gives -1
    // too.
    mMaterials->DeleteAll();
    EXPECT_EQ(Run("return slv:GetPhysicsMaterialIndexByName('unknown')"), "-1");
    EXPECT_EQ(Run("return slv:GetPhysicsMaterialsListArray()"), "[]");
}

TEST_F(MaterialEditingTest, AddInsertsAfterTheSelectedAndDeletingTheLastLeavesDefault)
{
    // With Ice at 1 selected, the new material goes to 2, pushes Wood to 3 and becomes the
    // selection. The density set through Lua shows that the returned object is that very entry.
    mMaterials->selected = 1;
    EXPECT_EQ(Run("local m = slv:AddPhysicsMaterial() m:SetDensity(7) return slv:GetSelectedPhysicsMaterialIndex()"),
              "2");
    EXPECT_EQ(mMaterials->data[2]->mDensity, 7.0f);
    EXPECT_EQ(mMaterials->count, 4);
    // A selection outside the list appends.
    mMaterials->selected = -1;
    Run("slv:AddPhysicsMaterial()");
    EXPECT_EQ(mMaterials->count, 5);
    EXPECT_EQ(mMaterials->selected, 4);

    // The objects name Default before the last material goes, so the replacement has to be linked
    // to them by its name.
    LinkTerrain("Default");
    while (mMaterials->count > 1)
        mMaterials->RemoveAt(0);
    Run("slv:DelPhysicsMaterial()");
    ASSERT_EQ(mMaterials->count, 1);
    EXPECT_EQ(Names(), "Default");
    EXPECT_EQ(mMaterials->selected, 0);
    // The pointer must be that of the new entry, not of the material just deleted.
    for (TO* to : mTOs)
        EXPECT_EQ(to->mPhysicsMaterial, mMaterials->data[0]);
}

TEST_F(MaterialEditingTest, MovingAndRenamingFollowTheSelection)
{
    Scene& holder = *mGame->mCurrentScene;
    SceneServices& services = test::OwnerOf<SceneServices>(holder);
    // The list itself has 0 selected, so the scene's 2 differs from it and a change to 0 shows
    // that it followed.
    services.mSelectedMaterial = 2;
    // The first one up: only the scene's selection follows.
    Run("slv:MovePhysicsMaterialUp()");
    EXPECT_EQ(Names(), "Stone,Ice,Wood");
    EXPECT_EQ(services.mSelectedMaterial, 0);
    // Stone goes from 0 to 1 and then to 2. Each call moves the selected material, so the second
    // works only if the selection went along with the first.
    Run("slv:MovePhysicsMaterialDown() slv:MovePhysicsMaterialDown()");
    EXPECT_EQ(Names(), "Ice,Wood,Stone");
    EXPECT_EQ(mMaterials->selected, 2);
    // Stone is already last, so the order stays.
    Run("slv:MovePhysicsMaterialDown()");
    EXPECT_EQ(Names(), "Ice,Wood,Stone");

    // No material is called Granite yet. Renaming Stone has to link these objects, and the spaces
    // around the new name must be cut for the names to match.
    LinkTerrain("Granite");
    Run("slv:SM_SetName('  Granite  ')");
    EXPECT_EQ(Names(), "Ice,Wood,Granite");
    for (TO* to : mTOs)
        EXPECT_EQ(to->mPhysicsMaterial, mMaterials->data[2]);
    // The scene outlives the test, so its selection is set back to none.
    services.mSelectedMaterial = -1;
}

TEST_F(MaterialEditingTest, PastingKeepsTheTargetsName)
{
    Scene& holder = *mGame->mCurrentScene;
    SceneServices& services = test::OwnerOf<SceneServices>(holder);
    mMaterials->data[1]->mDensity = 9.0f;
    // Nothing to paste yet.
    services.mSelectedMaterial = 2;
    Run("slv:PasteMaterialToSelected()");
    // Wood still has the density of a freshly made material.
    EXPECT_EQ(mMaterials->data[2]->mDensity, Material().mDensity);
    services.mSelectedMaterial = 1;
    Run("slv:CopySelectedMaterial()");
    services.mSelectedMaterial = 2;
    // Pasting twice shows that the copy is not used up and that a repeated paste changes nothing
    // more. Wood takes the density 9 of Ice but stays Wood.
    Run("slv:PasteMaterialToSelected() slv:PasteMaterialToSelected()");
    EXPECT_EQ(Names(), "Stone,Ice,Wood");
    EXPECT_EQ(mMaterials->data[2]->mDensity, 9.0f);
    services.mSelectedMaterial = -1;
}

TEST_F(MaterialEditingTest, SavingWritesAFileThatLoadsBackAndAskForTheModifiedPSs)
{
    // A file must already be there for the save to have something to back up.
    mFolder.WriteFile("materials.xml", "old");
    mMaterials->data[1]->mDensity = 3.5f;
    mMaterials->mChanged = true;
    PS* ps = mMaterials->mMaterialPSs.AddPS();
    ASSERT_TRUE(ps);
    // A modified particle system among the materials' own makes the save ask for the systems to be
    // saved as well, which the pending flag below shows.
    ps->mModified = true;
    Run("slv:SavePhysicsMaterials()");
    EXPECT_FALSE(mMaterials->mChanged);
    EXPECT_TRUE(mMaterials->mPSResavePending);
    EXPECT_EQ(Run("return slv:GetMaterialsChanged()"), "false");
    bool backedUp = false;
    for (const auto& entry : std::filesystem::directory_iterator(mFolder.NativePath() + "/backups"))
        backedUp |= entry.path().filename().string().rfind("materials.", 0) == 0;
    EXPECT_TRUE(backedUp);

    // The list is made to differ from the file in a value and in its length, so the load has to
    // bring back 3.5 and drop Extra.
    mMaterials->data[1]->mDensity = 1.0f;
    mMaterials->AddNew()->mName = "Extra";
    ASSERT_TRUE(Edit().LoadPhysicsMaterials());
    EXPECT_EQ(Names(), "Stone,Ice,Wood");
    EXPECT_EQ(mMaterials->data[1]->mDensity, 3.5f);

    // A file that does not parse changes nothing.
    mFolder.WriteFile("materials.xml", "<root><broken");
    EXPECT_FALSE(Edit().LoadPhysicsMaterials());
    EXPECT_EQ(Names(), "Stone,Ice,Wood");
}

TEST_F(MaterialEditingTest, AnEffectSlotWithoutASystemIsLeft)
{
    Scene& holder = *mGame->mCurrentScene;
    SceneCore& scene = test::CoreOf(holder);
    SceneServices& services = test::OwnerOf<SceneServices>(holder);
    // A marker value: it is still 9 afterwards only if the call left the edit mode alone.
    EditModeOf(scene).mEditWhat = 9;
    // Slot 4 holds no system, so neither the slot nor the mode changes. The negative slot below is
    // stored as given, and again the mode has to be looked at separately.
    Run("slv:GoEditMaterialPS(4)");
    EXPECT_EQ(test::OwnerOf<SceneEditorState>(holder).mEditMaterialPSSlot, 0);
    EXPECT_EQ(EditModeOf(scene).mEditWhat, 9);
    Run("slv:GoEditMaterialPS(-3)");
    EXPECT_EQ(test::OwnerOf<SceneEditorState>(holder).mEditMaterialPSSlot, -3);
    test::OwnerOf<SceneEditorState>(holder).mEditMaterialPSSlot = 0;

    // The MATERIAL page edits a list material or the selected object's own.
    mMaterials->selected = 1;
    // The scene takes over the list's selection, 1. For an object's own material it gets -1, which
    // stands for no entry of the list.
    Run("slv:GoEditPhysicsMaterial()");
    EXPECT_EQ(services.mSelectedMaterial, 1);
    Run("slv:GoEditObjectMaterial()");
    EXPECT_EQ(services.mSelectedMaterial, -1);
}

// A Lua variable may outlive the material it refers to. Using it then must give a default value
// and a logged error instead of reaching the deleted object.
TEST_F(MaterialEditingTest, AKeptMaterialDiesWithItsEntry)
{
    LuaMan& lua = *RuntimeOf(test::CoreOf(*mGame->mCurrentScene)).mLuaMan;
    lua.ClearErrors();
    mMaterials->selected = 2;
    // The name is a Lua global, so the object is still there for later chunks. Added after index
    // 2, the material is at 3 and selected, so the deletion below hits exactly this one.
    EXPECT_EQ(Run("kept = slv:AddPhysicsMaterial() kept:SetDensity(4) return kept:GetDensity()"), "4");
    EXPECT_EQ(lua.GetErrorCount(), 0);
    Run("slv:DelPhysicsMaterial()");
    EXPECT_EQ(Run("kept:SetDensity(5) return kept:GetDensity()"), "0");
    ASSERT_GE(lua.GetErrorCount(), 1);
    EXPECT_NE(lua.GetErrorEntry(0).mText.find("attempt to dereference a nil Material object"), std::string::npos);

    // A step of the list's history replaces every material.
    lua.ClearErrors();
    // Saved before the new material is added, so loading it back replaces the list with one that
    // never held it.
    File before;
    mMaterials->Save(before);
    EXPECT_EQ(Run("kept = slv:AddPhysicsMaterial() return tostring(kept) ~= ''"), "true");
    // Saving left the position at the end of the data, and the load reads from the current
    // position.
    before.Seek(0);
    mMaterials->Load(before);
    EXPECT_EQ(Run("return kept:GetDensity() == 0 and tostring(kept) == ''"), "true");
    EXPECT_GE(lua.GetErrorCount(), 1);
    lua.ClearErrors();
}

// ---- The colour table

TEST_F(MaterialEditingTest, TheColourTableKeepsItsPlacesThroughItsFile)
{
    // No file: white everywhere, and the file is tried again next time.
    Run("slv:GetColorPickerTableColors()");
    std::string white = "[";
    for (int i = 0; i < 576; ++i)
        white += i ? ",'255'" : "'255'";
    EXPECT_EQ(mPicker->TakeQueuedScript(), "inject_color_table(" + white + "]);");
    EXPECT_FALSE(Edit().mColorTableLoaded);

    // Column 12 is one past the last and row -1 lies before the first. Both are refused, and no
    // file is written for them.
    Run("slv:SaveColorPickerTableColor(12, 0, 1, 2, 3, 4) slv:SaveColorPickerTableColor(0, -1, 1, 2, 3, 4)");
    EXPECT_FALSE(std::filesystem::exists(mFolder.NativePath() + "/ColorPickerTable.slv"));
    // Column 3 of row 2 is entry 2 * 12 + 3 = 27. The alpha of 296 does not fit in a byte and
    // comes back as 296 - 256 = 40.
    Run("slv:SaveColorPickerTableColor(3, 2, 10, 20, 30, 296)");
    ASSERT_TRUE(std::filesystem::exists(mFolder.NativePath() + "/ColorPickerTable.slv"));

    // The table in memory is made white, so the colour found after the load must come from the
    // file.
    for (ColorRGBA& c : Edit().mColorTable)
        c = ColorRGBA(255, 255, 255, 255);
    Edit().LoadColorPickerTable();
    EXPECT_TRUE(Edit().mColorTableLoaded);
    EXPECT_EQ(Edit().mColorTable[2 * 12 + 3], ColorRGBA(10, 20, 30, 40));
    // Entry 38 is where the colour would be if column and row were swapped.
    EXPECT_EQ(Edit().mColorTable[3 * 12 + 2], ColorRGBA(255, 255, 255, 255));

    // A file that ends early keeps what it lacks.
    File shortFile;
    // A version byte of 0 and a single colour. The lowest byte of the number is red, so 0x04030201
    // reads as 1, 2, 3, 4.
    shortFile.SaveUChar(0);
    shortFile.SaveUInt(0x04030201u);
    ASSERT_TRUE(shortFile.Save(Edit().mColorTableFile));
    Edit().LoadColorPickerTable();
    EXPECT_EQ(Edit().mColorTable[0], ColorRGBA(1, 2, 3, 4));
    // Beyond the end of the file, so the colour loaded earlier stays.
    EXPECT_EQ(Edit().mColorTable[2 * 12 + 3], ColorRGBA(10, 20, 30, 40));

    // A version this game does not know is said and taken for nothing.
    File newer;
    // The file is long enough to be read, so only its version can be the reason to turn it down.
    // Had it been taken, the first colour would be 1, 1, 1, 1.
    newer.SaveUChar(7);
    for (int i = 0; i < 576; ++i)
        newer.SaveUInt(0x01010101u);
    ASSERT_TRUE(newer.Save(Edit().mColorTableFile));
    const int errors = gSLVLogger->errors.count;
    Edit().LoadColorPickerTable();
    EXPECT_EQ(Edit().mColorTable[0], ColorRGBA(1, 2, 3, 4));
    EXPECT_EQ(gSLVLogger->errors.count, errors + 1);
    EXPECT_NE(SLVLogger::GetLastError().find("ColorPickerTable.slv is of version 7"), std::string::npos)
        << SLVLogger::GetLastError();
}

TEST_F(MaterialEditingTest, TheCurrentColourGoesBackToTheCallingPage)
{
    // A colour without alpha reaches the page as opaque, with 255 as the fourth value.
    Run("slv:EdyRefreshColorPickerColor(ColorRGB(1, 2, 3))", mPicker);
    EXPECT_EQ(mPicker->TakeQueuedScript(), "refresh_color('1','2','3','255');");
    Run("slv:EdyRefreshColorPickerColor(ColorRGBA(1, 2, 3, 4))", mPicker);
    EXPECT_EQ(mPicker->TakeQueuedScript(), "refresh_color('1','2','3','4');");
    // Without a calling page there is nobody to answer, so the picker's queue stays empty.
    Run("slv:EdyRefreshColorPickerColor(ColorRGBA(1, 2, 3, 4))");
    EXPECT_EQ(mPicker->TakeQueuedScript(), "");
    EXPECT_EQ(Run("return slv:GetBlendersList()"), SLVGame::GetBlendersList());
}

}  // namespace
}  // namespace SLV
