// The scene's editor methods as scripts call them on the current scene: the
// selections by texture, dropped texture and texel density, the transforms
// of the selection and the name lists.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <stb_image_write.h>

#include "common/SharedGame.h"
#include "common/SharedOwners.h"
#include "editor/DropFiles.h"
#include "editor/SceneEditorCalls.h"
#include "foundation/Drives.h"
#include "game/EditingSwitches.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneCopies.h"
#include "particles/PS.h"
#include "particles/PSList.h"
#include "persistence/SceneFileIO.h"
#include "persistence/SceneUndo.h"
#include "physics/MO.h"
#include "physics/materials/MaterialMan.h"
#include "platform/win/WinApi.h"
#include "render/PictureMan.h"
#include "render/TextureMan.h"
#include "script/LuaMan.h"
#include "world/LayerList.h"
#include "world/Light.h"
#include "world/SceneCameras.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"
#include "world/SceneTerrain.h"
#include "world/SceneWorldCalls.h"
#include "world/SelectionInfo.h"
#include "world/TO.h"

namespace SLV {
namespace {

namespace fs = std::filesystem;

// The PNG writer may hand over its output in several pieces. The context is the string that
// collects them, so each piece is appended and nothing is replaced.
void Append(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}

// Turning and scaling leave small rounding errors, so a thousandth of a unit is allowed on each
// axis. A NaN coordinate fails the comparison and so counts as not near.
bool Near(const VectorF& a, const VectorF& b)
{
    return std::fabs(a.mX - b.mX) <= 1e-3f && std::fabs(a.mY - b.mY) <= 1e-3f;
}

// Two pictures below "Textures" (90 x 90 "a.png" and "b.png"); terrain
// objects of 2 x 2 show 45 texels a unit, of 4 x 4 22.5.
class SceneEditorScripts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The game is shared between tests, so whatever a test adds to its scenes or changes in
        // them has to be undone by the end of that test.
        mGame = &test::SharedGame();
        mScene = &mGame->mGameScene;
        mPictures = std::make_unique<PictureMan>();
        mTextures = std::make_unique<TextureMan>();
        SetSceneEditorHooks(&mCalls);
        // The process number in the folder name keeps test processes that run at the same time
        // from writing to and deleting each other's pictures.
        mFolder = "editorscripts_" + std::to_string(getpid());
        mNative = win::NativePath(ResolvePath(u"DATA:Textures")) + "/" + mFolder;
        fs::create_directories(mNative);
        // 90 x 90 pixels of four bytes, all 255, make an opaque white picture. The stride of 0
        // passed below means that the rows are packed without gaps.
        std::vector<uint8_t> pixels(90 * 90 * 4, 255);
        std::string png;
        stbi_write_png_to_func(Append, &png, 90, 90, 4, pixels.data(), 0);
        for (const char* name : {"a.png", "b.png"})
            std::ofstream(mNative + "/" + name, std::ios::binary) << png;
        // These counts mark where the test's own objects begin. TearDown cuts the lists back to
        // them, and Selected() starts reading there.
        mTOsBefore = Part<SceneTerrain>().mTOs.count;
        mLightsBefore = ListsOf(Core()).mLights.GetCount();
    }
    void TearDown() override
    {
        // Deleting from the end leaves the indices of the scene's earlier objects alone. It relies
        // on new objects being appended and on a test not removing older ones. The terrain objects
        // go before the texture manager that served them.
        while (Part<SceneTerrain>().mTOs.count > mTOsBefore)
            Part<SceneTerrain>().DeleteTO(Part<SceneTerrain>().mTOs.count - 1);
        while (ListsOf(Core()).mLights.GetCount() > mLightsBefore)
            ListsOf(Core()).mLights.DeleteAt(ListsOf(Core()).mLights.GetCount() - 1);
        // The hooks point into this fixture, so they are cleared before the member they refer to
        // is destroyed.
        SetSceneEditorHooks(nullptr);
        mTextures.reset();
        mPictures.reset();
        std::error_code ec;
        // The overload with an error code does not throw when the folder cannot be removed, so a
        // failed cleanup does not fail the test.
        fs::remove_all(mNative, ec);
    }

