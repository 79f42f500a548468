// The Layer and LayerList records.
#include <cmath>
#include <string>

#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "world/LayerList.h"

namespace SLV {

namespace {

// Reads through a local, so a failed read leaves value as it was. A value that is read but is
// infinite or NaN becomes 0, not the earlier value.
void LoadFinite(File& file, float& value)
{
    float read = value;
    if (!file.LoadFloat(read))
        return;
    if (!std::isfinite(read))
    {
        SLVLogger::Error("Layer::Load() - a value is not a finite number; 0 is used");
        read = 0.0f;
    }
    value = read;
}

void LoadRect(File& file, RectF& rect)
{
    LoadFinite(file, rect.mP1.mX);
    LoadFinite(file, rect.mP1.mY);
    LoadFinite(file, rect.mP2.mX);
    LoadFinite(file, rect.mP2.mY);
}

}  // namespace

// The order of the calls is the format: Load reads the fields back in this same sequence, so a
// field added here needs a matching read at the same place, gated by a higher version.
void Layer::Save(File& file) const
{
    file.SaveUChar(RecordVersion);
    file.SaveInt(mIndex);
    file.SaveFloat(mParallaxFactor);
    file.SaveFloat(mFixedZooming);
    file.SaveBool(mVisible);
    file.SaveBool(mLocked);
    file.SaveFloat(mViewPosition.mX);
    file.SaveFloat(mViewPosition.mY);
    file.SaveFloat(mViewRect.mP1.mX);
    file.SaveFloat(mViewRect.mP1.mY);
    file.SaveFloat(mViewRect.mP2.mX);
    file.SaveFloat(mViewRect.mP2.mY);
    file.SaveFloat(mViewAngle);
    file.SaveInt(mLightingType);
    file.SaveBool(mRotateWithDayLight);
    file.SaveBool(mParallaxFade);
    file.SaveFloat(mParallaxFadeInnerZoomLimit);
    file.SaveFloat(mParallaxFadeOuterZoomLimit);
    file.SaveFloat(mScaleWithZoomOut);
    file.SaveUChar(mEditColor.mRed);
    file.SaveUChar(mEditColor.mGreen);
    file.SaveUChar(mEditColor.mBlue);
    file.SaveString(mNotes);
}

// Returns false only when the version byte cannot be read. Fields that an older record does not
// hold keep the value the layer already has, except the edit colour and the notes, which get
// defaults here.
bool Layer::Load(File& file)
{
    uint8_t version = 0;
    if (!file.LoadByte(version))
        return false;
    file.LoadInt(mIndex);
    // Read into a local so that the stored value passes through the setter instead of going
    // straight into the field.
    float factor = mParallaxFactor;
    LoadFinite(file, factor);
    SetParallaxFactor(factor);
    LoadFinite(file, mFixedZooming);
    file.LoadBool(mVisible);
    if (version >= 2)
        file.LoadBool(mLocked);
    // Binary records of version 3 have five bytes to pass over here. The minimum stops at the end
    // of the file: at position 98 of 100 the seek goes to 100, not 103.
    if (version == 3 && !file.IsXmlMode())
        file.Seek(std::min(file.GetSize(), file.GetPosition() + 5));
    LoadFinite(file, mViewPosition.mX);
    LoadFinite(file, mViewPosition.mY);
    LoadRect(file, mViewRect);
    LoadFinite(file, mViewAngle);
    if (version >= 5)
        file.LoadInt(mLightingType);
    if (version >= 6)
        file.LoadBool(mRotateWithDayLight);
    if (version >= 7)
        file.LoadBool(mParallaxFade);
    // The fields follow file order, not version order, so the version 9 pair comes before the
    // version 8 value.
    if (version >= 9)
    {
        LoadFinite(file, mParallaxFadeInnerZoomLimit);
        LoadFinite(file, mParallaxFadeOuterZoomLimit);
    }
    if (version >= 8)
        LoadFinite(file, mScaleWithZoomOut);
    // The colour for records below version 10 depends on the parallax factor, so this has to stay
    // after SetParallaxFactor.
    mEditColor = mParallaxFactor == 1.0f ? ColorRGB(34, 34, 34) : ColorRGB(16, 16, 16);
    if (version >= 10)
    {
        file.LoadByte(mEditColor.mRed);
        file.LoadByte(mEditColor.mGreen);
        file.LoadByte(mEditColor.mBlue);
    }
    mNotes.clear();
    if (version >= 11)
        file.LoadString(mNotes);
    // Sine and cosine are not stored; they must be derived again whenever the angle is loaded.
    mViewSin = std::sin(mViewAngle);
    mViewCos = std::cos(mViewAngle);
    return true;
}

void LayerList::Save(File& file) const
{
    file.SaveUChar(RecordVersion);
    file.SaveInt(mLowest);
    file.SaveInt(mHighest);
    file.SaveInt(mLayers.count);
    for (int32_t i = 0; i < mLayers.count; ++i)
        mLayers.data[i]->Save(file);
    file.SaveInt(mLayers.selected);
}

// Empties the list first. Every failure ends in the default layers and false, so a caller is never
// left with a half-read list.
bool LayerList::Load(File& file)
{
    DeleteAllLayers();
    uint8_t version = 0;
    int32_t lowest = 0;
    int32_t highest = 0;
    int32_t count = 0;
    if (!file.LoadByte(version) || !file.LoadInt(lowest) || !file.LoadInt(highest) || !file.LoadInt(count))
    {
        SLVLogger::Error("LayerList::Load() - the layer record is cut short; the default layers are used");
        ResetToDefaults();
        return false;
    }
    // The range must name exactly the stored layers, with the main layer in it.
    if (lowest > 0 || highest < 0 || count < 1 || int64_t(highest) - lowest + 1 != count ||
        (!file.IsXmlMode() && count > file.GetSize() - file.GetPosition()))
    {
        // A range of -2 to 3 needs a count of 6. The sum is done in 64 bits because the span of
        // two extreme 32-bit values would overflow. In a binary file each layer takes at least its
        // version byte, so a count above the bytes left is refused before any layer is made.
        SLVLogger::Error("LayerList::Load() - the layer range " + std::to_string(lowest) + " to " +
                         std::to_string(highest) + " does not match the " + std::to_string(count) +
                         " layers stored; the default layers are used");
        ResetToDefaults();
        return false;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        Layer* layer = mLayers.AddNew();
        if (!layer || !layer->Load(file))
        {
            SLVLogger::Error("LayerList::Load() - a layer record is missing; the default layers are used");
            ResetToDefaults();
            return false;
        }
    }
    mLowest = lowest;
    mHighest = highest;
    // A missing or out-of-range selection is not an error; the list just keeps the selection it
    // has.
    int32_t selected = -1;
    if (file.LoadInt(selected) && selected >= 0 && selected < mLayers.count)
        mLayers.selected = selected;
    // A list with every layer hidden is shown in full instead.
    bool anyVisible = false;
    for (int32_t i = 0; i < mLayers.count; ++i)
        anyVisible = anyVisible || mLayers.data[i]->mVisible;
    if (!anyVisible)
        for (int32_t i = 0; i < mLayers.count; ++i)
            mLayers.data[i]->mVisible = true;
    // The place in the list decides the index, whatever each record stored: with mLowest at -2 the
    // third layer gets index 0, the main layer.
    for (int32_t i = 0; i < mLayers.count; ++i)
        mLayers.data[i]->mIndex = i + mLowest;
    return true;
}

}  // namespace SLV
