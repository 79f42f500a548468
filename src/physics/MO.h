// The movable object: one textured, triangulated polygon that moves,
// collides, breaks, heats and carries joints, lights, particle systems and
// sounds. The scene owns every MO through its MO list; the members keep the
// names scripts know them by.
//
// An MO reaches its scene, its lights, assembly and player only through the
// calls of physics/PhysicsLinks.h on the set its list hands it; it never
// includes the scene.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "audio/SoundSet.h"
#include "foundation/ObjectSerial.h"
#include "foundation/BasicArray.h"
#include "foundation/Color.h"
#include "foundation/RandomGenerator.h"
#include "foundation/Timer.h"
#include "foundation/Vector.h"
#include "geometry/Polygon.h"
#include "physics/MOContacts.h"
#include "physics/MOProperties.h"
#include "physics/PoseCarry.h"
#include "physics/PhysicsLinks.h"
#include "render/Mesh.h"

namespace SLV {

class Assembly;
class Controller;
class DecalSettings;
class File;
class Joint;
class Light;
class Material;
class PairFlags;
class PS;
class Scene;
class Sound;
class Texture;
class WorldGrid;

// What the scene's debug drawing asks of the MO meshes: a version stamp and
// six switches.
struct MODrawOptions
{
    int32_t mStamp = 0;
    bool mCollisions = false;
    bool mDisplacements = false;
    bool mCorrections = false;
    bool mPenetrations = false;
    bool mContacts = false;
    bool mOutlineStrip = false;
    bool mMOPiles = false;
};

// The strongest of a run of impulses: the first of the longest, so that runs
// searched apart and then joined in their order pick what one search would.
struct StrongestHit
{
    float mLengthSq = 0.0f;
    int32_t mIndex = -1;
    VectorF mImpulse;

    void Offer(VectorF impulse, int32_t index)
    {
        const float sq = impulse.GetLengthSquared();
        if (sq > mLengthSq)
        {
            mLengthSq = sq;
            mIndex = index;
            mImpulse = impulse;
        }
    }
    void Offer(const StrongestHit& run)
    {
        if (run.mLengthSq > mLengthSq)
            *this = run;
    }
};

// The physics-wide limits: speed 125, angular speed 50; each clamp is counted.
void ClampNewVelocity(VectorF& velocity, float& angularVelocity);
void ClampVelocity(VectorF& velocity);

// The editable properties are the base, so they keep their names (mo.mDensity).
class MO : public MOProperties, public PhysicsLinkCalls
{
public:
    static constexpr int MeshCount = 9;

    MO();
    ~MO();
    MO(const MO&) = delete;
    MO& operator=(const MO&) = delete;

    // Creation, mass, inertia and frames.
    bool CreateFromTexture(const std::string& name, VectorF position, const bool* addCentreOffset, float angle,
                           VectorF sizePx, float density, bool hasRect, VectorF rectOrigin, float scale,
                           float tracing);
    void MakeTextureUnique();
    void UpdateMass();
    float UpdateInertia();
    void SetPositionAndOrientation(VectorF position, float angle, bool restoreShape);
    void ResetOutlineBuffers(const BasicArray<VectorF>& outline);
    VectorF GetLocalPointFromWorldPoint(VectorF p) const;
    VectorF GetWorldPointFromLocalPoint(VectorF p) const;
    VectorF GetVelocityOfWorldPoint(VectorF p) const;
    VectorF GetVelocityOfOutlinePoint(int index) const;
    VectorF GetVelocityOfLocalPoint(VectorF p) const;
    VectorF GetCurrentVelocityOfLocalPoint(VectorF p) const;
    VectorF GetPredictedVelocityOfWorldPoint(VectorF p) const;
    VectorF GetCommittedVelocityOfOutlinePoint(int index) const;
    bool IsPointInside(VectorF worldPoint) const;
    void MoveTo(VectorF position, float angle);
    void MirrorPose(VectorF axisPoint, float axisAngle);

