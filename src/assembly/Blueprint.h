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
#include "foundation/Rect.h"
#include "foundation/StringArray.h"
#include "foundation/Vector.h"

namespace SLV {

class Assembly;
class File;
class PS;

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
    BlueprintJoint* GetJointEntry(int32_t index) const;
    int32_t GetSelectedJointRuntimeIndex() const;
    // False when another pose of the first joint entry has the name of the pose at index.
    bool IsPoseNameUnique(int32_t index) const;
    // Selects the pose of that name in every joint entry that has it; false when none has.
    bool SelectPoseByName(const std::string& name);
    void AddAuthor(const std::string& name);
    void ResizeAuthorStats();
    void WriteText(std::ostream& out) const;

    // ---- Poses and the animation preview (BlueprintPoses.cpp). Pose
    // operations act on every joint entry so the pose lists stay parallel;
    // the first joint entry's list is the reference.
    void AddPose();
    void DelSelectedPose();
    void MoveUpSelectedPose();
    void MoveDownSelectedPose();
    void SelectPose(int32_t index);
    int32_t GetSelectedPoseIndex() const;
    std::string GetPosesListArray() const;
    std::string GetPosesListColorsArray() const;
    std::string GetSelectedPoseName() const;
    void SetSelectedPoseName(const std::string& name);
    float GetSelectedPoseAngle() const;
    // On "Idle 1" the joint entry's own angle follows.
    void SetSelectedPoseAngle(float angle);
    void MirrorPose(float axis);
    void SetAllJointsOfSelectedPoseTo0();
    void SetAllPoseAnglesOfSelectedJointTo0();
    void SetPlayingAnim(bool on);
    bool GetPlayingAnim() const { return mPlayingAnim; }
    void SetAnimFromPose(const std::string& name) { mAnimFromPose = name; }
    const std::string& GetAnimFromPose() const { return mAnimFromPose; }
    void SetAnimToPose(const std::string& name) { mAnimToPose = name; }
    const std::string& GetAnimToPose() const { return mAnimToPose; }
    void SetAnimFPS(float fps) { mAnimFPS = fps; }
    float GetAnimFPS() const { return mAnimFPS; }
    void SetAnimSmooth(bool on) { mAnimSmooth = on; }
    bool GetAnimSmooth() const { return mAnimSmooth; }
    void SetAnimFromPoseSelected();
    void SetAnimToPoseSelected();
    int32_t GetPosesCount() const;
    std::string GetPoseName(int32_t index) const;
    void StartPoseTransition(const std::string& from, const std::string& to);
    // A transition between two poses by index, both clamped to the list.
    void SetAnimPoses(int32_t from, int32_t to);
    // Select the next (previous) pose of the preview range, wrapping, with a transition.
    void TransitionToNextPose();
    void TransitionToPrevPose();
    // The editor's per-frame advance of the loop and the transition.
    void AdvanceAnimation(int32_t milliseconds);
    // The angle the builder gives the named joint: transition, loop or selected pose.
    float GetJointAngle(const std::string& jointName) const;
    // The fractional pose position the editor's pose strip shows.
    float GetAnimPosePosition() const;
    int32_t GetAnimRangeStart() const;
    int32_t GetAnimRangeEnd() const;

    // ---- The editing API (BlueprintEditing.cpp, BlueprintEntryEditing.cpp).
    // Entry accessors act on the selected entry of their list; without one
    // a setter does nothing and a getter gives its neutral value. Only the
    // methods that say so mark the blueprint changed.
    const std::string& GetName() const { return mName; }
    void SetName(const std::string& name);
    const std::string& GetScript() const { return mScript; }
    // Records an undo point and counts the edited characters.
    void SetScript(const std::string& text);
    const std::string& GetNotes() const { return mNotes; }
    void SetNotes(const std::string& text) { mNotes = text; }
    bool GetCanCopyWhenAtomized() const { return mCanCopyWhenAtomized; }
    void SetCanCopyWhenAtomized(bool on) { mCanCopyWhenAtomized = on; }
    const std::string& GetAtomizeAddsAsBPName() const { return mAtomizeAddsAsBPName; }
    void SetAtomizeAddsAsBPName(const std::string& name) { mAtomizeAddsAsBPName = name; }
    float GetScanningMassMultiplier() const { return mScanningMassMultiplier; }
    void SetScanningMassMultiplier(float value) { mScanningMassMultiplier = value; }
    bool GetBrokenOffMOsFriction() const { return mBrokenOffMOsFriction; }
    void SetBrokenOffMOsFriction(bool on) { mBrokenOffMOsFriction = on; }
    void SetBrokenOffMOsFriction(bool on, float value);
    float GetBrokenOffMOsFrictionValue() const { return mBrokenOffMOsFrictionValue; }
    void SetBrokenOffMOsFrictionValue(float value) { mBrokenOffMOsFrictionValue = value; }
    bool GetStartDead() const { return mStartDead; }
    void SetStartDead(bool on) { mStartDead = on; }
    bool GetDeleteHiddenMOsWhenDead() const { return mDeleteHiddenMOsWhenDead; }
    void SetDeleteHiddenMOsWhenDead(bool on) { mDeleteHiddenMOsWhenDead = on; }
    uint8_t GetHue() const { return mHue; }
    void SetHue(uint8_t hue) { mHue = hue; }
    uint8_t GetRandomHueShift() const { return mRandomHueShift; }
    void SetRandomHueShift(uint8_t shift) { mRandomHueShift = shift; }
    bool GetUpdateWhenOutOfSight() const { return mUpdateWhenOutOfSight; }
    void SetUpdateWhenOutOfSight(bool on) { mUpdateWhenOutOfSight = on; }
    SoundSetMan* GetSoundSets() { return &mSoundSets; }
    // Entry, link and pose names in title form.
    void UpdateObjectNames();
    // Positions, scales and the anchors not given by picture times factor (> 0).
    void ScaleBlueprint(float factor);
    // Mirrors every joint, PS and light entry about its x axis.
    void FlipBlueprint();
    std::string GetUserListArray() const;
    std::string GetCurrentUserInfo() const;