    std::u16string Name(const char* file) const { return win::Utf8ToUtf16(mFolder + "\\" + file); }
    TO* AddRock(const char* file, const VectorF& centre, float size)
    {
        TO* to = Part<SceneTerrain>().AddTO();
        PutInScene(*to, NamesOf(test::CoreOf(*mScene)));
        to->mLayer = 0;
        to->mTextureFileName = Name(file);
        EXPECT_TRUE(to->SetTexture(to->ResolveTexturePath(), true));
        // A new terrain object is 2 units wide, so half the wanted size is the factor: 4 gives 2
        // and a 4 x 4 object. The move comes last and uses the centre as it is after scaling, so
        // the object lands on the given point.
        to->Scale(VectorF(size, size) * 0.5f);
        to->Move(centre - to->GetCenter());
        return to;
    }
    // The text the chunk returns; "(error) ..." when it raised one.
    std::string Run(const std::string& chunk)
    {
        LuaMan& lua = *RuntimeOf(Core()).mLuaMan;
        // This text remains when the chunk fails and leaves no string on top of the stack, which
        // keeps such a failure apart from a returned nil.
        std::string text = "(failed)";
        // Numbers and booleans are turned into text as well, so tests can compare "0" or "true".
        // Chunks that end in "return 0" use this: "0" means that the call before it raised no
        // error.
        if (lua.RunString(chunk, true))
            text = lua_isnil(lua.mLuaState, -1) ? "nil" : luaL_tolstring(lua.mLuaState, -1, nullptr);
        else if (lua_isstring(lua.mLuaState, -1))
            text = std::string("(error) ") + lua_tostring(lua.mLuaState, -1);
        // The result, and the extra string luaL_tolstring pushes, are dropped only after the text
        // has been copied out.
        lua.ClearStack();
        return text;
    }
    // One digit for each terrain object added since SetUp, in list order, so "101" means the first
    // and third are selected. Objects that were in the scene before are left out.
    std::string Selected() const
    {
        std::string marks;
        const DefaultMan<TO>& tos = Part<SceneTerrain>().mTOs;
        for (int32_t i = mTOsBefore; i < tos.count; ++i)
            marks += tos.data[i]->mSelected ? '1' : '0';
        return marks;
    }

    SLVGame* mGame = nullptr;
    Scene* mScene = nullptr;
    SceneCore& Core() const { return test::CoreOf(*mScene); }
    template <class Owner>
    Owner& Part() const { return test::OwnerOf<Owner>(*mScene); }
    std::unique_ptr<PictureMan> mPictures;
    std::unique_ptr<TextureMan> mTextures;
    SceneEditorCalls mCalls;
    std::string mFolder;
    std::string mNative;
    // Also the index of the first terrain object a test adds.
    int32_t mTOsBefore = 0;
    int32_t mLightsBefore = 0;
};

