// The live instance of a blueprint in a scene. It owns its Blueprint and
// refers to the MOs, joints, particle systems and lights built from it;
// the scene's lists own those, and each links back to its assembly. Its
// script binding runs the blueprint's Build, Assembled and Update hooks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assembly/AssemblySceneLinks.h"
#include "assembly/Blueprint.h"
#include "assembly/JointsSet.h"
#include "assembly/MOsSet.h"
#include "assembly/RadarMan.h"
#include "assembly/TargetRecords.h"
#include "foundation/BasicArray.h"
#include "foundation/DefaultMan.h"
#include "foundation/ObjectSerial.h"
#include "foundation/RandomGenerator.h"
#include "foundation/Rect.h"
#include "foundation/StringArray.h"
#include "foundation/UndoHistory.h"
#include "foundation/Vector.h"
#include "physics/PhysicsLinks.h"
#include "render/Mesh.h"
#include "script/LuaObj.h"
#include "script/RadarSignal.h"

namespace SLV {

class BlueprintJoint;
class Controller;
class File;
class Joint;
class Light;
class MO;
class PS;
class Radar;
class Scene;
class Sound;
struct Timer;

struct PerfLogEntry
{
    std::string mLabel;
    int32_t mMicros = 0;
    float mSmoothed = 0.0f;
};

class Assembly : public PhysicsLinkCalls, public AssemblySceneLinkCalls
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
    // assembly's first MO and the MOs of ignore; null for none or without a
    // scene. The record lives in mRadarSignals until the scene empties it.
    RadarSignal* RayCast(VectorF from, VectorF to, bool checkMOs, bool checkTerrain, Assembly* ignore);
    // The same ray into a record of the caller's; false for no hit.
    bool CastRay(VectorF from, VectorF to, bool checkMOs, bool checkTerrain, Assembly* ignore, RadarSignal& hit);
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
    // The assembly's record as a new snapshot of its history (no size limit).
    void PushUndoSnapshot();
    // The snapshot to restore for one undo, or null; from the newest one the
    // present state is pushed first so that a redo can bring it back.
    File* TakeUndoSnapshot();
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
    // GatherBlueprintFiles, then the script file below "DATA:Scripts".
    bool PrepareBlueprintSave(const std::u16string& folder, WStringArray& textureFiles, WStringArray& audioFiles,
                              std::u16string* textureDir, std::u16string* audioDir, bool withPreview);
    // Copies every texture and sound the blueprint uses into its folders below
    // "DATA:Textures" and "DATA:Audio" (folder\name), listing the names to
    // embed. False, with nothing written, when the name or the folder would
    // leave those folders.
    bool GatherBlueprintFiles(const std::u16string& folder, WStringArray& textureFiles, WStringArray& audioFiles,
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
    // The linked ids joined with ", "; "none" without links.
    std::string GetFlyOutAssembliesInString() const;

    // Mounting and linking (AssemblyMounting.cpp). A stamp stores the scene's
    // frame number into the joint's mMountFrame.
    bool LinkMO(MO* mo, VectorF pointB, Joint* joint, bool stampFrame = false);
    bool LinkMOByJointNames(MO* mo, const std::string& moJointName, const std::string& jointName,
                            bool stampFrame = false);
    bool UnlinkMOsAtJoint(Joint* joint);
    bool MountMO(MO* mo, VectorF pointB, Joint* joint, bool stampFrame = false);
    bool MountMOByJointNames(MO* mo, const std::string& moJointName, const std::string& jointName,
                             bool stampFrame = false);
    bool MountMOByJointName(MO* mo, const std::string& jointName, bool stampFrame = false);
    // This assembly's MO goes onto another assembly's joint.
    bool MountToJoint(Joint* joint, MO* mo, VectorF pointB, bool stampFrame = false);
    bool MountToWorld(Joint* joint, VectorF point, bool stampFrame = false);
    bool UnmountAtJoint(Joint* joint);
    bool UnmountAssembly(Assembly* other);
    bool UnmountFromAssembly(Assembly* other);
    bool HasAssemblyMounted(const Assembly* other) const;
    // Another assembly's joint that holds one of this assembly's MOs; null for none.
    Joint* GetMountedToJoint() const;
    bool GetIsJointedToWorld() const;
    bool GetMountJointIsMounted(const Joint* joint) const;
    // On equal distance the joint with the higher index wins.
    Joint* GetNearestFreeMountJoint(VectorF point, bool voluntaryOnly) const;
    Joint* GetFirstFreeMountJoint(bool voluntaryOnly) const;
    // An empty tag matches every assembly.
    Assembly* GetAssemblyMountedByAT(const std::string& tag) const;
    Assembly* GetMountedToAssemblyByAT(const std::string& tag) const;
    void CollectAssembliesMountedByAT(const std::string& tag, BasicArray<Assembly*>& out) const;
    void CollectMountedToAssembliesByAT(const std::string& tag, BasicArray<Assembly*>& out) const;
    // which: 0 every mount joint, 1 those in use, 2 the free ones.
    void CollectMountJoints(int which, BasicArray<Joint*>& out) const;
    // The assembly first, then all that hang on it through used mount joints,
    // breadth first; returns how many were added after it.
    int32_t CollectMountPile(BasicArray<Assembly*>& pile) const;
    int32_t CollectMountPileByVoluntary(BasicArray<Assembly*>& pile, bool voluntary) const;

    // Totals, motion, gravity frame, bounds, poses and picking (AssemblyPhysics.cpp).
    float GetArea() const;
    float GetTotalResMetalsMass() const;
    float GetTotalResCarbonMass() const;
    float GetTotalResWaterMass() const;
    float GetTotalResSiliconMass() const;
    VectorF GetApproxVelocity() const;
    VectorF GetApproxVelocity5Frames() const;
    VectorF GetCenterOfMass() const;
    VectorF GetMassAndCenterOfMass(float* mass) const;
    void SetVelocity(VectorF velocity, float angularVelocity);
    void AddVelocity(VectorF velocity);
    void AddAcceleration(VectorF acceleration);
    void AddAngularAcceleration(float acceleration);
    VectorF RotateVectorForGravity(VectorF v);
    VectorF UnRotateVectorForGravity(VectorF v);
    RectF ComputeBounds(bool grow) const;
    // Joints whose names begin with prefix; an empty prefix takes every joint.
    void SetAngularSpringAnglesByPose(const std::string& prefix, const std::string& pose);
    void FadeAngularSpringAnglesByPose(const std::string& prefix, const std::string& pose, float time);
    void SetAngularSpringPowers(const std::string& prefix, float power);
    void SetAngularFrictions(const std::string& prefix, float friction);
    void SetAngularSpringAngleFadePaused(const std::string& prefix, bool paused);
    void MirrorPose(const std::string& prefix, const std::string& pose);
    void GunAim1(VectorF target, const std::string& aimedMO, const std::string& referenceMO,
                 const std::string& jointName, float springPower);
    // Repeated picks from the last result cycle through overlapping MOs.
    MO* GetMOAt(VectorF point, int32_t start) const;
    bool IsPointInMO(VectorF point, int32_t index) const;
    int32_t GetJointAt(VectorF point, int32_t start) const;
    int32_t GetPSAt(VectorF point, int32_t start) const;
    bool NeedsRebuildFromBlueprint(Blueprint& blueprint);

    // Script services (AssemblyServices.cpp).
    // One shake entry on the controller's camera, and with alsoScene on the scene's game camera.
    void AddShaking(float first, float second, float duration, bool alsoScene);
    void UpdateAutoShaking(bool onExplosion, bool onHit);
    Timer* CreateTimer();
    Timer* CreateTimer(float limit);
    Timer* CreateTimer(float time, float limit);
    Timer* CreateTimer(float time, float limit, bool paused, bool looping);
    void DestroyTimer(Timer* timer);
    void DestroyAllTimers();
    void UpdateTimers(float dt);
    float GetRandom();
    float GetRandomF(float max);
    float GetRandomF(float min, float max);
    float GetRandomFS(float min, float max);
    Sound* PlaySound(const std::string& setName, float pitch = 0.0f);
    Sound* PlaySoundUI(const std::string& setName);
    Sound* PlayVoiceSound(const std::string& setName);
    Sound* PlayVoiceSoundBG(const std::string& setName);
    Sound* PlaySoundPreview(const std::string& setName);
    Sound* PlaySoundLoop(const std::string& setName);
    void StopAllLoopSounds();
    void Hide();
    void UnHide();
    // Both return the new mirrored state.
    bool Mirror();
    // Every MO mirrors at once about the axis (AssemblyMirroring.cpp); returns the new state.
    bool InstantMirror(VectorF axisPoint, float value);
    // The blueprint editor's selected joint entry takes its live joint's anchors.
    void RecomputeSelectedJointDefToRelative();
    void AutoAdjustJointPosB();
    void SetGearCramp(const std::string& prefix, bool on);
    void SetGearCrampWhenSpringsAtTarget(const std::string& prefix, bool on, float angle);
    void SetBreakJointMinForces(const std::string& prefix, float force);
    bool UnlinkLightAndFromMO(Light* light);
    Light* GetLightByName(const std::string& name) const;
    int32_t GetLightIndex(const Light* light) const;
    int32_t GetLightAtPoint(VectorF point) const;
    // Construction by the Assembler: every MO hidden and reset for building,
    // its PSs, joints and lights marked constructing, the build order made.
    void BeginConstruction();
    // The MO at the build index; null past the end.
    MO* GetNextMOToBuild() const;
    VectorF GetBuildPosition() const;
    // Every MO leaves construction; a frame of 0 or more becomes the creation frame.
    void FinishConstruction(int32_t frame);
    // Ends an interrupted construction with what was built.
    void AbortConstruction(int32_t frame);
    void FlyOutFromAllAssemblies(int32_t frame);
    void UpdateDrawMeshes();
    // The joint set covers every joint again.
    void ClearJointsSetFilter() { mJointsSet.mNameFilter.clear(); }
    void StartPerfLog(const std::string& label);
    void PerfLogNow(const std::string& label);
    void FinishLog();
    // The editor overlay's lines: one per entry, then the total.
    void GetPerfLogLines(std::vector<std::string>& lines) const;

    // Target links (AssemblyTargets.cpp). Activities call Add and Remove too.
    bool AddTargetAssembly(Assembly* other, const std::string& name, const std::string& connector);
    bool RemoveTargetAssembly(const std::string& name, const std::string& connector, Assembly* other);
    bool DelTargetAssembly(const std::string& name, Assembly* other);
    bool DelTargetAssembly(Assembly* other);
    void DelTargetAssemblies(const std::string& name);
    void DelAllTargetAssemblies();
    // The assembly a target entry names; null when it is gone.
    Assembly* GetTargetEntryAssembly(const TargetAssembly& entry) const;
    std::string GetTargetsListArray() const;
    std::string GetTargetedByListArray() const;
    Assembly* GetTargetAssembly(const std::string& name) const;
    std::string GetTargetAssemblyConnector(const std::string* name, const Assembly* other) const;
    // The table queries fill the scratch lists; null name or connector match all.
    void CollectTargetAssemblyConnectors(const std::string* name, const Assembly* other);
    void CollectTargetAssemblies(const std::string* name, const std::string* connector);
    void CollectTargetAssemblyNames(const std::string* name, const std::string* connector, bool skipEmpty);
    void CollectTargetedByAssemblies(const std::string* name, const std::string* connector);
    void CollectTargetedByAssemblyNames(const std::string* name, const std::string* connector);
    void CollectTargetAndTargetedByAssemblies(const std::string* name, const std::string* connector,
                                              bool distinctTargetedBy);
    void CollectTargetAndTargetedByAssemblyNames(const std::string* name, const std::string* connector);
    void AddTargetVector(const std::string& name, VectorF offset);
    std::string GetTargetVectorName(int32_t index) const;
    VectorF GetTargetVector(int32_t index);
    VectorF GetAnyTargetVector();
    VectorF GetTargetVectorByName(const std::string& name);
    void CollectTargetVectors(const std::string* name);
    void CollectTargetVectorNames();
    bool DelTargetVector(int32_t index);
    void DelAllTargetVectors();
    bool GetTargetValueBool(const std::string& name) const;
    float GetTargetValueNumber(const std::string& name) const;
    std::string GetTargetValueString(const std::string& name) const;

    // Queries, totals and texts (AssemblyQueries.cpp). Resources: 0 metals,
    // 1 carbon, 2 water, 3 silicon; an MO without material counts wholly.
    float GetResourceMass(int32_t resource) const;
    float GetResourceShare(int32_t resource) const;
    std::string GetMOsListArray() const;
    std::string GetJointsListArray() const;
    std::string GetPSsListArray() const;
    std::string GetLightsListArray() const;
    void CollectCollidedMOs(BasicArray<int32_t>& ids) const;
    void CollectCollidedAssemblies(BasicArray<int32_t>& ids) const;
    void CollectCollidedPSs(BasicArray<int32_t>& ids) const;
    // kind: 0 frozen, 1 burning, 2 melting.
    void CollectMOsByState(int kind, BasicArray<MO*>& out) const;
    // which: 0 lowest temperature, 1 highest, 2 lowest average, 3 highest average.
    MO* GetTemperatureMO(int which) const;
    bool SelectMO(int32_t index);
    std::string GetMOSelected_Name();
    std::string GetJointSelected_Name() const;
    std::string GetJointSelected_ObjAName() const;
    std::string GetJointSelected_ObjBName() const;
    std::string GetLuaObjID() const;
    bool HasTags(const StringArray& tags) const;
    std::string GetTagsListArray() const;
    std::string ToString() const;
    void DrawWireVector(VectorF start, VectorF vector, const ColorRGBA& color);
    // Radars in the scene's list, aimed past this assembly; null without a
    // scene. The second sets the range, the third the whole cone.
    Radar* AddRadar(const std::string& name);
    Radar* AddRadar(const std::string& name, float range);
    Radar* AddRadar(const std::string& name, VectorF point, float angle, float arc, float range);
    // Each radar's rays into the scene's debug lines, scanned first where this step has not.
    void DrawWiresAllRadars();
    void DrawResourceBars();
    void DrawMassTexts();

    int32_t mPairIndex = -1;
    int32_t mID = -1;
    ObjectSerial mSerial;  // what script handles check the id against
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
    VectorF mActivityPoint;  // the centre of the activity entry it was spawned from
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
    // Tool state: the holograms step sets the requests, the tools the rest.
    bool mAtomizeRequest = false;
    float mAtomizerTickTimer = 0.0f;
    float mAtomizerWarmup = 0.0f;
    VectorF mAtomizedPos;
    float mAtomizingTime = 0.0f;
    float mAtomizerPower = 0.1f;
    bool mAssemblerActive = false;
    float mAssemblerTickTimer = 0.0f;
    float mAssemblerHoldTime = 0.0f;
    VectorF mAssemblerPos;
    float mAssemblerPower = 0.1f;
    float mAssemblingTime = 0.0f;
    // Construction: MO indices in build order, the next to build, and the
    // ids of the controllers that built on it.
    BasicArray<int32_t> mBuildOrder;
    int32_t mBuildIndex = 0;
    BasicArray<int32_t> mBuilders;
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
    // Ray hits handed out this step; the scene empties it every step.
    DefaultMan<RadarSignal> mRadarSignals;
    RadarMan mRadarMan;  // its radars, by id in the scene's list
    JointsSet mJointsSet;
    MOsSet mMOsSet{this};  // its MOs for bulk changes, filtered by name
    DefaultMan<TargetAssembly> mTargets;
    DefaultMan<TargetAssembly> mTargetedBy;
    DefaultMan<TargetVector> mTargetVectors;
    DefaultMan<TargetValues> mTargetValues;
    // Items of a Lua result while it is built; they keep their storage.
    BasicArray<Assembly*> mTargetScratch;
    StringArray mTargetNameScratch;
    BasicArray<VectorF> mVectorScratch;
    mutable BasicArray<Assembly*> mPileScratch;  // the occupancy test's pile
    std::vector<PerfLogEntry> mPerfLog;
    std::vector<PerfLogEntry> mPerfLogPrev;
    int64_t mPerfLogSectionStart = 0;
    // The HUD's resource bars (background and fill per resource) and texts.
    Mesh mResourceBarMeshes[8];
    Mesh mMassTextMesh;
    // The scene's bookkeeping of its life in the step.
    bool mLoading = false;
    bool mReady = false;
    bool mMarkedMOsToDelete = false;  // some of its MOs carry mMarkedForDeletion
    bool mAlwaysActive = false;
    bool mBeingConstructed = false;
    bool mMovedThisStep = false;
    int32_t mSelectionBlink = 0;  // 1..118 while blinking
    VectorF mCreationPosition;

private:
    void UpdateMasterMO();
    // The live joint built from the selected joint entry, or null; the entry goes to outEntry.
    Joint* GetSelectedEntryJoint(BlueprintJoint** outEntry) const;
};

}  // namespace SLV
