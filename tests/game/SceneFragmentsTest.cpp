// Scene fragments cut from the shared game's scene, written as real fragment
// and scene files on the data drive and spawned back through the game, with
// the editor's fragment owner as the game's hook.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "audio/SoundSet.h"
#include "common/SharedGame.h"
#include "editor/SceneFragments.h"
#include "editor/SceneLayersEdit.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/Strings.h"
#include "game/GameHooks.h"
#include "game/GameSceneFiles.h"
#include "persistence/SceneFileIO.h"
#include "platform/win/WinApi.h"
#include "render/Picture.h"
#include "world/Light.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneSounds.h"
#include "world/SceneTerrain.h"
#include "world/TO.h"
#include "world/scene/Scene.h"

namespace SLV::test {

namespace fs = std::filesystem;

namespace {

// Cuts a small selection out of the shared game's scene, writes it to disk and spawns it back,
// then compares the new objects with values worked out from the originals. The fixture builds a
// round world whose gravity pulls towards Centre, and its helpers add selected objects, save the
// selection through the fragment scene mSFScene and collect what is selected after a spawn. A
// successful spawn leaves its own objects selected and the old ones not, which is how the tests
// tell them apart. The game outlives each test, so SetUp and TearDown have to bring its hooks,
// scenes and options back to a known state.
constexpr float Pi = 3.14159265f;
// The gravity centre and the origin for OnCircle. It is away from (0, 0), so a position turned
// about the wrong origin gives visibly different numbers.
const VectorF Centre(512.0f, 512.0f);

// A point at radius r from the centre, at angle a (0 along +x).
VectorF OnCircle(float r, float a)
{
    // Pi / 2 is the top of the world: OnCircle(100, Pi / 2) is (512, 612), and angle 0 gives (612,
    // 512).
    return Centre + VectorF(r * std::cos(a), r * std::sin(a));
}

// v turned clockwise by a, as the editor turns.
VectorF Turned(const VectorF& v, float a)
{
    // A quarter turn takes (0, 2) to (2, 0). This runs against the sense in which OnCircle counts
    // its angle, so a clockwise turn is subtracted from an angle but passed here as it is.
    const float c = std::cos(a), s = std::sin(a);
    return VectorF(v.mX * c + v.mY * s, v.mY * c - v.mX * s);
}

// The angle of the local up (against gravity) from straight up, on the round world.
float LocalUp(const VectorF& p)
{
    // Counted anticlockwise: 0 at the top of the world, -Pi / 2 at its right side. Adding it to an
    // orientation that is relative to the local up gives a facing that can be compared between two
    // places.
    return std::atan2(p.mY - Centre.mY, p.mX - Centre.mX) - Pi / 2;
}

std::string Text(const VectorF& v)
{
    return "(" + std::to_string(v.mX) + ", " + std::to_string(v.mY) + ")";
}

// Owns the fragment owner that the game only points to while a test runs, and keeps the name
// prefix by which the test's files are found again.
class SceneFragmentsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SLVGame& game = SharedGame();
        mFragments = std::make_unique<SceneFragments>(game);
        // The game gets a plain pointer, so the object must live until TearDown has taken the hook
        // out.
        game.mSceneFiles->SetFragmentHooks(mFragments.get());
        // The process id keeps test processes that run side by side from writing the same files.
        // File names made in the tests start with this prefix, because TearDown deletes by it.
        mName = "Fragment" + std::to_string(getpid());
        mData = win::NativePath(ResolvePath(u"DATA:"));
        Scene& scene = game.mGameScene;
        scene.Clear();
        // Set after the Clear, so the name holds whatever the Clear leaves behind. The scene is
        // saved under it, and the ingredient test later loads the file by this name plus ".png".
        scene.mNames->mName = mName;
        scene.mNames->mFileName.clear();
        scene.mMode->mEditMode = false;
        // Off by default here, so that a spawn makes no groups unless a test asks for them.
        // TearDown turns it on again for whatever uses the shared game next.
        scene.mRuntime->mDrawOptions.mAddSceneFragmentToGroups = false;
        SceneFields& fields = scene.Fields();
        fields.mRadialGravity = true;
        fields.mGravityCenter = Centre;
        fields.mGravityStrength = 20.0f;
        // The fields must be filled in first, since the gravity field is computed from them.
        fields.ComputeGravityField();
    }
    void TearDown() override
    {
        SLVGame& game = SharedGame();
        // mFragments is destroyed only after TearDown, so dropping the hook here keeps the game
        // from ever holding a dangling pointer.
        game.mSceneFiles->SetFragmentHooks(nullptr);
        game.mGameScene.Clear();
        // The fragment and copy scenes are cleared too, because a test that stops at a failed
        // ASSERT can leave objects in them.
        game.mSFScene.Clear();
        game.mCopyScene.Clear();
        game.mGameScene.mRuntime->mDrawOptions.mAddSceneFragmentToGroups = true;
        // With an error code the directory iterator does not throw for a folder that was never
        // made; it compares equal to the end and the loop moves on to the next folder. The prefix
        // test also catches names such as mName + "Cut" and companion files in the other folders.
        std::error_code ec;
        for (const char* folder : {"Scenes", "Scenes/backups", "Scenes/Fragments", "Scenes/Fragments/backups",
                                   "Textures/Scenes", "Textures/Scenes/Fragments", "Audio/Scenes",
                                   "Audio/Scenes/Fragments", "Blueprints/Scenes", "Blueprints/Scenes/Fragments"})
            for (const auto& entry : fs::directory_iterator(mData + "/" + folder, ec))
                if (entry.path().filename().string().rfind(mName, 0) == 0)
                    fs::remove_all(entry.path(), ec);
    }