TEST_F(SceneEditorScripts, SelectionsByTextureDroppedFileAndTexelDensity)
{
    // In list order the three rocks show 90/2 = 45, 90/4 = 22.5 and 22.5 texels a unit. The outer
    // two share a texture and the last two share a density, so the two kinds of selection give
    // different marks.
    AddRock("a.png", VectorF(0, 0), 2.0f);
    AddRock("b.png", VectorF(5, 0), 4.0f);
    AddRock("a.png", VectorF(10, 0), 4.0f);
    Light* light = ListsOf(Core()).mLights.AddLight(true);
    light->mIncludeInScene = true;
    // Selected beforehand to show that a selection by texture also lets go of the lights.
    light->mSelected = true;
    const int32_t first = mTOsBefore;

    // Four backslashes here are two in the Lua source and one in the string the method receives.
    EXPECT_EQ(Run("scene:SelectTOsByTexture('" + mFolder + "\\\\a.png') return 0"), "0");
    EXPECT_EQ(Selected(), "101");
    // Of the two matches, the first becomes the list's own selected entry.
    EXPECT_EQ(Part<SceneTerrain>().mTOs.selected, first);
    EXPECT_FALSE(light->mSelected);

    struct Case
    {
        const char* call;
        const char* selected;
    };
    // The first number is an upper limit and the second a lower one, and an object that meets
    // either is selected. With 30 and 40, 22.5 passes the first and 45 the second, so all three
    // are marked although no density meets both.
    const Case cases[] = {
        {"scene:SelectTOsByPPM(0, 0)", "000"},      // both limits off: nothing
        {"scene:SelectTOsByPPM(30, 0)", "011"},     // 22.5 at most 30
        {"scene:SelectTOsByPPM(0, 40)", "100"},     // 45 at least 40
        {"scene:SelectTOsByPPM(30, 40)", "111"},
        {"scene:SelectTOsByPPM(0/0, 40)", "100"},   // not finite: reported, taken as 0
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.call);
        // Marked again before each call, so that "000" and "011" show the old selection being
        // dropped.
        Part<SceneTerrain>().mTOs.data[first]->mSelected = true;
        EXPECT_EQ(Run(std::string(c.call) + " return 0"), "0");
        EXPECT_EQ(Selected(), c.selected);
    }

    // A dropped file selects by its name inside "Textures" only.
    DropFiles drops;
    DroppedFile* dropped = drops.mFiles.AddNew();
    ASSERT_NE(dropped, nullptr);
    const std::string outside = (fs::temp_directory_path() / "b.png").string();
    // The second path starts with the "Textures" folder as text, but its ".." parts lead to the
    // folder above it. Comparing the beginning of the path would accept it, so it has to be
    // resolved first. The third has a matching file name in an unrelated folder.
    for (const auto& [path, selected] :
         {std::pair{mNative + "/b.png", "010"}, std::pair{mNative + "/../" + mFolder + "/../../b.png", "000"},
          std::pair{outside, "000"}})
    {
        SCOPED_TRACE(path);
        // With both limits off this clears the selection, so marks left by the previous path
        // cannot pass for a result.
        Run("scene:SelectTOsByPPM(0, 0)");
        dropped->mFullPath = win::EnginePath(path);
        EXPECT_EQ(Run("scene:SelectTOsByDroppedTexture() return 0"), "0");
        EXPECT_EQ(Selected(), selected);
    }
}

TEST_F(SceneEditorScripts, TransformsOfTheSelectionTakeNoNaN)
{
    TO* rock = AddRock("a.png", VectorF(4, 0), 2.0f);
    rock->mSelected = true;
    Light* light = ListsOf(Core()).mLights.AddLight(true);
    light->mIncludeInScene = true;
    light->mSelected = true;
    // The light mirrors the rock about the origin, so the middle of the selection is (0, 0) and
    // the quarter turn below takes (4, 0) to (0, -4) and (-4, 0) to (0, 4).
    light->mPosition = VectorF(-4, 0);
    light->SetRadius(2.0f);

    // 100 percent leaves places and sizes as they are.
    EXPECT_EQ(Run("scene:STO_Scale(100, true) return 0"), "0");
    EXPECT_TRUE(Near(rock->GetCenter(), VectorF(4, 0)));
    EXPECT_FLOAT_EQ(light->mRadius, 2.0f);
    EXPECT_EQ(Run("scene:STO_Rotate(90, true) return 0"), "0");
    EXPECT_TRUE(Near(rock->GetCenter(), VectorF(0, -4)));
    EXPECT_TRUE(Near(light->mPosition, VectorF(0, 4)));
    // The NaN counts as 0 while the other axis still moves by 1: the rock goes from y -4 to -3 and
    // the light from 4 to 5.
    EXPECT_EQ(Run("scene:STO_MoveXY(0/0, 1) return 0"), "0");
    EXPECT_TRUE(Near(rock->GetCenter(), VectorF(0, -3)));
    // The flip mirrors about the middle of the selection, now at y = (-3 + 5) / 2 = 1, so the rock
    // goes from -3 to 2 * 1 + 3 = 5.
    EXPECT_EQ(Run("scene:STO_FlipY(true) return 0"), "0");
    EXPECT_TRUE(Near(rock->GetCenter(), VectorF(0, 5)));
    // Infinity and NaN as angle or percentage: what counts is that positions and radius stay
    // finite, not where the objects end up.
    for (const char* call : {"scene:STO_Rotate(1/0, true)", "scene:STO_Scale(0/0, false)"})
    {
        SCOPED_TRACE(call);
        EXPECT_EQ(Run(std::string(call) + " return 0"), "0");
        EXPECT_TRUE(std::isfinite(rock->GetCenter().mX) && std::isfinite(rock->GetCenter().mY));
        EXPECT_TRUE(std::isfinite(light->mPosition.mX) && std::isfinite(light->mRadius));
    }
}

