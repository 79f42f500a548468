// The engine's image object as the rest of the program sees it.
//
// A file texture is named after a picture file below "Textures", with
// optional name options: "file:x,y,w,h" shows a sub-rectangle (y from the
// top), "file>x,y" the opaque region around a pixel, and a "|number" suffix
// makes a private paintable copy. Its pixels come from the shared Picture and
// are handed to the GPU upload, then freed; only paintable copies keep their
// own. A dynamic texture is an unnamed pixel block of a given size made in
// code. The GPU side stays with the renderer: a texture only holds a pointer
// to its GPU record and gives pixels on request.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/BasicArray.h"
#include "foundation/Color.h"
#include "foundation/Rect.h"
#include "foundation/Vector.h"
#include "render/TextureEditOp.h"
#include "render/TextureMaskCache.h"

namespace SLV {

class Picture;
struct GLTexture;
struct PictureShape;
struct ShapeParams;

// Smallest power of two (up to 4096) not below value; 0 above 4096.
int NextPowerOfTwo(int value);

class Texture
{
public:
    Texture();
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Names, hash, paintable flag, options and folder from the full name.
    void SetName(const std::u16string& fullName);
    // Gets the picture from the picture manager when missing or not loaded.
    bool LoadPicture();
    bool Load();
    // Turns the texture into a dynamic texture of that size.
    bool Create(VectorI size, bool oneChannel, uint8_t depthStencil);
    // Source rectangle, GPU size and UV data; false without a loaded picture.
    bool UpdateFrameGeometry();
    int GetBytesPerPixel();
    // Fills the renderer's upload buffer for a rectangle of the GPU area.
    bool GetPixels(uint8_t* destination, const RectI& rect);
    bool CopyPaintedPixels(uint8_t* destination, const RectI& rect) const;
    PictureShape* GetShape(const ShapeParams* params);
    float GetValueAt(VectorF uv) const;
    ColorRGBA GetColorAt(VectorF uv) const;
    // UV rectangle (min, max) of cell (column, row) of a grid; (0, 0) is the top-left cell.
    RectF GetFrameUV(int column, int row, int columns, int rows) const;
    // Source size and GPU size in pixels.
    VectorF GetSizeF() const { return mSourceSize.GetVectorF(); }
    VectorF GetGPUSizeF() const { return mGPUSize.GetVectorF(); }
    // x, y are picture pixels with y from the top.
    VectorF PixelToUV(float x, float y) const;
    VectorF PixelToFrameUV(float x, float y) const;
    VectorF UVToPixel(VectorF uv) const;
    void ResetForReload();
    void DecRef();
    // SHA-1 of the picture file in hex; empty when the file cannot be read.
    std::string GetFileHash();
    bool IsSceneTexture() const;
    // Bytes the texture manager counts for this texture.
    int GetMemoryBytes() const;

    // Painting and pixel edits of paintable textures (dynamic RGBA ones may be
    // painted too). Each marks the changed area for the next upload.

    // Draws picture into the pixels: its quad (full size times sizeFactor,
    // centred) is scaled by p, turned by angle (radians), scaled by q and
    // moved to position (texture pixels), where the picture's pivot pixel
    // lands. mode 0 blends, 1 multiplies, 2 erases alpha, 3 blends at half
    // strength; opacity scales the picture's alpha.
    void PaintPicture(Picture* picture, VectorF pivot, VectorF sizeFactor, VectorF position, VectorF p, float angle,
                      VectorF q, uint8_t opacity, uint8_t mode);
    // Copies the pixels from the picture again and forgets the recorded edits.
    void RestorePixels();
    // Turns every hue by x turns (only the fractional part counts).
    void RotateHue(float x);
    // Sets every hue to h (0 to 1).
    void SetHue(float h);
    void ScaleSaturation(uint8_t a);
    // alpha * a / 255.
    void ScaleAlpha(uint8_t a);
    // Grey level of each pixel tinted with colour; white gives plain grey.
    void Colorize(ColorRGB colour);
    // Moves each pixel toward colour by the colour's alpha.
    void BlendToColor(ColorRGBA colour);
    void ScaleBrightness(float x);
    // Applies the recorded edits again, leaving the record as it was.
    void ReplayEditOps();
    // A zeroed record appended to the edit list; null when the list cannot grow.
    TextureEditOp* NewEditOp();

    GLTexture* mGLTexture = nullptr;
    int32_t mGPUState = 0;
    uint8_t mOneChannel = 0;
    uint8_t mDepthStencil = 0;
    BasicArray<int> mRGBAPixels;
    BasicArray<uint8_t> mBytePixels;
    uint8_t mDynamic = 0;
    uint8_t mGPUStale = 0;
    std::u16string mFullName;
    std::u16string mName;
    std::u16string mFileName;
    int32_t mSubX = 0;
    int32_t mSubY = 0;
    int32_t mSubW = 0;
    int32_t mSubH = 0;
    VectorI mAnchor{-1, -1};
    std::u16string mFolder;
    int32_t mHash = 0;
    Texture* mPrev = nullptr;
    Texture* mNext = nullptr;
    uint8_t mLoaded = 0;
    Picture* mPicture = nullptr;
    uint8_t mPaintable = 0;
    uint8_t mPixelsChanged = 0;
    // Raised by each upload the renderer records: what was drawn from the
    // texture before may differ from what is drawn after.
    uint32_t mUploadSerial = 0;
    RectI mDirtyRect;
    BasicArray<TextureEditOp> mEditOps;
    uint8_t mKeepPicture = 0;
    RectI mPictureBounds;
    VectorI mPictureFullSize;
    RectI mSourceRect;
    VectorI mSourceSize;
    VectorI mGPUSize;
    uint8_t mUploadOption = 0;
    VectorF mUVOrigin;
    VectorF mUVExtent;
    VectorF mUVSize;
    VectorF mInvUVSize;
    VectorF mUVCorners[4];
    VectorF mUVCenter;
    float mDiagonalAngle = 0.0f;
    float mDiagonalSin = 0.0f;
    float mDiagonalCos = 0.0f;
    float mHalfAngleSin = 0.0f;
    float mHalfAngleCos = 0.0f;
    TextureMaskCache mMaskCache;
    int32_t mRefCount = 0;
    std::string mFileHash;
    uint8_t mSelected = 0;
    // Set while a movable object is made from the texture.
    uint8_t mUsedByMO = 0;

private:
    void SetDiagonal();
    // The record of an edit while fewer than MaxTextureEditOps are kept; else null.
    TextureEditOp* RecordEdit(int32_t type);
    // Whole texture to upload again.
    void MarkAllChanged();
};

}  // namespace SLV
