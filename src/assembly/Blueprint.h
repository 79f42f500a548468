// The definition an assembly is built from: named MO entries, joint entries
// that join two MOs by name and carry the poses, particle-system and light
// entries hung on MOs by name, the Lua script and notes, tags, targets, a
// few behaviour settings and the sound sets. Each assembly owns one and is
// rebuilt from it; every change that alters what the assembly must look like
// marks it changed (the owning assembly's mBlueprintChanged).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "assembly/BlueprintEntries.h"
#include "audio/SoundSet.h"
#include "foundation/BasicArray.h"
#include "foundation/DefaultMan.h"
#include "foundation/StringArray.h"

namespace SLV {

class Assembly;
class File;

class Blueprint
{
public:
    static constexpr int32_t RecordVersion = 24;

    Blueprint();
    Blueprint(const Blueprint&) = delete;
    Blueprint& operator=(const Blueprint&) = delete;

    // The record; Save cleans the names it writes.
    void Save(File& file);
    // Reads versions 1 to 24 (the caller clears first). Keeps what a cut-short
    // record held up to its end and reports it once; false when anything was
    // missing or refused.
    bool Load(File& file);
    // Names, entries, script and notes emptied; tags, targets and settings stay.
    void Clear();
    // Name, tags and the copied settings; entries, script, notes and targets stay.
    void CopyPropertiesFrom(const Blueprint& other);
    // The first problem that keeps the blueprint from being saved; empty when none.
    std::string Validate() const;
    void MarkChanged();

    BlueprintMO* FindMOByName(const std::string& name) const;
    BlueprintJoint* FindJointByName(const std::string& name) const;
    int32_t FindJointIndexByName(const std::string& name) const;
    int32_t FindJointIndexByRuntimeIndex(int32_t index) const;
    int32_t FindPSIndexByName(const std::string& name) const;
    BlueprintMO* FindMasterMO() const;
    // The selected pose's angle of the joint entry of that name; 0 when none.
    float GetJointPoseAngle(const std::string& jointName) const;
    bool IsMOUsedByJoint(const std::string& moName) const;
    BlueprintJoint* GetJointEntry(int32_t index) const;
    int32_t GetSelectedJointRuntimeIndex() const;
    // False when another pose of the first joint entry has the name of the pose at index.
    bool IsPoseNameUnique(int32_t index) const;
    // Selects the pose of that name in every joint entry that has it; false when none has.
    bool SelectPoseByName(const std::string& name);
    void AddAuthor(const std::string& name);
    void ResizeAuthorStats();
    void WriteText(std::ostream& out) const;

    Assembly* mAssembly = nullptr;  // the owner; not owned
    std::string mName;
    StringArray mAuthors;
    BasicArray<int32_t> mAuthorEditCounts;
    BasicArray<float> mAuthorEditSeconds;
    StringArray mTags;
    StringArray mTargets;
    int32_t mUnsavedEditCount = 0;
    float mSecondsSinceLastEdit = 0.0f;
    float mUnsavedEditSeconds = 0.0f;
    std::string mNotes;
    bool mCanCopyWhenAtomized = true;
    std::string mAtomizeAddsAsBPName;
    float mScanningMassMultiplier = 0.5f;
    // From the file header, or computed after building when 0.
    float mMass = 0.0f;
    float mArea = 0.0f;
    bool mStartDead = false;
    bool mDeleteHiddenMOsWhenDead = true;
    bool mBrokenOffMOsFriction = false;
    float mBrokenOffMOsFrictionValue = 1.0f;
    uint8_t mHue = 0;
    uint8_t mRandomHueShift = 0;
    bool mUpdateWhenOutOfSight = false;
    DefaultMan<BlueprintMO> mMOs;
    std::string mRenameName;
    DefaultMan<BlueprintJoint> mJoints;
    BlueprintJoint mJointClipboard;
    DefaultMan<BlueprintPS> mPSs;
    DefaultMan<BlueprintLight> mLights;
    std::string mScript;
    bool mPlayingAnim = false;
    std::string mAnimFromPose;
    std::string mAnimToPose;
    float mAnimFPS = 4.0f;
    bool mAnimSmooth = true;
    float mAnimTime = 0.0f;
    bool mTransitionActive = false;
    std::string mTransitionFromPose;
    std::string mTransitionToPose;
    float mTransitionDuration = 0.333f;
    float mTransitionTime = 0.0f;
    SoundSetMan mSoundSets;
};

}  // namespace SLV