// Page scripts on the selected objects of the current scene: a number that
// is not finite counts as 0, and the current material's density reaches the
// MOs of the game's scenes.
TEST_F(SceneEditorScripts, SelectedObjectMethodsOnTheCurrentScene)
{
    TO* rock = AddRock("a.png", VectorF(0, 0), 2.0f);
    rock->mSelected = true;
    // Setting the flag directly does not work out the selection's bounds, so they are filled in by
    // hand before the scaling calls.
    Part<SceneEditorState>().mSelection.mBounds = rock->GetQuadBounds();
    // 0 percent is a size the scaling refuses.
    EXPECT_EQ(Run("scene:STO_ScaleXY(0/0, 50) return 0"), "0");
    // The refusal covers the whole call: the valid 50 percent for the height is not applied
    // either, and the size stays 2 x 2.
    EXPECT_TRUE(Near(rock->GetQuadBounds().GetSize(), VectorF(2, 2)));
    EXPECT_EQ(Run("scene:STO_ScaleXY(200, 50) return 0"), "0");
    // 200 percent of 2 is 4 and 50 percent of 2 is 1, with the centre kept.
    EXPECT_TRUE(Near(rock->GetQuadBounds().GetSize(), VectorF(4, 1)));
    EXPECT_TRUE(Near(rock->GetCenter(), VectorF(0, 0)));

    // Deselected first, so that the selection checked below can come only from the failed mesh
    // flag.
    rock->mSelected = false;
    rock->mParalMeshFailed = true;
    EXPECT_EQ(Run("scene:SelectTOWithErrorPolygon() return 0"), "0");
    EXPECT_TRUE(rock->mSelected);
    const ColorRGBA color = Part<SceneFileIO>().mColor;
    Part<SceneFileIO>().mColor = ColorRGBA(10, 20, 30, 40);
    EXPECT_EQ(Run("return scene:GetDayLayersColorInPreviewPic().mBlue"), "30");
    Part<SceneFileIO>().mColor = color;

    // Some runs already have a material manager. If there is none, constructing one sets the
    // global that is read next, and the local pointer removes it again when the test ends.
    std::unique_ptr<MaterialMan> own;
    if (!gMaterialMan)
        own = std::make_unique<MaterialMan>();
    MaterialMan& materials = *gMaterialMan;
    const int32_t selected = materials.selected;
    Material* granite = materials.AddNew();
    granite->mName = "Granite test";
    granite->mDensity = 2.5f;
    MO* mo = Part<SceneContent>().AddMO(false);
    ASSERT_NE(mo, nullptr);
    mo->SetPhysicsMaterialName("Granite test");
    // With no material selected the event changes nothing. The check also shows that linking the
    // MO by name did not already give it the density 2.5, so the later match comes from the event.
    materials.selected = -1;
    EXPECT_EQ(Run("slv:SM_DensityChangeEvent() return 0"), "0");
    EXPECT_NE(mo->mDensity, 2.5f);
    materials.selected = materials.count - 1;
    EXPECT_EQ(Run("slv:SM_DensityChangeEvent() return 0"), "0");
    EXPECT_EQ(mo->mDensity, 2.5f);
    // The MO goes before the material it is linked to. The material was added last, so the last
    // index is the right one to delete.
    Part<SceneContent>().DeleteMO(mo);
    materials.Delete(materials.count - 1);
    materials.selected = selected;
}