    StringArray& GetTags() { return mTags; }
    bool HasTag(const std::string& tag) const;
    bool HasTags(const std::string& a, const std::string& b) const;
    bool AddTag(const std::string& tag);
    void SetAT(const std::string& tag) { AddTag(tag); }
    std::string GetAT() const;
    bool RemoveTag(const std::string& tag);
    void RemoveAllTags();
    std::string GetTagsListArray() const;
    void TagsSelect(int32_t index);
    int32_t TagsGetSelectedIndex() const { return mTags.selected; }
    void MoveTagUp();
    void MoveTagDown();
    void TagsDeleteSelected();
    void AddTarget(const std::string& name);
    void SelectTarget(int32_t index);
    int32_t GetSelectedTargetIndex() const { return mTargets.selected; }
    void MoveTargetUp();
    void MoveTargetDown();
    void DelSelectedTarget();
    std::string GetTargetsArray() const;

    void SelectMO(int32_t index);
    bool SelectJoint(int32_t index);
    void SelectPS(int32_t index);
    void SelectLight(int32_t index);
    std::string GetMOsListArray() const;
    std::string GetJointsListArray() const;
    std::string GetPSsListArray() const;
    std::string GetLightsListArray() const;
    std::string GetMOsListColorsArray() const;
    std::string GetJointsListColorsArray() const;
    std::string GetPSsListColorsArray() const;
    std::string GetLightsListColorsArray() const;
    void AddMO();
    void AddJoint();
    void AddPS();
    void AddLight();
    void DeleteSelectedMO();
    void DeleteSelectedJoint();
    void DeleteSelectedPS();
    void DeleteSelectedLight();
    void ShiftSelectedMO(bool up);
    void ShiftSelectedJoint(bool up);
    int32_t GetSelectedMOIndex() const { return mMOs.selected; }
    int32_t GetJointSelectedIndex() const { return mJoints.selected; }
    int32_t GetSelectedPSIndex() const { return mPSs.selected; }
    int32_t GetSelectedLightIndex() const { return mLights.selected; }
    int32_t GetMOsCount() const { return mMOs.count; }
    int32_t GetJointsCount() const { return mJoints.count; }
    int32_t GetPSsCount() const { return mPSs.count; }
    int32_t GetLightsCount() const { return mLights.count; }
    std::string GetMOsList() const;
    std::string GetJointsList() const;
    std::string GetPSsList() const;
    std::string GetLightsList() const;

    void MOSetName(const std::string& name);
    std::string MOGetName() const;
    // The texture library's selected texture becomes the entry's texture.
    void MOSetTextureFromLib();
    std::string MOGetTexture() const;
    RectI MOGetTextureCrop() const;
    // Setting a crop rectangle value zeroes the crop point; setting the crop point zeroes the rectangle.
    void MOSetTextureCrop(int32_t x, int32_t y, int32_t xx, int32_t yy);
    void MOSetTextureCropX(int32_t value);
    void MOSetTextureCropY(int32_t value);
    void MOSetTextureCropXX(int32_t value);
    void MOSetTextureCropYY(int32_t value);
    void MOSetTextureCropPoint(int32_t x, int32_t y);
    VectorI MOGetTextureCropPoint() const;
    void MOSetMaster(bool on);
    bool MOGetMaster() const;
    void MOSetPosX(float x);
    void MOSetPosY(float y);
    float MOGetPosX() const;
    float MOGetPosY() const;
    void MOSetOrientation(float angle);
    float MOGetOrientation() const;
    void MOSetScale(float scale);
    VectorF MOGetScale() const;
    void MOSetTessellationFactor(float factor);
    float MOGetTessellationFactor() const;
    void MOSetStartHidden(bool on);
    bool MOGetStartHidden() const;
    void MOSetInvisibleInEditor(bool on);
    bool MOGetInvisibleInEditor() const;
    void MOSetCircleShape(bool on);
    bool MOGetCircleShape() const;
    void MOSetCircleShapeShift(VectorF shift);
    VectorF MOGetCircleShapeShift() const;
    void MOSetCircleShapeScale(float scale);
    float MOGetCircleShapeScale() const;
    // True for the master entry and for one no joint entry holds.
    bool MOCanChangePosAndOrientation() const;
    void MOSetRenameName(const std::string& name);
    const std::string& MOGetRenameName() const { return mRenameName; }
    bool MOCanRename();
    // Renames the selected entry and every reference to it.
    void MORename();