    Scene& GameScene() { return SharedGame().mGameScene; }

    // Adds a selected, axis-aligned terrain object of the given full size: centre (512, 612) with
    // size (4, 2) covers x 510 to 514 and y 611 to 613. Selection is what makes it part of the
    // next fragment.
    TO* AddTO(const VectorF& centre, const VectorF& size)
    {
        Scene& scene = GameScene();
        TO* to = scene.Terrain().AddTO();
        to->mLayer = 0;
        to->mQuad.SetRect(RectF(centre - size * 0.5f, centre + size * 0.5f));
        to->mSelected = true;
        // Taken from the scene's running counter, so ids differ between objects. Groups refer to
        // their members by this id and not by pointer.
        to->mSceneId = scene.mMode->mNextEditId++;
        scene.mLists->mLayers.AddTO(to);
        return to;
    }
    Light* AddLight(const VectorF& position, float spotAngle)
    {
        // Goes through the editor's own layer edit, unlike AddTO, which fills in the id and the
        // layer list by hand.
        Light* light = SceneLayersEdit(EditedSceneOf(GameScene())).AddLightAt(position);
        light->mSpotLightAngle = spotAngle;
        light->mSelected = true;
        return light;
    }
    ActivityBlueprint* AddEntry(const VectorF& position, float orientation)
    {
        Scene& scene = GameScene();
        ActivityBlueprint* entry = scene.mRuntime->mActivity->AddBlueprint("", -1);
        entry->mPosition = position;
        // The orientation is relative to the local up at the entry's position, which is why the
        // tests add LocalUp before they compare facings.
        entry->SetOrientation(orientation);
        entry->mSceneID = scene.mMode->mNextEditId++;
        entry->SetSelected(true);
        return entry;
    }

