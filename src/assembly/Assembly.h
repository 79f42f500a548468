// The live instance of a blueprint in a scene. It owns its Blueprint and
// refers to the MOs, joints, particle systems and lights built from it;
// the scene's lists own those, and each links back to its assembly. Its
// script binding runs the blueprint's Build, Assembled and Update hooks.
#pragma once

#include <cstdint>
#include <string>

#include "assembly/Blueprint.h"
#include "foundation/BasicArray.h"
#include "foundation/RandomGenerator.h"
#include "foundation/StringArray.h"
#include "foundation/UndoHistory.h"
#include "foundation/Vector.h"
#include "script/LuaObj.h"

namespace SLV {

class Controller;
class File;
class Joint;
class Light;
class MO;
class PS;
class Scene;
class Sound;

// A hit of Assembly::RayCast: the scene and the id of the MO met (-1 for terrain).
struct AssemblyRayHit
{
    Scene* mScene = nullptr;
    int32_t mMOID = -1;
    VectorF mPoint;
};

class Assembly
{
public:
    static constexpr uint8_t RecordVersion = 3;
    static constexpr uint8_t PropsVersion = 4;

    Assembly();
    ~Assembly();
    Assembly(const Assembly&) = delete;
    Assembly& operator=(const Assembly&) = delete;

    // Member lists. Adds refuse null and what is listed already; removes keep the order.
    bool AddMO(MO* mo);
    bool RemoveMO(MO* mo);
    // The MO with everything joined to it, with their PSs and lights.
    void AddMOWithConnected(MO* mo);
    bool RemoveMOWithConnected(MO* mo);
    // The last MO of that name; null for an empty name.
    MO* GetMOByName(const std::string& name) const;
    int32_t GetMOIndex(const MO* mo) const;
    int32_t GetMOIndexByID(int32_t id) const;
    MO* GetMO(int32_t index) const;
    bool AddJoint(Joint* joint);
    bool RemoveJoint(Joint* joint);
    Joint* GetJointByName(const std::string& name) const;
    // The first joint whose name starts with text; null for an empty text.
    Joint* GetAnyJointByName(const std::string& text) const;
    bool AddPS(PS* ps);
    bool RemovePS(PS* ps);
    // RemovePS and the PS's detach from its MO; true when either happened.
    bool UnlinkPSAndFromMO(PS* ps);
    PS* GetPSByName(const std::string& name) const;
    PS* GetChildPSByName(const std::string& psName, const std::string& childName) const;
    int32_t GetPSIndexByID(int32_t id) const;
    PS* GetPS(int32_t index) const;
    bool AddLight(Light* light);
    bool RemoveLight(Light* light);
    void SwitchOffAllPSs();
    // Empties the four lists, destroys its timers and radars; the objects stay.
    void ClearLists();

    // The mean position of its visible MOs of three points or more (of its
    // PSs without MOs), cached until the scene invalidates it.
    VectorF GetApproxPos();
    float GetMass() const;
    // False when the assembly is a robot, an animal or a played character.
    bool IsUnoccupied() const;
    bool HasTag(const std::string& tag) const { return mBlueprint.mTags.Contains(tag); }
    const std::string& GetName() const { return mBlueprint.mName; }
    const std::string& GetTitle() const { return mTitle; }
    // Old records name their files under the saving user's folder: the escaped
    // title and a backslash; empty without a title.
    std::string GetLegacyPathPrefix() const;
    // The nearest hit of a ray through the scene's world grid, ignoring the
    // MOs of ignore; null for none. The record is the assembly's own and
    // holds until its next ray.
    static const AssemblyRayHit* RayCast(Assembly* assembly, VectorF from, VectorF to, bool hitMOs, bool hitTerrain,
                                         Assembly* ignore);
    void SetTeamTag(const std::string& tag);
    VectorF GetTargetVectorStart() const { return mTargetVectorStart; }
    // The other's blueprint properties, zones, team tag and report.
    void CopySettingsFrom(const Assembly& other);
    void SetDead(bool tellScene);
    void AddReport(const std::string& text);

