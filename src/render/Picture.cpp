/*
 * Turns PNG and JPEG files into RGBA pixels, bottom row first, and offers edits on them. Load
 * reads a file and hands its bytes to Decode, which checks them, shrinks large pictures, then
 * trims and bleeds RGBA or expands RGB. mFullSize is the untrimmed size, mStoredSize the size of
 * the rows in mPixels, and mBounds the place of those rows in the full picture, so the three must
 * change together. UpdateFloatSizes has to follow such a change, and CountBytes and UncountBytes
 * keep the manager's byte total in step.
 */
#include "render/Picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <stb_image.h>
#include <stb_image_resize.h>

#include "foundation/File.h"
#include "platform/win/PngChunks.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "render/PictureMan.h"

namespace SLV {

Picture::Picture() : mRoot(u"DATA:") {}

Picture::~Picture()
{
    UncountBytes();
}

// Derives the float copies from the integer sizes. mInvRootArea is one over the square root of the
// area: 64 x 16 gives 1/32. The area is computed in double because the product could overflow an
// int, and an empty picture gets 1 instead of a division by zero.
void Picture::UpdateFloatSizes()
{
    mFullSizeF = mFullSize.GetVectorF();
    double area = double(mFullSize.mX) * double(mFullSize.mY);
    mInvRootArea = area > 0.0 ? float(1.0 / std::sqrt(area)) : 1.0f;
    mBoundsF = mBounds.GetRectF();
    mStoredSizeF = mStoredSize.GetVectorF();
}

// Takes the earlier share off first, so calling it twice does not count the pixels twice.
void Picture::CountBytes()
{
    UncountBytes();
    mCountedBytes = mPixels.count;
    if (gPictureMan)
        gPictureMan->mByteTotal += mCountedBytes;
}

// Subtracts the remembered number and not mPixels.count, which may have changed since. Zeroing it
// makes a second call harmless.
void Picture::UncountBytes()
{
    if (gPictureMan)
        gPictureMan->mByteTotal -= mCountedBytes;
    mCountedBytes = 0;
}

namespace {

// The stb_image in use trusts a JPEG's huffman tables: it writes past them
// when they claim more than 256 codes, and decodes a scan with a table that was
// never defined from uninitialised memory (newer stb checks both). Such files
// are refused before stb reads them, its header query included. The walk
// follows stb's: segments by their length, entropy-coded data up to the next
// marker.
bool JpegTablesFit(const uint8_t* p, int n)
{
    // stb takes any number of fill bytes before the start marker.
    int i = 0;
    while (i < n && p[i] == 0xFF)
        ++i;
    // Anything that does not start like a JPEG passes, a PNG included, and is left to the later
    // checks.
    if (i == 0 || i >= n || p[i] != 0xD8)
        return true;
    ++i;
    // First index 0 is for DC tables and 1 for AC tables, each with four slots. Tables add up over
    // the whole file, since a scan may use one defined long before it.
    bool defined[2][4] = {};
    while (i + 1 < n)
    {
        if (p[i] != 0xFF)
        {
            // Entropy-coded bytes after a scan header are stepped over here one at a time.
            ++i;
            continue;
        }
        uint8_t marker = p[i + 1];
        // Fill bytes, stuffed zeros, restart markers and markers without a segment.
        if (marker == 0xFF)
        {
            // Moves by one byte only, because the second 0xFF may itself begin the marker.
            ++i;
            continue;
        }
        if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7))
        {
            i += 2;
            continue;
        }
        if (marker == 0xD9)
            return true;
        // Too short to hold a segment length; a file cut off here is left to stb.
        if (i + 3 >= n)
            return true;
        // The length is big-endian and includes its own two bytes, so less than 2 is impossible. A
        // marker at 2 with length 67 ends at 2 + 2 + 67 = 71.
        int length = (p[i + 2] << 8) | p[i + 3];
        if (length < 2)
            return false;
        int end = i + 2 + length;
        // One segment may hold several tables, each made of a class and slot byte, 16 code counts
        // and then the symbols.
        if (marker == 0xC4)
            for (int q = i + 4; q < end && q < n;)
            {
                int codes = 0;
                // Counts beyond the end of the data are taken as zero, so nothing is read past the
                // buffer.
                for (int k = 1; k <= 16; ++k)
                    codes += q + k < n ? p[q + k] : 0;
                if (codes > 256)
                    return false;
                // The class is in the high four bits and the slot in the low four; the test keeps
                // both inside the array.
                if ((p[q] >> 4) <= 1 && (p[q] & 15) <= 3)
                    defined[p[q] >> 4][p[q] & 15] = true;
                // One byte for class and slot, 16 for the counts, then one per code.
                q += 17 + codes;
            }
        else if (marker == 0xDA)
        {
            // The component count is followed by two bytes per component and then the first and
            // last coefficient of the scan. With 3 components, spectrum is i + 11.
            int count = i + 4 < n ? p[i + 4] : 0;
            int spectrum = i + 5 + 2 * count;
            // The component bytes all lie before spectrum, so this test covers the reads in the
            // loop below too.
            if (spectrum + 1 >= n)
                return false;
            // A scan from 0 to 63 needs both kinds of table, while a progressive scan from 0 to 0
            // needs only DC.
            bool needDC = p[spectrum] == 0;
            bool needAC = p[spectrum + 1] != 0;
            for (int c = 0; c < count; ++c)
            {
                int tables = p[i + 6 + 2 * c];
                // Slot numbers above 3 are passed over, as they would index outside the array.
                if ((needDC && (tables >> 4) <= 3 && !defined[0][tables >> 4]) ||
                    (needAC && (tables & 15) <= 3 && !defined[1][tables & 15]))
                    return false;
            }
        }
        i = end;
    }
    return true;
}

}  // namespace

