/*
 * Checks how a scene's names and tags are stored, how its lights bound it, how activity entries
 * are copied, which blueprint files are gathered for carrying, and how edit-IDs are kept apart.
 * The name and tag cases build a bare core of their own; the others work on one shared core,
 * cleared before each case and partly emptied again after it. The gathering cases follow a fixed
 * order: write the files, place entries that name them, gather, then read the carried bytes back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "common/SharedOwners.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "gameplay/SceneContent.h"
#include "particles/PS.h"
#include "persistence/SceneFileIO.h"
#include "platform/win/WinApi.h"
#include "world/Light.h"
#include "world/SceneCore.h"
#include "world/SceneEditMode.h"
#include "world/SceneIdentity.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneTerrain.h"
#include "world/SceneWorldCalls.h"
#include "world/TO.h"

namespace SLV {
namespace {

namespace fs = std::filesystem;

class SceneIdentityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mScene = &test::SharedCore();
        test::ClearShared();
    }
    void TearDown() override
    {
        RuntimeOf(mScene)->mActivity->ClearAll();
        FileIO().mEmbeddedBlueprints.Clear();
        ListsOf(mScene)->mLights.DeleteSceneLights();
        // The error code keeps remove_all from throwing out of the teardown. Paths may be files or
        // whole folders, and a file already gone with its folder is no error.
        std::error_code ec;
        for (const std::string& path : mWritten)
            fs::remove_all(path, ec);
    }
    // Writes content to DATA:folder\name.png and notes the file for removal.
    void WriteBlueprint(const std::u16string& folder, const std::string& name, const std::string& content)
    {
        const std::string native = win::NativePath(ResolvePath(u"DATA:" + folder));
        // An ofstream creates no folders, so the path has to exist before the file is opened.
        fs::create_directories(native);
        const std::string path = native + "/" + name + ".png";
        // The temporary stream closes at the end of this statement, so the content is written out
        // before a case gathers the files.
        std::ofstream(path, std::ios::binary) << content;
        mWritten.push_back(path);
    }
    // A scene name and blueprint names no other test process uses; the
    // scene's blueprint folder goes at the end.
    std::string Unique(const std::string& base) const { return base + std::to_string(getpid()); }
    std::u16string SceneFolder()
    {
        // The name is set before the folder is asked for, and the process ID in it keeps parallel
        // test processes out of each other's folder.
        NamesOf(mScene)->mName = Unique("Carrier");
        const std::u16string folder = test::Shared<SceneIdentity>().GetSceneBlueprintsFolder();
        mWritten.push_back(win::NativePath(ResolvePath(u"DATA:" + folder)));
        return folder;
    }
    void Place(const std::string& name)
    {
        ActivityBlueprint* entry = RuntimeOf(mScene)->mActivity->AddNewBlueprint();
        // A fatal assertion needs a function returning void and leaves only that function: the
        // calling case runs on after a failure here.
        ASSERT_NE(entry, nullptr);
        entry->mName = name;
    }
    std::string Carried(int32_t index)
    {
        File& file = FileIO().mEmbeddedBlueprints.mItems.data[index]->mFile;
        // The length comes from the file's size, since its data need not end in a zero. The index
        // is not checked, so callers assert the item count first.
        return std::string(reinterpret_cast<const char*>(file.GetData()), size_t(file.GetSize()));
    }

    static SceneFileIO& FileIO() { return test::Shared<SceneFileIO>(); }
    static SceneTerrain& Terrain() { return test::Shared<SceneTerrain>(); }
    static SceneContent& Content() { return test::Shared<SceneContent>(); }

    SceneCore* mScene = nullptr;
    // Holds files and folders alike, in the order they were noted.
    std::vector<std::string> mWritten;
};

// The names and tags need no set-up scene: the owner on a bare core.
TEST(SceneIdentityOnCore, NamesAreTrimmedAndCutToTheNameLength)
{
    SceneCore core;
    SceneIdentity identity(core);
    // 26 letters, 10 digits and 4 more letters: 40 characters, 8 over the 32 that are kept.
    const std::string forty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";
    const struct
    {
        std::string given;
        std::string stored;
    } cases[] = {
        {"  Harbour  ", "Harbour"},
        {forty, forty.substr(0, 32)},
        {"  " + forty + "  ", forty.substr(0, 32)},
    };
    for (const auto& c : cases)
    {
        // The last case fixes the order, trim before cut: cutting first would keep two spaces and
        // 30 characters, which trim to 30 instead of 32.
        identity.SetName(c.given);
        EXPECT_EQ(core.mNames->mName, c.stored) << c.given;
    }
}

TEST(SceneIdentityOnCore, TagDifferingOnlyBySurroundingSpacesIsNotAddedAgain)
{
    SceneCore core;
    SceneIdentity identity(core);
    ASSERT_TRUE(identity.AddTag("Cave"));
    EXPECT_FALSE(identity.AddTag("  Cave "));
    // Nothing is left of this tag after trimming, and an empty tag is refused.
    EXPECT_FALSE(identity.AddTag("   "));
    // A stored tag that is merely the beginning of the new one does not block it.
    EXPECT_TRUE(identity.AddTag("Caves"));
    EXPECT_EQ(identity.mTags.count, 2);
}

TEST_F(SceneIdentityTest, LightsBoundTheSceneWithoutTerrainObjects)
{
    // A terrain object left in the list could widen the scene rectangle and spoil the second
    // comparison.
    ASSERT_EQ(Terrain().mTOs.count, 0);
    const struct
    {
        VectorF position;
        float radius;
    } lights[] = {{{110.0f, 120.0f}, 5.0f}, {{70.0f, 100.0f}, 10.0f}};
    // Each light covers its position plus and minus its radius: the first spans 105 to 115 by 115
    // to 125, the second 60 to 80 by 90 to 110. Their union is 60 to 115 by 90 to 125.
    for (const auto& l : lights)
    {
        Light* light = ListsOf(mScene)->mLights.AddLight(true);
        ASSERT_NE(light, nullptr);
        PutInScene(*light, *NamesOf(mScene));
        light->SetPosition(l.position);
        light->SetRadius(l.radius);
    }
    // Away from the origin, so that a union begun from an empty rectangle shows.
    const RectF expected(VectorF(60.0f, 90.0f), VectorF(115.0f, 125.0f));
    EXPECT_EQ(Terrain().GetLightsRect(), expected);
    EXPECT_EQ(Terrain().GetSceneRect(), expected);
}

TEST_F(SceneIdentityTest, CopiedEntriesKeepOnlyTargetsAmongTheCopies)
{
    // One entry already there, so that copies start past index 0.
    Place("Crate");
    Activity source;
    for (const char* name : {"Tank", "Truck", "Tower"})
    {
        ActivityBlueprint* entry = source.AddNewBlueprint();
        ASSERT_NE(entry, nullptr);
        entry->mName = name;
    }
    // Tower stays unselected, so of Tank's two targets only Truck is copied along with it.
    source.GetAt(0)->mSelected = source.GetAt(1)->mSelected = true;
    ASSERT_TRUE(source.GetAt(0)->AddTargetAssembly("Tow", "", "Truck", 1));
    ASSERT_TRUE(source.GetAt(0)->AddTargetAssembly("Guard", "", "Tower", 2));

    EXPECT_TRUE(RuntimeOf(mScene)->mActivity->CopySelectedActivityEntries(source));

    const Activity& activity = *RuntimeOf(mScene)->mActivity;
    ASSERT_EQ(activity.GetCount(), 3);
    EXPECT_EQ(activity.GetAt(1)->mName, "Tank");
    EXPECT_EQ(activity.GetAt(2)->mName, "Truck");
    const DefaultMan<TargetAssembly>& targets = activity.GetAt(1)->mTargetAssemblies;
    ASSERT_EQ(targets.count, 1);
    EXPECT_EQ(targets.data[0]->mName, "Tow");
    // Truck was index 1 in the source; behind Crate the copies land at 1 and 2, so the target must
    // be renumbered to 2.
    EXPECT_EQ(targets.data[0]->mTargetIndex, 2);
    EXPECT_EQ(activity.GetAt(2)->mTargetAssemblies.count, 0);
    // Guard is dropped from the copy alone; the source entry keeps both targets.
    EXPECT_EQ(source.GetAt(0)->mTargetAssemblies.count, 2);
}

TEST_F(SceneIdentityTest, EachPlacedBlueprintIsCarriedOnceAndTheScenesOwnCopyWins)
{
    const std::u16string sceneFolder = SceneFolder();
    const std::string onlyGeneral = Unique("Boat");
    const std::string inBoth = Unique("Crane");
    WriteBlueprint(u"Blueprints", onlyGeneral, "general boat");
    WriteBlueprint(u"Blueprints", inBoth, "general crane");
    WriteBlueprint(sceneFolder, inBoth, "scene crane");
    // Four entries name two files, with Boat repeated both directly and after Crane, so skipping
    // only adjacent repeats would not be enough.
    for (const std::string& name : {onlyGeneral, onlyGeneral, inBoth, onlyGeneral})
        Place(name + ".png");

    FileIO().GatherActivityBlueprintFiles();

    ASSERT_EQ(FileIO().mEmbeddedBlueprints.mItems.count, 2);
    // Items follow the first appearance of each name and are stored without the ".png" that the
    // entries have.
    EXPECT_EQ(FileIO().mEmbeddedBlueprints.mItems.data[0]->mName, onlyGeneral);
    EXPECT_EQ(Carried(0), "general boat");
    EXPECT_EQ(FileIO().mEmbeddedBlueprints.mItems.data[1]->mName, inBoth);
    EXPECT_EQ(Carried(1), "scene crane");
}

TEST_F(SceneIdentityTest, StandardKelvanEntriesCarryNothing)
{
    // A file of that name in the first folder searched, so only the rule keeps it out.
    WriteBlueprint(SceneFolder(), ActivityBlueprint::StandardKelvanName, "kelvan");
    Place(ActivityBlueprint::StandardKelvanName);
    Place(ActivityBlueprint::StandardKelvanName);

    FileIO().GatherActivityBlueprintFiles();

    EXPECT_EQ(FileIO().mEmbeddedBlueprints.mItems.count, 0);
}

// Terrain objects, scene PSs, activity entries and scene lights share one
// number space of edit-IDs.
TEST_F(SceneIdentityTest, EditIdsAreOneNumberSpaceOverTheFourKinds)
{
    SceneCore& scene = *mScene;
    TO* rock = Terrain().AddTO();
    PS* smoke = ListsOf(scene).mPSs.AddPS();
    smoke->mIncludeInScene = true;
    Place("Cart.png");
    ActivityBlueprint* entry = RuntimeOf(scene).mActivity->GetAt(0);
    Light* lamp = ListsOf(scene).mLights.AddLight(true);
    // The IDs leave 3 free and put the highest on the activity entry, the second highest on the
    // terrain object.
    rock->mSceneId = 4;
    smoke->mSceneID = 1;
    entry->mSceneID = 9;
    lamp->mSceneID = 2;

    struct Case
    {
        const char* name;
        int32_t id;
        // An untyped pointer lets one table hold owners of four different types.
        const void* owner;
    };
    const Case cases[] = {
        {"terrain object", 4, rock},
        {"scene PS", 1, smoke},
        {"activity entry", 9, entry},
        {"scene light", 2, lamp},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // With no owner given, no object is excused, so an ID in use counts as taken.
        EXPECT_FALSE(Content().IsEditIdUnique(c.id, nullptr));
        EXPECT_TRUE(Content().IsEditIdUnique(c.id, c.owner)) << "its own ID does not count against it";
    }
    EXPECT_TRUE(Content().IsEditIdUnique(3, nullptr));

    Content().UpdateEditIds();
    // The next ID is the highest in use plus one, here 9 + 1.
    EXPECT_EQ(EditModeOf(scene).mNextEditId, 10) << "the entry holds the highest";
    entry->mSceneID = 0;
    Content().UpdateEditIds();
    // With the entry at 0 the highest is 4, so the next ID falls back to 5: it is worked out
    // afresh and does not only grow.
    EXPECT_EQ(EditModeOf(scene).mNextEditId, 5) << "then the terrain object";

    // TearDown clears the activity entries and the scene lights but not the terrain object or the
    // particle system, so the case deletes the last of each list itself.
    Terrain().DeleteTO(Terrain().mTOs.count - 1);
    Content().DeletePSAt(ListsOf(scene).mPSs.mPSs.count - 1, false);
}

}  // namespace
}  // namespace SLV