    // Links, overlap pairs and sounds, as far as the destructor needs them.
    void StopAttachedSounds();
    void UnlinkAll();
    void AddOverlapID(int32_t id);
    // Whether this MO's lines stop the sweep of other; the first marks an
    // overlapping pair as touched, the second (velocity queries) writes nothing.
    bool BouncesOffMO(MO* other);
    bool BouncesOffMOQuery(const MO* other) const;
    void RemoveOverlapID(int32_t id);
    // Ends the overlap pairs that no longer touch or overlap; then, before the
    // next step marks them again, clears their touched marks.
    void UpdateOverlapPairs();
    void ClearOverlapTouched();

    void SetBouncesOffMO(MO* other, bool value);

    // Joint list.
    void AddJoint(Joint* joint);
    void RemoveJoint(Joint* joint);
    // Some live world joint holds this MO as its first body.
    bool GetJointedToWorld() const;

    // Number checks: a NaN or infinite member is zeroed and reported.
    void ValidatePose();
    void ValidateVelocities();
    void ValidateVelocity();
    void ValidateAngularVelocity();
    void ValidateNewPose();
    void ValidateNewVelocity();
    void ValidateStepAcceleration();
    void ValidateStepAngularAcceleration();
    void ValidateAcceleration();
    void ValidateAngularAcceleration();

    // Velocity and mass-property setters; each wakes the MO or refreshes its joints.
    void AddVelocity(VectorF v);
    void SetAngularVelocity(float w);
    float AddAngularVelocity(float w);
    void SetDensity(float x);
    void SetHollowness(float x);
    void SetInertiaMultiplier(float x);
    float GetMomentOfInertiaAbout(VectorF point);

    // Material choice.
    void SetUsePhysicsMaterial(bool use);
    const std::string& GetPhysicsMaterialName() const { return mPhysicsMaterialName; }
    void SetPhysicsMaterialName(const std::string& name);
    void RefreshMaterialPointer();

    // Visibility, grid and activity.
    void UpdateGridRegistration();
    void Hide();
    void UnHide();
    void SetActive(bool active);
    float GetFadeAlpha();
    void SetZOrderBack(bool back);

    // Time step, sleep and measurements.
    void SetTimeStep(float dt);
    void UpdateSleep();
    void UpdateVelocityExtremes();
    void NullMeasuredStuff();
    VectorF GetAvgVelocity5frames() const;
    float GetAvgAngularVelocity5frames() const;

    // Fades, flicker, blasts.
    void UpdateColorFades();
    void SetRenderScale(VectorF scale, float seconds);
    void UpdateRenderScaleFade();
    void UpdateHologramFlicker();
    void ApplyBlastPush(int32_t point, VectorF velocity, VectorF hit);

    // Aurium.
    float UpdateAuriumCapacity();
    float ConsumeAurium(float amount);
    float ChargeAurium(float amount, Controller* controller);
    float ChargeAurium(float amount, MO* source);

    // Constructs: packed away for building, grown back one triangle at a
    // time, and let go with what was built (mass, inertia and grid lines).
    void MakeConstruct();
    int BuildNextTriangle(VectorF* outPoint);
    void FinishBuilding();
    // Mass set by the tools; inertia and the joints' effective masses follow.
    void SetToolMass(float mass);
    // The outline crosses a line of the world grid (terrain or another MO's).
    bool TouchesWorldLines(WorldGrid* grid);
    VectorF GetConstructionOffset() const { return mShape.mConstructionOffset; }

    // Debugging aids and plain accessors.
    void UpdateDebugMeshes(const MODrawOptions& options);
    int GetMemorySize() const;
    void DrawWireVector(VectorF start, VectorF vector, const ColorRGBA& color);
    VectorF GetRenderScale() const { return mRenderScale; }
    VectorF GetRenderShiftPos() const { return mRenderShiftPos; }
    ColorRGBA GetColor() const { return mColor; }
    VectorF GetGravityVector() const { return mGravityVector; }
    VectorF GetMaxVelocityReachedPlusXY() const { return mMaxVelocityPlusXY; }
    VectorF GetMaxVelocityReachedMinusXY() const { return mMaxVelocityMinusXY; }
    VectorF GetTextureRectOrigin() const { return mTextureRectOrigin; }
    VectorF GetTextureSize() const { return mTextureSize; }
    std::string GetMainTextureFn() const;
    std::string GetTextureFnWithoutPID() const;
    std::string GetAssemblyLinkedName() const;
    VectorF RotateVectorForGravity(VectorF v) const;
    VectorF UnRotateVectorForGravity(VectorF v) const;
    float UnRotateAngleForGravity(float a) const;