    // The selection of the game scene saved as a fragment file, as the
    // frame's fragment save does it, with a stand-in thumbnail.
    void SaveSelectionAsFragment(const std::string& name)
    {
        SLVGame& game = SharedGame();
        // Three steps in a fixed order: the selection is put into mSFScene, that scene is written
        // as the file, and it is emptied again so the next save or load starts from nothing. The
        // ASSERT macros return from the function they stand in, so this helper has to return void.
        game.mSceneFiles->Fragments().PrepareFragmentScene(name);
        File picture;
        // 64 bytes, four for each of the 4 by 4 pixels, all at full value.
        const std::vector<uint8_t> pixels(4 * 4 * 4, 255);
        ASSERT_TRUE(EncodePNG(pixels.data(), VectorI(4, 4), true, VectorI(), &picture, nullptr));
        ASSERT_TRUE(game.mSFScene.FileIO().SaveScene(picture, false, 8));
        game.mSceneFiles->Fragments().ClearFragmentScene();
        ASSERT_TRUE(fs::exists(mData + "/Scenes/Fragments/" + name + ".png"));
    }
    // Saves the game scene as a scene file, with a stand-in thumbnail.
    void SaveSceneFile()
    {
        File picture;
        const std::vector<uint8_t> pixels(4 * 4 * 4, 255);
        ASSERT_TRUE(EncodePNG(pixels.data(), VectorI(4, 4), true, VectorI(), &picture, nullptr));
        // Writes the whole game scene, selected or not, whereas SaveSelectionAsFragment writes
        // mSFScene.
        ASSERT_TRUE(GameScene().FileIO().SaveScene(picture, false, 2));
    }

    // Keeps the order of the scene's array. The first test depends on this when it takes index 0
    // as the wide object and 1 and 2 as the left and right ones.
    std::vector<TO*> SelectedTOs()
    {
        std::vector<TO*> list;
        DefaultMan<TO>& tos = GameScene().Terrain().mTOs;
        for (int32_t i = 0; i < tos.count; ++i)
            if (tos.data[i]->mSelected)
                list.push_back(tos.data[i]);
        return list;
    }
    std::vector<Light*> SelectedLights()
    {
        std::vector<Light*> list;
        for (int32_t i = 0; i < GameScene().mLists->mLights.GetCount(); ++i)
            if (GameScene().mLists->mLights.GetAt(i)->mSelected)
                list.push_back(GameScene().mLists->mLights.GetAt(i));
        return list;
    }
    std::vector<ActivityBlueprint*> SelectedEntries()
    {
        std::vector<ActivityBlueprint*> list;
        for (int32_t i = 0; i < GameScene().mRuntime->mActivity->GetCount(); ++i)
            if (GameScene().mRuntime->mActivity->GetAt(i)->mSelected)
                list.push_back(GameScene().mRuntime->mActivity->GetAt(i));
        return list;
    }

    std::unique_ptr<SceneFragments> mFragments;
    std::string mName;
    std::string mData;
};

}  // namespace