// The result is false in every case, so callers can report and fail in one statement. A null or
// empty reason is replaced by a general one.
bool Picture::Refuse(const std::u16string& name, const char* reason)
{
    // Once per file: a scene may ask for the same picture at every frame.
    ReportFileProblem(name, "Picture file refused: " + WStringToString(name) + " (" +
                                (reason && *reason ? reason : "undecodable data") + ")");
    return false;
}

// A failure is remembered, so repeated calls do not read a bad file again; only a direct Load or
// Decode tries anew.
bool Picture::EnsureLoaded()
{
    if (mLoaded)
        return true;
    if (mLoadFailed || mName.empty())
        return false;
    return Load(mName, false);
}

bool Picture::Load(const std::u16string& name, bool clearFrames)
{
    // Marked as failed from the start, so each early return leaves the right state; only success
    // turns the flags round.
    mLoaded = 0;
    mLoadFailed = 1;
    if (clearFrames)
        mFrames.DeleteAll();
    mRowOffsets.Free();
    if (name.empty())
        return false;

    std::u16string path = mRoot + name;
    File file;
    // A file that is being written by another program may fail once.
    if (!file.Load(path) && !file.Load(path))
        return false;
    // No bytes are passed for such a file, so Decode refuses and reports it like an empty one.
    if (file.IsXmlMode())
        return Decode(nullptr, 0, name);
    return Decode(file.GetData(), file.GetSize(), name);
}

