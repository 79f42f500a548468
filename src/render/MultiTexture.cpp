// The multi-texture tool: a series Name01, Name02, ... of equal pictures
// becomes one sheet Name01_mt (numbered again when that file exists), laid
// out row by row from the top-left.
#include "render/MultiTexture.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "foundation/Drives.h"
#include "foundation/Strings.h"
#include "render/Picture.h"
#include "render/Texture.h"
#include "render/TextureMan.h"

namespace SLV {

namespace {

constexpr int MaxSheetSide = 2048;
// The series search gives up after this many names that are no frame.
constexpr int MaxFrameMisses = 200;
// Sheet names tried before saving gives up.
constexpr int MaxSheetNameTries = 10000;

struct SheetCandidate
{
    int64_t width = 0;
    int64_t height = 0;
    int64_t wastedFrames = 0;
    int64_t wastedArea = 0;
};

// The candidate of this size when it can hold the frames.
bool MakeCandidate(int64_t width, int64_t height, VectorI frame, int64_t count, SheetCandidate& out)
{
    const int64_t frameArea = int64_t(frame.mX) * frame.mY * count;
    const int64_t columns = width / frame.mX;
    const int64_t rows = height / frame.mY;
    if (width * height < frameArea || columns <= 0 || rows <= 0 || columns * rows < count)
        return false;
    out = {width, height, columns * rows - count, width * height - frameArea};
    return true;
}

// The frame's texture with its picture loaded; null when it is missing or does not load.
Picture* LoadFramePicture(TextureMan& manager, const std::u16string& name)
{
    Texture* texture = manager.FindTexture(name);
    // Only the picture is needed: loading the texture itself would mark it loaded without a reference.
    if (!texture || !texture->LoadPicture())
        return nullptr;
    return texture->mPicture;
}

// Picture::Blit lays a picture's rows top-down from its position, which turns
// each frame upside down; turning every band of cells back keeps the frames
// upright while frame 0 stays in the top-left cell.
void TurnCellBands(Picture& sheet, int bandHeight)
{
    const size_t rowBytes = size_t(sheet.mStoredSize.mX) * 4;
    for (int low = 0; low + bandHeight <= sheet.mStoredSize.mY; low += bandHeight)
        for (int a = low, b = low + bandHeight - 1; a < b; ++a, --b)
            std::swap_ranges(sheet.mPixels.data + size_t(a) * rowBytes, sheet.mPixels.data + size_t(a + 1) * rowBytes,
                             sheet.mPixels.data + size_t(b) * rowBytes);
}

}  // namespace

bool ComputeMultiTextureLayout(VectorI frameSize, int frameCount, VectorI& sheetSize, int& columns)
{
    if (frameSize.mX <= 0 || frameSize.mY <= 0 || frameCount <= 0)
        return false;
    bool found = false;
    SheetCandidate best;
    for (int64_t h = 1; h <= MaxSheetSide; h *= 2)
        for (int64_t w = 1; w <= MaxSheetSide; w *= 2)
        {
            SheetCandidate c;
            if (!MakeCandidate(w, h, frameSize, frameCount, c))
                continue;
            // Later candidates win ties.
            if (!found || (c.wastedFrames <= best.wastedFrames && c.wastedArea <= best.wastedArea))
                best = c;
            found = true;
        }
    if (!found)
        return false;

    SheetCandidate chosen;
    bool any = false;
    for (int64_t h = 1; h <= MaxSheetSide; h *= 2)
        for (int64_t w = 1; w <= MaxSheetSide; w *= 2)
        {
            SheetCandidate c;
            if (!MakeCandidate(w, h, frameSize, frameCount, c) || c.wastedFrames != best.wastedFrames ||
                c.wastedArea != best.wastedArea)
                continue;
            const int64_t diff = std::llabs(c.width - c.height);
            const int64_t chosenDiff = std::llabs(chosen.width - chosen.height);
            if (!any || diff < chosenDiff || (diff == chosenDiff && c.width > chosen.width))
                chosen = c;
            any = true;
        }
    columns = int(chosen.width / frameSize.mX);
    const int rows = (frameCount - 1) / columns + 1;
    sheetSize = {columns * frameSize.mX, rows * frameSize.mY};
    return true;
}

void TextureMan::CreateMultiTexture(std::string& message)
{
    if (mSelectedTexture.empty())
    {
        message = "No texture selected!";
        return;
    }
    const Picture* first = LoadFramePicture(*this, mSelectedTexture);
    if (!first)
    {
        message = "Error loading selected picture!";
        return;
    }
    const VectorI frameSize = first->mFullSize;
    const std::u16string extension = u"." + GetExtensionW(mSelectedTexture);
    const std::u16string base = RemoveExtensionW(mSelectedTexture);

    std::vector<std::u16string> frames{base + extension};
    std::u16string numbered = base;
    for (int misses = 0; misses <= MaxFrameMisses;)
    {
        numbered = IncrementNameNumberW(numbered);
        const std::u16string name = numbered + extension;
        const Picture* picture = LoadFramePicture(*this, name);
        if (!picture)
        {
            ++misses;
            continue;
        }
        if (!(picture->mFullSize == frameSize))
        {
            message = "Pictures must be the same size! Wrong size found in picture: " + WStringToString(name);
            return;
        }
        frames.push_back(name);
    }
    if (frames.size() == 1)
    {
        message = "Found no frames for this picture!";
        return;
    }

    VectorI sheetSize;
    int columns = 0;
    if (!ComputeMultiTextureLayout(frameSize, int(frames.size()), sheetSize, columns))
    {
        message = "Could not create multi-texture! (pictures too big?)";
        return;
    }
    Picture sheet;
    if (!sheet.CreateBlank(sheetSize))
    {
        message = "Could not create multi-texture! (pictures too big?)";
        return;
    }
    for (size_t k = 0; k < frames.size(); ++k)
    {
        const Picture* picture = LoadFramePicture(*this, frames[k]);
        if (!picture)
        {
            message = "Error loading picture: " + WStringToString(frames[k]);
            return;
        }
        VectorI at{int(k % size_t(columns)) * frameSize.mX, int(k / size_t(columns)) * frameSize.mY};
        sheet.Blit(at, *picture, false);
    }
    TurnCellBands(sheet, frameSize.mY);

    std::u16string output = base + u"_mt";
    int tries = 0;
    while (FileExists(u"DATA:Textures\\" + output + extension) && ++tries < MaxSheetNameTries)
        output = IncrementNameNumberW(output);
    const bool saved = tries < MaxSheetNameTries &&
                       SaveTexturePNG(output + extension, sheet.mPixels.data, sheet.mStoredSize, VectorI());
    message = saved ? "Picture successfully created: " + WStringToString(output) : "Error saving the picture";
}

}  // namespace SLV
