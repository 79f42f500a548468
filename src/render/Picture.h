// A picture file (PNG or JPEG) decoded into 8-bit RGBA pixels, rows bottom-up.
//
// Only the opaque bounding box (plus a one-pixel margin) is kept: the stored
// block covers mBounds of the full image, so stored coordinates are full-size
// coordinates minus mBounds.mP1. Every y is counted from the bottom unless a
// name says "from the top".
//
// Pictures come from untrusted files: the header's size is checked before
// anything is decoded, so a file that claims a huge image costs nothing.
// The frame cache (rectangles and opaque regions with their masks) survives
// FreePixels, so textures and shapes find their frames again after a reload.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/BasicArray.h"
#include "foundation/Color.h"
#include "foundation/DefaultMan.h"
#include "foundation/Rect.h"
#include "foundation/Vector.h"
#include "render/PictureFrame.h"

namespace SLV {

class File;
struct PictureShape;
struct ShapeParams;

// No picture is kept larger than this on a side; bigger ones are scaled down.
constexpr int MaxPictureSide = 2048;
// Files claiming more than this are refused before decoding.
constexpr int MaxPictureFileSide = 16384;
constexpr int64_t MaxPictureFilePixels = int64_t(8192) * 4096;

class Picture
{
public:
    Picture();
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Reads "DATA:" + name and decodes it; clearFrames drops the frame cache first.
    bool Load(const std::u16string& name, bool clearFrames);
    // Decodes a file image held in memory; on success the picture takes the name.
    bool Decode(const uint8_t* bytes, int byteCount, const std::u16string& name);
    // Drops the pixels (frames stay); the picture manager's byte total follows.
    void FreePixels();
    // Becomes a copy of an RGBA block of size, resized when targetSize is set and differs.
    bool SetPixels(const uint8_t* rgba, VectorI size, VectorI targetSize);
    // A zeroed RGBA block; false for a non-positive size. The loaded flag is not touched.
    bool CreateBlank(VectorI size);

    // The stored pixel at stored (x, y); 0 outside the pixel array.
    ColorRGBA GetPixel(int x, int y) const;
    // Full-size (x, y from the top) of the first opaque pixel from the bottom-left; (-1, -1) for none.
    VectorI GetFirstOpaquePixel() const;
    // Copies source's stored block so that its full-size origin lands at position,
    // rows counted from the top. position is moved by the source's bounds origin.
    void Blit(VectorI& position, const Picture& source, bool blend);
    void FlipVertical();
    // Appends the stored block as a PNG to the archive.
    bool SaveToFile(File* file) const;

    // Decoding steps, public for the tools that assemble pictures.
    void Trim();
    // Box of the pixels with non-zero alpha in the stored block; false when there are none.
    bool FindOpaqueBox(RectI& box) const;
    void BleedTransparentColors();
    void ExpandToRGBA();

    // Frames: parts of the picture that textures and shapes refer to.
    // anchor is a pixel with y counted from the top.
    PictureFrame* GetFrame(VectorI anchor);
    PictureFrame* FindRectFrame(const RectI& rect);
    RectI GetFrameRect(VectorI anchor);
    // Shape traced from the frame of rect (anchor (-1, -1)) or of the anchor; cached per parameters.
    PictureShape* GetShape(const ShapeParams* params, RectI rect, VectorI anchor);
    // Pixels of a texture's source rectangle into a size.x * size.y * channels block.
    bool GetTexturePixelData(VectorI size, BasicArray<uint8_t>& destination, RectI rect, VectorI anchor);
    bool GetTexturePixelData(VectorI size, uint8_t* destination, RectI rect, VectorI anchor);
    // Corner points (stored coordinates) around the pixels with alpha >= threshold;
    // with anchor (-1, -1) rect is clamped to the bounds in place.
    bool TraceOutline(BasicArray<VectorF>& points, int alphaThreshold, RectI& rect, VectorI anchor);
    int GetFrameCacheMemory() const;
    PictureFrame* AddRectFrame(const RectI& rect);
    PictureFrame* BuildRegionFrame(VectorI anchor);
    bool CopyRegion(VectorI size, uint8_t* destination, const RectI& rect, const PictureFrame* frame) const;

    bool IsLoaded() const { return mLoaded != 0; }
    // Loads the pixels again when they were freed and the last load did not fail.
    bool EnsureLoaded();

    std::u16string mRoot;
    std::u16string mName;
    VectorI mFullSize;
    RectI mBounds;
    VectorI mStoredSize;
    VectorF mFullSizeF;
    float mInvRootArea = 1.0f;
    RectF mBoundsF;
    VectorF mStoredSizeF;
    int32_t mChannels = 0;
    // Channels of the decoded file: a picture without alpha is stored as RGBA too.
    int32_t mFileChannels = 4;
    BasicArray<uint8_t> mPixels;
    uint8_t mLoaded = 0;
    uint8_t mLoadFailed = 0;
    BasicArray<int> mRowOffsets;
    DefaultMan<PictureFrame> mFrames;
    int32_t mHash = 0;
    Picture* mPrev = nullptr;
    Picture* mNext = nullptr;
    uint8_t mSweepMark = 0;
    uint8_t mFreeable = 1;

private:
    void UpdateFloatSizes();
    // Pixel bytes this picture added to the picture manager's total.
    void CountBytes();
    void UncountBytes();
    bool Refuse(const std::u16string& name, const char* reason);

    int32_t mCountedBytes = 0;
};

// Encodes a bottom-up block (RGBA, else RGB) as PNG appended to file; resized
// first when targetSize is set and differs. outUniform, when given, tells
// whether every pixel equals the first.
bool EncodePNG(const uint8_t* pixels, VectorI size, bool rgba, VectorI targetSize, File* file, bool* outUniform);
// Writes RGBA pixels as a PNG file under "Textures\"; name is relative to that folder.
bool SaveTexturePNG(const std::u16string& name, const uint8_t* rgba, VectorI size, VectorI targetSize);
void CopyRowsFlipped(const uint8_t* source, VectorI size, int channels, BasicArray<uint8_t>& destination);
// False for blocks of at most 1 x 1; else whether every pixel equals the first.
bool IsUniformPixels(const uint8_t* pixels, VectorI size, bool rgba);

}  // namespace SLV
