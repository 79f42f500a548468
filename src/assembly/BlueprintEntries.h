// The entries of a blueprint: what one MO, joint, particle system or light
// of an assembly is built from, and the poses every joint entry carries.
// Entries name each other only by name; the builder writes the id of the
// object it made from an entry back into the entry (never stored).
//
// Each record starts with its own version byte, and readers read into a
// freshly made entry, so a field an older version lacks keeps its default.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/DefaultMan.h"
#include "foundation/Vector.h"
#include "physics/Joint.h"

namespace SLV {

class File;
class RecordReader;

class BlueprintMO
{
public:
    static constexpr int32_t RecordVersion = 10;

    void Save(File& file);
    // False when the record is cut short or of an unknown version.
    bool Load(File& file);
    bool Load(RecordReader& in);
    // Every stored field; the built MO's index is not copied. Null does nothing.
    void CopyFrom(const BlueprintMO* other);
    // The texture name with the crop point (">x,y") or crop rectangle (":x,y,w,h") in force.
    std::string GetTextureKey() const;
    std::u16string GetTextureFileW() const;

    std::string mName;
    std::string mTextureFile;
    int32_t mCropX = 0;
    int32_t mCropY = 0;
    int32_t mCropXX = 0;
    int32_t mCropYY = 0;
    int32_t mCropPointX = -1;
    int32_t mCropPointY = -1;
    bool mTextureChanged = false;
    bool mMaster = false;
    VectorF mPosition;
    float mOrientation = 0.0f;
    VectorF mScale{1.0f, 1.0f};
    bool mCircleShape = false;
    VectorF mCircleShapeShift;
    float mCircleShapeScale = 1.0f;
    float mTessellationFactor = 0.3f;
    bool mStartHidden = false;
    bool mInvisibleInEditor = false;
    int32_t mMOIndex = -1;
};

class PoseList
{
public:
    static constexpr int32_t RecordVersion = 2;

    void Save(File& file);
    bool Load(File& file);
    bool Load(RecordReader& in);
    // A first pose "Idle 1" when the list is empty or starts with another name.
    void EnsureIdlePose();
    // A copy of the selected pose after it, named with the next number, selected.
    void InsertCopyAfterSelected();
    void CopyFrom(const PoseList& other);
    int32_t IndexOf(const std::string& name) const;
    float GetAngle(const std::string& name) const;
    std::string GetName(int32_t index) const;
    std::string GetSelectedName() const;
    // The first pose keeps its name.
    void SetSelectedName(const std::string& name);
    // A JS array literal of "name ( degrees ) " items.
    std::string GetListText() const;
    void MakeTitleNames();
    JointPose* AddNew() { return mList.AddNew(); }
    JointPose* InsertNewAt(int32_t index) { return mList.InsertNew(index); }
    bool RemoveAt(int32_t index) { return mList.RemoveAt(index); }
    int32_t GetCount() const { return mList.count; }
    // The angle of the pose at index; 0 outside the list.
    float GetAngleAt(int32_t index) const;

    // The preview range of two pose names: an absent from is the first pose,
    // an absent to the last; lo and hi in order, 0 for an empty list.
    int32_t GetRangeStart(const std::string& from, const std::string& to) const;
    int32_t GetRangeEnd(const std::string& from, const std::string& to) const;
    // The loop through the range at t poses, optionally smoothed towards the next pose.
    float GetLoopAngle(const std::string& from, const std::string& to, float t, bool smooth) const;
    // The loop's pose position; past the last pose it runs back to the first.
    float GetLoopPosition(const std::string& from, const std::string& to, float t) const;
    // From pose to pose along the shorter arc, t from 0 to 1.
    float GetTransitionAngle(const std::string& from, const std::string& to, float t) const;
    float GetTransitionPosition(const std::string& from, const std::string& to, float t) const;

    DefaultMan<JointPose> mList;
    // The pose operations' selection; as stored, so every use checks its range.
    int32_t mSelected = -1;
};

class BlueprintJoint
{
public:
    static constexpr int32_t RecordVersion = 7;

    void Save(File& file);
    bool Load(File& file);
    bool Load(RecordReader& in);
    // Every stored field and the poses; the built joint's index is not copied. Null does nothing.
    void CopyFrom(const BlueprintJoint* other);

    std::string mName;
    std::string mObjAName;
    VectorF mObjAPos;
    bool mObjAByPic = false;
    std::string mObjBName;
    VectorF mObjBPos;
    bool mObjBByPic = false;
    float mAngle = 0.0f;
    bool mMountJoint = false;
    bool mInvoluntary = false;
    bool mAutoMountToObjects = false;
    bool mAutoMountToTerrain = false;
    bool mAutoMountToWorld = false;
    bool mGearJoint = false;
    bool mGearPinObjects = false;
    PoseList mPoses;
    int32_t mJointIndex = -1;
};

class BlueprintPS
{
public:
    static constexpr int32_t RecordVersion = 3;

    void Save(File& file);
    bool Load(File& file);
    bool Load(RecordReader& in);
    void CopyFrom(const BlueprintPS* other);

    std::string mName;
    std::string mLinkObjName;
    VectorF mLinkObjPos;
    bool mLinkObjByPic = false;
    float mLinkObjOrientation = 0.0f;
    int32_t mLayer = 0;
    int32_t mPSId = -1;
};

class BlueprintLight
{
public:
    static constexpr int32_t RecordVersion = 2;

    void Save(File& file);
    // The blueprint reads light entries itself; this is that read.
    bool Load(RecordReader& in);

    std::string mName;
    std::string mLinkObjName;
    VectorF mLinkObjPos;
    float mLinkObjOrientation = 0.0f;
    int32_t mLightId = -1;
};

// Bytes a binary record of each kind takes at the least (names in their
// shortest form): the count checks refuse counts the data cannot hold.
inline constexpr int32_t MinMORecordBytes = 42;
inline constexpr int32_t MinJointRecordBytes = 49;
inline constexpr int32_t MinPSRecordBytes = 30;
inline constexpr int32_t MinLightRecordBytes = 29;
inline constexpr int32_t MinPoseRecordBytes = 13;

// Reports the non-finite floats a record's reader replaced; one line per record.
void ReportNonFinite(const RecordReader& in, const char* record);

}  // namespace SLV
