// Painting a picture into a texture's own pixels (decals on movable objects,
// pictures from the HTML views). The picture's quad is transformed forward to
// find the covered rows and spans; each covered texel is then mapped back into
// the picture, so only the covered box is touched and marked for upload.
#include <algorithm>
#include <cmath>

#include "foundation/Angle.h"
#include "foundation/VectorStream.h"
#include "render/Picture.h"
#include "render/Texture.h"

namespace SLV {

namespace {

// Smallest and largest x where height y crosses the quad's edges; false when none does.
bool RowSpan(const VectorF* corners, float y, float& xMin, float& xMax)
{
    bool found = false;
    for (int e = 0; e < 4; ++e)
    {
        const VectorF& a = corners[e];
        const VectorF& b = corners[(e + 1) & 3];
        if (a.mY == b.mY)
            continue;
        const float x = a.mX + (y - a.mY) * (b.mX - a.mX) / (b.mY - a.mY);
        if (!(x >= std::min(a.mX, b.mX) && x <= std::max(a.mX, b.mX)))
            continue;
        xMin = found ? std::min(xMin, x) : x;
        xMax = found ? std::max(xMax, x) : x;
        found = true;
    }
    return found;
}

void BlendTexel(uint8_t* texel, const uint8_t* source, int coverage, uint8_t mode)
{
    const int keep = 255 - coverage;
    switch (mode)
    {
    case 0:
    case 3:
        for (int k = 0; k < 3; ++k)
            texel[k] = uint8_t((texel[k] * keep + source[k] * coverage) >> 8);
        break;
    case 1:
        // Multiplies with doubling, so mid-grey keeps the texel as it is.
        for (int k = 0; k < 3; ++k)
            texel[k] = uint8_t(std::min(255, (((source[k] * texel[k]) >> 7) * coverage + texel[k] * keep) >> 8));
        break;
    case 2: texel[3] = uint8_t(std::max(0, texel[3] - coverage)); break;
    default: break;
    }
}

}  // namespace

void Texture::PaintPicture(Picture* picture, VectorF pivot, VectorF sizeFactor, VectorF position, VectorF p, float angle,
                           VectorF q, uint8_t opacity, uint8_t mode)
{
    if (mode > 3 || !picture || !(mPaintable || (mDynamic && !mOneChannel)))
        return;
    const int width = mSourceSize.mX;
    const int height = mSourceSize.mY;
    if (width <= 0 || height <= 0 || mRGBAPixels.count < int64_t(width) * height)
        return;
    if (!picture->EnsureLoaded())
        return;
    const int storedW = picture->mStoredSize.mX;
    const int storedH = picture->mStoredSize.mY;
    const int channels = picture->mChannels;
    if (storedW <= 0 || storedH <= 0 || (channels != 3 && channels != 4) ||
        picture->mPixels.count < int64_t(storedW) * storedH * channels)
        return;

    const VectorF size = picture->mFullSizeF * sizeFactor;
    VectorF corners[4] = {{0.0f, 0.0f}, {size.mX, 0.0f}, {size.mX, size.mY}, {0.0f, size.mY}};
    const Angle turn = Angle::FromRadians(angle);
    const VectorStream& kernels = *ActiveVectorStream;
    kernels.AddVector(-size / 2.0f, corners, 4);
    kernels.MulVector(p, corners, 4);
    kernels.Rotate(corners, 4, turn);
    kernels.MulVector(q, corners, 4);
    kernels.AddVector(position, corners, 4);

    VectorF low;
    VectorF high;
    kernels.GetBounds(corners, 4, &low, &high);
    if (!std::isfinite(low.mY) || !std::isfinite(high.mY))
        return;
    // Rounded and clipped as floats: far-off quads must not overflow an int.
    const float firstRowF = std::roundf(low.mY);
    const float lastRowF = std::roundf(high.mY);
    if (lastRowF < 0.0f || firstRowF >= float(height))
        return;
    const int firstRow = int(std::max(firstRowF, 0.0f));
    const int lastRow = int(std::min(lastRowF, float(height - 1)));

    const float sine = turn.mSinAngle;
    const float cosine = turn.mCosAngle;
    const float originX = picture->mBoundsF.mP1.mX;
    const float originY = picture->mBoundsF.mP1.mY;
    uint8_t* texels = reinterpret_cast<uint8_t*>(mRGBAPixels.data);
    int dirtyX0 = width;
    int dirtyX1 = -1;
    int dirtyY0 = -1;
    int dirtyY1 = -1;

    for (int row = firstRow; row <= lastRow; ++row)
    {
        const float sampleY = low.mY + 0.5f + (float(row) - firstRowF);
        float xMin = 0.0f;
        float xMax = 0.0f;
        if (!RowSpan(corners, sampleY, xMin, xMax))
            continue;
        const float spanFirst = std::max(std::roundf(xMin), 0.0f);
        const float spanLast = std::min(std::roundf(xMax), float(width - 1));
        if (!(spanFirst <= spanLast))
            continue;
        const int x0 = int(spanFirst);
        const int x1 = int(spanLast);
        dirtyX0 = std::min(dirtyX0, x0);
        dirtyX1 = std::max(dirtyX1, x1);
        if (dirtyY0 < 0)
            dirtyY0 = row;
        dirtyY1 = row;

        const float dy = (sampleY - position.mY) / q.mY;
        for (int x = x0; x <= x1; ++x)
        {
            const float dx = (float(x) + 0.5f - position.mX) / q.mX;
            const float i = (cosine * dx + sine * dy) / p.mX + pivot.mX - originX;
            const float j = (cosine * dy - sine * dx) / p.mY + pivot.mY - originY;
            // Truncation lands inside the stored block exactly for these ranges (NaN fails too).
            if (!(i > -1.0f && i < float(storedW) && j > -1.0f && j < float(storedH)))
                continue;
            const int column = int(i);
            const int fromTop = int(j);
            const uint8_t* source =
                picture->mPixels.data + (size_t(storedH - fromTop - 1) * size_t(storedW) + size_t(column)) * channels;
            const int alpha = channels == 4 ? source[3] : 255;
            // Divided by 255, not shifted by 8: full alpha at full opacity covers
            // fully, so the eraser leaves alpha 0 rather than 1.
            int coverage = alpha * opacity / 255;
            if (mode == 3)
                coverage >>= 1;
            if (coverage == 0)
                continue;
            BlendTexel(texels + (size_t(row) * size_t(width) + size_t(x)) * 4, source, coverage, mode);
        }
    }

    if (dirtyY0 < 0)
        return;
    const RectI painted{dirtyX0, dirtyY0, dirtyX1 + 1, dirtyY1 + 1};
    if (mDirtyRect == RectI())
        mDirtyRect = painted;
    else
        mDirtyRect = {std::min(mDirtyRect.mP1.mX, painted.mP1.mX), std::min(mDirtyRect.mP1.mY, painted.mP1.mY),
                      std::max(mDirtyRect.mP2.mX, painted.mP2.mX), std::max(mDirtyRect.mP2.mY, painted.mP2.mY)};
    mPixelsChanged = 1;
}

}  // namespace SLV
