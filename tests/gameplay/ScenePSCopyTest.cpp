// World copies of particle systems on the shared set-up scene.
#include <gtest/gtest.h>

#include "common/SharedOwners.h"
#include "foundation/SLVLogger.h"
#include "gameplay/SceneContent.h"
#include "particles/PS.h"
#include "world/SceneNames.h"

namespace SLV {
namespace {

// Copies one particle system twice, once from the record cached before a rename and a move and
// once from its present state, and checks that each copy has the matching name and position. Each
// copy must also be in the scene under an edit-ID of its own, and a null source gives null.
TEST(ScenePSCopy, ACopyReadsTheCachedOrTheCurrentRecordAndIsAWorldPSOfItsOwn)
{
    // Made only when there is no global logger; otherwise this is null and the delete at the end
    // does nothing.
    SLVLogger* logger = gSLVLogger ? nullptr : new SLVLogger;
    SceneCore& scene = test::SharedCore();
    SceneContent& content = test::Shared<SceneContent>();
    EXPECT_EQ(content.AddPSCopy(nullptr, true, nullptr), nullptr);

    PS* source = content.AddBlueprintPS("Smoke", nullptr, "", 0, false);
    ASSERT_NE(source, nullptr);
    source->SetPositionTree(VectorF(10.0f, 20.0f));
    source->SetIncludeInScene(true);
    source->GetCachedStream();  // the record as it is now
    // Changed after caching, so the two records differ in both name and position.
    source->mName = "Steam";
    source->SetPositionTree(VectorF(30.0f, 40.0f));

    struct Case
    {
        bool useStateFile;
        const char* name;
        VectorF position;
    };
    const Case cases[] = {
        {true, "Smoke", VectorF(10.0f, 20.0f)},
        {false, "Steam", VectorF(30.0f, 40.0f)},
    };
    PS* copies[2] = {};
    int n = 0;
    for (const Case& c : cases)
    {
        PS* copy = content.AddPSCopy(source, c.useStateFile, nullptr);
        ASSERT_NE(copy, nullptr);
        copies[n++] = copy;
        EXPECT_NE(copy, source);
        EXPECT_EQ(copy->mName, c.name) << c.useStateFile;
        EXPECT_EQ(copy->GetPositionValue(), c.position) << c.useStateFile;
        // The record carries the source's edit-ID; the copy must not keep it.
        EXPECT_NE(copy->mSceneID, source->mSceneID);
        EXPECT_TRUE(content.IsEditIdUnique(copy->mSceneID, copy));
        EXPECT_TRUE(copy->mIncludeInScene);
        EXPECT_EQ(copy->mScene, NamesOf(scene).mScene);
    }
    // The scene is shared with other tests, so nothing made here may stay in it.
    for (PS* copy : copies)
        content.DeletePS(copy);
    content.DeletePS(source);
    delete logger;
}

}  // namespace
}  // namespace SLV
