// The shared scene in paused editing with the default layers and no terrain
// groups, as the editor's owners see it; the terrain objects, lights and
// groups a case adds go again after it, and the layers are reset.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "game/EditedScene.h"

namespace SLV::test {

class EditedSceneFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::optional<EditedScene> mScene;
    int32_t mTOsBefore = 0;
    int32_t mLightsBefore = 0;
};

}  // namespace SLV::test
