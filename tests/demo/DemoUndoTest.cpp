// Undo and redo on the shipped demo scene: a terrain object of "Roduriv"
// moved through the editor's auto-save comes back byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "DemoScene.h"
#include "common/SharedOwners.h"
#include "foundation/File.h"
#include "foundation/UndoHistory.h"
#include "particles/PS.h"
#include "persistence/SceneFileIO.h"
#include "persistence/SceneUndo.h"
#include "world/SceneEditMode.h"
#include "world/SceneGameLinks.h"
#include "world/SceneLists.h"
#include "world/SceneSetUp.h"
#include "world/SceneStatusLine.h"
#include "world/SceneTerrain.h"
#include "world/TO.h"

namespace SLV {
namespace {

// Carries one edit of the loaded demo scene through auto-save, undo and redo, and compares whole
// written scenes rather than single fields. Body writes the scene with SceneFileIO, and
// CommonPrefix shows where two such bodies part. The stages must run in order, since the undone
// scene is held against the snapshot taken before the move and the redone one against the body
// written after it. The fixture points the shared undo at its own links, which count skipped clock
// frames.
int32_t gSkips = 0;

// The explicit length keeps zero bytes inside the data, and the returned copy outlives the File it
// came from.
std::string Bytes(File& file)
{
    return std::string(reinterpret_cast<const char*>(file.GetData()), size_t(file.GetSize()));
}

// The PS record writes the live emitting timer, which its reader discards and
// a restored fountain draws anew; the bodies are compared with it at rest.
void StillEmittingTimers(PS& ps)
{
    ps.mEmittingTimer = 0.0f;
    // Child systems can have children of their own, so the recursion goes down until a system has
    // none.
    for (int32_t i = 0; i < ps.mChildPSs.count; ++i)
        StillEmittingTimers(*ps.mChildPSs.data[i]);
}

void StillEmittingTimers(SceneCore& scene)
{
    for (int32_t i = 0; i < ListsOf(scene).mPSs.mPSs.count; ++i)
        StillEmittingTimers(*ListsOf(scene).mPSs.mPSs.data[i]);
}

std::string Body(Scene& scene)
{
    // This changes the live scene, not a copy: after a call its timers stay at zero.
    StillEmittingTimers(test::CoreOf(scene));
    File file;
    test::OwnerOf<SceneFileIO>(scene).WriteScene(file);
    return Bytes(file);
}

// Where the first difference lies, for a readable failure.
size_t CommonPrefix(const std::string& a, const std::string& b)
{
    // If one string is the start of the other, the result is the shorter length: "abc" against
    // "abcd" gives 3.
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    return at;
}

class DemoUndoTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { test::Demo().LoadMaterials(test::SharedHolder()); }
    void SetUp() override
    {
        gSkips = 0;
        // The lambda captures nothing, so the count has to live in a global.
        mGameLinks.skipClockFrame = [](void*) { ++gSkips; };
        test::OwnerOf<SceneUndo>(test::SharedHolder()).mGameLinks = &mGameLinks;
    }
    // The shared scene outlives the fixture, so the pointer to its member must not stay behind.
    void TearDown() override { test::OwnerOf<SceneUndo>(test::SharedHolder()).mGameLinks = nullptr; }
    SceneGameLinks mGameLinks;
};

TEST_F(DemoUndoTest, MovedTerrainObjectComesBackByteForByte)
{
    Scene& holder = test::SharedHolder();
    SceneCore& s = test::CoreOf(holder);
    SceneFileIO& fileIO = test::OwnerOf<SceneFileIO>(holder);
    SceneSetUp& lifecycle = test::OwnerOf<SceneSetUp>(holder);
    SceneUndo& undo = test::OwnerOf<SceneUndo>(holder);
    ASSERT_TRUE(fileIO.LoadScene(u"Roduriv", {.mCreateActivityAssemblies = true}));
    lifecycle.Reset();
    EditModeOf(s).mEditWhat = EditWhatScene;
    ASSERT_EQ(undo.mUndo.GetCount(), 0) << "a loaded scene starts with no history";
    ASSERT_GE(test::OwnerOf<SceneTerrain>(holder).mTOs.count, 1);
    const VectorF start = test::OwnerOf<SceneTerrain>(holder).mTOs.data[0]->mQuad.GetCenter();

    // The auto-save does not go through Body, so the timers are stilled by hand to make the
    // snapshot comparable.
    StillEmittingTimers(s);
    undo.UndoAutoSave("move terrain object", "terrain");
    ASSERT_EQ(undo.mUndo.GetCount(), 1);
    const std::string snapshot = Bytes(*undo.mUndo.mSnapshots.data[0]);
    test::OwnerOf<SceneTerrain>(holder).mTOs.data[0]->Move(VectorF(3.0f, -2.0f));
    const VectorF end = test::OwnerOf<SceneTerrain>(holder).mTOs.data[0]->mQuad.GetCenter();
    // Without a real change the later comparisons would pass even if undo did nothing.
    ASSERT_NE(end, start);
    const std::string moved = Body(holder);
    ASSERT_NE(moved, snapshot);

    undo.SceneUndoNow();
    const std::string restored = Body(holder);
    // A longer body that merely starts with the snapshot would pass here; the size check after it
    // rules that out.
    EXPECT_EQ(CommonPrefix(restored, snapshot), snapshot.size())
        << "restored " << restored.size() << " bytes against " << snapshot.size();
    EXPECT_EQ(restored.size(), snapshot.size());
    EXPECT_EQ(test::OwnerOf<SceneTerrain>(holder).mTOs.data[0]->mQuad.GetCenter(), start);
    EXPECT_EQ(test::OwnerOf<SceneStatusLine>(holder).mStatusMessage, "UNDO APPLIED > SCENE - move terrain object");
    EXPECT_EQ(gSkips, 1);

    // The one auto-save was made before the move, so the moved state can come back only if the
    // undo kept it.
    undo.SceneRedoNow();
    const std::string redone = Body(holder);
    EXPECT_EQ(CommonPrefix(redone, moved), moved.size()) << "redone " << redone.size() << " bytes against " << moved.size();
    EXPECT_EQ(redone.size(), moved.size());
    EXPECT_EQ(test::OwnerOf<SceneTerrain>(holder).mTOs.data[0]->mQuad.GetCenter(), end);
    EXPECT_EQ(test::OwnerOf<SceneStatusLine>(holder).mStatusMessage, "REDO APPLIED > SCENE - move terrain object");
    EXPECT_EQ(gSkips, 2);
}

}  // namespace
}  // namespace SLV
