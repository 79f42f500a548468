// Shared helpers of the picture and texture tests: picture files made in
// memory, the ImageMagick fixtures, and a private folder below "Textures"
// with the picture and texture managers around it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/SLVLogger.h"
#include "render/PictureMan.h"
#include "render/TextureMan.h"

namespace SLV {
class Picture;
}

namespace SLV::test {

// Bytes of a file in tests/render/data.
std::string ReadFixture(const std::string& name);

// PNG or JPEG file bytes of a block given top-down, as a file stores it.
std::string MakePng(int width, int height, int channels, const std::vector<uint8_t>& topDown);
std::string MakeJpeg(int width, int height, const std::vector<uint8_t>& rgbTopDown);
// A PNG drawn as text, top row first: '.' transparent, any other character
// opaque; 'R', 'G', 'B' give red, green and blue pixels, others white.
std::string ArtPng(const std::vector<std::string>& rows);
// Decodes ArtPng(rows) into picture under name.
bool DecodeArt(Picture& picture, const std::vector<std::string>& rows, const std::u16string& name = u"art.png");

// A logger, both managers and a fresh folder "Textures\<unique>" removed at the end.
class TextureFolderTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Texture name (relative to "Textures") of a file in the folder.
    std::u16string Name(const std::string& file) const;
    // Writes a file into the folder; file may hold "/" for subfolders.
    void Write(const std::string& file, const std::string& bytes) const;
    void Remove(const std::string& file) const;

    std::unique_ptr<SLVLogger> mLogger;
    std::unique_ptr<PictureMan> mPictures;
    std::unique_ptr<TextureMan> mTextures;
    std::string mFolder;
    std::string mNative;
};

}  // namespace SLV::test