// Cut on top of a round world; spawned at the pointer elsewhere, every object
// turns by the angle between the gravity directions at the two places, and
// the fragment's middle lands at the pointer. The layout is symmetric about
// the vertical through the cut, so the fragment's middle is straight up.
TEST_F(SceneFragmentsTest, SpawnAtThePointerTurnsByTheChangeOfGravity)
{
    SLVGame& game = SharedGame();
    Scene& scene = GameScene();
    // The top of the world, (512, 612), where the local up is straight up. The turn a spawn needs
    // is then Pi / 2 minus the angle of the pointer.
    const VectorF cut = OnCircle(100.0f, Pi / 2);
    TO* wide = AddTO(cut, VectorF(4.0f, 2.0f));
    TO* left = AddTO(cut + VectorF(-6.0f, 1.0f), VectorF(1.0f, 1.0f));
    TO* right = AddTO(cut + VectorF(6.0f, -1.0f), VectorF(1.0f, 1.0f));
    Light* light = AddLight(cut + VectorF(0.0f, 2.0f), 0.3f);
    ActivityBlueprint* entry = AddEntry(cut + VectorF(2.0f, 3.0f), 0.25f);
    // Differences between positions are recorded, not positions, because they turn with the
    // fragment but do not depend on where its middle lands. Here tos is (12, -2), toLight is (0,
    // 2) and toEntry is (2, 3).
    const VectorF tos = right->GetCenter() - left->GetCenter();
    const VectorF toLight = light->mPosition - wide->GetCenter();
    const VectorF toEntry = entry->mPosition - wide->GetCenter();
    const VectorF edge = wide->mQuad.GetCorner(1) - wide->mQuad.GetCorner(0);
    // The entry stands 2 to the right of the vertical and 103 above the centre, so its local up
    // leans by about -0.019 and its facing is about 0.231, not 0.25.
    const float entryFacing = entry->mOrientation + LocalUp(entry->mPosition);
    SaveSelectionAsFragment(mName);
    EXPECT_EQ(game.mSFScene.Terrain().mTOs.count, 0) << "the fragment scene is empty between operations";

    struct Case
    {
        const char* name;
        float pointerAngle;
        float turn;  // clockwise
    };
    // Each turn is Pi / 2 - pointerAngle: Pi / 2 + Pi / 2 = Pi for the far side, Pi / 2 - 0 for
    // the quarter, and 0 at the place of the cut.
    const Case cases[] = {
        {"opposite side", -Pi / 2, Pi},
        {"quarter round", 0.0f, Pi / 2},
        {"where it was cut", Pi / 2, 0.0f},
    };
    for (const Case& c : cases)
    {
        const VectorF pointer = OnCircle(100.0f, c.pointerAngle);
        scene.EditorState().mEditInput.mPointerWorld = pointer;
        // The first flag is false, so the pointer decides the place. The in-place test passes
        // true.
        ASSERT_TRUE(game.mSceneFiles->Fragments().SpawnSceneFragment(win::Utf8ToUtf16(mName), false, false, false)) << c.name;

        const std::vector<TO*> newTOs = SelectedTOs();
        const std::vector<Light*> newLights = SelectedLights();
        const std::vector<ActivityBlueprint*> newEntries = SelectedEntries();
        // Three, not six or more: the originals and the objects of earlier rounds must have lost
        // their selection. The sizes are asserted because the lists are indexed below.
        ASSERT_EQ(newTOs.size(), 3u) << c.name;
        ASSERT_EQ(newLights.size(), 1u) << c.name;
        ASSERT_EQ(newEntries.size(), 1u) << c.name;
        const TO& newWide = *newTOs[0];
        // For the quarter turn toLight (0, 2) must come back as (2, 0), which again points away
        // from the centre. Floats near 512 are about 0.00006 apart, so the tolerance of 0.001
        // leaves room for rounding in the file and in the turn.
        auto expectTurned = [&](const VectorF& before, const VectorF& after, const char* what) {
            const VectorF expected = Turned(before, c.turn);
            EXPECT_NEAR(after.mX, expected.mX, 1e-3f) << c.name << ", " << what << ": " << Text(after);
            EXPECT_NEAR(after.mY, expected.mY, 1e-3f) << c.name << ", " << what << ": " << Text(after);
        };
        expectTurned(edge, newWide.mQuad.GetCorner(1) - newWide.mQuad.GetCorner(0), "terrain object edge");
        expectTurned(tos, newTOs[2]->GetCenter() - newTOs[1]->GetCenter(), "small terrain objects");
        expectTurned(toLight, newLights[0]->mPosition - newWide.GetCenter(), "light");
        expectTurned(toEntry, newEntries[0]->mPosition - newWide.GetCenter(), "activity entry");
        const float spot = newLights[0]->mSpotLightAngle;
        // Angles are compared by cosine and sine, so that values a full turn apart count as equal.
        // For a half turn 0.3 - Pi is about -2.84, and 3.44 would pass as well.
        EXPECT_NEAR(std::cos(spot), std::cos(0.3f - c.turn), 1e-4f) << c.name;
        EXPECT_NEAR(std::sin(spot), std::sin(0.3f - c.turn), 1e-4f) << c.name;
        const float facing = newEntries[0]->mOrientation + LocalUp(newEntries[0]->mPosition);
        EXPECT_NEAR(std::cos(facing), std::cos(entryFacing - c.turn), 1e-4f) << c.name;
        EXPECT_NEAR(std::sin(facing), std::sin(entryFacing - c.turn), 1e-4f) << c.name;
        // Near the pointer, on its side of the world.
        EXPECT_LT((newWide.GetCenter() - pointer).GetLength(), 3.0f) << c.name << ": " << Text(newWide.GetCenter());
        EXPECT_EQ(game.mSFScene.Terrain().mTOs.count, 0) << c.name;
    }
    // The three originals plus three from each of the three spawns.
    EXPECT_EQ(scene.Terrain().mTOs.count, 12);
}

