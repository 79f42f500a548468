// The first-start extraction reads every file of the blueprint libraries
// into a passing assembly of the current scene: a file that does not load
// is named in the log and the next one is still read, and no assembly
// stays behind.
#include "editor/LibraryReloads.h"

#include <gtest/gtest.h>

#include "common/PackedFiles.h"
#include "common/ScratchFolder.h"
#include "common/SharedGame.h"
#include "common/SharedOwners.h"
#include "foundation/SLVLogger.h"
#include "persistence/FileLibrary.h"
#include "world/SceneLists.h"

namespace SLV {
namespace {

TEST(ExtractAll, EveryFileIsReadOnceAndNoAssemblyStays)
{
    SLVGame& game = test::SharedGame();
    test::TempDataFolder folder;
    // Packed files whose header is all there is: they list, but build nothing.
    folder.WriteFile("Blueprints/Bad.png", test::PackedBlueprintBytes("Bad"));
    folder.WriteFile("Blueprints/Worse.png", test::PackedBlueprintBytes("Worse"));
    FileLibrary blueprints;
    blueprints.Load(folder.DrivePath().substr(5) + u"\\Blueprints", u"*.png");
    ASSERT_EQ(blueprints.mFiles.files.count, 2);
    gBlueprintLib = &blueprints;

    const int32_t assemblies = ListsOf(test::CoreOf(*game.mCurrentScene)).mAssemblies.count;
    const int32_t errors = gSLVLogger->errors.count;
    LibraryReloads(game.mCurrentScene, game.mEditModePages, *game.mReloadScheduler).ExtractAllBlueprints();
    gBlueprintLib = nullptr;

    EXPECT_EQ(ListsOf(test::CoreOf(*game.mCurrentScene)).mAssemblies.count, assemblies);
    int32_t skipped = 0;
    for (const std::string& entry : gSLVLogger->errors.entries)
        if (entry.find(": the file does not load, skipped") != std::string::npos)
            ++skipped;
    EXPECT_EQ(skipped, 2);
    EXPECT_GE(gSLVLogger->errors.count, errors + 2);
}

}  // namespace
}  // namespace SLV
