// Outline tracing: a walk along the corners between pixels that keeps the
// pixels at or above the alpha threshold on its left (counter-clockwise in
// the bottom-up frame). Each step tries the turns in a fixed cyclic order,
// starting from the one that hugs the border most tightly, so pixels that
// only touch at a corner are never joined into one outline.
#include <algorithm>

#include "render/Picture.h"

namespace SLV {

namespace {

enum Move
{
    MoveUp,
    MoveRight,
    MoveDown,
    MoveLeft,
};

// The first move to try after each move.
constexpr Move FirstTryAfter[4] = {MoveLeft, MoveUp, MoveRight, MoveDown};

}  // namespace

bool Picture::TraceOutline(BasicArray<VectorF>& points, int alphaThreshold, RectI& rect, VectorI anchor)
{
    points.SetSize(0, points.capacity);
    if (!EnsureLoaded() || mChannels != 4 || mPixels.count == 0 || mStoredSize.mX <= 0 || mStoredSize.mY <= 0)
        return false;
    int w = mStoredSize.mX;
    int h = mStoredSize.mY;
    if (int64_t(w) * h * 4 > mPixels.count)
        return false;

    const PictureFrame* frame = nullptr;
    RectI box = rect;
    if (anchor == VectorI(-1, -1))
    {
        rect.mP1.mX = std::clamp(rect.mP1.mX, mBounds.mP1.mX, mBounds.mP2.mX);
        rect.mP1.mY = std::clamp(rect.mP1.mY, mBounds.mP1.mY, mBounds.mP2.mY);
        rect.mP2.mX = std::clamp(rect.mP2.mX, mBounds.mP1.mX, mBounds.mP2.mX);
        rect.mP2.mY = std::clamp(rect.mP2.mY, mBounds.mP1.mY, mBounds.mP2.mY);
        box = rect;
    }
    else
    {
        frame = GetFrame(anchor);
        if (!frame)
            return false;
        box = frame->mRect;
    }
    int x0 = box.mP1.mX - mBounds.mP1.mX;
    int y0 = box.mP1.mY - mBounds.mP1.mY;
    int x1 = box.mP2.mX - mBounds.mP1.mX;
    int y1 = box.mP2.mY - mBounds.mP1.mY;
    // A frame's box always lies in the stored block; checked anyway so the walk never reads outside it.
    if (x0 < 0 || y0 < 0 || x1 > w || y1 > h)
        return false;

    const uint8_t* pixels = mPixels.data;
    auto inside = [&](int a, int b) { return pixels[(size_t(b) * w + a) * 4 + 3] >= alphaThreshold; };
    bool useMask = frame && frame->mMask.count >= int64_t(x1 - x0) * (y1 - y0) && frame->mMask.count > 0;

    int startX = -1;
    int startY = -1;
    for (int b = y0; b < y1 && startX < 0; ++b)
        for (int a = x0; a < x1; ++a)
        {
            if (useMask && !frame->mMask.data[(b - y0) * (x1 - x0) + (a - x0)])
                continue;
            if (inside(a, b))
            {
                startX = a;
                startY = b;
                break;
            }
        }
    if (startX < 0)
        return false;

    if (points.capacity < 4096)
        points.SetSize(0, 4096);
    int64_t maxPoints = int64_t(w) * h * 4;
    int h0 = startX;
    int i0 = startY;
    Move last = MoveDown;  // so that the first step tries right first
    while (points.count < maxPoints)
    {
        bool moved = false;
        for (int t = 0; t < 4 && !moved; ++t)
        {
            Move move = Move((FirstTryAfter[last] + t) % 4);
            switch (move)
            {
            case MoveUp:
                if (i0 != y1 && h0 != x0 && (h0 >= x1 || !inside(h0, i0)) && (h0 < 1 || inside(h0 - 1, i0)))
                {
                    ++i0;
                    moved = true;
                }
                break;
            case MoveRight:
                if (h0 != x1 && i0 != y1 && inside(h0, i0) && (i0 <= y0 || !inside(h0, i0 - 1)))
                {
                    ++h0;
                    moved = true;
                }
                break;
            case MoveDown:
                if (i0 != y0 && h0 != x1 && inside(h0, i0 - 1) && (h0 <= x0 || !inside(h0 - 1, i0 - 1)))
                {
                    --i0;
                    moved = true;
                }
                break;
            case MoveLeft:
                if (h0 != x0 && i0 != y0 && inside(h0 - 1, i0 - 1) && (i0 >= y1 || !inside(h0 - 1, i0)))
                {
                    --h0;
                    moved = true;
                }
                break;
            }
            if (moved)
                last = move;
        }
        if (!moved || (h0 == startX && i0 == startY))
            break;
        points.Add(VectorF(float(h0), float(i0)));
    }
    return points.count > 2;
}

}  // namespace SLV