    // Script hooks; their Lua errors go to the scene's ring under the hook's source.
    void RunBuildScript(int32_t frame);
    void RunUpdateScripts(int32_t frame);
    void UndoAutoSave(const std::string& label, const std::string& category);
    void SetChangedAndUndoAutoSave(const std::string& label, const std::string& category);

    // Blueprint editing (AssemblyEditing.cpp): undo points, the info text,
    // the file path texts, the backup list, the save's preparation and the
    // import of a script file edited outside the game.
    // A snapshot of the assembly under the label, and the edit counted.
    void RecordUndoPoint(const std::string& label, const std::string& category);
    // One undo point, then no more until the series ends.
    void UndoAutoSaveStartSerie(const std::string& label, const std::string& category);
    void StartUndoSerie(const std::string& label) { UndoAutoSaveStartSerie(label, "bp1"); }
    void EndUndoSerie() { mUndoSerieOpen = false; }
    bool CanUndo() const { return mUndoHistory.CanUndo(); }
    bool CanRedo() const { return mUndoHistory.CanRedo(); }
    bool GetChanged() const { return mModified || mScriptObject.mScriptFileChanged; }
    // Shown for 4 seconds; an empty text changes nothing.
    void SetInfoText(const std::string& text);
    std::string GetInfoText() const { return mInfoText; }
    std::string GetFileName() const;
    std::string GetFileDir() const;
    std::u16string GetFileDirW() const;
    std::u16string GetBlueprintNameW() const;
    std::string GetCurrentFilePath() const;
    std::string GetCurrentFilePathShort() const;
    // Lists the blueprint's backups ("backups\<name>.*.png" beside the file).
    void RefreshBackups();
    std::string GetPrevVersionsListArray();
    std::string GetSelectedBackupName();
    void SelectPrevVersion(int32_t index);
    int32_t GetPrevVersionSelectedIndex() const { return mSelectedBackup; }
    // A texture file changed on disk: the entries using it reload.
    void MarkTextureChanged(const std::u16string& texturePath);
    // Copies every texture and sound the blueprint uses into its folders below
    // "DATA:Textures" and "DATA:Audio" (folder\name), listing the names to
    // embed, and writes the script file below "DATA:Scripts". False, with
    // nothing written, when the name or the folder would leave those folders.
    bool PrepareBlueprintSave(const std::u16string& folder, WStringArray& textureFiles, WStringArray& audioFiles,
                              std::u16string* textureDir, std::u16string* audioDir, bool withPreview);
    // Writes the script below "DATA:Scripts" unless the file holds the text;
    // a different file is backed up first when asked. True when written.
    bool WriteScriptFile(const std::string& text, const std::u16string& path, bool backupWhenDifferent);
    // Takes the changed script file in as one undo point.
    void ImportExternalScript();
    bool GetExternalScriptDiffersFromInternal() const { return mScriptObject.mScriptFileChanged; }
    std::string GetExternalScriptDiffersFromInternalStr() const;
    std::string GetExternalScriptFNforEditor() const;
    bool GetExternalScriptCanBeEdited() const { return !mScriptObject.mScriptPath.empty(); }
    std::string GetBPNotSavedByCurrentUserWarning() const;

    // The record: Save writes it whole; the scene's reader reads the head
    // (version, blueprint, undo label), builds the objects, then LoadProps
    // fills them. firstPS, when given, takes the first PS record.
    void Save(File& file);
    void LoadProps(File& file, PS* firstPS = nullptr);

    // Fly-out links (AssemblyFlyOut.cpp): linked assemblies ignore each other
    // while they keep touching; the scene drops a link the first step they do not.
    void AddFlyOutAssembly(int32_t id);
    void RemoveFlyOutLink(int32_t position);
    void UpdateFlyOutAssemblies();
    void ClearFlyOutPairs();