// Checks run from cheap to costly: raw bytes, then the header, then the full decode. mName is set
// only on success; until then name serves the reports.
bool Picture::Decode(const uint8_t* bytes, int byteCount, const std::u16string& name)
{
    mLoaded = 0;
    mLoadFailed = 1;
    mRowOffsets.Free();
    // The old pixels go whatever happens: a failed load leaves none behind.
    UncountBytes();
    mPixels.Free();

    if (!bytes || byteCount <= 0)
        return Refuse(name, "no data");
    if (!JpegTablesFit(bytes, byteCount))
        return Refuse(name, "damaged JPEG tables");
    if (!PngChunksFit(bytes, size_t(byteCount)))
        return Refuse(name, "PNG chunk longer than the file");
    // The header alone first: a file that claims a huge image costs nothing.
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(bytes, byteCount, &width, &height, &channels))
        return Refuse(name, "not a readable PNG or JPEG picture");
    // The product is taken in 64 bits so that it cannot overflow before it is compared.
    if (width <= 0 || height <= 0 || width > MaxPictureFileSide || height > MaxPictureFileSide ||
        int64_t(width) * height > MaxPictureFilePixels)
        return Refuse(name, "picture too large");
    if (channels != 3 && channels != 4)
        return Refuse(name, "only RGB and RGBA pictures are read");

    // Bottom row first for this decode only: stb's switch is shared, and the
    // other decoders (the page frames on their own thread, the window icon)
    // want the file's order.
    stbi_set_flip_vertically_on_load_thread(1);
    int w = 0;
    int h = 0;
    int c = 0;
    // The final 0 keeps the file's own channel count, which c then reports.
    uint8_t* decoded = stbi_load_from_memory(bytes, byteCount, &w, &h, &c, 0);
    // Switched back before the result is looked at, so no return path leaves it on for this
    // thread.
    stbi_set_flip_vertically_on_load_thread(0);
    if (!decoded)
        return Refuse(name, stbi_failure_reason());
    // The limits were checked against the header's size, so a decode that disagrees with it is not
    // used.
    if (w != width || h != height || (c != 3 && c != 4))
    {
        stbi_image_free(decoded);
        return Refuse(name, "inconsistent picture header");
    }

    int newWidth = w;
    int newHeight = h;
    // The smaller of the two ratios fits both sides and keeps the proportions: a picture twice as
    // wide as the limit is halved in both directions. The lower clamp matters for very thin
    // pictures, whose short side could round to 0.
    if (w > MaxPictureSide || h > MaxPictureSide)
    {
        float f = std::min(float(MaxPictureSide) / float(w), float(MaxPictureSide) / float(h));
        newWidth = std::clamp(int(roundf(float(w) * f)), 1, MaxPictureSide);
        newHeight = std::clamp(int(roundf(float(h) * f)), 1, MaxPictureSide);
    }
    // Room for the RGBA form: three-channel pixels are expanded in place.
    int rgbaBytes = newWidth * newHeight * 4;
    mPixels.SetSize(newWidth * newHeight * c, rgbaBytes);
    if (newWidth != w || newHeight != h)
        stbir_resize_uint8(decoded, w, h, 0, mPixels.data, newWidth, newHeight, 0, c);
    else
        std::memcpy(mPixels.data, decoded, size_t(w) * size_t(h) * size_t(c));
    stbi_image_free(decoded);

    mName = name;
    mLoaded = 1;
    mLoadFailed = 0;
    mFullSize = {newWidth, newHeight};
    mStoredSize = mFullSize;
    mBounds = {0, 0, newWidth, newHeight};
    mChannels = c;
    mFileChannels = c;
    if (c == 4)
    {
        // Trimming comes first so that the next two steps touch only the kept pixels. Hidden
        // colours are cleared before bleeding, because clearing afterwards would wipe out the
        // colours just spread.
        Trim();
        uint8_t* p = mPixels.data;
        for (int i = 0; i < mPixels.count; i += 4)
            if (p[i + 3] == 0)
                p[i] = p[i + 1] = p[i + 2] = 0;
        BleedTransparentColors();
    }
    else
        ExpandToRGBA();
    UpdateFloatSizes();
    // Counted last, when trimming or expanding has settled the size of the array.
    CountBytes();
    return true;
}

// The name and sizes stay and mLoadFailed is not touched, so EnsureLoaded can bring a loaded
// file's pixels back later.
void Picture::FreePixels()
{
    mLoaded = 0;
    UncountBytes();
    mPixels.Free();
    mRowOffsets.Free();
}

