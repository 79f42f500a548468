/*
 * Turns a texture name or a requested size into pixels, a source rectangle and UV numbers, and
 * answers pixel and UV queries from them. A file texture needs SetName first, then Load, which
 * gets the shared picture, works out the geometry and copies the pixels of a paintable texture.
 * Create fills the same fields for a blank block instead. GetPixels later serves the upload and
 * may free the picture's pixels, so it calls EnsureLoaded before using them. Source rectangles
 * count y from the bottom, while names and PixelToUV count it from the top.
 */
#include "render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/Sha1.h"
#include "foundation/Strings.h"
#include "render/Picture.h"
#include "render/PictureMan.h"
#include "render/TextureMan.h"

namespace SLV {

namespace {

// atoi over narrowed text: leading blanks, a sign, digits; saturates instead of overflowing.
int ReadNumber(const std::u16string& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    int64_t value = 0;
    // Capping at every digit keeps value * 10 inside 64 bits however long the text is. The cap is
    // one above INT32_MAX so that a minus sign can still reach INT32_MIN.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<int64_t>(value * 10 + (text[i] - u'0'), int64_t(INT32_MAX) + 1);
    value = negative ? -value : std::min<int64_t>(value, INT32_MAX);
    return int(value);
}

// The comma-separated numbers after an option sign; missing ones are 0.
void ReadNumbers(const std::u16string& text, int* out, int count)
{
    size_t start = 0;
    for (int k = 0; k < count; ++k)
    {
        out[k] = 0;
        if (start > text.size())
            continue;
        size_t comma = text.find(u',', start);
        out[k] = ReadNumber(text.substr(start, comma == std::u16string::npos ? std::u16string::npos : comma - start));
        // A start past the end marks the list as used up. An empty piece still counts as a number:
        // "5,,7" with count 4 gives 5, 0, 7, 0.
        start = comma == std::u16string::npos ? text.size() + 1 : comma + 1;
    }
}

// Used for row pitches: 5 bytes become 8, and 8 stay 8. It works on bytes, so rows of 4-byte
// pixels never change.
int RoundUp4(int value)
{
    return (value + 3) & ~3;
}

}  // namespace

// 300 gives 512. Zero and negative values give 1, so an empty source still gets a 1 x 1 GPU area.
int NextPowerOfTwo(int value)
{
    for (int p = 1; p <= 4096; p *= 2)
        if (p >= value)
            return p;
    return 0;
}

Texture::Texture() = default;

Texture::~Texture() = default;

// "a.png:10,20,32,16|3" gives the file name a.png, the sub-rectangle 10,20,32,16 and the paintable
// flag. The hash covers the full name, suffix included. A colon takes precedence over '>'. Only
// the name fields change here; the geometry follows in Load.
void Texture::SetName(const std::u16string& fullName)
{
    mFullName = fullName;
    mHash = NameHash16(WStringToString(fullName));
    size_t bar = fullName.find(u'|');
    mPaintable = bar != std::u16string::npos ? 1 : 0;
    mName = fullName.substr(0, bar);
    // Options of an earlier name must not survive; (-1, -1) means no anchor.
    mSubX = mSubY = mSubW = mSubH = 0;
    mAnchor = {-1, -1};

    size_t colon = mName.find(u':');
    size_t greater = mName.find(u'>');
    if (colon != std::u16string::npos)
    {
        mFileName = mName.substr(0, colon);
        int values[4];
        ReadNumbers(mName.substr(colon + 1), values, 4);
        mSubX = values[0];
        mSubY = values[1];
        mSubW = values[2];
        mSubH = values[3];
    }
    else if (greater != std::u16string::npos)
    {
        mFileName = mName.substr(0, greater);
        int values[2];
        ReadNumbers(mName.substr(greater + 1), values, 2);
        mAnchor = {values[0], values[1]};
    }
    else
        mFileName = mName;

    size_t slash = mFileName.rfind(u'\\');
    mFolder = slash == std::u16string::npos ? std::u16string() : mFileName.substr(0, slash);
}

bool Texture::LoadPicture()
{
    // A picture that is already loaded is reused, so repeated calls do not ask the manager again.
    if ((!mPicture || !mPicture->mLoaded) && gPictureMan)
        mPicture = gPictureMan->GetPicture(u"Textures\\" + mFileName);
    return mPicture && mPicture->mLoaded;
}

bool Texture::Load()
{
    if (mFullName.empty() || !LoadPicture())
        return false;
    mDynamic = 0;
    mGPUStale = 0;
    mRGBAPixels.Free();
    mBytePixels.Free();
    // Must come before the copy below, which relies on mSourceSize, mSourceRect and mGPUSize.
    UpdateFrameGeometry();

    if (mPaintable)
    {
        // Painting needs four channels. When the private copy cannot be made, the texture still
        // loads, but it shows the shared picture and is no longer paintable.
        if (mPicture->mChannels == 3)
            mPaintable = 0;
        else
        {
            BasicArray<uint8_t> copy;
            int pixels = mSourceSize.mX * mSourceSize.mY;
            // The copy counts bytes while mRGBAPixels holds one int per pixel, hence the factor 4
            // in the check and in the memcpy.
            if (pixels > 0 && mPicture->GetTexturePixelData(mSourceSize, copy, mSourceRect, mAnchor) &&
                copy.count >= pixels * 4)
            {
                mRGBAPixels.SetSize(pixels, pixels);
                std::memcpy(mRGBAPixels.data, copy.data, size_t(pixels) * 4);
                mDirtyRect = {0, 0, mGPUSize.mX, mGPUSize.mY};
            }
            else
                mPaintable = 0;
        }
    }
    mLoaded = 1;
    mGPUState = 0;
    return true;
}

bool Texture::Create(VectorI size, bool oneChannel, uint8_t depthStencil)
{
    mOneChannel = oneChannel ? 1 : 0;
    mDynamic = 1;
    mGPUStale = 1;
    mDepthStencil = depthStencil;
    // Multiplied in 64 bits so that large sides cannot overflow; a negative side counts as 0. Too
    // large a size leaves no pixels, yet Create still returns true, and GetPixels then returns
    // false.
    int64_t pixels = int64_t(std::max(size.mX, 0)) * std::max(size.mY, 0);
    if (pixels > MaxPictureFilePixels)
        pixels = 0;
    if (oneChannel)
    {
        mBytePixels.SetSize(int(pixels), int(pixels));
        if (pixels > 0)
            std::memset(mBytePixels.data, 0, size_t(pixels));
        mRGBAPixels.Free();
    }
    else
    {
        mRGBAPixels.SetSize(int(pixels), int(pixels));
        if (pixels > 0)
            std::memset(mRGBAPixels.data, 0, size_t(pixels) * 4);
        mBytePixels.Free();
    }
    // The GPU size is the requested size, not rounded up to a power of two, so the UV range is the
    // full 0 to 1.
    mGPUSize = size;
    mPictureFullSize = size;
    mSourceSize = size;
    mPictureBounds = {0, 0, size.mX, size.mY};
    mSourceRect = mPictureBounds;
    // Without picture and name the texture is cut off from any file, and Load refuses it from now
    // on.
    mPicture = nullptr;
    mFullName.clear();
    mUVOrigin = {0.0f, 0.0f};
    mUVExtent = {1.0f, 1.0f};
    mUVSize = {1.0f, 1.0f};
    mInvUVSize = {1.0f, 1.0f};
    mUVCenter = {0.5f, 0.5f};
    mUVCorners[0] = {0.0f, 0.0f};
    mUVCorners[1] = {1.0f, 0.0f};
    mUVCorners[2] = {1.0f, 1.0f};
    mUVCorners[3] = {0.0f, 1.0f};
    SetDiagonal();
    mGPUState = 1;
    return true;
}

// The angle between the two diagonals is twice the angle of one from the vertical. A square gives
// 2 * 45 = 90 degrees, so sine 1 and cosine 0. The half-angle values use the negated angle.
// mSourceSize must be set before the call.
void Texture::SetDiagonal()
{
    mDiagonalAngle = 2.0f * std::atan2(float(mSourceSize.mX), float(mSourceSize.mY));
    mDiagonalSin = std::sin(mDiagonalAngle);
    mDiagonalCos = std::cos(mDiagonalAngle);
    mHalfAngleSin = std::sin(-mDiagonalAngle / 2.0f);
    mHalfAngleCos = std::cos(-mDiagonalAngle / 2.0f);
}

bool Texture::UpdateFrameGeometry()
{
    if (!mPicture || !mPicture->mLoaded)
        return false;
    int W = mPicture->mFullSize.mX;
    int H = mPicture->mFullSize.mY;
    mPictureFullSize = mPicture->mFullSize;
    mPictureBounds = mPicture->mBounds;

    if (mSubW > 0 && mSubH > 0)
    {
        int64_t x0 = mSubX;
        int64_t x1 = int64_t(mSubX) + mSubW;
        // Flips y from the top to y from the bottom: with H = 100, mSubY = 10 and mSubH = 20 the
        // rows run from 70 to 90. The 64-bit sums hold even the extreme numbers a name can
        // contain.
        int64_t y0 = int64_t(H) - mSubY - mSubH;
        int64_t y1 = int64_t(H) - mSubY;
        if (x1 < x0)
            std::swap(x0, x1);
        if (y1 < y0)
            std::swap(y0, y1);
        // Clamped on both sides: a rectangle beside the picture becomes empty, never inverted.
        x0 = std::clamp<int64_t>(x0, 0, W);
        x1 = std::clamp<int64_t>(x1, 0, W);
        y0 = std::clamp<int64_t>(y0, 0, H);
        y1 = std::clamp<int64_t>(y1, 0, H);
        mSourceRect = {int(x0), int(y0), int(x1), int(y1)};
        // Taken after clamping, so a 32 wide rectangle at x = 90 of a 100 wide picture is only 10
        // wide.
        mSourceSize = mSourceRect.GetSize();
    }
    else if (!(mAnchor == VectorI(-1, -1)))
    {
        mSourceRect = mPicture->GetFrameRect(mAnchor);
        mSourceSize = mSourceRect.GetSize();
    }
    else
    {
        mSourceRect = mPicture->mBounds;
        mSourceSize = mPicture->mStoredSize;
    }

    // The source fills one corner of a power-of-two area: 300 x 200 goes into 512 x 256, and the
    // UV extent is about 0.586 x 0.781. A side above 4096 gets GPU size 0, which the divisions
    // below must avoid.
    mGPUSize = {NextPowerOfTwo(mSourceSize.mX), NextPowerOfTwo(mSourceSize.mY)};
    mUVOrigin = {0.0f, 0.0f};
    mUVExtent = {mGPUSize.mX ? float(mSourceSize.mX) / float(mGPUSize.mX) : 0.0f,
                 mGPUSize.mY ? float(mSourceSize.mY) / float(mGPUSize.mY) : 0.0f};
    mUVCenter = (mUVOrigin + mUVExtent) * 0.5f;
    mUVSize = mUVExtent - mUVOrigin;
    if (mUVSize.mX != 0.0f || mUVSize.mY != 0.0f)
        mInvUVSize = VectorF(1.0f, 1.0f) / mUVSize;
    else
        mInvUVSize = {0.0f, 0.0f};
    // The corners run round the rectangle, in the same order as in Create; corner 0 is the origin
    // that the UV conversions subtract or add.
    mUVCorners[0] = {mUVOrigin.mX, mUVOrigin.mY};
    mUVCorners[1] = {mUVExtent.mX, mUVOrigin.mY};
    mUVCorners[2] = {mUVExtent.mX, mUVExtent.mY};
    mUVCorners[3] = {mUVOrigin.mX, mUVExtent.mY};
    SetDiagonal();
    return true;
}

int Texture::GetBytesPerPixel()
{
    if (mDynamic)
        return mOneChannel ? 1 : 4;
    if (mPaintable)
        return 4;
    // The picture's pixels may have been freed after an upload, so they are ensured before the
    // channel count is read.
    if (mPicture && mPicture->EnsureLoaded())
        return mPicture->mChannels;
    return 4;
}

// A dynamic texture ignores rect and copies its whole GPU area without row padding, so destination
// must hold all of it. For file textures rect sets the size of the output.
bool Texture::GetPixels(uint8_t* destination, const RectI& rect)
{
    if (!destination)
        return false;
    int gpuPixels = mGPUSize.mX * mGPUSize.mY;
    if (mDynamic)
    {
        if (mOneChannel)
        {
            if (mBytePixels.count <= 0 || mBytePixels.count < gpuPixels)
                return false;
            std::memcpy(destination, mBytePixels.data, size_t(gpuPixels));
        }
        else
        {
            if (mRGBAPixels.count <= 0 || mRGBAPixels.count < gpuPixels)
                return false;
            std::memcpy(destination, mRGBAPixels.data, size_t(gpuPixels) * 4);
        }
        mGPUStale = 0;
        return true;
    }
    if (!mPicture || !mPicture->EnsureLoaded())
        return false;
    if (mPaintable)
        return CopyPaintedPixels(destination, rect);
    bool copied = mPicture->GetTexturePixelData(rect.GetSize(), destination, mSourceRect, mAnchor);
    // The upload is normally the last use of the shared pixels, so they go even when the copy
    // failed, unless this texture keeps its picture or the picture is not freeable.
    if (!mKeepPicture && mPicture->mFreeable)
        mPicture->FreePixels();
    return copied;
}

// Source rows are packed at the source width, while destination rows are padded to 4 bytes, so
// each row is copied by itself. The available count is in pixels, not bytes.
bool Texture::CopyPaintedPixels(uint8_t* destination, const RectI& rect) const
{
    int bpp = mOneChannel ? 1 : 4;
    const uint8_t* source = bpp == 1 ? mBytePixels.data : reinterpret_cast<const uint8_t*>(mRGBAPixels.data);
    int available = bpp == 1 ? mBytePixels.count : mRGBAPixels.count;
    int w = mSourceSize.mX;
    int h = mSourceSize.mY;
    if (!destination || !source || w <= 0 || h <= 0 || available < w * h)
        return false;
    // The whole GPU area is usually larger than the source, so it is cleared first and the rest
    // stays zero.
    if (rect == RectI(0, 0, mGPUSize.mX, mGPUSize.mY))
    {
        if (w > mGPUSize.mX || h > mGPUSize.mY)
            return false;
        int pitch = RoundUp4(bpp * mGPUSize.mX);
        std::memset(destination, 0, size_t(pitch) * size_t(mGPUSize.mY));
        for (int y = 0; y < h; ++y)
            std::memcpy(destination + size_t(y) * pitch, source + size_t(y) * w * bpp, size_t(w) * bpp);
        return true;
    }
    // Any other rectangle must lie inside the source. An inverted one is refused; an empty one
    // copies nothing and succeeds.
    if (rect.mP1.mX < 0 || rect.mP1.mY < 0 || rect.mP2.mX > w || rect.mP2.mY > h || rect.mP2.mX < rect.mP1.mX ||
        rect.mP2.mY < rect.mP1.mY)
        return false;
    int rowBytes = bpp * (rect.mP2.mX - rect.mP1.mX);
    int pitch = RoundUp4(rowBytes);
    // The rectangle's first row lands at the start of destination. For (3, 2) to (8, 4) at 4
    // bytes, two rows of 20 bytes are read, starting at source pixel 2 * w + 3.
    for (int y = rect.mP1.mY; y < rect.mP2.mY; ++y)
        std::memcpy(destination + size_t(y - rect.mP1.mY) * pitch, source + (size_t(y) * w + rect.mP1.mX) * bpp,
                    size_t(rowBytes));
    return true;
}

PictureShape* Texture::GetShape(const ShapeParams* params)
{
    if (!mPicture)
        return nullptr;
    return mPicture->GetShape(params, mSourceRect, mAnchor);
}

float Texture::GetValueAt(VectorF uv) const
{
    if (!mDynamic)
        return 0.0f;
    int w = mSourceSize.mX;
    int h = mSourceSize.mY;
    // Scaled by w - 1 so that u = 1 hits the last pixel: a width of 256 gives 255.
    int x = TruncateToInt(float(w - 1) * uv.mX);
    int y = TruncateToInt(float(h - 1) * uv.mY);
    if (x < 0 || y < 0 || x >= w || y >= h)
        return 0.0f;
    int index = y * w + x;
    // The array that holds data decides the format. RGBA pixels return their brightest colour
    // channel, and alpha is ignored.
    if (mBytePixels.count > 0)
        return index < mBytePixels.count ? float(mBytePixels.data[index]) / 255.0f : 0.0f;
    if (index >= mRGBAPixels.count)
        return 0.0f;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(mRGBAPixels.data + index);
    return float(std::max({p[0], p[1], p[2]})) / 255.0f;
}

ColorRGBA Texture::GetColorAt(VectorF uv) const
{
    if (!mPicture || mPicture->mChannels != 4)
        return {};
    const Picture& p = *mPicture;
    VectorI limit{p.mStoredSize.mX - 1, p.mStoredSize.mY - 1};
    // UV becomes a picture position, then the bounds' corner is subtracted because stored pixels
    // begin there. With source left 40, width 100 and bounds left 30, the middle gives 40 + 50 -
    // 30 = 60.
    int x = mSourceRect.mP1.mX +
            TruncateToInt((uv.mX - mUVCorners[0].mX) * mInvUVSize.mX * float(mSourceSize.mX)) - p.mBounds.mP1.mX;
    int y = mSourceRect.mP1.mY +
            TruncateToInt((uv.mY - mUVCorners[0].mY) * mInvUVSize.mY * float(mSourceSize.mY)) - p.mBounds.mP1.mY;
    // A UV on the far edge falls one pixel past the end and is pulled back. The inner max keeps
    // the range valid when nothing is stored.
    x = std::clamp(x, 0, std::max(limit.mX, 0));
    y = std::clamp(y, 0, std::max(limit.mY, 0));
    return p.GetPixel(x, y);
}

// W and H cancel out, so apart from rounding this gives the same result as PixelToFrameUV.
VectorF Texture::PixelToUV(float x, float y) const
{
    float W = float(mPictureFullSize.mX);
    float H = float(mPictureFullSize.mY);
    float a = x - float(mSourceRect.mP1.mX);
    float b = (H - y) - float(mSourceRect.mP1.mY);
    a = a / W;
    b = b / H;
    a = a * mUVSize.mX;
    b = b * mUVSize.mY;
    a = W / float(mSourceRect.mP2.mX - mSourceRect.mP1.mX + 1) * a;
    b = H / float(mSourceRect.mP2.mY - mSourceRect.mP1.mY + 1) * b;
    return {a + mUVCorners[0].mX, b + mUVCorners[0].mY};
}

VectorF Texture::PixelToFrameUV(float x, float y) const
{
    float H = float(mPictureFullSize.mY);
    return {(x - float(mSourceRect.mP1.mX)) / float(mSourceRect.mP2.mX - mSourceRect.mP1.mX + 1) * mUVSize.mX +
                mUVCorners[0].mX,
            ((H - y) - float(mSourceRect.mP1.mY)) / float(mSourceRect.mP2.mY - mSourceRect.mP1.mY + 1) * mUVSize.mY +
                mUVCorners[0].mY};
}

// The grid divides the full picture, not the source rectangle. V falls toward the bottom of the
// picture, so f.mY is negative and the first corner returned has the larger V. Cell numbers are
// not checked against the grid; a grid without columns or rows gives the whole UV range.
RectF Texture::GetFrameUV(int column, int row, int columns, int rows) const
{
    if (columns <= 0 || rows <= 0)
        return {mUVOrigin, mUVExtent};
    VectorF c = PixelToUV(0.0f, 0.0f);
    VectorF e = PixelToUV(float(mPictureFullSize.mX), float(mPictureFullSize.mY));
    VectorF f{(e.mX - c.mX) / float(columns), (e.mY - c.mY) / float(rows)};
    VectorF minimum = c + VectorF(float(column) * f.mX, float(row) * f.mY);
    return {minimum, minimum + f};
}

// The resulting y counts from the bottom, like mSourceRect, so it must be flipped before it is
// passed to PixelToUV.
VectorF Texture::UVToPixel(VectorF uv) const
{
    return {(uv.mX - mUVCorners[0].mX) * mInvUVSize.mX * float(mSourceSize.mX) + float(mSourceRect.mP1.mX),
            (uv.mY - mUVCorners[0].mY) * mInvUVSize.mY * float(mSourceSize.mY) + float(mSourceRect.mP1.mY)};
}

// Name, options and recorded edits stay, so Load can rebuild the texture and ReplayEditOps can
// apply the edits again. The GPU record is queued for deletion before its pointer is dropped.
void Texture::ResetForReload()
{
    if (gTextureMan)
        gTextureMan->QueueGpuDeletion(mGLTexture);
    mGLTexture = nullptr;
    mMaskCache.DeleteAll();
    mLoaded = 0;
    mDynamic = 0;
    mGPUStale = 1;
    mPicture = nullptr;
    mPictureBounds.SetZero();
    mPictureFullSize = {};
    mSourceRect.SetZero();
    mSourceSize = {};
    mGPUSize = {};
    mUVOrigin.SetZero();
    mUVExtent.SetZero();
    mUVSize.SetZero();
    mInvUVSize.SetZero();
    for (VectorF& corner : mUVCorners)
        corner.SetZero();
    mUVCenter.SetZero();
    mDiagonalAngle = mDiagonalSin = mDiagonalCos = mHalfAngleSin = mHalfAngleCos = 0.0f;
}

// Only counts and reports; nothing is deleted at zero.
void Texture::DecRef()
{
    --mRefCount;
    if (mRefCount < 0)
        SLVLogger::Error("Texture reference counter less than zero.");
}

std::string Texture::GetFileHash()
{
    // The file is read once and the hash kept. A failed read leaves it empty, so the next call
    // tries again.
    if (mFileHash.empty())
    {
        File file;
        if (file.Load(u"DATA:Textures\\" + mFileName))
            mFileHash = ComputeSHA1Hex(file.GetData(), file.GetSize());
    }
    return mFileHash;
}

bool Texture::IsSceneTexture() const
{
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    return mFullName.rfind(u"..\\Scenes\\", 0) == 0;
}

int Texture::GetMemoryBytes() const
{
    // Capacity counts, not the used size, and an RGBA pixel takes 4 bytes. The shared picture and
    // the GPU copy are not included.
    return mBytePixels.capacity + 4 * mRGBAPixels.capacity;
}

}  // namespace SLV
