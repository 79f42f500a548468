// A small scene to undo and redo in: two terrain objects in layer 0, a
// scene light and a scene particle system, and in the blueprint editor a
// blueprint of two MOs. The scene is not set up (no world grid): snapshots
// and rebuilds need none.
#pragma once

#include <memory>
#include <string>

#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"

#include "persistence/BlueprintFixture.h"
#include "world/SceneEditMode.h"
#include "world/SceneGameLinks.h"

namespace SLV {
class Light;
class MaterialMan;
class PS;
class TO;
}  // namespace SLV

namespace SLV::test {

class UndoFixture : public BlueprintFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The scene body as a snapshot would hold it.
    std::string Body();
    Assembly& Edited() const { return *EditModeOf(mCore)->mEditAssembly; }
    // The edited blueprint rebuilt into the editor from its entries.
    void RebuildEdited() const;

    TO* mRockA = nullptr;
    TO* mRockB = nullptr;
    Light* mLight = nullptr;
    PS* mSmoke = nullptr;
    int32_t mSkips = 0;
    SceneGameLinks mGameLinks;  // counts the game clock's skipped frames in mSkips
    std::unique_ptr<SLVConfig> mOptions;
    std::unique_ptr<UserConfig> mUser;
};

}  // namespace SLV::test
