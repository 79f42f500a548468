// The game's editor builder works on the page of the mode being edited.
#include <gtest/gtest.h>

#include "common/SharedGame.h"
#include "common/SharedOwners.h"
#include "game/GameUpdate.h"
#include "ui/EditModePages.h"
#include "world/SceneEditMode.h"

namespace SLV {
namespace {

TEST(GameEditModePages, TheUpdateSelectsThePageOfTheEditedMode)
{
    SLVGame& game = test::SharedGame();
    SceneCore& scene = test::CoreOf(game.mGameScene);
    const int32_t editWhat = EditModeOf(scene).mEditWhat;
    DefaultMan<EdyPage>& pages = game.mEditModePages.mPages;
    pages.selected = 0;

    struct Step
    {
        bool mEditMode;
        int32_t mEditWhat;
        int32_t mSelected;
    };
    // Outside edit mode and for a mode without a page the index stays.
    const Step steps[] = {{false, 4, 0}, {true, 6, 6}, {true, 11, 6}, {true, -1, 6}, {true, 10, 10}};
    for (const Step& step : steps)
    {
        EditModeOf(scene).mEditMode = step.mEditMode;
        EditModeOf(scene).mEditWhat = step.mEditWhat;
        game.mUpdate->Update();
        EXPECT_EQ(pages.selected, step.mSelected) << step.mEditMode << " " << step.mEditWhat;
    }
    EditModeOf(scene).mEditMode = false;
    EditModeOf(scene).mEditWhat = editWhat;
    pages.selected = 0;
}

}  // namespace
}  // namespace SLV
