// Recorded pixel edits of paintable textures. A reload of the file brings back
// the picture's pixels; replaying the record then brings back the edits.
// Types 5 and 6 do not mark the texture changed: their callers restore the
// pixels first, which marks all of it.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "render/Picture.h"
#include "render/PixelColor.h"
#include "render/Texture.h"

namespace SLV {

namespace {

// Calls edit(pixel) for every RGBA pixel of the array.
template <typename Edit>
void ForEachPixel(BasicArray<int>& pixels, Edit edit)
{
    uint8_t* p = reinterpret_cast<uint8_t*>(pixels.data);
    for (int i = 0; i < pixels.count; ++i, p += 4)
        edit(p);
}

}  // namespace

TextureEditOp* Texture::NewEditOp()
{
    return mEditOps.AddZeroed();
}

TextureEditOp* Texture::RecordEdit(int32_t type)
{
    if (mEditOps.count >= MaxTextureEditOps)
        return nullptr;
    TextureEditOp* op = NewEditOp();
    if (op)
        op->mType = type;
    return op;
}

void Texture::MarkAllChanged()
{
    mPixelsChanged = 1;
    mDirtyRect = {0, 0, mSourceSize.mX, mSourceSize.mY};
}

void Texture::RotateHue(float x)
{
    if (!mPaintable || x == 0.0f || !std::isfinite(x))
        return;
    float f = std::fmod(x, 1.0f);
    if (f < 0.0f)
        f += 1.0f;
    if (f == 0.0f)
        return;
    ForEachPixel(mRGBAPixels, [f](uint8_t* p) {
        float hue = std::fmod(GetPixelHue(p) / 360.0f + f, 1.0f);
        if (hue < 0.0f)
            hue += 1.0f;
        SetPixelHue(p, hue);
    });
    if (TextureEditOp* op = RecordEdit(TextureEditRotateHue))
        op->mFloatValue = f;
    MarkAllChanged();
}

void Texture::SetHue(float h)
{
    if (!mPaintable)
        return;
    ForEachPixel(mRGBAPixels, [h](uint8_t* p) { SetPixelHue(p, h); });
    if (TextureEditOp* op = RecordEdit(TextureEditSetHue))
        op->mFloatValue = h;
    MarkAllChanged();
}

void Texture::ScaleSaturation(uint8_t a)
{
    if (!mPaintable || a == 255)
        return;
    ForEachPixel(mRGBAPixels, [a](uint8_t* p) { ScalePixelSaturation(p, a); });
    if (TextureEditOp* op = RecordEdit(TextureEditScaleSaturation))
        op->mByteValue = a;
    MarkAllChanged();
}

void Texture::ScaleAlpha(uint8_t a)
{
    if (!mPaintable)
        return;
    // Divided by 255, not shifted by 8: full alpha times 255 stays full.
    ForEachPixel(mRGBAPixels, [a](uint8_t* p) { p[3] = uint8_t(p[3] * a / 255); });
    if (TextureEditOp* op = RecordEdit(TextureEditScaleAlpha))
        op->mByteValue = a;
    MarkAllChanged();
}

void Texture::Colorize(ColorRGB colour)
{
    ForEachPixel(mRGBAPixels, [colour](uint8_t* p) {
        const int s = p[0] + p[1] + p[2];
        p[0] = uint8_t(s * colour.mRed / 765);
        p[1] = uint8_t(s * colour.mGreen / 765);
        p[2] = uint8_t(s * colour.mBlue / 765);
    });
    if (TextureEditOp* op = RecordEdit(TextureEditColorize))
        op->mRGB = colour;
}

void Texture::BlendToColor(ColorRGBA colour)
{
    const int target[3] = {colour.mRed, colour.mGreen, colour.mBlue};
    const int a = colour.mAlpha;
    ForEachPixel(mRGBAPixels, [&target, a](uint8_t* p) {
        for (int k = 0; k < 3; ++k)
            p[k] = uint8_t(p[k] + (((target[k] - p[k]) * a) >> 8));
    });
    if (TextureEditOp* op = RecordEdit(TextureEditBlendToColor))
        op->mRGBA = colour;
}

void Texture::ScaleBrightness(float x)
{
    if (!mPaintable || !(x >= 0.0f) || x == 1.0f)
        return;
    ForEachPixel(mRGBAPixels, [x](uint8_t* p) {
        for (int k = 0; k < 3; ++k)
        {
            // Limited as a float first: a huge factor must not overflow the int.
            float v = float(p[k]) * x;
            if (v > 255.0f)
                v = 255.0f;
            p[k] = uint8_t(std::clamp(TruncateToInt(v), 0, 255));
        }
    });
    if (TextureEditOp* op = RecordEdit(TextureEditScaleBrightness))
        op->mFloatValue = x;
    MarkAllChanged();
}

void Texture::ReplayEditOps()
{
    const int recorded = mEditOps.count;
    for (int i = 0; i < recorded; ++i)
    {
        // A copy: the edit appends to the list, which may move it.
        const TextureEditOp op = mEditOps.data[i];
        switch (op.mType)
        {
        case TextureEditRotateHue: RotateHue(op.mFloatValue); break;
        case TextureEditSetHue: SetHue(op.mFloatValue); break;
        case TextureEditScaleSaturation: ScaleSaturation(uint8_t(op.mByteValue)); break;
        case TextureEditScaleAlpha: ScaleAlpha(uint8_t(op.mByteValue)); break;
        case TextureEditColorize: Colorize(op.mRGB); break;
        case TextureEditBlendToColor: BlendToColor(op.mRGBA); break;
        case TextureEditScaleBrightness: ScaleBrightness(op.mFloatValue); break;
        default: break;
        }
    }
    mEditOps.SetSize(recorded, mEditOps.capacity);
}

void Texture::RestorePixels()
{
    if (!mPaintable || !mPicture)
        return;
    const int pixels = mSourceSize.mX * mSourceSize.mY;
    // The picture's pixels may have been freed after another texture's upload.
    if (pixels > 0 && mPicture->EnsureLoaded() && mPicture->mChannels == 4)
    {
        BasicArray<uint8_t> copy;
        if (mPicture->GetTexturePixelData(mSourceSize, copy, mSourceRect, mAnchor) && copy.count >= pixels * 4)
        {
            mRGBAPixels.SetSize(pixels, pixels);
            std::memcpy(mRGBAPixels.data, copy.data, size_t(pixels) * 4);
        }
    }
    MarkAllChanged();
    mEditOps.Free();
}

}  // namespace SLV