// A step in the material history replaces every material; the terrain of
// each scene the game holds finds its material again by name.
TEST_F(SceneEditorScripts, MaterialUndoAndRedoRelinkEveryScene)
{
    std::unique_ptr<MaterialMan> own;
    if (!gMaterialMan)
        own = std::make_unique<MaterialMan>();
    MaterialMan& materials = *gMaterialMan;
    // Materials and history are both emptied, so that the push below is the one step undo can go
    // back to.
    materials.DeleteAll();
    materials.mUndo.mSnapshots.DeleteAll();
    materials.mUndo.mSnapshots.selected = -1;
    materials.AddNew()->mName = "Stone";
    // The snapshot is taken between the two additions and holds just "Stone". "Ice" is not pushed,
    // so redo can bring it back only if undo keeps the list it leaves.
    materials.PushMaterials();
    materials.AddNew()->mName = "Ice";
    std::vector<TO*> tos;
    for (Scene* scene : {&mGame->mGameScene, &mGame->mMenuScene, &mGame->mSceneForLoadingEngine,
                         &mGame->mSceneForPreloading})
    {
        tos.push_back(test::OwnerOf<SceneTerrain>(*scene).AddTO());
        tos.back()->SetPhysicsMaterialName("Ice");
        ASSERT_EQ(tos.back()->mPhysicsMaterial, materials.GetByName("Ice"));
    }
    EXPECT_EQ(Run("scene:MaterialsUndoNow() return 0"), "0");
    ASSERT_EQ(materials.count, 1);
    // "Ice" is gone after the undo, and its objects must hold null instead of a pointer to the
    // deleted material.
    for (const TO* to : tos)
        EXPECT_EQ(to->mPhysicsMaterial, nullptr);
    EXPECT_EQ(Run("scene:MaterialsRedoNow() return 0"), "0");
    ASSERT_EQ(materials.count, 2);
    // Looked up by name again, because the materials were replaced and an address taken before the
    // undo would not do.
    for (const TO* to : tos)
        EXPECT_EQ(to->mPhysicsMaterial, materials.GetByName("Ice"));
    // The game scene is missing from this list because TearDown removes the objects added there;
    // the other three scenes are cleaned here.
    for (Scene* scene : {&mGame->mMenuScene, &mGame->mSceneForLoadingEngine, &mGame->mSceneForPreloading})
        test::OwnerOf<SceneTerrain>(*scene).DeleteTO(test::OwnerOf<SceneTerrain>(*scene).mTOs.count - 1);
    materials.DeleteAll();
    materials.mUndo.mSnapshots.DeleteAll();
    materials.mUndo.mSnapshots.selected = -1;
}

// The light page's calls: a new light at the edit camera, a clone beside
// the selected one, a name cleaned and cut.
TEST_F(SceneEditorScripts, LightsAddedClonedAndNamedThroughScripts)
{
    LightList& lights = ListsOf(Core()).mLights;
    Light* first = lights.AddLight(true);
    ASSERT_NE(first, nullptr);
    PutInScene(*first, NamesOf(test::CoreOf(*mScene)));
    const VectorF camera = Part<SceneCameras>().mEditCamera.mPosition;
    // A new light is appended, so the old count is its index, which the script reads back as the
    // selected one.
    const int32_t count = lights.GetCount();

    EXPECT_EQ(Run("scene:LightsAdd() return scene:GetLightSelectedIndex()"), std::to_string(count));
    ASSERT_EQ(lights.GetCount(), count + 1);
    Light* added = lights.GetAt(count);
    EXPECT_EQ(added->mPosition, camera);
    EXPECT_EQ(added->mRadius, 10.0f);
    EXPECT_EQ(added->mColor, ColorRGBA(255, 255, 255, 255));
    EXPECT_EQ(added->mTextureFN, "Lights\\light1.png");
    EXPECT_FALSE(added->mDoBlink);
    EXPECT_TRUE(added->mIncludeInScene);
    // The layer keeps a light list of its own, so it is searched for the same pointer.
    bool inLayer = false;
    const Layer* main = ListsOf(Core()).mLayers.GetLayer(0);
    for (int32_t i = 0; i < main->mLights.count; ++i)
        inLayer = inLayer || main->mLights.data[i] == added;
    EXPECT_TRUE(inLayer) << "the main layer files the new light";

    // The clone goes right after the selected light, even when that is not the last.
    lights.mLights.selected = count - 1;
    EXPECT_EQ(Run("scene:LightsClone() return scene:GetLightSelectedIndex()"), std::to_string(count));
    ASSERT_EQ(lights.GetCount(), count + 2);
    Light* clone = lights.GetAt(count);
    EXPECT_NE(clone, first);
    EXPECT_EQ(clone->mPosition, first->mPosition + VectorF(5.0f, 0.0f));
    EXPECT_EQ(lights.GetAt(count + 1), added);

    // Blanks are trimmed before the name is cut to 32 characters: 40 letters leave the alphabet
    // and "ABCDEF", 26 + 6. Cutting first would spend two of the 32 on the leading blanks.
    const struct
    {
        const char* given;
        const char* stored;
    } names[] = {
        {"  abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN  ", "abcdefghijklmnopqrstuvwxyzABCDEF"},
        {"  Lamp  ", "Lamp"},
        {"   ", ""},
    };
    for (const auto& c : names)
    {
        Run(std::string("scene:SLI_SetName('") + c.given + "')");
        EXPECT_EQ(clone->mName, c.stored) << c.given;
    }
    // Nothing selected: nothing cloned, no name set.
    lights.mLights.selected = -1;
    Run("scene:LightsClone() scene:SLI_SetName('x')");
    EXPECT_EQ(lights.GetCount(), count + 2);
    EXPECT_EQ(Run("return tostring(scene:SLI())"), "nil");
}