    void JointSetName(const std::string& name);
    std::string JointGetName() const;
    void JointSetObjAName(const std::string& name);
    std::string JointGetObjAName() const;
    void JointSetObjANameBySel();
    void JointSetObjAPosX(float x);
    void JointSetObjAPosY(float y);
    float JointGetObjAPosX() const;
    float JointGetObjAPosY() const;
    void JointSetObjAByPic(bool on);
    bool JointGetObjAByPic() const;
    void JointSetObjBName(const std::string& name);
    std::string JointGetObjBName() const;
    void JointSetObjBNameBySel();
    void JointSetObjBPosX(float x);
    void JointSetObjBPosY(float y);
    float JointGetObjBPosX() const;
    float JointGetObjBPosY() const;
    void JointSetObjBByPic(bool on);
    bool JointGetObjBByPic() const;
    // Also the first pose's angle ("Idle 1" made when there is no pose).
    void JointSetAngle(float angle);
    float JointGetAngle() const;
    void JointSetMountJoint(bool on);
    bool JointGetMountJoint() const;
    void JointSetInvoluntary(bool on);
    bool JointGetInvoluntary() const;
    void JointSetAutoMountToObjects(bool on);
    bool JointGetAutoMountToObjects() const;
    void JointSetAutoMountToTerrain(bool on);
    bool JointGetAutoMountToTerrain() const;
    void JointSetAutoMountToWorld(bool on);
    bool JointGetAutoMountToWorld() const;
    void JointSetGearJoint(bool on);
    bool JointGetGearJoint() const;
    void JointSetGearPinObjects(bool on);
    bool JointGetGearPinObjects() const;
    void JointSwapAB();
    void JointInvertPoses();
    void CopySelectedJoint();
    void PasteJoint();

    void PSSetName(const std::string& name);
    std::string PSGetName() const;
    void PSSetLinkObjName(const std::string& name);
    std::string PSGetLinkObjName() const;
    void PSSetLinkObjPosX(float x);
    void PSSetLinkObjPosY(float y);
    float PSGetLinkObjPosX() const;
    float PSGetLinkObjPosY() const;
    void PSSetLinkObjByPic(bool on);
    bool PSGetLinkObjByPic() const;
    void PSSetLinkObjOrientation(float angle);
    float PSGetLinkObjOrientation() const;
    void PSOrientAwayFromCOM();
    void PSSetLayer(int32_t layer);
    int32_t PSGetLayer() const;
    bool PSGetAllowOverride() const;
    void PSSetAllowOverride(bool on);
    std::string PSGetOverrideName() const;
    void PSSetOverrideName(const std::string& name);

    void LightSetName(const std::string& name);
    std::string LightGetName() const;
    void LightSetLinkObjName(const std::string& name);
    std::string LightGetLinkObjName() const;
    void LightSetLinkObjPosX(float x);
    void LightSetLinkObjPosY(float y);
    float LightGetLinkObjPosX() const;
    float LightGetLinkObjPosY() const;
    void LightSetLinkObjOrientation(float angle);
    float LightGetLinkObjOrientation() const;
    int32_t GetLightIndexByID(int32_t id) const;

    // For the scene's blueprint editor: paste under a new numbered name.
    BlueprintMO* PasteMOEntry(const BlueprintMO& source);
    BlueprintPS* PastePSEntry(const BlueprintPS& source);
    void SetSelectedJointNameUnique(const std::string& name);
    void SetSelectedPSNameUnique(const std::string& name);
    bool IsMOUsedByJoint(int32_t index) const;
    // The PS built from the selected PS entry; null when none.
    PS* FindSelectedPSObject() const;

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

private:
    BlueprintMO* SelectedMO() const;
    BlueprintJoint* SelectedJoint() const;
    BlueprintPS* SelectedPS() const;
    BlueprintLight* SelectedLight() const;
    // Whether a joint entry holds the MO entry of that name.
    bool IsMOHeldByJoint(const std::string& name) const;
};

// The blueprint editor's information panel: (30, 40) to (width - 30, 90).
RectF MakeTopPanelRect(float width);

}  // namespace SLV