// Takes RGBA rows in the order given, resized if targetSize differs; a default targetSize keeps
// the original size. All tests come before the first change, so a refusal leaves the picture as it
// was. rgba must not point into mPixels, which is resized before the copy.
bool Picture::SetPixels(const uint8_t* rgba, VectorI size, VectorI targetSize)
{
    if (!rgba || size.mX <= 0 || size.mY <= 0 || int64_t(size.mX) * size.mY > MaxPictureFilePixels)
        return false;
    VectorI result = size;
    if (!(targetSize == VectorI()) && !(targetSize == size))
    {
        if (targetSize.mX <= 0 || targetSize.mY <= 0 || int64_t(targetSize.mX) * targetSize.mY > MaxPictureFilePixels)
            return false;
        result = targetSize;
    }
    UncountBytes();
    int bytes = result.mX * result.mY * 4;
    mPixels.SetSize(bytes, bytes);
    if (result == size)
        std::memcpy(mPixels.data, rgba, size_t(bytes));
    else
        stbir_resize_uint8(rgba, size.mX, size.mY, 0, mPixels.data, result.mX, result.mY, 0, 4);
    mRowOffsets.Free();
    // The pixels no longer belong to a file, so EnsureLoaded must not find a name to reload.
    mName.clear();
    mLoaded = 1;
    mLoadFailed = 0;
    mFullSize = result;
    mStoredSize = result;
    mBounds = {0, 0, result.mX, result.mY};
    mChannels = 4;
    UpdateFloatSizes();
    return true;
}

// Gives a fully transparent black sheet, ready as a target for Blit. A refused size leaves the
// picture unchanged.
bool Picture::CreateBlank(VectorI size)
{
    if (size.mX <= 0 || size.mY <= 0 || int64_t(size.mX) * size.mY > MaxPictureFilePixels)
        return false;
    UncountBytes();
    int bytes = size.mX * size.mY * 4;
    mPixels.SetSize(bytes, bytes);
    std::memset(mPixels.data, 0, size_t(bytes));
    mRowOffsets.Free();
    mName.clear();
    mFullSize = size;
    mStoredSize = size;
    mBounds = {0, 0, size.mX, size.mY};
    mChannels = 4;
    UpdateFloatSizes();
    return true;
}

// Coordinates count within the stored rows, not the full picture. With a stored width of 10, (3,
// 2) is pixel 23 and starts at byte 92. An index outside the array gives a default colour.
ColorRGBA Picture::GetPixel(int x, int y) const
{
    int64_t index = (int64_t(y) * mStoredSize.mX + x) * mChannels;
    if (mChannels < 4 || index < 0 || index + 4 > mPixels.count)
        return {};
    const uint8_t* p = mPixels.data + index;
    return {p[0], p[1], p[2], p[3]};
}

// Searches from stored row 0 and answers in full-picture coordinates with Y counted from the
// opposite end. For a full height of 100 and bounds starting at Y 10, a hit in row 0 gives Y = 100
// - 10 - 0 - 1 = 89. No hit gives (-1, -1).
VectorI Picture::GetFirstOpaquePixel() const
{
    int w = mStoredSize.mX;
    int h = mStoredSize.mY;
    if (mChannels != 4 || w <= 0 || h <= 0 || int64_t(w) * h * 4 > mPixels.count)
        return {-1, -1};
    for (int row = 0; row < h; ++row)
    {
        const uint8_t* p = mPixels.data + size_t(row) * size_t(w) * 4;
        for (int x = 0; x < w; ++x)
            if (p[x * 4 + 3] != 0)
                return {x + mBounds.mP1.mX, mFullSize.mY - mBounds.mP1.mY - row - 1};
    }
    return {-1, -1};
}

// The box is half-open: a single visible pixel at (3, 5) gives {3, 5, 4, 6}. When nothing is
// visible the result is false and box is not written.
bool Picture::FindOpaqueBox(RectI& box) const
{
    int w = mStoredSize.mX;
    int h = mStoredSize.mY;
    if (mChannels != 4 || w <= 0 || h <= 0 || int64_t(w) * h * 4 > mPixels.count)
        return false;
    auto rowHasAlpha = [&](int row) {
        const uint8_t* p = mPixels.data + size_t(row) * size_t(w) * 4;
        for (int x = 0; x < w; ++x)
            if (p[x * 4 + 3] != 0)
                return true;
        return false;
    };
    int y0 = 0;
    while (y0 < h && !rowHasAlpha(y0))
        ++y0;
    if (y0 == h)
        return false;
    int y1 = h;
    // Needs no lower limit, since row y0 is known to have a visible pixel and stops it.
    while (!rowHasAlpha(y1 - 1))
        --y1;
    // Starts inside out, so the first visible pixel sets both edges.
    int x0 = w;
    int x1 = 0;
    for (int row = y0; row < y1; ++row)
    {
        const uint8_t* p = mPixels.data + size_t(row) * size_t(w) * 4;
        for (int x = 0; x < w; ++x)
            if (p[x * 4 + 3] != 0)
            {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x + 1);
            }
    }
    box = {x0, y0, x1, y1};
    return true;
}