// The terrain page's index field selects a joint; the material being edited
// is a list entry or the selected MO's shared material; what is missing is nil.
TEST_F(SceneEditorScripts, SelectionsOfJointsMaterialsAndMissingObjects)
{
    TO* rock = AddRock("a.png", VectorF(0, 0), 2.0f);
    DefaultMan<TO>& tos = Part<SceneTerrain>().mTOs;
    tos.selected = tos.count - 1;
    ASSERT_EQ(tos.data[tos.selected], rock);
    const int32_t keptTO = tos.selected;
    const int32_t joints = ListsOf(Core()).mJoints.count;
    ListsOf(Core()).mJoints.Add();
    ListsOf(Core()).mJoints.Add();
    // Switched on here so that the check after the loop can show that the calls switch it off.
    EditModeOf(Core()).mBlueprintEditJointsOn = true;
    const struct
    {
        // Two joints were added, so joints + 1 is the last valid index. One past it and -1 are
        // refused with false, and the joint chosen by the first row stays selected.
        int32_t index;
        const char* result;
        int32_t selected;
    } rows[] = {{joints + 1, "true", joints + 1}, {joints + 2, "false", joints + 1}, {-1, "false", joints + 1}};
    for (const auto& r : rows)
    {
        EXPECT_EQ(Run("return scene:SelectTOByIndex(" + std::to_string(r.index) + ")"), r.result) << r.index;
        EXPECT_EQ(ListsOf(Core()).mJoints.selected, r.selected) << r.index;
        EXPECT_EQ(tos.selected, keptTO) << "the terrain selection stays";
    }
    EXPECT_FALSE(EditModeOf(Core()).mBlueprintEditJointsOn);
    // Joints are not covered by TearDown, so the two added here are removed by hand.
    while (ListsOf(Core()).mJoints.count > joints)
        ListsOf(Core()).mJoints.Delete(ListsOf(Core()).mJoints.count - 1);

    std::unique_ptr<MaterialMan> own;
    if (!gMaterialMan)
        own = std::make_unique<MaterialMan>();
    MaterialMan& materials = *gMaterialMan;
    const int32_t listSelected = materials.selected;
    Material* basalt = materials.AddNew();
    basalt->mName = "Basalt test";
    Material* slate = materials.AddNew();
    slate->mName = "Slate test";
    MO* mo = Part<SceneContent>().AddMO(false);
    ASSERT_NE(mo, nullptr);
    mo->SetPhysicsMaterialName("Basalt test");
    Run("scene:SelectMOByIndex(" + std::to_string(ListsOf(Core()).mMOs.IndexOf(mo)) + ")");
    // Gives the edited material's name and whether the MO it is edited through is the test's own.
    // Both may be nil, so each is tested before a method is called on it.
    const std::string show = "local m, o = scene:SM(), scene:SMMO() "
                             "return (m and m:GetName() or 'nil') .. ' ' .. tostring(o ~= nil and o:GetID() == "
                             + std::to_string(mo->mID) + ")";
    EXPECT_EQ(Run("scene:SelectObjectMaterial() " + show), "Basalt test true");
    // Choosing a list entry ends editing through the MO, so the second part turns false.
    EXPECT_EQ(Run("scene:SelectPhysicsMaterial(" + std::to_string(materials.count - 1) + ") " + show),
              "Slate test false");
    EXPECT_EQ(materials.selected, materials.count - 1);
    // An index outside the list keeps the list's selection.
    EXPECT_EQ(Run("scene:SelectPhysicsMaterial(" + std::to_string(materials.count) + ") " + show), "Slate test false");
    // An MO with a copy of its own: no shared material to edit.
    mo->SetUsePhysicsMaterial(false);
    // Neither the material nor the MO stays from the earlier choice.
    EXPECT_EQ(Run("scene:SelectObjectMaterial() " + show), "nil false");
    Part<SceneContent>().DeleteMO(mo);
    // The last index is deleted twice: first "Slate test", then "Basalt test", which has become
    // the last.
    materials.Delete(materials.count - 1);
    materials.Delete(materials.count - 1);
    materials.selected = listSelected;

    tos.selected = -1;
    // The activity is set aside to have a scene without one, and is put back below because the
    // scene is shared.
    Activity* activity = RuntimeOf(Core()).mActivity;
    RuntimeOf(Core()).mActivity = nullptr;
    // Seven lookups give "nil" seven times. Each goes through tostring because joining a nil with
    // .. raises an error in Lua. The last ID equals the size of the ID table, so it lies one past
    // its end.
    EXPECT_EQ(
        Run("return tostring(scene:STO()) .. tostring(scene:SCN()) .. tostring(scene:SM()) .. "
            "tostring(scene:GetLight(99)) .. tostring(scene:GetLightByID(99)) .. tostring(scene:GetMOByID(-1)) .. "
            "tostring(scene:GetMOByID(" +
            std::to_string(ListsOf(Core()).mMOs.mIDTable.count) + "))"),
        "nilnilnilnilnilnilnil");
    RuntimeOf(Core()).mActivity = activity;
    ListsOf(Core()).mLights.mLights.selected = -1;
    EditModeOf(Core()).mBlueprintEditLightsOn = false;
    EXPECT_EQ(Run("return tostring(scene:SLI())"), "nil");
}

