// Feeds arbitrary bytes to the picture readers: decoding (PNG and JPEG), then
// everything that walks a decoded picture (frames, region fill, outline
// tracing, texture pixel copies, PNG writing, blitting), and the texture name
// parser with its frame geometry. Seeds: the picture fixtures (PictureTest).
#include <cstdint>
#include <cstdio>
#include <string>

#include "foundation/File.h"
#include "render/Picture.h"
#include "render/Texture.h"

using namespace SLV;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Refused files are reported on the debugger output (stderr).
    if (FILE* quiet = std::fopen("/dev/null", "w"))
        stderr = quiet;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    Picture picture;
    if (picture.Decode(data, int(size), u"fuzz.png"))
    {
        if (picture.mChannels != 4 || picture.mPixels.count < picture.mStoredSize.mX * picture.mStoredSize.mY * 4)
            __builtin_trap();
        VectorI first = picture.GetFirstOpaquePixel();
        PictureFrame* frame = picture.GetFrame(first);
        PictureFrame* bounds = picture.GetFrame({0, 0});
        BasicArray<VectorF> points;
        RectI rect = picture.mBounds;
        picture.TraceOutline(points, 1, rect, {-1, -1});
        if (frame)
        {
            RectI frameRect = frame->mRect;
            picture.TraceOutline(points, 128, frameRect, first);
            BasicArray<uint8_t> copy;
            picture.GetTexturePixelData(frame->mSize, copy, frame->mRect, first);
        }
        if (bounds)
        {
            BasicArray<uint8_t> copy;
            picture.GetTexturePixelData({64, 64}, copy, RectI(-3, -3, 61, 61), {-1, -1});
        }
        File png;
        picture.SaveToFile(&png);
        Picture blank;
        if (blank.CreateBlank({37, 23}))
        {
            VectorI at{-5, 3};
            blank.Blit(at, picture, true);
        }
    }

    // The same bytes as a texture name, shown from the picture when there is one.
    std::u16string name;
    for (size_t i = 0; i < size && i < 256; ++i)
        name += char16_t(int8_t(data[i]));
    Texture texture;
    texture.SetName(name);
    if (picture.mLoaded)
    {
        texture.mPicture = &picture;
        texture.UpdateFrameGeometry();
        texture.GetColorAt({0.5f, 0.5f});
        texture.PixelToUV(1.0f, 1.0f);
    }
    return 0;
}