// mPixels must still hold the whole picture, because the stored size and bounds are reset to the
// full size first. A wholly transparent picture is kept untrimmed.
void Picture::Trim()
{
    mStoredSize = mFullSize;
    mBounds = {0, 0, mFullSize.mX, mFullSize.mY};
    RectI box;
    if (!FindOpaqueBox(box))
    {
        UpdateFloatSizes();
        return;
    }
    // Keeps a border of one pixel where the picture has room: 10 to 20 in a width of 64 becomes 9
    // to 21. BleedTransparentColors fills that border with colour.
    box.mP1.mX = std::max(box.mP1.mX - 1, 0);
    box.mP1.mY = std::max(box.mP1.mY - 1, 0);
    box.mP2.mX = std::min(box.mP2.mX + 1, mFullSize.mX);
    box.mP2.mY = std::min(box.mP2.mY + 1, mFullSize.mY);
    mBounds = box;
    VectorI size = box.GetSize();
    if (!(size == mFullSize))
    {
        // Each kept row lies at or after its new place, so moving forwards is safe.
        size_t rowBytes = size_t(size.mX) * 4;
        for (int row = 0; row < size.mY; ++row)
            std::memmove(mPixels.data + size_t(row) * rowBytes,
                         mPixels.data + (size_t(box.mP1.mY + row) * size_t(mFullSize.mX) + size_t(box.mP1.mX)) * 4,
                         rowBytes);
        int bytes = size.mX * size.mY * 4;
        // The array is shortened only after the rows have moved, as the last ones come from beyond
        // the new end.
        mPixels.SetSize(bytes, bytes);
        mStoredSize = size;
    }
    UpdateFloatSizes();
}

// Gives each transparent pixel the average colour of its visible neighbours and leaves its alpha
// at 0. Filtering at a picture's outline then mixes in a matching colour instead of black.
void Picture::BleedTransparentColors()
{
    int w = mStoredSize.mX;
    int h = mStoredSize.mY;
    if (mChannels != 4 || w <= 0 || h <= 0 || int64_t(w) * h * 4 > mPixels.count)
        return;
    uint8_t* p = mPixels.data;
    // Filled pixels keep alpha 0, so they never feed a later one: one pass spreads colour by one pixel.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            uint8_t* pixel = p + (size_t(y) * w + x) * 4;
            if (pixel[3] != 0)
                continue;
            int r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                {
                    int nx = x + dx;
                    int ny = y + dy;
                    if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= w || ny >= h)
                        continue;
                    const uint8_t* q = p + (size_t(ny) * w + nx) * 4;
                    // Transparent neighbours are left out of both sum and count, so they do not
                    // darken the average.
                    if (q[3] == 0)
                        continue;
                    r += q[0];
                    g += q[1];
                    b += q[2];
                    ++n;
                }
            if (n > 0)
            {
                pixel[0] = uint8_t(r / n);
                pixel[1] = uint8_t(g / n);
                pixel[2] = uint8_t(b / n);
            }
        }
}

