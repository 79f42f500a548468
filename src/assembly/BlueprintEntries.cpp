/*
 * Writes and reads the entries of a blueprint (MOs, joints with their poses, PSs, lights) as
 * records that start with a version, and copies entries. Save writes the current version and its
 * fields in a fixed order, and Load must read them in the same order, using the version to leave
 * out fields that older records lack. The Load taking a File wraps it in a RecordReader, calls the
 * Load taking that reader and reports non-finite values at the end. Failures collect in the
 * reader's mOk, which nested records share. CopyFrom resets the index or id that ties an entry to
 * its object.
 */
#include "assembly/BlueprintEntries.h"

#include "assembly/detail/RecordReader.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"

namespace SLV {

namespace {

void SaveVector(File& file, const VectorF& v)
{
    file.SaveFloat(v.mX);
    file.SaveFloat(v.mY);
}

// Wraps the file in one reader for the whole record. Entry::Load is overloaded, and passing the
// reader picks the version that does the work; passing the file would come straight back here.
template <typename Entry>
bool LoadAndReport(Entry& entry, File& file, const char* record)
{
    RecordReader in(file);
    entry.Load(in);
    ReportNonFinite(in, record);
    return in.mOk;
}

}  // namespace

void ReportNonFinite(const RecordReader& in, const char* record)
{
    if (in.mNonFinite > 0)
        SLVLogger::Error(std::string(record) + " - " + IntToString(in.mNonFinite) +
                         " values that are not finite numbers read as 0");
}

// ---- MO entry

void BlueprintMO::Save(File& file)
{
    // Load reads the fields in exactly this order, so a new field needs a higher RecordVersion and
    // a matching version test at the same place there. mMOIndex and mTextureChanged are not
    // stored.
    file.SaveChar(RecordVersion);
    file.SaveName(mName);
    file.SaveString(mTextureFile);
    file.SaveInt(mCropX);
    file.SaveInt(mCropY);
    file.SaveInt(mCropXX);
    file.SaveInt(mCropYY);
    file.SaveInt(mCropPointX);
    file.SaveInt(mCropPointY);
    file.SaveBool(mMaster);
    SaveVector(file, mPosition);
    file.SaveFloat(mOrientation);
    file.SaveBool(mCircleShape);
    SaveVector(file, mCircleShapeShift);
    file.SaveFloat(mCircleShapeScale);
    SaveVector(file, mScale);
    file.SaveFloat(mTessellationFactor);
    file.SaveBool(mStartHidden);
    file.SaveBool(mInvisibleInEditor);
}

bool BlueprintMO::Load(File& file)
{
    return LoadAndReport(*this, file, "BlueprintMO::Load");
}

bool BlueprintMO::Load(RecordReader& in)
{
    int32_t v = 0;
    if (!in.Version(v))
        return false;
    // The layout of an unknown version cannot be known, so nothing more is read. Fail also tells a
    // caller sharing this reader to stop, as the position in the file no longer fits a record
    // start.
    if (v < 1 || v > RecordVersion)
    {
        SLVLogger::Error("BlueprintMO::Load - unknown version " + IntToString(v));
        in.Fail();
        return false;
    }
    in.Name(mName);
    in.String(mTextureFile);
    in.Int(mCropX);
    in.Int(mCropY);
    in.Int(mCropXX);
    in.Int(mCropYY);
    // Fields missing from an older record are not reset; they keep the value the entry had before
    // loading.
    if (v >= 7)
    {
        in.Int(mCropPointX);
        in.Int(mCropPointY);
    }
    in.Bool(mMaster);
    in.Vector(mPosition);
    in.Float(mOrientation);
    if (v >= 2)
        in.Bool(mCircleShape);
    if (v >= 4)
    {
        in.Vector(mCircleShapeShift);
        in.Float(mCircleShapeScale);
    }
    // Versions 1 and 2 hold no scale, so the conversion below then works on the value already in
    // the entry. The factor is 60 / 32 = 1.875: a stored scale of 2 in a version 4 record becomes
    // 3.75.
    if (v >= 3)
        in.Vector(mScale);
    // Old records stored the scale in units of 32 pixels; it is now 60.
    if (v <= 4)
        mScale = mScale * (60.0f / 32.0f);
    if (v >= 8)
        in.Float(mTessellationFactor);
    if (v >= 9)
        in.Bool(mStartHidden);
    if (v >= 10)
        in.Bool(mInvisibleInEditor);
    return in.mOk;
}

void BlueprintMO::CopyFrom(const BlueprintMO* other)
{
    if (!other || other == this)
        return;
    // The assignment below would overwrite this flag, which belongs to the receiving entry and not
    // to the source, so it is kept aside and put back.
    const bool textureChanged = mTextureChanged;
    *this = *other;
    mTextureChanged = textureChanged;
    mMOIndex = -1;
}

// Different cuts of one file must get different keys. A crop point wins over a crop rectangle, and
// one coordinate of 0 or more is enough: file "a" with point (5, -1) gives "a>5,-1". A rectangle
// at (0, 0) with 64 and 32 gives "a:0,0,64,32", and without either the file name is the key.
std::string BlueprintMO::GetTextureKey() const
{
    if (mCropPointX >= 0 || mCropPointY >= 0)
        return mTextureFile + ">" + IntToString(mCropPointX) + "," + IntToString(mCropPointY);
    if (mCropXX > 0 && mCropYY > 0)
        return mTextureFile + ":" + IntToString(mCropX) + "," + IntToString(mCropY) + "," + IntToString(mCropXX) +
               "," + IntToString(mCropYY);
    return mTextureFile;
}

std::u16string BlueprintMO::GetTextureFileW() const
{
    return StringToWString(mTextureFile);
}

// ---- Poses

void PoseList::Save(File& file)
{
    file.SaveChar(RecordVersion);
    file.SaveInt(mList.count);
    for (int32_t i = 0; i < mList.count; ++i)
        mList.data[i]->Save(file);
    file.SaveInt(mSelected);
}

bool PoseList::Load(File& file)
{
    return LoadAndReport(*this, file, "PoseList::Load");
}

bool PoseList::Load(RecordReader& in)
{
    int32_t v = 0;
    if (!in.Version(v))
        return false;
    if (v < 1 || v > RecordVersion)
    {
        SLVLogger::Error("PoseList::Load - unknown version " + IntToString(v));
        in.Fail();
        return false;
    }
    // Loading replaces the old poses. They are gone even if the count then fails to load.
    mList.DeleteAll();
    int32_t count = 0;
    if (!in.Count(count, MinPoseRecordBytes))
        return false;
    for (int32_t i = 0; i < count; ++i)
    {
        JointPose* pose = mList.AddNew();
        if (!pose)
        {
            in.Fail();
            return false;
        }
        // A pose that was only partly read is taken out again; the complete ones before it stay in
        // the list.
        if (!pose->Load(in.mFile))
        {
            mList.Delete(mList.count - 1);
            in.Fail();
            return false;
        }
    }
    // Version 1 has no stored selection, so the first pose is the default; from version 2 on the
    // stored value replaces it.
    if (count > 0)
        mSelected = 0;
    if (v >= 2)
        in.Int(mSelected);
    return in.mOk;
}

// Only index 0 counts: a pose named "Idle 1" further back does not stop a new one from being put
// in front.
void PoseList::EnsureIdlePose()
{
    if (mList.count > 0 && mList.data[0]->mName == "Idle 1")
        return;
    JointPose* pose = InsertNewAt(0);
    if (!pose)
        return;
    pose->mName = "Idle 1";
    mSelected = 0;
}

void PoseList::InsertCopyAfterSelected()
{
    // A selection read from a file may lie anywhere.
    if (mSelected < 0 || mSelected >= mList.count)
        return;
    // Copied by value, so the source does not depend on the list while the insertion changes it.
    const JointPose source = *mList.data[mSelected];
    JointPose* pose = InsertNewAt(mSelected + 1);
    if (!pose)
        return;
    pose->mName = MakeCleanName(IncrementNameNumber(source.mName));
    pose->mAngle = source.mAngle;
    ++mSelected;
}

void PoseList::CopyFrom(const PoseList& other)
{
    // Copying a list onto itself would delete the poses before they could be read.
    if (&other == this)
        return;
    mList.DeleteAll();
    for (int32_t i = 0; i < other.mList.count; ++i)
    {
        JointPose* pose = mList.AddNew();
        if (!pose)
            break;
        *pose = *other.mList.data[i];
    }
    mSelected = other.mSelected;
}

// An empty name is never found here, whereas GetAngle would match an unnamed pose. With repeated
// names the first one counts.
int32_t PoseList::IndexOf(const std::string& name) const
{
    if (name.empty())
        return -1;
    for (int32_t i = 0; i < mList.count; ++i)
        if (mList.data[i]->mName == name)
            return i;
    return -1;
}

// Returns 0 for an unknown name, which looks the same as a pose with angle 0; IndexOf can tell the
// two apart.
float PoseList::GetAngle(const std::string& name) const
{
    for (int32_t i = 0; i < mList.count; ++i)
        if (mList.data[i]->mName == name)
            return mList.data[i]->mAngle;
    return 0.0f;
}

std::string PoseList::GetName(int32_t index) const
{
    return index >= 0 && index < mList.count ? mList.data[index]->mName : std::string();
}

std::string PoseList::GetSelectedName() const
{
    return GetName(mSelected);
}

void PoseList::SetSelectedName(const std::string& name)
{
    // Starts above 0 so that the first pose keeps its name. EnsureIdlePose looks for "Idle 1"
    // there and would otherwise insert another one.
    if (mSelected > 0 && mSelected < mList.count)
        mList.data[mSelected]->mName = MakeCleanName(name);
}

std::string PoseList::GetListText() const
{
    std::string list = "[";
    for (int32_t i = 0; i < mList.count; ++i)
    {
        const JointPose& pose = *mList.data[i];
        // Angles are stored in radians and shown in degrees: 1.5708 * 57.29578 is about 90.
        AppendJsArrayItem(list, NameOrUnnamed(pose.mName) + " ( " + FloatToString(pose.mAngle * 57.29578f, 4) + " ) ");
    }
    return list + "]";
}

void PoseList::MakeTitleNames()
{
    for (int32_t i = 0; i < mList.count; ++i)
        mList.data[i]->mName = MakeCleanName(MakeTitleName(mList.data[i]->mName));
}

// ---- Joint entry

void BlueprintJoint::Save(File& file)
{
    file.SaveChar(RecordVersion);
    file.SaveName(mName);
    file.SaveName(mObjAName);
    SaveVector(file, mObjAPos);
    file.SaveBool(mObjAByPic);
    file.SaveName(mObjBName);
    SaveVector(file, mObjBPos);
    file.SaveBool(mObjBByPic);
    file.SaveFloat(mAngle);
    file.SaveBool(mMountJoint);
    file.SaveBool(mAutoMountToObjects);
    file.SaveBool(mInvoluntary);
    file.SaveBool(mAutoMountToTerrain);
    file.SaveBool(mAutoMountToWorld);
    file.SaveBool(mGearJoint);
    file.SaveBool(mGearPinObjects);
    mPoses.Save(file);
}

bool BlueprintJoint::Load(File& file)
{
    return LoadAndReport(*this, file, "BlueprintJoint::Load");
}

bool BlueprintJoint::Load(RecordReader& in)
{
    int32_t v = 0;
    if (!in.Version(v))
        return false;
    if (v < 1 || v > RecordVersion)
    {
        SLVLogger::Error("BlueprintJoint::Load - unknown version " + IntToString(v));
        in.Fail();
        return false;
    }
    in.Name(mName);
    in.Name(mObjAName);
    in.Vector(mObjAPos);
    in.Bool(mObjAByPic);
    in.Name(mObjBName);
    in.Vector(mObjBPos);
    in.Bool(mObjBByPic);
    in.Float(mAngle);
    // Version 5 had no terrain flag of its own, so the flag for objects stands for both. Older
    // versions have none of these flags and leave them as they were.
    if (v >= 5)
    {
        in.Bool(mMountJoint);
        in.Bool(mAutoMountToObjects);
        in.Bool(mInvoluntary);
        if (v >= 6)
            in.Bool(mAutoMountToTerrain);
        else
            mAutoMountToTerrain = mAutoMountToObjects;
    }
    in.Bool(mAutoMountToWorld);
    // Before version 7 the world flag meant mounting to terrain.
    if (v < 7 && mAutoMountToWorld)
    {
        // Must come after the terrain flag is set above. In a version 5 record with objects off
        // and world on, terrain first becomes false and is then turned on here.
        mAutoMountToWorld = false;
        mAutoMountToTerrain = true;
    }
    in.Bool(mGearJoint);
    if (v >= 4)
        in.Bool(mGearPinObjects);
    if (v >= 2 && in.mOk)
    {
        // The result can be ignored because a failure stays in the shared reader's mOk, which is
        // returned below. Afterwards the first pose takes the joint's mAngle, whatever angle was
        // stored with it.
        mPoses.Load(in);
        mPoses.EnsureIdlePose();
        if (mPoses.GetCount() > 0)
            mPoses.mList.data[0]->mAngle = mAngle;
    }
    return in.mOk;
}

// Copies field by field, so a new member has to be added here too. The poses are copied into
// entries of their own, so changing the copy does not affect the source.
void BlueprintJoint::CopyFrom(const BlueprintJoint* other)
{
    if (!other || other == this)
        return;
    mName = other->mName;
    mObjAName = other->mObjAName;
    mObjAPos = other->mObjAPos;
    mObjAByPic = other->mObjAByPic;
    mObjBName = other->mObjBName;
    mObjBPos = other->mObjBPos;
    mObjBByPic = other->mObjBByPic;
    mAngle = other->mAngle;
    mMountJoint = other->mMountJoint;
    mInvoluntary = other->mInvoluntary;
    mAutoMountToObjects = other->mAutoMountToObjects;
    mAutoMountToTerrain = other->mAutoMountToTerrain;
    mAutoMountToWorld = other->mAutoMountToWorld;
    mGearJoint = other->mGearJoint;
    mGearPinObjects = other->mGearPinObjects;
    mPoses.CopyFrom(other->mPoses);
    mJointIndex = -1;
}

// ---- PS entry

void BlueprintPS::Save(File& file)
{
    // mPSId is not stored, as it refers to an object of the running assembly.
    file.SaveChar(RecordVersion);
    file.SaveName(mName);
    file.SaveName(mLinkObjName);
    SaveVector(file, mLinkObjPos);
    file.SaveBool(mLinkObjByPic);
    file.SaveFloat(mLinkObjOrientation);
    file.SaveInt(mLayer);
}

bool BlueprintPS::Load(File& file)
{
    return LoadAndReport(*this, file, "BlueprintPS::Load");
}

bool BlueprintPS::Load(RecordReader& in)
{
    int32_t v = 0;
    if (!in.Version(v))
        return false;
    if (v < 1 || v > RecordVersion)
    {
        SLVLogger::Error("BlueprintPS::Load - unknown version " + IntToString(v));
        in.Fail();
        return false;
    }
    in.Name(mName);
    in.Name(mLinkObjName);
    in.Vector(mLinkObjPos);
    in.Bool(mLinkObjByPic);
    in.Float(mLinkObjOrientation);
    if (v >= 2)
        in.Int(mLayer);
    return in.mOk;
}

void BlueprintPS::CopyFrom(const BlueprintPS* other)
{
    // Copying an entry onto itself must leave early, or its mPSId would be lost.
    if (!other || other == this)
        return;
    *this = *other;
    mPSId = -1;
}

// ---- Light entry

void BlueprintLight::Save(File& file)
{
    file.SaveChar(RecordVersion);
    file.SaveName(mName);
    file.SaveName(mLinkObjName);
    SaveVector(file, mLinkObjPos);
    file.SaveFloat(mLinkObjOrientation);
}

bool BlueprintLight::Load(RecordReader& in)
{
    // The version is read to step past it; the fields are the same whatever its value.
    int32_t ignoredVersion = 0;
    in.Version(ignoredVersion);
    in.Name(mName);
    in.Name(mLinkObjName);
    in.Vector(mLinkObjPos);
    in.Float(mLinkObjOrientation);
    return in.mOk;
}

}  // namespace SLV
