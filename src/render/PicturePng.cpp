// PNG writers: pixel blocks are bottom-up, PNG rows top-down.
#include "render/Picture.h"

#include <cstring>

#include <stb_image_resize.h>
#include <stb_image_write.h>

#include "foundation/Drives.h"
#include "foundation/File.h"

namespace SLV {

namespace {

struct PngSink
{
    File* file = nullptr;
    bool written = false;
};

// Called by the PNG encoder for each piece of output; context is the PngSink that WritePng passes
// in.
void AppendPng(void* context, void* data, int size)
{
    auto* sink = static_cast<PngSink*>(context);
    if (!sink->file->IsXmlMode())
        sink->file->SaveBytes(data, size);
    // Tells that the encoder delivered output, not that the file stored it.
    sink->written = true;
}

// Encodes tightly packed top-down rows.
bool WritePng(const uint8_t* topDown, VectorI size, int channels, File& file)
{
    // The sink lives on the stack, which is enough because stb makes its calls to AppendPng before
    // it returns. Stride 0 means that the rows are packed without padding.
    PngSink sink{&file, false};
    return stbi_write_png_to_func(AppendPng, &sink, size.mX, size.mY, channels, topDown, 0) != 0 && sink.written;
}

bool IsSaneSize(VectorI size)
{
    // The product is taken in 64 bits so that a large width and height cannot wrap around and slip
    // under the limit.
    return size.mX > 0 && size.mY > 0 && int64_t(size.mX) * size.mY <= MaxPictureFilePixels;
}

}  // namespace

void CopyRowsFlipped(const uint8_t* source, VectorI size, int channels, BasicArray<uint8_t>& destination)
{
    if (!source || !IsSaneSize(size) || channels <= 0)
    {
        // Bad input leaves an empty destination that keeps its capacity, so old pixels are never
        // taken for a result.
        destination.SetSize(0, destination.capacity);
        return;
    }
    size_t rowBytes = size_t(size.mX) * size_t(channels);
    int bytes = int(rowBytes * size_t(size.mY));
    destination.SetSize(bytes, bytes);
    // With three rows, destination row 0 takes source row 2, row 1 stays in the middle and row 2
    // takes source row 0. The same copy therefore turns either row order into the other.
    for (int y = 0; y < size.mY; ++y)
        std::memcpy(destination.data + size_t(y) * rowBytes, source + size_t(size.mY - 1 - y) * rowBytes, rowBytes);
}

bool IsUniformPixels(const uint8_t* pixels, VectorI size, bool rgba)
{
    // A single pixel does not count as uniform, while a strip such as 1 by 5 is compared like any
    // other block.
    if (!pixels || (size.mX <= 1 && size.mY <= 1) || size.mX <= 0 || size.mY <= 0)
        return false;
    size_t stride = rgba ? 4 : 3;
    size_t count = size_t(size.mX) * size_t(size.mY);
    // Comparing with the first pixel is enough for equality throughout. With rgba the alpha byte
    // takes part, so a difference in alpha alone gives false.
    for (size_t i = 1; i < count; ++i)
        if (std::memcmp(pixels, pixels + i * stride, stride) != 0)
            return false;
    return true;
}

bool EncodePNG(const uint8_t* pixels, VectorI size, bool rgba, VectorI targetSize, File* file, bool* outUniform)
{
    if (!pixels || !file || !IsSaneSize(size))
        return false;
    int channels = rgba ? 4 : 3;
    const uint8_t* block = pixels;
    BasicArray<uint8_t> resized;
    // A default targetSize, or one equal to size, means no resizing, and the caller's pixels are
    // used directly.
    if (!(targetSize == VectorI()) && !(targetSize == size))
    {
        if (!IsSaneSize(targetSize))
            return false;
        int bytes = targetSize.mX * targetSize.mY * channels;
        resized.SetSize(bytes, bytes);
        if (!stbir_resize_uint8(pixels, size.mX, size.mY, 0, resized.data, targetSize.mX, targetSize.mY, 0, channels))
            return false;
        // From here on block and size describe the resized copy, so the uniform test and the flip
        // both see what gets written.
        block = resized.data;
        size = targetSize;
    }
    // Left untouched when an earlier check or the resize fails, so the caller must not read it
    // after such a failure.
    if (outUniform)
        *outUniform = IsUniformPixels(block, size, rgba);
    BasicArray<uint8_t> flipped;
    CopyRowsFlipped(block, size, channels, flipped);
    return WritePng(flipped.data, size, channels, *file);
}

bool Picture::SaveToFile(File* file) const
{
    // The block must hold at least width times height times channels bytes, or the row copy would
    // read past its end.
    if (!file || mPixels.count == 0 || (mChannels != 3 && mChannels != 4) || !IsSaneSize(mStoredSize) ||
        int64_t(mStoredSize.mX) * mStoredSize.mY * mChannels > mPixels.count)
        return false;
    BasicArray<uint8_t> flipped;
    CopyRowsFlipped(mPixels.data, mStoredSize, mChannels, flipped);
    return WritePng(flipped.data, mStoredSize, mChannels, *file);
}

bool SaveTexturePNG(const std::u16string& name, const uint8_t* rgba, VectorI size, VectorI targetSize)
{
    File file;
    // Encoding comes before the path is resolved, and the disk is reached only by the last step,
    // so a failure on the way leaves any existing file alone.
    if (!EncodePNG(rgba, size, true, targetSize, &file, nullptr))
        return false;
    // Empty for a name that climbs out of the data folder.
    std::u16string path = ResolvePath(u"Textures\\" + name);
    if (path.empty())
        return false;
    return file.SaveFullPath(path);
}

}  // namespace SLV