TEST_F(SceneEditorScripts, NameListsAreJavaScriptArrays)
{
    MO* named = Part<SceneContent>().AddMO(false);
    MO* unnamed = Part<SceneContent>().AddMO(false);
    ASSERT_TRUE(named && unnamed);
    named->mName = "Crate 1";
    // A name of blanks counts as none and is listed as "(no name)".
    unnamed->mName = "  ";
    const std::string list = Run("return scene:GetAllMOsInArray()");
    // Names are percent-encoded: a blank becomes %20 and the parentheses %28 and %29. Just the end
    // of the list is compared, since the shared scene may hold other MOs before these two.
    const std::string tail = "'Crate%201','%28no%20name%29']";
    ASSERT_GE(list.size(), tail.size());
    EXPECT_EQ(list.substr(list.size() - tail.size()), tail) << list;
    EXPECT_EQ(list.front(), '[');
    Part<SceneContent>().DeleteMO(unnamed);
    Part<SceneContent>().DeleteMO(named);
}

// The game's particle-system switches take the system the editor resolves:
// with no system put into editing directly, the scene list's selection, and
// a selected child in its place while it belongs to that system.
TEST_F(SceneEditorScripts, TheSceneListsSelectedPSIsTheOneTheSwitchesEdit)
{
    Scene& holder = *mScene;
    SceneCore& scene = test::CoreOf(holder);
    SceneContent& content = test::OwnerOf<SceneContent>(holder);
    SceneCopies& copies = test::OwnerOf<SceneCopies>(holder);
    // A system put into editing directly would be resolved ahead of the list's selection, so the
    // test needs this to be empty.
    ASSERT_EQ(EditModeOf(scene).mEditedPS, nullptr);
    PS* root = ListsOf(scene).mPSs.AddPS();
    ASSERT_NE(root, nullptr);
    // A chain of three systems, with the parent pointers set by hand. Counted from the root, the
    // child has index 1 and the grandchild index 2.
    PS* child = root->mChildPSs.AddNew();
    child->mParentPS = root;
    PS* grandchild = child->mChildPSs.AddNew();
    grandchild->mParentPS = child;
    const int32_t selectedBefore = ListsOf(scene).mPSs.mPSs.selected;
    ListsOf(scene).mPSs.mPSs.selected = ListsOf(scene).mPSs.mPSs.count - 1;

    EXPECT_EQ(copies.GetSelectedPS(), root);
    mGame->mEditingSwitches->GoEditChildPSInTree(2);
    EXPECT_EQ(test::OwnerOf<SceneEditorState>(holder).mEditChildPS, grandchild);
    EXPECT_EQ(copies.GetSelectedPS(), grandchild);
    // The index still counts from the root while a child is selected.
    mGame->mEditingSwitches->GoEditChildPSInTree(1);
    EXPECT_EQ(test::OwnerOf<SceneEditorState>(holder).mEditChildPS, child);
    // The child's parent is the root, so one step up gives the list's selection again.
    mGame->mEditingSwitches->GoEditParentPS();
    EXPECT_EQ(copies.GetSelectedPS(), root);

    // Another system selected in the list: the old child no longer counts.
    ListsOf(scene).mPSs.mPSs.selected = -1;
    // The child belongs to a system that is no longer selected. It is not returned, and after this
    // lookup the stored child is null as well.
    EXPECT_EQ(copies.GetSelectedPS(), nullptr);
    EXPECT_EQ(test::OwnerOf<SceneEditorState>(holder).mEditChildPS, nullptr);

    ListsOf(scene).mPSs.mPSs.selected = selectedBefore;
    content.DeletePS(root);
}