    // Outline tracking and contacts, in the order the step runs them.
    void ComputeLineContacts();
    void BuildPenetrationRegions();
    void SumPairedPenetrationDepths();
    void PushOutPenetratingPoints();
    void UpdatePredictedOutline();
    // Writes only this MO's records: the step runs it for many MOs at once.
    void ComputePointContacts();
    // Enters this MO in the hit lists of the MOs its point contacts hit, in
    // contact order; run in list order after the point contacts.
    void NoteHitMOs();
    void ComputeContactTargets();
    void CommitOutline();
    // The scene's placement test.
    bool OverlapsTerrain();

    // Collision response: one solver iteration and its parts. calls counts
    // the MOs solved; the caller raises the shared statistic once per solve,
    // not once per MO and iteration.
    bool SolveContacts(bool unpenetrate, float& maxSq, int32_t& calls);
    bool CollisionResponseNew(MOContact& c, bool unpenetrate, float& maxSq);
    bool CollisionResponseNewMO(MOContact& c, bool unpenetrate, float& maxSq);
    bool SolveLineContacts(float& maxSq);
    bool SolvePenetrationRegions(float& maxSq);
    bool CollisionResponsePenetration(VectorF vA, VectorF p, VectorF n, MO* other, VectorF* accumulator,
                                      float& maxSq);
    bool SolvePointContactsOld(bool unpenetrate, float& maxSq);
    bool SolveLineContactsOld(float& maxSq);
    bool CollisionResponseOld(VectorF v, VectorF p, VectorF n, VectorF& outP, float& outTorque,
                              VectorF* accumulator, float& maxSq);
    bool CollisionResponseOldMO(VectorF vA, VectorF p, VectorF n, MO* other, VectorF& outPA, float& outTorqueA,
                                VectorF& outPB, float& outTorqueB, VectorF* accumulator, float& maxSq);
    void ApplyDeferredImpulses();
    void RecordDeferredImpulse(VectorF p, float torque);
    bool PushAtWorldPoint(VectorF p, VectorF v, float m);
    void ForceAtWorldPoint(VectorF p, VectorF v);
    void AddAccelerationRotatedByGravity(VectorF a);
    bool ApplyParticleImpact(VectorF& particleVelocity, float particleMass, float restitution, float angleChange,
                             float bounceOrSlide, int32_t edge);

    // Forces, integration, commit and sleep.
    void PreStep(VectorF gravity);
    void ApplyForces();
    void ApplyBalancer();
    void Integrate();
    void CommitStep();
    // Moves the predicted pose on by a sub-step's displacement and turn,
    // keeping in the carries what the float pose cannot hold.
    void AdvanceNewPose(VectorF displacement, float turn)
    {
        AddCompensated(mNewPosition, mNewPositionCarry, displacement);
        AddCompensated(mNewOrientation, mNewOrientationCarry, turn);
    }
    // A pose set from outside holds no rounding of earlier motion.
    void ClearPoseCarries()
    {
        mPositionCarry = mNewPositionCarry = VectorF();
        mOrientationCarry = mNewOrientationCarry = 0.0f;
    }
    // The predicted pose starts the solve at the pose.
    void StartNewPose()
    {
        mNewPosition = mPosition;
        mNewOrientation = mOrientation;
        mNewPositionCarry = mPositionCarry;
        mNewOrientationCarry = mOrientationCarry;
    }
    void ReportCollisions();
    void PullTest(VectorF p, bool strong);
    VectorF GetRelativeGroundSpeed();
    VectorF GetRelativeGroundSpeedX();
    VectorF GetPSImpulse() const { return mPSImpulse; }
    VectorF GetColImpulse() const { return mColImpulse; }
    VectorF GetTotalImpulse() const { return mPSImpulse + mColImpulse; }