void Picture::ExpandToRGBA()
{
    if (mChannels != 3)
        return;
    int pixels = mStoredSize.mX * mStoredSize.mY;
    if (pixels <= 0 || pixels * 3 > mPixels.count)
        return;
    // The old three-byte pixels have to survive this call and the next, as they are expanded where
    // they lie.
    if (mPixels.capacity < pixels * 4 && !mPixels.SetSize(mPixels.count, pixels * 4))
        return;
    mPixels.SetSize(pixels * 4, mPixels.capacity);
    uint8_t* p = mPixels.data;
    // Backwards, so that no source pixel is overwritten before it is read.
    for (int i = pixels - 1; i >= 0; --i)
    {
        // Read into locals because source and target overlap: pixel 1 is read from bytes 3 to 5
        // and written to 4 to 7.
        uint8_t r = p[i * 3], g = p[i * 3 + 1], b = p[i * 3 + 2];
        p[i * 4] = r;
        p[i * 4 + 1] = g;
        p[i * 4 + 2] = b;
        p[i * 4 + 3] = 255;
    }
    mChannels = 4;
}

// position counts rows from the far end of the array: in a sheet 100 high, Y 10 puts source row 0
// in row 89 and the next in 88. Parts outside the sheet are clipped.
void Picture::Blit(VectorI& position, const Picture& source, bool blend)
{
    if (mChannels != 4 || (source.mChannels != 3 && source.mChannels != 4))
        return;
    int dw = mStoredSize.mX;
    int dh = mStoredSize.mY;
    int sw = source.mStoredSize.mX;
    int sh = source.mStoredSize.mY;
    int sc = source.mChannels;
    if (int64_t(dw) * dh * 4 > mPixels.count || int64_t(sw) * sh * sc > source.mPixels.count)
        return;
    // Changes the caller's variable: a trimmed source is shifted to its place in the full picture.
    // Pass a fresh position for each call.
    position += source.mBounds.mP1;
    for (int i = 0; i < sh; ++i)
    {
        int row = dh - position.mY - 1 - i;
        // Skips and does not stop, since later rows may still fall inside.
        if (row < 0 || row >= dh)
            continue;
        const uint8_t* s = source.mPixels.data + size_t(i) * size_t(sw) * size_t(sc);
        uint8_t* d = mPixels.data + size_t(row) * size_t(dw) * 4;
        for (int j = 0; j < sw; ++j)
        {
            int col = position.mX + j;
            if (col < 0 || col >= dw)
                continue;
            const uint8_t* sp = s + size_t(j) * sc;
            uint8_t* dp = d + size_t(col) * 4;
            if (sc == 3)
            {
                dp[0] = sp[0];
                dp[1] = sp[1];
                dp[2] = sp[2];
                dp[3] = 255;
                continue;
            }
            if (!blend)
            {
                std::memcpy(dp, sp, 4);
                continue;
            }
            uint8_t alpha = sp[3];
            if (alpha == 0)
                continue;
            // An empty target pixel has no colour worth mixing, so it takes the source's.
            // Otherwise the two are weighted by alpha: 100 under 200 at alpha 128 gives (100 * 127
            // + 200 * 128) / 255 = 150.
            if (alpha == 255 || dp[3] == 0)
            {
                dp[0] = sp[0];
                dp[1] = sp[1];
                dp[2] = sp[2];
            }
            else
                for (int k = 0; k < 3; ++k)
                    dp[k] = uint8_t((dp[k] * (255 - alpha) + sp[k] * alpha) / 255);
            // The larger alpha wins and the two are not added up: 100 over 128 stays 128.
            dp[3] = std::max(dp[3], alpha);
        }
    }
}

// Swaps rows from the outside in; with 5 rows two pairs trade places and the middle one stays.
// Only the pixels move, while mBounds keeps its values.
void Picture::FlipVertical()
{
    int w = mStoredSize.mX;
    int h = mStoredSize.mY;
    int c = mChannels;
    if (h < 2 || w <= 0 || c <= 0 || int64_t(w) * h * c > mPixels.count)
        return;
    size_t rowBytes = size_t(w) * size_t(c);
    BasicArray<uint8_t> row;
    row.SetSize(int(rowBytes), int(rowBytes));
    for (int y = 0; y < h / 2; ++y)
    {
        uint8_t* a = mPixels.data + size_t(y) * rowBytes;
        uint8_t* b = mPixels.data + size_t(h - 1 - y) * rowBytes;
        std::memcpy(row.data, a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, row.data, rowBytes);
    }
}

}  // namespace SLV