// An edit in the particle-system mode is undoable when the system the
// editor edits, here the scene list's selection, belongs to the scene.
TEST_F(SceneEditorScripts, AnEditOfTheListsSelectedScenePSIsUndoable)
{
    Scene& holder = *mScene;
    SceneCore& scene = test::CoreOf(holder);
    SceneContent& content = test::OwnerOf<SceneContent>(holder);
    SceneUndo& undo = test::OwnerOf<SceneUndo>(holder);
    ASSERT_EQ(EditModeOf(scene).mEditedPS, nullptr);
    PS* ps = ListsOf(scene).mPSs.AddPS();
    ASSERT_NE(ps, nullptr);
    const int32_t selectedBefore = ListsOf(scene).mPSs.mPSs.selected;
    const int32_t editWhatBefore = EditModeOf(scene).mEditWhat;
    // The mode and the list's selection together make this system the edited one; both are saved
    // above and restored at the end.
    ListsOf(scene).mPSs.mPSs.selected = ListsOf(scene).mPSs.mPSs.count - 1;
    EditModeOf(scene).mEditWhat = EditWhatPS;

    struct Case
    {
        const char* name;
        bool inScene;
        int32_t steps;
    };
    // The two cases differ just in the flag that puts the system in the scene. With it the save
    // adds one undo step, without it none.
    const Case cases[] = {{"a scene PS", true, 1}, {"an assembly's PS", false, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ps->mIncludeInScene = c.inScene;
        // Counted anew for each case, so the step saved by the first is not counted for the
        // second.
        const int32_t before = undo.mUndo.GetCount();
        undo.UndoAutoSave("edit");
        EXPECT_EQ(undo.mUndo.GetCount() - before, c.steps);
    }

    EditModeOf(scene).mEditWhat = editWhatBefore;
    ListsOf(scene).mPSs.mPSs.selected = selectedBefore;
    content.DeletePS(ps);
}

}  // namespace
}  // namespace SLV
