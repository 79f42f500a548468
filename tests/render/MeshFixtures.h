// Shared helpers of the mesh and drawing tests: managers for textures made
// in code, the shipped pictures on the test's data drive, and a reader of
// recorded commands.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "foundation/SLVLogger.h"
#include "render/gl/GLRenderCom.h"
#include "render/Mesh.h"
#include "render/PictureMan.h"
#include "render/TextureMan.h"

namespace SLV::test {

struct RecordedCommand
{
    RenderCommandType mType;
    const uint8_t* mPayload;

    template <typename P>
    P Payload() const
    {
        P p;
        std::memcpy(&p, mPayload, sizeof(P));
        return p;
    }
};

// The commands of a buffer, in order.
std::vector<RecordedCommand> ReadCommands(const GLRenderCom& com);
int CountCommands(const GLRenderCom& com, RenderCommandType type);

// Copies the shipped font and edit-window skin below the test's "DATA:Textures".
void InstallShippedTextures();

::testing::AssertionResult Near(const VectorF& actual, const VectorF& expected, float tolerance = 1e-4f);

// A logger and both managers, so meshes count their texture references.
class MeshTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A dynamic texture of that size (UVs 0..1), one reference held by the test.
    Texture* MakeTexture(VectorI size, bool oneChannel = false);

    std::unique_ptr<SLVLogger> mLogger;
    std::unique_ptr<PictureMan> mPictures;
    std::unique_ptr<TextureMan> mTextures;
};

}  // namespace SLV::test