// Spawned in place, a fragment stored upright goes back where it was cut.
TEST_F(SceneFragmentsTest, SpawnInPlaceLandsWhereItWasCut)
{
    SLVGame& game = SharedGame();
    Scene& scene = GameScene();
    // About (458.7, 571.7), left of the top, so the local up is not vertical and the fragment has
    // to be turned both when stored and when spawned.
    const VectorF cut = OnCircle(80.0f, 2.3f);
    // The light at the middle of the object, so the fragment's middle is the object's.
    const TO* to = AddTO(cut, VectorF(3.0f, 1.0f));
    const Light* light = AddLight(cut, -0.7f);
    // Two corners show a wrong turn as well as a wrong place; the centre alone would stay put
    // under a turn about itself.
    const VectorF corners[2] = {to->mQuad.GetCorner(0), to->mQuad.GetCorner(2)};
    const VectorF lightAt = light->mPosition;
    SaveSelectionAsFragment(mName);

    // The file holds it upright above the centre.
    ASSERT_TRUE(game.mSFScene.FileIO().LoadScene(win::Utf8ToUtf16(mName), {.mFragment = true}));
    // The stored angle is that of the local up at the cut, 2.3 - Pi / 2 or about 0.729. Turning
    // the stored objects back by it restores their old direction.
    EXPECT_NEAR(game.mSFScene.FileIO().mPivotAngle, 2.3f - Pi / 2, 1e-3f);
    const VectorF upright = game.mSFScene.Terrain().mTOs.data[0]->GetCenter() - Centre;
    EXPECT_NEAR(upright.mX, 0.0f, 1e-3f) << Text(upright);
    EXPECT_NEAR(upright.mY, 80.0f, 1e-3f) << Text(upright);
    // This check loaded the file into the same scene that spawning uses, so it is emptied before
    // the spawn.
    game.mSceneFiles->Fragments().ClearFragmentScene();

    // Far from the cut, so a spawn that still followed the pointer would fail the comparisons
    // below.
    scene.EditorState().mEditInput.mPointerWorld = OnCircle(50.0f, -1.0f);
    ASSERT_TRUE(game.mSceneFiles->Fragments().SpawnSceneFragment(win::Utf8ToUtf16(mName), true, false, false));
    const std::vector<TO*> tos = SelectedTOs();
    const std::vector<Light*> lights = SelectedLights();
    // The original is still in the scene at the same place; a single selected object means that
    // the one compared is the copy.
    ASSERT_EQ(tos.size(), 1u);
    ASSERT_EQ(lights.size(), 1u);
    for (int k = 0; k < 2; ++k)
    {
        const VectorF corner = tos[0]->mQuad.GetCorner(k * 2);
        EXPECT_NEAR(corner.mX, corners[k].mX, 1e-3f) << "corner " << k * 2;
        EXPECT_NEAR(corner.mY, corners[k].mY, 1e-3f) << "corner " << k * 2;
    }
    EXPECT_NEAR(lights[0]->mPosition.mX, lightAt.mX, 1e-3f);
    EXPECT_NEAR(lights[0]->mPosition.mY, lightAt.mY, 1e-3f);
    EXPECT_NEAR(std::cos(lights[0]->mSpotLightAngle), std::cos(-0.7f), 1e-4f);
    EXPECT_NEAR(std::sin(lights[0]->mSpotLightAngle), std::sin(-0.7f), 1e-4f);
}

