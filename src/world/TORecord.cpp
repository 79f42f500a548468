// The TO record, version 24. Every older version loads; a field the version
// lacks keeps its value unless the table of versions says otherwise. Records
// come with downloaded scenes, so grid counts are checked before anything is
// sized from them and floats that are not finite become 0.
#include "world/TO.h"

#include <cmath>

#include "foundation/File.h"
#include "foundation/PathText.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"

namespace SLV {

namespace {

constexpr uint8_t TORecordVersion = 24;

// The name of an object in messages: its scene id and texture.
std::string Describe(const TO& object)
{
    return "terrain object " + std::to_string(object.mSceneId) + " (\"" + WStringToString(object.mTextureFileName) +
           "\")";
}

// A float that is not finite becomes 0; its field is noted in bad for the message.
void LoadFloat(File& file, float& value, std::string& bad, const char* field)
{
    // Starts from the present value, and a failed read returns before the field is written.
    float read = value;
    if (!file.LoadFloat(read))
        return;
    if (!std::isfinite(read))
    {
        bad += bad.empty() ? field : std::string(", ") + field;
        read = 0.0f;
    }
    value = read;
}

// Both parts are noted under one name, so a vector with two bad parts is listed twice.
void LoadVector(File& file, VectorF& value, std::string& bad, const char* field)
{
    LoadFloat(file, value.mX, bad, field);
    LoadFloat(file, value.mY, bad, field);
}

// A path whose file-name part is empty ("Rocks\") names nothing.
std::string WithFileName(const std::string& path)
{
    return GetFileNamePart(path).empty() ? std::string() : path;
}

void SkipBinary(File& file, int32_t count)
{
    // Only the binary form holds these bytes. The target is held to the file's size, so a cut-off
    // record can't seek past the end.
    if (!file.IsXmlMode())
        file.Seek(std::min(file.GetPosition() + count, file.GetSize()));
}

// Negative counts fail and 0 passes. The product is taken in 64 bits so that two large counts
// can't wrap round to a small one.
bool GridFits(VectorI grid)
{
    return grid.mX >= 0 && grid.mY >= 0 && grid.mX <= MaxTOGridCount && grid.mY <= MaxTOGridCount &&
           int64_t(grid.mX) * grid.mY <= MaxTOGridCells;
}

bool QuadIsFinite(const TOQuad& quad)
{
    for (const BezierCurve& e : quad.mEdges)
        for (const VectorF& v : {e.mStart, e.mEnd, e.mStartHandle, e.mEndHandle})
            if (!std::isfinite(v.mX) || !std::isfinite(v.mY))
                return false;
    return true;
}

}  // namespace

// The binary form has no field names, so this order is the format and Load must follow it step for
// step. A new field needs a higher version number and a test of that version in Load.
void TO::Save(File& file) const
{
    file.SaveUChar(TORecordVersion);
    file.SaveString(WStringToString(mTextureFileName));
    file.SaveString(mSceneTextureName);
    file.SaveInt(mLayer);
    mQuad.Save(file);
    file.SaveBool(mCollisions);
    file.SaveBool(mPassDynamics);
    file.SaveBool(mPassParticles);
    file.SaveFloat(mSlippery);
    file.SaveUChar(mVectorBorderMinAlpha);
    file.SaveInt(mMainMesh.mBlendMode);
    mMainMesh.mColor.Save(file);
    file.SaveBool(mSelected);
    mBackupQuad.Save(file);
    file.SaveInt(mGridSize.mX);
    file.SaveInt(mGridSize.mY);
    file.SaveBool(mFlipped);
    file.SaveName(mPhysicsMaterialName);
    file.SaveBool(mAtomizable);
    file.SaveFloat(mTextureWrap.mX);
    file.SaveFloat(mTextureWrap.mY);
    file.SaveFloat(mTextureBlur);
    file.SaveBool(mParalTex);
    file.SaveString(mParalTexFileName);
    file.SaveFloat(mParalTexScale.mX);
    file.SaveFloat(mParalTexScale.mY);
    file.SaveBool(mRingPolygon);
    file.SaveFloat(mRingRadius);
    file.SaveInt(mRingSegments);
    file.SaveFloat(mRingThickness);
    file.SaveBool(mVisible);
    file.SaveName(mZoneName);
    file.SaveString(mZoneText);
    file.SaveBool(mActiveZone);
    file.SaveName(mFadeZoneName);
    file.SaveBool(mFadeOutWhenPlayerInZone);
    file.SaveBool(mFadeInWhenPlayerNotInZone);
    file.SaveFloat(mHeating);
    file.SaveFloat(mHeatingMin);
    file.SaveFloat(mHeatingMax);
    file.SaveInt(mSceneId);
}

// Reads the fields in the order Save writes them, then checks quads and grids, and last applies
// the rule for rings and zones. The version tests must stay where they are, because skipping or
// adding one read shifts every later field of a binary record.
void TO::Load(File& file)
{
    const uint8_t v = file.ReadByte();
    std::string text;
    std::string bad;
    if (file.LoadString(text))
        mTextureFileName = StringToWString(WithFileName(text));
    if (v > 16)
        file.LoadString(mSceneTextureName);
    else
        mSceneTextureName.clear();
    file.LoadInt(mLayer);
    mQuad.Load(file);
    file.LoadBool(mCollisions);
    file.LoadBool(mPassDynamics);
    file.LoadBool(mPassParticles);
    LoadFloat(file, mSlippery, bad, "slippery");
    file.LoadByte(mVectorBorderMinAlpha);
    // The stored byte is still read, to keep the position, and then replaced.
    if (v <= 7)
        mVectorBorderMinAlpha = 230;
    // Records before version 22 carry extra bytes at three places: one here, 4 after the blend
    // mode and 9 after the colour.
    if (v < 22)
    {
        uint8_t dropped;
        file.LoadByte(dropped);
    }
    file.LoadInt(mMainMesh.mBlendMode);
    if (v < 22)
        SkipBinary(file, 4);
    mMainMesh.mColor.Load(file);
    if (v < 22)
        SkipBinary(file, 9);
    file.LoadBool(mSelected);
    mBackupQuad.Load(file);
    file.LoadInt(mGridSize.mX);
    file.LoadInt(mGridSize.mY);
    file.LoadBool(mFlipped);
    std::string material;
    if (file.LoadName(material))
        SetPhysicsMaterialName(material.empty() ? "Default" : material);
    if (v > 9)
        file.LoadBool(mAtomizable);
    // Versions 10 to 22 store the flag, but it is read only to get past it; the stored value
    // counts from 23 on.
    if (v <= 22)
        mAtomizable = true;
    if (v > 10)
        LoadVector(file, mTextureWrap, bad, "texture wrap");
    if (v >= 20)
        LoadFloat(file, mTextureBlur, bad, "texture blur");
    // The group grew by steps: the parallax fields from version 12, the ring flag from 14 and the
    // ring's measures from 15.
    if (v > 11)
    {
        file.LoadBool(mParalTex);
        if (file.LoadString(text))
            mParalTexFileName = WithFileName(text);
        LoadVector(file, mParalTexScale, bad, "parallax texture scale");
        if (v > 13)
            file.LoadBool(mRingPolygon);
        if (v > 14)
        {
            LoadFloat(file, mRingRadius, bad, "ring radius");
            file.LoadInt(mRingSegments);
            LoadFloat(file, mRingThickness, bad, "ring thickness");
        }
    }
    if (v > 12)
    {
        file.LoadBool(mVisible);
        file.LoadName(mZoneName);
    }
    if (v >= 24)
        file.LoadString(mZoneText);
    else
        mZoneText.clear();
    if (v >= 19)
        file.LoadBool(mActiveZone);
    else
        mActiveZone = false;
    if (v > 17)
    {
        if (file.LoadName(text))
            SetFadeZoneName(text);
        file.LoadBool(mFadeOutWhenPlayerInZone);
        file.LoadBool(mFadeInWhenPlayerNotInZone);
    }
    if (v > 15)
    {
        LoadFloat(file, mHeating, bad, "heating");
        LoadFloat(file, mHeatingMin, bad, "heating minimum");
        LoadFloat(file, mHeatingMax, bad, "heating maximum");
    }
    if (v > 20)
        file.LoadInt(mSceneId);
    else
        mSceneId = -1;

    // Reported only now because Describe names the object by its scene id, the last field read.
    if (!bad.empty())
        SLVLogger::Error(Describe(*this) + ": " + bad + " is not a number, set to 0");
    // Nothing is sized from a count that no editor action makes.
    for (TOQuad* quad : {&mQuad, &mBackupQuad})
        if (!QuadIsFinite(*quad))
        {
            SLVLogger::Error(Describe(*this) + ": quad is not a number, reset");
            // A bad quad becomes one unit square before the grid check, since ComputeGridSize
            // measures the quad. That square gives a grid of 1 x 1.
            quad->SetRect(RectF(0, 0, 1, 1));
        }
    // The object and its quad must agree on the counts, so if either is out of range both are set
    // anew; ComputeGridSize gives at most 100 a side.
    if (!GridFits(mGridSize) || !GridFits({mQuad.mColumns, mQuad.mRows}))
    {
        SLVLogger::Error(Describe(*this) + ": grid " + std::to_string(mGridSize.mX) + " x " +
                           std::to_string(mGridSize.mY) + " refused, recomputed from its quad");
        mGridSize = ComputeGridSize();
        mQuad.SetGridSize(mGridSize.mX, mGridSize.mY);
    }
    // By now mGridSize has passed the check or been recomputed, so the backup quad can take it
    // over.
    if (!GridFits({mBackupQuad.mColumns, mBackupQuad.mRows}))
        mBackupQuad.SetGridSize(mGridSize.mX, mGridSize.mY);

    // Rings and zones never collide. The lines are marked as changed only if collisions were on,
    // as otherwise this switch alters nothing.
    if (mRingPolygon || !mZoneName.empty())
    {
        if (mCollisions)
            mLinesChanged = true;
        mCollisions = false;
    }
}

}  // namespace SLV
