// Terrain-object tests: a logger, the picture and texture managers, and a
// fresh folder below "Textures" for the pictures a test writes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/SLVLogger.h"
#include "render/PictureMan.h"
#include "render/TextureMan.h"

namespace SLV::test {

// PNG bytes of a w x h RGBA block given top-down.
std::string WorldPng(int width, int height, const std::vector<uint8_t>& rgbaTopDown);
// A w x h picture, opaque inside the rectangle [x0, x1) x [y0, y1), else transparent.
std::string BoxPng(int width, int height, int x0, int y0, int x1, int y1);

class TOTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Texture name (relative to "Textures") of a file in the folder.
    std::u16string Name(const std::string& file) const;
    void Write(const std::string& file, const std::string& bytes) const;

    std::unique_ptr<SLVLogger> mLogger;
    std::unique_ptr<PictureMan> mPictures;
    std::unique_ptr<TextureMan> mTextures;
    std::string mFolder;
    std::string mNative;
};

}  // namespace SLV::test