// A scene baked from ingredients takes only the objects of groups included
// on import; an ingredient without such a group brings only the sound sets
// the scene lacks.
TEST_F(SceneFragmentsTest, IngredientWithoutIncludedGroupsAddsOnlyMissingSoundSets)
{
    SLVGame& game = SharedGame();
    Scene& scene = GameScene();
    const TO* to = AddTO(VectorF(10.0f, 10.0f), VectorF(2.0f, 2.0f));
    const Light* light = AddLight(VectorF(12.0f, 10.0f), 0.0f);
    SceneGroup* group = scene.Terrain().mGroups.AddNew();
    group->mName = "kept out";
    // Both objects belong to the group, so leaving it out leaves nothing else to import.
    group->mTOs.Add(to->mSceneId);
    group->mLights.Add(light->mSceneID);
    group->mIncludeWhenSceneIsImported = 0;
    SoundSetMan& sets = scene.Sounds().mSoundSets;
    sets.Add()->mName = "Shared";
    SoundSet* own = sets.Add();
    own->mName = "Ingredient Only";
    own->mVolume = 0.25f;
    SaveSceneFile();

    // From here on, whatever is in the scene came from the file, apart from the one sound set
    // added next.
    scene.Clear();
    scene.mRuntime->mDrawOptions.mAddSceneFragmentToGroups = true;
    scene.Sounds().mSoundSets.Add()->mName = "Shared";
    ASSERT_TRUE(game.mSceneFiles->Fragments().SpawnSceneFragment(win::Utf8ToUtf16(mName + ".png"), true, true, true));
    EXPECT_EQ(scene.Terrain().mTOs.count, 0);
    EXPECT_EQ(scene.mLists->mLights.GetCount(), 0);
    EXPECT_EQ(scene.Terrain().mGroups.count, 0) << "nothing came, so no group is made";
    const SoundSetMan& now = scene.Sounds().mSoundSets;
    // Two and not three: "Shared" is matched by name and not added again. The volume checked below
    // shows that the missing set arrives with its values and not just its name.
    ASSERT_EQ(now.count, 2);
    EXPECT_EQ(now.data[0]->mName, "Shared");
    ASSERT_NE(now.GetByName("Ingredient Only"), nullptr);
    EXPECT_FLOAT_EQ(now.GetByName("Ingredient Only")->mVolume, 0.25f);

    // A fragment cut afterwards carries nothing of the file spawned before it.
    AddTO(VectorF(20.0f, 20.0f), VectorF(1.0f, 1.0f));
    SaveSelectionAsFragment(mName + "Cut");
    ASSERT_TRUE(game.mCopyScene.FileIO().LoadScene(win::Utf8ToUtf16(mName + "Cut"), {.mFragment = true}));
    EXPECT_EQ(game.mCopyScene.Terrain().mTOs.count, 1);
    // The game scene holds two sound sets at this point, yet the fragment has none.
    EXPECT_EQ(game.mCopyScene.Sounds().mSoundSets.count, 0);

    // Once its group is included, the same ingredient brings its objects.
    scene.Clear();
    // Without the fragment option the name is loaded as a scene file. The group is changed in the
    // copy scene and saved back, so the game scene stays empty for the counts at the end.
    ASSERT_TRUE(game.mCopyScene.FileIO().LoadScene(win::Utf8ToUtf16(mName + ".png")));
    ASSERT_EQ(game.mCopyScene.Terrain().mGroups.count, 1);
    game.mCopyScene.Terrain().mGroups.data[0]->mIncludeWhenSceneIsImported = 1;
    File picture;
    const std::vector<uint8_t> pixels(4 * 4 * 4, 255);
    ASSERT_TRUE(EncodePNG(pixels.data(), VectorI(4, 4), true, VectorI(), &picture, nullptr));
    ASSERT_TRUE(game.mCopyScene.FileIO().SaveScene(picture, false, 2));
    ASSERT_TRUE(game.mSceneFiles->Fragments().SpawnSceneFragment(win::Utf8ToUtf16(mName + ".png"), true, true, true));
    EXPECT_EQ(scene.Terrain().mTOs.count, 1);
    EXPECT_EQ(scene.mLists->mLights.GetCount(), 1);
}