    // The record of the MO's editable properties; Load fills this existing MO.
    void Save(File& file);
    void Load(File& file);

    // Drawing mesh and debug meshes.
    void UpdateDrawMesh();
    void DrawCollisionDebug(bool flag);
    void DrawSleepDebug();
    void DrawPositionCross();
    void DrawDisplacementDebug();
    void DrawCorrectionDebug();
    void DrawContactsDebug();
    void DrawPenetrationDebug();
    void PrepareRandomBreak();

    // Breaking: a crack into two new MOs, or one outline triangle off.
    bool Break(MO* partA, MO* partB);
    void InitBrokenPart(MO& parent, float mass);
    bool RemoveTriangle(int32_t triangle);
    void RequestShatterBreak();
    // A point of the last break's crack, in this MO's frame.
    VectorF GetCrackPoint(int32_t index) const;

    // Notes the other MOs of the regions and line contacts, or of the point
    // contacts, for the island build of the step.
    void NoteContactPeers(int32_t step);
    void NotePointPeers(int32_t step);

    // Denting from the step's hits, and decals painted into the texture.
    // Deform searches the contact lists, and the point contacts of the MOs
    // that hit this one; DeformFromStepHits takes what NoteStepHits found
    // while the integration had those lists at hand, the same hit, and
    // searches only when that note is not of this step.
    void Deform();
    void NoteStepHits(int32_t step);
    void DeformFromStepHits(int32_t step);
    void ReanchorAfterDeform();
    void PaintDecal(DecalSettings& settings, VectorF localPoint, float direction, float angle,
                    RandomGenerator& random, uint8_t flags, int32_t outlinePoint);
    ColorRGBA GetTextureColorAt(VectorF localPoint) const;

    // Heat, freezing, shattering, burning and melting.
    void UpdateTemperature();
    // UpdateTemperature's way for a cold MO far from heat (no heat in its
    // triangles, none from the sun or the heat map): false, changing nothing,
    // for any other. Writes only this MO.
    bool CoolWhenFarFromHeat();
    void Freeze();
    void Unfreeze();
    void UpdateBurnAndMelt();
    void KeepLastTrianglesBurning();
    VectorF GetTriangleCentre(int32_t triangle) const;
    void ApplyMaterialHeatSettings(const Material* material, float scale);
    void ApplyTemperatureTint(ColorRGBA& colour) const;
    // The shared material, or the private copy when the MO keeps its own.
    const Material* GetMaterial() const;

    // Attachments and the joint graph.
    void LinkPS(PS* ps);
    void UnlinkPS(PS* ps, bool keep);
    void UnlinkLight(Light* light);
    void UpdateLinkedLights();
    bool IsDirectlyJointedToMO(const MO* other, bool skipGears, bool skipMounted) const;
    bool IsSomeHowJointedToMO(const MO* other, bool skipGears, bool skipMounted, bool skipDead);
    std::string GetLinkedJointsText() const;
    std::string GetLinkedPSsText() const;
    std::string GetLinkedLightsText() const;
    void UpdateCollidedAssemblies();

    // Sounds of the MO's own sound sets.
    Sound* PlaySound(const std::string& name);
    Sound* PlaySound(const std::string& name, float pitch);
    Sound* PlayEffectSound(SoundSet* set);
    Sound* PlaySoundPreview(const std::string& name);
    Sound* PlaySoundLoop(const std::string& name);
    void RemoveAttachedSound(Sound* sound);
    void StartWheelSound(Material* material);

    // Shape queries and edits.
    VectorF GetBorderPoint(VectorF direction);
    VectorF GetBorderPoint(VectorF direction, VectorF localPoint);
    bool RayCastOutline(VectorF worldPoint, VectorF worldDirection, VectorF& out) const;
    VectorF GetInteriorPoint() const;
    VectorF GetRandomOutlinePoint();
    bool OverlapsMO(const MO* other) const;
    void Mirror();
    void MirrorAt(VectorF point, float value);
    // Adds the other MOs it touched this step to both sides' collided lists.
    void CollectCollidedMOs();