    int32_t mPairIndex = -1;
    int32_t mID = -1;
    bool mSecondaryList = false;
    Blueprint mBlueprint;
    Controller* mController = nullptr;  // not owned
    int32_t mCreationFrame = -1;
    Scene* mScene = nullptr;
    std::u16string mFilePath;
    // Written by the world grid: the listing and the block it is listed under.
    int32_t mWorldGridRef = -1;
    int32_t mWorldGridFragment = -1;
    // Not owned: the scene's lists own them.
    BasicArray<MO*> mMOs;
    BasicArray<Joint*> mJoints;
    BasicArray<PS*> mPSs;  // roots only
    BasicArray<Light*> mLights;
    MO* mMasterMO = nullptr;
    int32_t mSelectedMO = 0;
    int32_t mSelectedJoint = 0;
    int32_t mSelectedPS = 0;
    int32_t mSelectedLight = 0;
    BasicArray<Sound*> mLoopSounds;      // not owned
    BasicArray<Sound*> mAttachedSounds;  // the sounds following the assembly
    bool mHidden = false;
    bool mDead = false;
    bool mDeleteHiddenMOsWhenDead = true;
    bool mDeleteHiddenMOsPending = false;
    VectorF mInitPosition;
    float mInitOrientation = 0.0f;
    VectorF mTargetVectorStart;
    LuaObj mScriptObject;
    RandomGenerator mRandom;
    bool mBrokenOff = false;
    bool mMirrored = false;
    float mAge = 0.0f;
    std::string mPrivateZone;
    std::string mGuardZone;
    std::string mAttackZone;
    std::string mTeamTag;
    bool mActive = true;
    float mStayActive = 0.0f;
    std::string mTitle;
    bool mModified = false;
    bool mBlueprintChanged = true;
    UndoHistory mUndoHistory;
    std::string mUndoLabel;
    bool mUndoSerieOpen = false;
    uint32_t mInfoTextAge = 0;
    uint32_t mInfoTextDuration = 0;
    std::string mInfoText;
    WStringArray mBackups;
    int32_t mSelectedBackup = 0;
    bool mToDestroy = false;
    VectorF mApproxPos;
    bool mApproxPosValid = false;
    VectorF mAtomizedPos;
    float mAtomizingTime = 0.0f;
    VectorF mAssembledPos;
    float mAssemblingTime = 0.0f;
    bool mAtomizing = false;
    BasicArray<int32_t> mAtomizeOrder;
    int32_t mAtomizeStep = 0;
    BasicArray<int32_t> mAssembledBy;
    BasicArray<int32_t> mTimerIds;
    std::string mReport;
    bool mMountChanged = false;
    // The scene's assembly pair tables (not owned), their row count and shift.
    uint8_t* mFlyOutPairs = nullptr;
    uint8_t* mFlyOutTouched = nullptr;
    BasicArray<int32_t> mFlyOutAssemblies;
    uint8_t* mBouncePairs = nullptr;
    int32_t mPairRowCount = 0;
    int32_t mPairShift = 0;
    BasicArray<int32_t> mBrokenOffMOs;
    BasicArray<int32_t> mScratchIDs{32};
    bool mScriptFileWritten = false;
    std::string mBuildScriptSource;
    std::string mUpdateScriptSource;
    bool mAssembledPending = false;
    AssemblyRayHit mRayHit;
    // The scene's bookkeeping of its life in the step.
    bool mLoading = false;
    bool mReady = false;
    bool mMarkedMOsToDelete = false;  // some of its MOs carry mMarkedForDeletion
    bool mAlwaysActive = false;
    bool mUnderConstruction = false;
    bool mMovedThisStep = false;
    int32_t mSelectionBlink = 0;  // 1..118 while blinking
    VectorF mCreationPosition;

private:
    void UpdateMasterMO();
};

}  // namespace SLV