// With the switch on, every spawn that selects something makes one group
// named after the fragment, holding what it brought.
TEST_F(SceneFragmentsTest, EachSpawnMakesOneGroupNamedAfterTheFragment)
{
    SLVGame& game = SharedGame();
    Scene& scene = GameScene();
    AddTO(OnCircle(60.0f, 1.0f), VectorF(2.0f, 2.0f));
    AddLight(OnCircle(60.0f, 1.1f), 0.0f);
    SaveSelectionAsFragment(mName);
    scene.Terrain().mGroups.DeleteAll();
    // No valid index, so the lookup in the loop works only if the spawn selects the group it made.
    scene.Terrain().mGroups.selected = -1;

    scene.mRuntime->mDrawOptions.mAddSceneFragmentToGroups = true;
    scene.EditorState().mEditInput.mPointerWorld = OnCircle(60.0f, -2.0f);
    for (int spawn = 1; spawn <= 2; ++spawn)
    {
        ASSERT_TRUE(game.mSceneFiles->Fragments().SpawnSceneFragment(win::Utf8ToUtf16(mName), false, false, false));
        ASSERT_EQ(scene.Terrain().mGroups.count, spawn);
        const SceneGroup& group = *scene.Terrain().mGroups.data[scene.Terrain().mGroups.selected];
        EXPECT_EQ(group.mName, mName);
        // One member each time: the second spawn must make a new group, not add to the first.
        // Comparing the member's id with the object just spawned also catches a selection left on
        // the first group.
        ASSERT_EQ(group.mTOs.count, 1) << "spawn " << spawn;
        EXPECT_EQ(group.mTOs.data[0], SelectedTOs()[0]->mSceneId) << "spawn " << spawn;
        EXPECT_EQ(group.mLights.count, 1) << "spawn " << spawn;
    }

    scene.mRuntime->mDrawOptions.mAddSceneFragmentToGroups = false;
    ASSERT_TRUE(game.mSceneFiles->Fragments().SpawnSceneFragment(win::Utf8ToUtf16(mName), false, false, false));
    // With the switch off the spawn still succeeds, but the two groups from the loop remain the
    // only ones.
    EXPECT_EQ(scene.Terrain().mGroups.count, 2);
}

// A name that is no fragment or scene file on the drive: false, and the
// scene, its selection and its groups stay as they were.
TEST_F(SceneFragmentsTest, AFileThatLoadsNeitherWayChangesNothing)
{
    SLVGame& game = SharedGame();
    Scene& scene = GameScene();
    scene.mRuntime->mDrawOptions.mAddSceneFragmentToGroups = true;
    // AddTO leaves the object selected. A successful spawn would take that selection away, so it
    // shows whether the scene was touched before loading had succeeded.
    AddTO(VectorF(5.0f, 5.0f), VectorF(1.0f, 1.0f));
    const std::string damaged = mName + "Damaged";
    // Opening a file for writing does not create its folder. Both streams are temporaries, so each
    // file is closed and complete at the end of its statement.
    fs::create_directories(mData + "/Scenes/Fragments");
    std::ofstream(mData + "/Scenes/Fragments/" + damaged + ".png", std::ios::binary) << "not a scene at all";
    std::ofstream(mData + "/Scenes/" + damaged + ".png", std::ios::binary) << "\x89PNG\r\n\x1a\n";

    struct Case
    {
        const char* name;
        std::string file;
        bool tryAsScene;
    };
    // The same damaged name exists in both folders, so the flag decides whether one or both are
    // tried. The last name steps up out of the folder and must be refused too.
    const Case cases[] = {
        {"missing", mName + "Missing", true},
        {"damaged fragment", damaged, false},
        {"damaged as scene and fragment", damaged, true},
        {"climbs out", "..\\..\\" + mName, true},
    };
    for (const Case& c : cases)
    {
        scene.EditorState().mEditInput.mPointerWorld = VectorF(40.0f, 40.0f);
        EXPECT_FALSE(game.mSceneFiles->Fragments().SpawnSceneFragment(win::Utf8ToUtf16(c.file), false, c.tryAsScene, false)) << c.name;
        EXPECT_EQ(scene.Terrain().mTOs.count, 1) << c.name;
        EXPECT_TRUE(scene.Terrain().mTOs.data[0]->mSelected) << c.name;
        EXPECT_EQ(scene.mLists->mLights.GetCount(), 0) << c.name;
        EXPECT_EQ(scene.Terrain().mGroups.count, 0) << c.name;
    }
}

}  // namespace SLV::test