    int32_t mID = -1;
    ObjectSerial mSerial;  // what script handles check the id against
    std::string mName;
    Scene* mScene = nullptr;
    bool mInBlueprintEditorList = false;
    // What another MO's line query reads of this one before it tries a line
    // (the pair's flags, the assembly, the outline's points): one cache line.
    // The scene's pair flags (not owned) and the MO limit: only pair indices
    // below it are valid.
    alignas(64) int32_t mPairIndex = -1;
    int32_t mPairRowCount = 0;
    PairFlags* mPairs = nullptr;
    Assembly* mAssemblyLinked = nullptr;
    BasicArray<VectorF> mOutline;
    // Built from a master entry of its blueprint.
    bool mMaster = false;
    BasicArray<Joint*> mJoints{8};
    BasicArray<PS*> mLinkedPSs{8};
    // Aurium charge, burn, ash, melt.
    int32_t mLinkedEffectPSCounts[4] = {0, 0, 0, 0};
    bool mAuriumCharging = false;
    bool mAuriumLocked = false;
    float mAuriumBlinkA = 0.0f;
    bool mAuriumConsumed = false;
    float mAuriumBlinkB = 0.0f;
    bool mHeatSettingsApplied = false;
    BasicArray<Light*> mLinkedLights{8};
    BasicArray<int32_t> mOverlapIDs{16};
    RandomGenerator mRandom;
    bool mHidden = false;
    bool mRemoved = false;
    VectorF mRemovedPosition;
    bool mBreakRequested = false;
    bool mFrozen = false;
    float mShatterTime = 0.0f;
    Polygon mShape;
    bool mTextureIsPrivate = false;
    std::string mTextureName;
    Texture* mTexture = nullptr;
    bool mTextureHasRect = false;
    VectorF mTextureRectOrigin;
    float mTextureScale = 1.0f;
    bool mTextureFlag = false;
    VectorF mTextureSize{1.0f, 1.0f};
    float mTextureInvSqrtArea = 1.0f;
    float mArea = 0.0f;
    float mOriginalArea = 0.0f;
    // What every solver iteration reads and writes, of this MO and of the MOs
    // it touches: one cache line. The three response factors are editable
    // properties kept here for the solver; the record and breaking copy them.
    alignas(64) VectorF mPosition;
    float mOrientation = 0.0f;
    VectorF mNewVelocity;
    float mNewAngularVelocity = 0.0f;
    VectorF mColImpulse;
    float mColAngularImpulse = 0.0f;
    float mInvMass = 0.0f;
    float mInvMomentOfInertia = 0.0f;
    float mRestitution = 0.13f;
    float mSlippery = 0.0f;
    float mElasticityFactor = 0.0f;
    float mMass = 0.0f;
    float mMassPerElement = 0.0f;
    float mSavedMass = 0.0f;
    int32_t mSavedTriangleCount = 0;
    float mMomentOfInertia = 0.0f;
    VectorF mCentreOffset;
    VectorF mVelocity;
    float mAngularVelocity = 0.0f;
    VectorF mAcceleration;
    float mAngularAcceleration = 0.0f;
    VectorF mDisplacement;
    float mAngularDisplacement = 0.0f;
    VectorF mNewPosition;
    float mNewOrientation = 0.0f;
    // The part of the motion the float pose could not hold (below half a
    // float step of it): without it, a small displacement far from the
    // origin is rounded away sub-step after sub-step. The new carries go
    // with the predicted pose and become the pose's at commit.
    VectorF mPositionCarry;
    float mOrientationCarry = 0.0f;
    VectorF mNewPositionCarry;
    float mNewOrientationCarry = 0.0f;
    VectorF mCommittedVelocity;
    float mCommittedAngularVelocity = 0.0f;
    VectorF mAddedAcceleration;
    float mAddedAngularAcceleration = 0.0f;
    VectorF mGravityVector;
    ColorRGBA mColor{255, 255, 255, 255};
    ColorRGBA mColorFrom{255, 255, 255, 255};
    ColorRGBA mColorTo{255, 255, 255, 255};
    Timer mColorFade{.mPaused = true};
    float mLightness = 1.0f;
    float mLightnessFrom = 1.0f;
    float mLightnessTo = 1.0f;
    Timer mLightnessFade{.mPaused = true};
    float mAurium = 0.0f;
    float mAuriumCapacity = 0.0f;
    bool mExploded = false;
    bool mMarkedForDeletion = false;  // the scene deletes it at the end of the step
    float mDeltaTime = 0.0f;
    float mInvDeltaTime = 0.0f;
    float mHalfDeltaTimeSquared = 0.0f;
    bool mSleeping = false;
    int32_t mSleepCounter = 0;
    int32_t mSleepAfterSteps = 20;
    bool mActive = true;
    VectorF mPreviousVelocity;
    float mPreviousAngularVelocity = 0.0f;
    Sound* mWheelSound = nullptr;
    Material* mWheelSoundMaterial = nullptr;
    float mWheelSoundTime = 0.0f;
    BasicArray<VectorF> mLocalOutline;
    BasicArray<VectorF> mPointDisplacements;
    BasicArray<VectorF> mPredictedOutline;
    BasicArray<VectorF> mPointCorrections;
    float mCorrectionTime = 0.0f;
    BasicArray<PointGridRecord> mPointGridRecords;
    BasicArray<int32_t> mIntList;
    BasicArray<MOContact> mPointContacts;
    // The island build reads these with the contact lists: kept beside them,
    // a visit of a neighbour costs one cache line instead of two.
    int32_t mIslandStamp = 0;
    int32_t mIslandBackStamp = 0;
    // MOs whose contacts reach this one in the current island build (valid
    // while mIslandBackStamp is that build's number): a sleeper or a one-sided
    // line crossing leaves the contact listed on one side only. Its pointer
    // and count share the stamps' line: every contact's link reads them.
    BasicArray<MO*> mIslandBackLinks;
    // The run of the island build's peer list that holds the other MOs of
    // this MO's contacts (valid while mIslandPeerStamp is that build's number).
    int32_t mIslandPeerStamp = 0;
    int32_t mIslandPeerRun = -1;
    BasicArray<int32_t> mHitByMOs;
    LineContactList mLineContacts;
    LineContactList mPlacementContacts;
    bool mCollidedWithMO = false;
    int32_t mCollidedMOID = -1;
    VectorF mCollidedWithMOPoint;
    bool mCollidedWithTO = false;
    bool mHighlighted = false;
    // The strongest of the other MOs' point contacts on this one (valid while
    // mHitByOthersStep is the step's number), beside what the integration's
    // collision report writes; then the strongest of its own point contacts,
    // line contacts and regions in the step numbered mOwnHitsStep.
    int32_t mHitByOthersStep = 0;
    int32_t mOwnHitsStep = 0;
    StrongestHit mHitByOthers;
    StrongestHit mOwnHits[3];
    // The other MOs of this step's regions and line contacts, then of its
    // point contacts, each MO once in each of the two, noted by the contact
    // passes while those lists are at hand: the island build reads these few
    // pointers instead of the lists. Valid while both steps are the step's
    // number; more than fit leaves the island build to read the lists.
    static constexpr int32_t ContactPeerCapacity = 14;
    int32_t mContactPeersStep = 0;
    int32_t mPointPeersStep = 0;
    int16_t mRegionPeerCount = 0;
    int16_t mLinePeerCount = 0;
    int16_t mPointPeerCount = 0;
    bool mContactPeersOverflow = false;
    MO* mContactPeers[ContactPeerCapacity] = {};
    // Seconds the editor still shows the outline edges after the hull changed.
    float mOutlineFlashTime = 0.0f;
    BasicArray<PenetrationRegion> mPenetrationRegions;
    BasicArray<BlastHit> mBlastHits;
    float mDeferredImpulses[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    VectorF mPSImpulse;
    float mPSAngularImpulse = 0.0f;
    float mBalanceToAngle = 0.0f;
    float mBalancerPower = 2000.0f;
    bool mBalancerStyle2 = false;
    Material* mPhysicsMaterial = nullptr;
    Material* mPrivateMaterial = nullptr;
    int32_t mDrawOrderKey = 0;
    SoundSetMan mSoundSets;
    SoundDelayList mSoundDelays;
    SoundDelayList mSoundDelays2;
    float mMaxVelocityReachedSqr = 0.0f;
    VectorF mMaxVelocityPlusXY;
    VectorF mMaxVelocityMinusXY;
    float mMaxAngularVelocityReachedPlus = 0.0f;
    float mMaxAngularVelocityReachedMinus = 0.0f;
    float mMaxConstraintReached = 0.0f;
    float mMaxGrindImpulseReached = 0.0f;
    float mMaxHitImpulseReached = 0.0f;
    bool mWannaChangeToShard = false;
    int32_t mBreakAtPoint = -1;
    VectorF mBreakDirection;
    int32_t mBreakPartsLeft = 0;
    bool mBreakIntoParts = false;
    bool mBreakThroughCore = false;
    bool mBreakByHit = false;
    bool mBreakPushApart = false;
    float mTemperatureTime = 0.0f;
    int32_t mVelocityHistoryIndex = 0;
    VectorF mVelocityHistory[5];
    float mAngularVelocityHistory[5] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    bool mReportCollidedMOs = false;
    BasicArray<int32_t> mCollidedMOIDs{32};
    BasicArray<int32_t> mCollidedAssemblyIDs;
    bool mReportCollidedPSs = false;
    BasicArray<int32_t> mCollidedPSIDs;
    int32_t mJointWalkStamp = 0;
    BasicArray<MO*> mJointWalkScratch;
    BasicArray<Sound*> mAttachedSounds;
    VectorF mRenderScale{1.0f, 1.0f};
    VectorF mRenderScaleFrom{1.0f, 1.0f};
    VectorF mRenderScaleTo{1.0f, 1.0f};
    Timer mRenderScaleFade{.mPaused = true};
    VectorF mRenderShiftPos;
    float mRenderShiftOrientation = 0.0f;
    float mFlickerTimeRange[2] = {0.1f, 0.3f};
    float mFlickerValueRange[2] = {0.5f, 0.6f};
    float mFlickerFrom = 0.5f;
    float mFlickerTo = 0.6f;
    float mFlickerValue = 1.0f;
    // A hologram's MO, and the mark a hologram being placed leaves on what it overlaps.
    bool mHologram = false;
    bool mHologramTouch = false;
    Timer mFlickerTimer{.mTimeLimit = 0.05f};
    int32_t mFadeOutStartFrame = -1;
    int32_t mFadeInStartFrame = -1;
    bool mDrawGroupMark = false;
    float mDrawBounds[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int32_t mDeformStreak = 0;
    // [0] drawing; debug: [1] collisions, [2] sleep and grid marks, [3]
    // position, [4] displacements, [5] outline strip, [6] penetration
    // regions, [7] drift corrections, [8] contacts.
    Mesh mMeshes[MeshCount];
    // The draw-options stamp each mesh was built for; -1 forces a rebuild.
    int32_t mMeshStamps[MeshCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    float mOutlineMarkTime = 0.0f;
    // While asleep: the key its island had when it fell asleep (its sleepers
    // make no contacts, so later islands do not hold them together); -1 awake.
    int32_t mSleepGroup = -1;
    // The MO's slot in the packed island solve that runs it.
    int32_t mSolverIndex = -1;
    int32_t mGridIndex = -1;
    WorldGrid* mGrid = nullptr;

private:
    // Whether the pair has flags: both indices valid and the scene's flags set.
    bool PairKnown(const MO& other) const;
    // The dent or break request of the step's strongest hit.
    void ApplyHit(const StrongestHit& hit);
};

// Debug text: name, assembly, pose and mass.
std::ostream& operator<<(std::ostream& out, const MO& mo);

}  // namespace SLV
