/*
 * Sets up and tears down a terrain object, turns its stored names into a material and a picture
 * path, and copies one object into another. Names are the lasting state: the material pointer is
 * looked up again from its name, and the picture path is worked out anew at each texture change,
 * so the names must be set before the texture is taken. The file also fills the table of functions
 * through which the world grid reaches an object, and keeps the counters and flags that tell the
 * editor what changed.
 */
#include "world/TO.h"
#include "world/TerrainGridLinks.h"

#include <algorithm>

#include "foundation/File.h"
#include "foundation/LibraryItem.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "geometry/Polygon.h"
#include "physics/TerrainLinks.h"
#include "physics/materials/MaterialMan.h"
#include "render/TextureMan.h"
#include "world/SceneWorldLinks.h"

namespace SLV {

namespace {

Material* FindMaterial(const std::string& name)
{
    // Without a material manager or a name the result is null, so mPhysicsMaterial can be null and
    // users of it must allow for that.
    if (!gMaterialMan || name.empty())
        return nullptr;
    return gMaterialMan->GetByName(name);
}

bool IsMappable(const LibraryItem* item)
{
    // A null item counts as not mappable, which lets ResolveTexturePath pass the library lookup
    // straight in.
    return item && (item->listV7.Contains("Mappable") || item->listV7.Contains("Glebora"));
}

const BasicArray<VectorF>& Outline(const TO* object)
{
    return object->mOutline.mPoints;
}

void Bounds(const TO* object, VectorF& low, VectorF& high)
{
    low = object->mOutlineBounds.mP1;
    high = object->mOutlineBounds.mP2;
}

float Slippery(const TO* object)
{
    return object->mSlippery;
}

void SetOutsideGrid(TO* object, bool outside)
{
    object->mOutsideGrid = outside;
}

void SetGridIndex(TO* object, int32_t gridIndex)
{
    object->mGridIndex = gridIndex;
}

}  // namespace

// The grid's table of what it reads and writes of a terrain object.
void LinkTerrainToGrid(TerrainLinks& links)
{
    // The grid gets at terrain objects through these pointers; a link added to TerrainLinks for
    // terrain has to be filled here too.
    links.outline = Outline;
    links.bounds = Bounds;
    links.slippery = Slippery;
    links.setOutsideGrid = SetOutsideGrid;
    links.setGridIndex = SetGridIndex;
}


TO::TO()
{
    // Copies the default of 230. The two fields are separate values from here on.
    mOutline.mParams.mMinAlpha = mVectorBorderMinAlpha;
    mOutline.mParams.mSimplify = 1;
    mOutline.mParams.mMinSegmentLength = 3.0f;
    mOutline.mParams.mMaxSegmentLength = 32.0f;
    mOutline.mParams.mTolerance = 1.0f;
    mPhysicsMaterial = FindMaterial(mPhysicsMaterialName);
}

TO::~TO()
{
    // Both references can be given back only while the texture manager exists; an object that
    // outlives it skips this. The parallax polygon is owned outright and deleted either way.
    if (gTextureMan)
    {
        if (mTexture)
            gTextureMan->ReleaseTexture(mTexture);
        if (mParalTexture)
            gTextureMan->ReleaseTexture(mParalTexture);
    }
    delete mParalPolygon;
}

std::u16string TO::GetTexturePath() const
{
    return mTextureFileName;
}

std::u16string TO::ResolveTexturePath() const
{
    if (mSceneTextureName.empty())
        return GetTexturePath();
    // The workshop is asked before the main library. A scene name "Cave" gives
    // "..\Scenes\Workshop\Cave.png" if that item is tagged, else "..\Scenes\Cave.png" if that one
    // is, else the ordinary texture file name.
    const std::u16string file = StringToWString(mSceneTextureName) + u".png";
    if (IsMappable(FindSceneLibraryItem(true, file)))
        return u"..\\Scenes\\Workshop\\" + file;
    if (IsMappable(FindSceneLibraryItem(false, file)))
        return u"..\\Scenes\\" + file;
    return GetTexturePath();
}

void TO::SetTextureFileName(const std::u16string& name, bool rebuild)
{
    mTextureFileName = name;
    // Without rebuild the old picture stays in mTexture until a later texture change resolves the
    // new name.
    if (rebuild)
        SetTexture(ResolveTexturePath(), false);
}

void TO::SetSceneTexture(const std::string& name)
{
    mSceneTextureName = name;
    SetTexture(ResolveTexturePath(), false);
}

void TO::BindTexture(const std::u16string& name)
{
    mTextureFileName = name;
    if (!gTextureMan)
        return;
    // Goes through the resolver, so a scene tile gets its preview picture here, not the file just
    // named.
    mTexture = gTextureMan->AcquireTexture(ResolveTexturePath(), mTexture);
    mMainMesh.SetTexture(mTexture);
}

void TO::SetPhysicsMaterialName(const std::string& name)
{
    mPhysicsMaterialName = MakeCleanName(name);
    mPhysicsMaterial = FindMaterial(mPhysicsMaterialName);
}

void TO::SetFadeZoneName(const std::string& name)
{
    mFadeZoneName = MakeCleanName(name);
}

bool TO::IsSameQuad(const TO& other) const
{
    int32_t same = 0;
    // Compares squared distances, so 0.0001 stands for 0.01 units. Corners are paired by index and
    // the bend of the edges is ignored.
    for (int32_t i = 0; i < 4; ++i)
        if (mQuad.GetCorner(i).GetLengthSquaredTo(other.mQuad.GetCorner(i)) <= 0.0001f)
            ++same;
    return same >= 3;
}

bool TO::CopyFrom(const TO& other, const VectorF& offset)
{
    File file;
    other.Save(file);
    if (file.GetSize() < 0)
        SLVLogger::Warning("File - wrong seek");
    // Saving leaves the position behind the written record; reading has to start at its beginning.
    file.Seek(0);
    Load(file);
    mTextureFileName = other.mTextureFileName;
    mParalTexUVScale = other.mParalTexUVScale;
    mSceneTextureName = other.mSceneTextureName;
    mVertexGridIndices.Assign(other.mVertexGridIndices);
    mVertexTexCoords.Assign(other.mVertexTexCoords);
    mTriangles.Assign(other.mTriangles);
    mHalfTable.Assign(other.mHalfTable);
    mGridSize = other.mGridSize;
    mFlipped = other.mFlipped;
    mQuad = other.mQuad;
    // The quad is moved before SetTexture, so the rebuild works from the new place, and after both
    // texture names are copied, since the path is resolved from them.
    mQuad.Translate(offset);
    SetTexture(ResolveTexturePath(), false);
    return true;
}

std::string TO::GetText() const
{
    return "TO layer: " + std::to_string(mLayer) + "; material: \"" + mPhysicsMaterialName +
           "\"; atomizable: " + (mAtomizable ? "Yes" : "No") + "; visible: " + (mVisible ? "Yes" : "No") +
           "; slippery: " + FloatToString(mSlippery, 8) + "; zone name: \"" + mZoneName + "\"; texture: \"" +
           WStringToString(mTextureFileName) + "\"";
}

void TO::AdvanceFrameCounters()
{
    // Counts up to the limit and stays there: with a limit of 30, a counter reset to 0 rests at 30
    // after 30 calls.
    mChangeFrames = int32_t(std::min(uint32_t(mChangeFrames) + 1u, uint32_t(mChangeFramesLimit)));
    mFlashFrames = int32_t(std::min(uint32_t(mFlashFrames) + 1u, uint32_t(mFlashFramesLimit)));
    // While a flash runs, the change counter mirrors it, limit included, so both reach the end on
    // the same call.
    if (mFlashFrames < mFlashFramesLimit)
    {
        mChangeFrames = mFlashFrames;
        mChangeFramesLimit = mFlashFramesLimit;
    }
}

void TO::MarkLinesChanged()
{
    // Judges the outline as it is at the moment of the call, and only ever sets the flag.
    if (mCollisions && HasOutline())
        mLinesChanged = true;
}

void TO::MarkEditorMeshes()
{
    mRebuildOutlineMesh = mRebuildBoundsMesh = mRebuildTrianglesMesh = mRebuildBeziersMesh = true;
}

}  // namespace SLV
