// A particle system: one emitter with its settings, its own random generator
// and a particle store held as a structure of arrays over a pool of slots.
// Systems form trees: a PS owns its child PSs, which react to its events.
//
// The pool: slots 0 .. capacity-1 with three lists threaded through them (live,
// sleeping, free). Each column has one element per slot; optional columns
// have no elements while their feature is off, and the update and spawn code
// test a column's count before using it.
//
// A PS reaches MOs, the world grid and its scene only through the calls of
// particles/PSLinks.h, on the table its list hands it.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundSet.h"
#include "foundation/ObjectSerial.h"
#include "foundation/BasicArray.h"
#include "foundation/Color.h"
#include "foundation/DefaultMan.h"
#include "foundation/RandomGenerator.h"
#include "foundation/Rect.h"
#include "foundation/Timer.h"
#include "foundation/Vector.h"
#include "particles/PSLinks.h"
#include "render/Mesh.h"

namespace SLV {

class Angle;
class Assembly;
class File;
class LayerList;
class MO;
class PSList;
struct PSLineHit;
class Scene;
class Sound;
class StringArray;
class TOQuad;
class Texture;
class WorldGrid;
struct GLMeshState;

// How the glow quads turn. Files and scripts carry it as a whole number, and
// a number beyond these is kept as given (the quads then turn as the particle
// styles of that number do).
enum PSRotation : int32_t
{
    PSRotationAlongMotion = 0,   // along the particle's motion
    PSRotationSpin = 1,          // each glow its own angle and spin
    PSRotationBehind = 2,        // along the motion, drawn behind the particle
    PSRotationAhead = 3,         // along the motion, drawn ahead of it
};

struct SlotLink
{
    int32_t mNext;
    int32_t mPrev;
};

// Texture coordinates of a frame's top-left and bottom-right corner.
struct FrameRect
{
    VectorF mTopLeft;
    VectorF mBottomRight;
};

constexpr int32_t TrailRingSize = 128;

struct TrailRing
{
    float mLength;  // in frames
    int32_t mPointCount;
    VectorF mPoints[TrailRingSize];
    int32_t mWriteIndex;
    int32_t mValidPoints;
    ColorRGBA mColor;
    int32_t mDyingCountdown;  // 0 alive; above 0 the particle is dead and its trail drains
};

struct TrailByDistanceMark
{
    VectorF mLastPoint;
    float mDistance;
};

struct ParticleFade
{
    float mAlpha;
    float mRate;  // alpha per second, or the seconds left while staying
    uint8_t mFadingIn;
    uint8_t mStaying;
};

struct ParticlePenetration
{
    uint8_t mInside;
    int32_t mMOID;
    VectorF mEntryLocal;
    int32_t mLineIndex;
    VectorF mEntryDirection;  // the entry line turned a quarter left
};

// The per-step stages, in the order the stage list keeps them.
enum PSStage : int32_t
{
    StageMove = 0,
    StageFrameAnim = 1,
    StageSizing = 2,
    StageVectorGravity = 3,
    StageGravityToPoint = 4,
    StageLifeTime = 5,
    StageFade = 6,
    StageAirFriction = 7,
    StageAngleTracker = 8,
    StageNine = 9,
    StageColorBlink = 10,
    StageAlphaBlink = 11,
};

// Statistics slots of the logger that the particle code feeds.
enum PSStatSlot : int32_t
{
    StatParticleUpdate = 30,
    StatParticleCount = 157,
    StatParticlesEmitted = 158,
};

// The effective scaling factors, in the order SetScalingRatio fills them.
enum PSScaling : int32_t
{
    ScaleSize,
    ScaleStartSpeed,
    ScaleEmitInterval,
    ScaleBoomCount,
    ScaleSizing,
    ScaleFade,
    ScaleAirFriction,
    ScaleWeight,
    ScaleRecoil,
    ScaleStretch,
    ScaleCount
};

class PS : public PSLinkCalls
{
public:
    static constexpr int32_t MaxParticles = 8000;
    static constexpr int32_t InitialCapacity = 64;
    static constexpr int32_t DefaultGrowStep = 128;

    PS();
    ~PS();
    PS(const PS&) = delete;
    PS& operator=(const PS&) = delete;

    // ---- Object, pool and columns
    void Reset();
    bool GrowParticleArray();
    void DeleteAllParticles();
    void ClearCollidedLists();
    void SetTimeStep(float dt);
    void SetSceneGravity(const VectorF& gravity);
    void SetName(const std::string& name);
    std::u16string GetNameW() const;
    int32_t GetID() const { return mID; }
    VectorF GetPositionValue() const { return mPosition; }
    int32_t GetCapacity() const { return mSlots.count; }
    PS* GetRoot();
    const PS* GetRoot() const;
    // The root's linked MO, its link point (MO-local) and direction.
    MO* GetRootMO() const { return GetRoot()->mMOLinked; }
    VectorF GetMOLinkLocalPoint() const { return GetRoot()->mMOLinkLocalPoint; }
    // Loads the sounds of every sound set of the PS and of its descendants.
    void LoadSoundSets();

    void RebuildUpdateStages();
    void SetLifeTime(float min, float max);
    void SetSizingBy(bool on, float min, float max);
    void SetDoFadeAlpha(bool on);
    void BuildDirectionTable(bool on);
    void SetDoAngleTracker(bool on) { BuildDirectionTable(on); }
    void SetDoColorBlink(bool on);
    void SetColorBlink(bool on, float interval, bool color1Random, bool color2Random, const ColorRGB& color1,
                       const ColorRGB& color2);
    void SetDoAlphaBlink(bool on);
    void SetParticleRotationStyle(int32_t style);
    void SetPenetratingParticles(bool on);
    void SetFrameAnimDelay(float seconds);
    // Setters that create or drop their columns.
    void SetIsLaser(bool on);
    void SetMultiTexture(int32_t columns, int32_t rows);
    void SetGlowRenderFlags(bool inScene, bool inLightMap, bool aboveAll);
    void SetGlowRotationStyle(PSRotation style);
    void SetAllowTrail(bool on);
    void SetAllowTrailByDistance(bool on);
    void SetTrailByDistance(float min, float max);
    void SetExcludeMOVelocityForRotation(bool on);
    void SetAllowSleepingParticles(bool on);
    void SetDoFrameAnim(bool on);
    void SetDoAirFriction(bool on, float min, float max);
    void SetEmittingInterval(float min, float max);
    void SetDoVectorGravity(bool on);
    void SetDoGravityToPoint(bool on);
    void SetScalingRatio(float ratio);
    void SetStartSpeed(float speed);
    void SetStartDirection(float direction);
    void SetStartSpeedMul(float min, float max);
    bool SetTexture(const std::string& name);
    bool SetGlowTexture(const std::string& name);
    bool SetTrailTexture(const std::string& name);

    // ---- Tree (index 0 is the root, then the descendants depth-first)
    static PS* GetPSInTree(PS* root, int index);
    PS* GetPSInTree(int index);
    PS* GetRootPS() { return GetRoot(); }
    void CountDescendants(int32_t& counter) const;
    // Copies the particle, trail and glow textures of every PS of the tree
    // from base into its subfolder (with its trailing backslash) under free names,
    // listing them, and points each PS at its copies.
    void CopyTexturesToFolder(WStringArray& copiedNames, const std::u16string& subfolder,
                              const std::u16string& base);
    // Not entered into the scene's layers here: the stream loader and the scene do that.
    PS* AddChildPS();
    void DeleteChildPS(PS* child);
    void DeleteSelectedChildPS();
    void DeleteAllChildPSs();
    int32_t GetIndexInTree() const;
    PS* FindChildPSByName(const std::string& name, const std::string& parentName);
    bool IsDescendant(const PS* ps) const;
    std::string GetSelectedChildPSName() const;
    void SetSelectedChildPSName(const std::string& name);
    std::string GetChildPSsListArray() const;
    std::string GetChildPSsTreeArray() const;
    void SetPositionTree(const VectorF& point);
    // Red and blue exchanged in every colour setting and colour column, down the tree.
    void SwapRedBlue();
    MO* GetRootMOLinked() const { return GetRoot()->mMOLinked; }
    Assembly* GetRootAssemblyLinked() const { return GetRoot()->mAssemblyLinked; }
    bool GetRootReportCollidedMOs() const;
    // The ids of the root's collided MOs that still exist, and of their
    // assemblies (rebuilt first), for scripts; empty without a scene.
    std::vector<int32_t> GetCollidedMOs();
    std::vector<int32_t> GetCollidedAssemblies();
    // The root's assembly ids anew from its collided MO ids, last first.
    void UpdateCollidedAssemblies();
    // rotation is (sin, cos).
    void TransformParticles(const VectorF& rotation, const VectorF& origin, const VectorF& offset, bool recursive);
    // The layer of the target list whose parallax is nearest to this PS's
    // layer in the source list; for every PS of the tree.
    void RemapLayer(LayerList* target, LayerList* source);

    // ---- Activation and scene membership
    void SetActive(bool on);
    void SetIncludeInScene(bool on);

    // ---- Scaling weights (each re-applies the ratio)
    void SetScalingRatioSize(float w);
    void SetScalingRatioStartSpeed(float w);
    void SetScalingRatioEmitByTime(float w);
    void SetScalingRatioBoomCount(float w);
    void SetScalingRatioSizing(float w);
    void SetScalingRatioFadeAlpha(float w);
    void SetScalingRatioAirFriction(float w);
    void SetScalingRatioWeight(float w);
    void SetScalingRatioRecoil(float w);
    void SetScalingRatioStretch(float w);
    float GetEffectiveParticleWeight() const;

    // ---- Sounds
    // Each gives the Sound started, null when nothing played.
    Sound* PlaySoundWithVolume(const std::string& name, float volume);
    Sound* PlaySoundUI(const std::string& name);
    Sound* PlaySoundPreview(const std::string& name);
    Sound* PlaySoundLoop(const std::string& name);
    void SetSoundEventBoom(const std::string& name);
    void SetSoundEventBoomFail(const std::string& name);
    void SetSoundEventStartEmit(const std::string& name);
    void SetSoundEventStopEmit(const std::string& name);
    void SetSoundEventEmitOne(const std::string& name);
    void SetSoundEventBounce(const std::string& name);
    void SetSoundEventEmitLoop(const std::string& name);
    void SetSoundEventBoomsEmitLoop(const std::string& name);
    // Restarts the booms-loop's repeat time and starts the loop unless it plays.
    void StartBoomsEmitLoopSound();
    // Stops every sound this PS started, without fading, and lets go of them.
    void ReleaseSounds();

    // ---- Textures and features of the whole tree
    bool SetGlowTextureFromLib(const std::u16string& name);
    void ClearGlowTexture();
    bool SetTrailTextureFromLib(const std::u16string& name);
    bool SetTextureFromLib(const std::u16string& name);
    // The preview picture of a blueprint, or a blueprint's texture file, by
    // title; nothing when the title is the one taken last.
    void SetTextureByBP(const std::string& blueprint);
    void SetTextureByBPPng(const std::string& name);
    // One byte per character each way.
    static std::string NarrowName(const std::u16string& name);
    static std::u16string WidenName(const std::string& name);
    std::string GetTexture() const { return mTextureName; }
    std::string GetTrailTexture() const { return mTrailTextureName; }
    std::string GetGlowTexture() const { return mGlowTextureName; }
    std::u16string GetTextureW() const { return WidenName(mTextureName); }
    std::u16string GetTrailTextureW() const { return WidenName(mTrailTextureName); }
    std::u16string GetGlowTextureW() const { return WidenName(mGlowTextureName); }
    ColorRGBA GetTrailColor1() const { return mTrailColor1; }
    ColorRGBA GetTrailColor2() const { return mTrailColor2; }
    VectorF GetLine() const { return mLine; }
    void SetDentOnHit(bool on);
    // After a package was unpacked: each texture (or sound file) name of the
    // tree whose file part is a stored name takes that entry's new name, all
    // behind prefix.
    void RemapTextureNames(const StringArray& storedNames, const StringArray& newNames, const std::string& prefix);
    void RemapSoundFileNames(const StringArray& storedNames, const StringArray& newNames, const std::string& prefix);

    // ---- Fades of all particles
    void FadeInAllParticles();
    // The descendants fade out over (0.6, 1.4).
    void FadeOutAllParticles(float min, float max);
    void SetSecondContactSwitch(bool on);
    RectF GetCachedBounds();
    // The stocks of the players' structures reached from the root's MO pay
    // for one particle; checkOnly tests without taking.
    bool CheckAndConsumeResources(bool checkOnly);

    // ---- Editor marks and texts
    // Rebuilds the editor mesh as line segments.
    void DrawEditorMarks(bool selected);
    int32_t GetParticlesCountIncludingChildPSs() const;
    std::string GetPSCountInfo() const;
    void WriteDescription(std::ostream& out) const;

    // ---- Stream (the record of this PS and of its child PSs)
    void Save(File& file);
    // propsOnly keeps a root's layer, name (when it has one), position and MO
    // link; createChildren false reads the child records but makes no children.
    void Load(File& file, bool propsOnly, bool createChildren);
    // The record of this PS as it was at the first call, read position 0.
    File& GetCachedStream();
    // The texture-path prefix that records of version 54 or older carry.
    std::string GetLegacyPathPrefix() const;
    void StripLegacyPathPrefix(std::string& name) const;

    // ---- Emission and update
    int32_t Update(bool emit);
    void UpdateEmitting();
    void EmitByTime();
    int32_t EmitBoom(bool computePosition);
    int32_t EmitBoomWithVelocity(const VectorF& velocity);
    int32_t EmitBoomWithSizeMul(float sizeMul);
    int32_t EmitBoomWithVelocityAndSizeMul(const VectorF& velocity, float sizeMul);
    void UpdateParticles(bool sleepingList);
    void BounceParticle(int32_t slot, float lineAngle, const VectorF& lineNormal, const VectorF& hitPoint);
    int32_t MoveToSleeping(int32_t slot);
    int32_t KillParticle(int32_t slot, bool fromSleepingList);
    void SwitchOnEmitting();
    void StartEmitting();
    void SwitchOffEmitting();
    void SwitchOffEmittingWithChildren();
    void StopAndDeleteWhenEmpty();
    void ApplySwitchEmittingONOnSpawn();
    // Clears the link to the MO; unless keepParticles, the unlinking rules of
    // the PS's flags apply (particles deleted, burn and melt effects fade out).
    void UnlinkMO(bool keepParticles);
    // Detaches a PS from the assembly and the MO of its tree's root.
    static void Unlink(PS* ps);
    VectorF ComputePosition();
    VectorF ComputeLine() const;
    float GetStartDirectionAngle() const;
    VectorF GetStartMoveVector();
    void UpdateStartMoveVector();
    static float GetFadeFactor(PS* ps);

    // ---- Spawn
    int32_t EmitOne(bool computePosition);
    int32_t TakeFreeSlot();
    // Plays a sound set of this PS by name; an empty name plays nothing.
    Sound* PlaySound(const std::string& name);

    // ---- Drawing (PSVertices.cpp; every builder walks the live, then the sleeping list)
    // The quad angles of the particle texture (its frame's aspect).
    void UpdateQuadAngles();
    void RefreshQuadAnglesTree();
    // Takes the three textures again by name, for this PS and its children:
    // after a texture rescan a file may have come back or changed its size.
    void RefreshTexturesTree();
    // Sprite and glow quads: four vertices per drawn particle into arrays
    // sized for 4 x (live + sleeping); up is the view's up as (sin, cos).
    // False with quads 0 without a texture or particles.
    bool BuildSpriteVertices(VectorF* positions, ColorRGBA* colors, VectorF* uvs, int32_t& quads, const float* up,
                             float fade);
    bool BuildGlowVertices(VectorF* positions, ColorRGBA* colors, VectorF* uvs, int32_t& quads, const float* up,
                           float fade);
    // Indexed kinds: the four arrays are emptied (capacity kept), then appended.
    bool BuildTrailVertices(BasicArray<VectorF>& positions, BasicArray<ColorRGBA>& colors, BasicArray<VectorF>& uvs,
                            BasicArray<MeshTriangle>& triangles, float fade);
    bool BuildLaserVertices(BasicArray<VectorF>& positions, BasicArray<ColorRGBA>& colors, BasicArray<VectorF>& uvs,
                            BasicArray<MeshTriangle>& triangles, float fade);
    bool BuildLaserGlowVertices(BasicArray<VectorF>& positions, BasicArray<ColorRGBA>& colors,
                                BasicArray<VectorF>& uvs, BasicArray<MeshTriangle>& triangles, float fade);
    // The stored bounds of this PS; false when it has no particles.
    bool ComputeBounds();
    // The union of the bounds of the tree's systems that have particles.
    RectF GetBounds();
    // Mirrors the emitter and, for a root, its MO link; then every child.
    void FlipHorizontally();
    // While trails go by distance: fires the children that boom on the
    // parent's trail at points spaced along the particle's path.
    void SampleTrailByDistance(int32_t slot);

    // ---- Editor geometry and statistics (PSEditGeometry.cpp)
    // The position grown by 0.1, holding the line's end and the start move vector's end.
    RectF GetEditorBounds();
    // The same three points each turned left by the rotation.
    RectF GetEditorBoundsRotated(const Angle& rotation);
    int GetMeshMemorySize() const;
    int GetParticleMemorySize() const;
    void RotateAround(const VectorF& pivot, float angle);
    // The axis is d = (cos t, sin t), given as (sin t, cos t); X negates the
    // part along d, Y the part across it.
    void MirrorXAroundPoint(const VectorF& pivot, const Angle& axis);
    void MirrorXAroundOrigin(const Angle& axis);
    void MirrorYAroundPoint(const VectorF& pivot, const Angle& axis);
    void MirrorYAroundOrigin(const Angle& axis);
    void MapBetweenRects(const RectF& from, const RectF& to, const Angle& rotation);
    // Deforms the emitter through the quad from the anchors the editor stored
    // when the deformation began.
    void PlaceFromDragAnchor(const TOQuad& quad, const RectF& rect);
    // Places one live particle without emission (tools and drawing tests);
    // -1 when the pool refuses it.
    int32_t AddParticle(const VectorF& position, float size, const ColorRGBA& color);

    // ---- Identity, ownership and links
    int32_t mID = -1;
    ObjectSerial mSerial;  // what script handles check the id against
    bool mActive = true;
    bool mAlwaysActive = false;
    int32_t mSceneID = -1;
    std::string mName;
    bool mReportCollidedMOs = false;
    BasicArray<int32_t> mCollidedMOs{32};
    BasicArray<int32_t> mCollidedAssemblies{32};
    bool mIncludeInScene = false;
    bool mHidden = false;
    // A material PS edited since its library file was written; not stored.
    bool mModified = false;
    std::string mTextureName;
    Texture* mParticleTexture = nullptr;
    std::string mTextureBPPng;
    std::string mTextureBP;
    bool mUseOriginalTextureSize = false;
    // A frame is at least one pixel of the largest texture; this also keeps
    // columns times rows inside an int.
    static constexpr int32_t MaxFrameGridSide = 16384;
    int32_t mMultiTexture[2] = {1, 1};
    bool mStartFrameIsRandom = false;
    Mesh mParticleMesh;
    Mesh mTrailMesh;
    Mesh mGlowMesh;
    Mesh mEditorMesh;
    int32_t mLayer = 0;
    bool mMiniMapPS = false;
    bool mRenderInScene = true;
    bool mRenderInLightMap = false;
    bool mRenderAboveAll = false;
    RandomGenerator mRandomGenerator;
    Scene* mScene = nullptr;
    PSList* mPSList = nullptr;
    bool mInBlueprintEditorList = false;  // held by the blueprint editor's twin list
    MO* mMOLinked = nullptr;
    VectorF mMOLinkLocalPoint;
    float mMOLinkDirection = 0.0f;
    bool mRenderBehindLinkedMO = false;
    bool mDoMoveByLinkedMO = true;
    bool mDoRotateByLinkedMO = true;
    bool mDoRotateLineByLinkedMO = false;
    bool mDoInheritMOVelocity = true;
    Assembly* mAssemblyLinked = nullptr;
    float mTimeStep = 0.0f;
    float mTimeStepInv = 0.0f;
    float mTimeStepSqHalf = 0.0f;
    float mMetalsPerParticle = 0.0f;
    float mCarbonPerParticle = 0.0f;
    float mWaterPerParticle = 0.0f;
    float mSiliconPerParticle = 0.0f;
    float mAuriumPerParticle = 0.0f;
    bool mHasResources = false;
    VectorF mPosition;
    VectorF mLine;
    DefaultMan<PS> mChildPSs;
    int32_t mSelectedChildPS = -1;
    PS* mParentPS = nullptr;
    WorldGrid* mWorldGrid = nullptr;
    std::string mSoundEventBoom;
    std::string mSoundEventBoomFail;
    std::string mSoundEventStartEmit;
    std::string mSoundEventStopEmit;
    std::string mSoundEventEmitOne;
    std::string mSoundEventBounce;
    std::string mSoundEventEmitLoop;
    std::string mSoundEventBoomsEmitLoop;
    Sound* mEmitLoopSound = nullptr;
    Sound* mBoomsLoopSound = nullptr;
    float mBoomsLoopTime = 0.0f;
    SoundSetMan mSoundSets;
    BasicArray<Sound*> mAttachedSounds;

    // ---- Emitter and emission settings
    float mStartSpeed = 100.0f;
    float mStartDirection = 0.0f;
    VectorF mStartMoveVector{1.0f, 0.0f};
    bool mStartMoveVectorValid = false;
    float mScattering = 0.0f;
    float mScatteringNeck = 0.0f;
    float mStartSpeedMulMin = 1.0f;
    float mStartSpeedMulMax = 1.0f;
    bool mStartSpeedMulRange = false;
    float mParticleWeight = 0.1f;
    float mParticleRecoil = 0.0f;
    float mSizeOnStartMin = 10.0f;
    float mSizeOnStartMax = 20.0f;
    int32_t mParticleStartPosition = 0;
    bool mLockParticlesToPSPosition = false;
    bool mLockParticlesOrientationToLinkedMO = false;
    bool mLockPSPositionToCamera = false;
    ColorRGBA mColor1{255, 255, 255, 255};
    ColorRGBA mColor2{255, 255, 255, 255};
    int32_t mFinalAlphaMultiplier = 256;
    int32_t mDeactivationFrame = -1;
    int32_t mActivationFrame = -1;
    bool mDeleteWhenEmpty = false;
    bool mDeleteNow = false;
    float mDeleteWhenEmptyCountdown = 5.0f;
    bool mDeleteParticlesWhenUnlinked = false;
    float mAcidPower = 0.0f;
    float mAcidMeltSpeed = 1.0f;
    bool mDoAcid = false;
    bool mIsLaser = false;
    bool mEmitBoomRequested = false;
    int32_t mEmitBoomCountMin = 100;
    int32_t mEmitBoomCountMax = 200;
    float mEmitBoomCancel = 0.0f;
    float mEmitBoomRotateDirection = 0.0f;
    bool mParticleEmitting = false;
    bool mSwitchEmittingONOnSpawn = false;
    float mEmittingIntervalMin = 0.1f;
    float mEmittingIntervalMax = 0.1f;
    bool mEmittingOnEveryFrame = false;
    int32_t mEmittingCount = 1;
    float mEmittingTimer = 0.0f;
    float mEmittingDelayMin = 0.0f;
    float mEmittingDelayMax = 0.0f;
    float mEmittingDelayTimer = 0.0f;
    bool mEmittingOrDelayedInTree = false;
    float mEmittingStopMin = 0.0f;
    float mEmittingStopMax = 0.0f;
    float mEmittingStopTimer = 0.0f;
    bool mParticleEmittingAlsoBoom = false;
    bool mAlignToGrid = false;
    int32_t mParticleRotationStyle = 0;
    bool mParticleFlipY = false;
    float mParticleStretch = 0.0f;
    VectorF mPosShiftByCamera;
    bool mExcludeMOVelocityForRotation = true;
    bool mDrawWireFrame = false;
    bool mBounceOffTerrain = true;
    bool mBounceOffMOs = true;
    float mBounceRestitutionMin = 0.1f;
    float mBounceRestitutionMax = 0.6f;
    float mBounceOrSlideCoefMin = 1.0f;
    float mBounceOrSlideCoefMax = 1.0f;
    float mBounceAngleRandomChangeOnTerrain = 0.52359877f;
    float mBounceAngleRandomChangeOnMO = 0.17453292f;
    bool mDontBounceOffAssemblyLinked = true;
    bool mDisappearAfterFirstBounce = false;
    bool mDoBulletDeform = false;
    float mBulletDeformPower = 2.0f;
    float mSharpness = 1.0f;
    bool mAllowSleepingParticles = true;
    bool mAllowEffectDent = false;
    bool mAllowEffectHoles = false;
    bool mPenetratingParticles = false;
    bool mAllowEntryWoundOnly = true;
    float mBulletBounceEffDir = 1.0f;
    float mHeatOnCollide = 0.0f;
    float mHeatOnFly = 0.0f;
    bool mDoHeatOnCollide = false;
    bool mDoHeatOnFly = false;
    float mExplosionRadius = 0.0f;
    float mExplosionPower = 0.0f;
    float mExplosionBreakRadius = 0.0f;
    float mExplosionBreakPower = 0.0f;
    float mExplosionDelay = 0.0f;
    bool mExplodeWhenDies = false;
    bool mExplodeWhenBooms = false;
    bool mAuriumEffect = false;
    bool mBurnEffect = false;
    bool mAshEffect = false;
    bool mMeltEffect = false;

    // ---- Glow, trail and animation settings
    std::string mGlowTextureName;
    Texture* mGlowTexture = nullptr;
    bool mGlowRenderInScene = false;
    bool mGlowRenderInLightMap = false;
    bool mGlowRenderAboveAll = false;
    float mGlowSizeMin = 1.0f;
    float mGlowSizeMax = 1.0f;
    bool mGlowSizeMultiply = false;
    ColorRGBA mGlowColor1{255, 255, 255, 255};
    ColorRGBA mGlowColor2{255, 255, 255, 255};
    int32_t mFinalGlowAlphaMultiplier = 256;
    bool mGlowColorCopy = false;
    bool mGlowAlphaCopy = true;
    PSRotation mGlowRotationStyle = PSRotationAlongMotion;
    float mGlowStretch = 0.0f;
    bool mGlowFlipY = false;
    bool mAllowTrail = false;
    float mTrailPercentage = 1.0f;
    bool mRenderTrailInScene = true;
    bool mRenderTrailInLightMap = true;
    bool mRenderTrailAboveAll = false;
    float mTrailLength = 0.1f;
    float mTrailWidth = 0.1f;
    bool mTrailMulWidth = false;
    std::string mTrailTextureName;
    Texture* mTrailTexture = nullptr;
    ColorRGBA mTrailColor1{255, 255, 255, 255};
    ColorRGBA mTrailColor2{255, 255, 255, 255};
    bool mTrailInheritRGB = false;
    bool mTrailInheritAlpha = false;
    bool mAllowTrailByDistance = false;
    float mTrailByDistanceMin = 0.05f;
    float mTrailByDistanceMax = 0.1f;
    bool mDoFrameAnim = false;
    float mFrameAnimFPSMin = 20.0f;
    float mFrameAnimFPSMax = 20.0f;
    int32_t mFrameAnimLoopType = 0;
    bool mFrameAnimBackward = false;
    float mFrameAnimDelay = 0.0f;
    bool mDoSizing = false;
    float mSizingByMin = 2.0f;
    float mSizingByMax = 2.0f;
    bool mDoVectorGravity = false;
    VectorF mGravityVector;
    bool mUseSceneGravity = false;
    VectorF mSceneGravity;
    float mSceneGravityRatio = 1.0f;
    bool mSceneGravityScaled = false;
    bool mDoGravityToPoint = false;
    float mGravityToPointPower = 1.0f;
    VectorF mGravityToPointPoint;
    // Where the emitter stood when an editor deformation began.
    VectorF mDragAnchorPosition;
    VectorF mDragAnchorGravityPoint;
    VectorF mDragAnchorLine;
    float mDragAnchorDirection = 0.0f;
    bool mGravityToPointLinkPos = true;
    bool mGravityToPointLinkLineEnd = false;
    bool mDoLifeTime = false;
    float mLifeTimeMin = 0.0f;
    float mLifeTimeMax = 0.0f;
    bool mDoFadeAlpha = false;
    float mFadeAlphaFadeInMin = 0.0f;
    float mFadeAlphaFadeInMax = 0.0f;
    float mFadeAlphaStayInMin = 0.0f;
    float mFadeAlphaStayInMax = 0.0f;
    float mFadeAlphaFadeOutMin = 0.0f;
    float mFadeAlphaFadeOutMax = 0.0f;
    bool mDoAirFriction = false;
    float mAirFrictionCoefMin = 0.9f;
    float mAirFrictionCoefMax = 1.05f;
    bool mDoAngleTracker = false;
    int32_t mAngleTrackerType = 6;
    float mAngleTrackerPower = 1.0f;
    int32_t mAngleTrackerStartIndex = 0;
    bool mAngleTrackerRandomStartIndex = true;
    bool mDoUpdateStage9 = false;
    bool mDoColorBlink = false;
    float mColorBlinkIntervalMin = 1.0f;
    float mColorBlinkIntervalMax = 1.0f;
    bool mColorBlinkColor1Random = false;
    bool mColorBlinkColor2Random = true;
    ColorRGB mColorBlinkColor1{0, 0, 0};
    ColorRGB mColorBlinkColor2{255, 255, 255};
    bool mDoAlphaBlink = false;
    float mAlphaBlinkIntervalMin = 1.0f;
    float mAlphaBlinkIntervalMax = 1.0f;
    bool mAlphaBlinkAlpha1Random = true;
    bool mAlphaBlinkAlpha2Random = true;
    uint8_t mAlphaBlinkAlpha1 = 0;
    uint8_t mAlphaBlinkAlpha2 = 255;

    // Fade derived by SetDoFadeAlpha: enabled flags and rate ranges (255 / time).
    bool mFadeInEnabled = false;
    bool mFadeStayEnabled = false;
    bool mFadeOutEnabled = false;
    float mFadeInRateMin = 0.0f;
    float mFadeInRateMax = 0.0f;
    float mFadeOutRateMin = 0.0f;
    float mFadeOutRateMax = 0.0f;
    BasicArray<VectorF> mDirectionTable;  // (sin a, cos a)

    // ---- Scaling
    float mScalingRatio = 1.0f;
    bool mCopyScalingRatioFromParent = true;
    float mScalingRatioSize = 1.0f;
    float mScalingRatioStartSpeed = 1.0f;
    float mScalingRatioEmitByTime = 0.0f;
    float mScalingRatioBoomCount = 0.0f;
    float mScalingRatioSizing = 0.0f;
    float mScalingRatioFadeAlpha = 0.0f;
    float mScalingRatioAirFriction = 0.0f;
    float mScalingRatioWeight = 0.0f;
    float mScalingRatioRecoil = 0.0f;
    float mScalingRatioStretch = 0.0f;
    float mScaling[ScaleCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    bool mScalingUsed[ScaleCount] = {};

    // ---- Child triggers
    bool mBoomWhenParentPSBooms = false;
    bool mBoomWhenParentPSBoomsCopyPSPosition = true;
    bool mBoomWhenParentPSBoomsCopyPSLine = false;
    bool mBoomWhenParentPSBoomsSetPSDirByParent = false;
    bool mBoomWhenParentParticleDies = false;
    bool mBoomWhenParentParticleDiesIncludeVelocity = true;
    bool mBoomWhenParentParticleDiesSetPSDirByParticle = false;
    bool mBoomWhenParentParticleBounces = false;
    bool mBoomWhenParentParticleBouncesIncludeVelocity = false;
    bool mBoomWhenParentParticleBouncesSetPSDirByParticle = false;
    bool mBoomWhenParentParticleCreated = false;
    bool mBoomWhenParentParticleCreatedIncludeVelocity = true;
    bool mBoomWhenParentParticleCreatedSetPSDirByParticle = false;
    bool mBoomWhenParentMakesTrail = false;
    bool mBoomWhenParentMakesTrailMulSize = true;
    bool mBoomWhenParentMakesTrailIncludeVelocity = false;
    bool mSwitchEmittingONWhenParentBooms = false;
    bool mSwitchEmittingONWhenParentSwitchedON = false;
    bool mSwitchEmittingOFFWhenParentSwitchedOFF = false;
    bool mSwitchEmittingONWhenParentSwitchedOFF = false;
    bool mSwitchEmittingOFFWhenParentSwitchedON = false;
    bool mEmitByTimeWhenParentPSCopyPos = true;
    bool mEmitByTimeWhenParentPSCopyLine = false;
    bool mEmitByTimeWhenParentPSCopyStartSpeed = false;
    bool mEmitByTimeWhenParentPSCopyStartDirection = false;
    bool mEmitByTimeOnEveryParentParticle = false;
    bool mEmitByTimeOnEveryParentParticleIncludeVelocity = true;

    // ---- Slot pool
    BasicArray<SlotLink> mSlots;
    int32_t mLiveHead = -1;
    int32_t mLiveCount = 0;
    int32_t mSleepingHead = -1;
    int32_t mSleepingCount = 0;
    int32_t mFreeHead = 0;
    int32_t mHighestUpdatedSlot = -1;
    // The list being updated, its slots in list order (see GatherOrder).
    BasicArray<int32_t> mOrder;
    // The live list as the last move phase left it, with the pushes at its
    // head and the unlinks since: the next gather then walks only the new
    // particles instead of chasing every link.
    BasicArray<int32_t> mKeptLiveOrder;
    int32_t mLivePushes = 0;
    int32_t mLiveUnlinks = 0;
    bool mLiveOrderKept = false;
    int32_t mInitialCapacity = InitialCapacity;
    int32_t mGrowStep = DefaultGrowStep;

    // ---- Columns
    BasicArray<VectorF> mPositions;  // aligned
    BasicArray<float> mSizes;        // aligned
    BasicArray<ColorRGBA> mColors;
    BasicArray<VectorF> mVelocities;  // aligned
    BasicArray<VectorF> mMOVelocities;
    BasicArray<VectorF> mLaserEnds;
    BasicArray<FrameRect> mFrameRects;
    BasicArray<float> mAngles;
    BasicArray<float> mAngularSpeeds;
    BasicArray<uint8_t> mSleepCounters;
    BasicArray<ParticlePenetration> mPenetrations;
    BasicArray<float> mGlowSizes;
    BasicArray<ColorRGBA> mGlowColors;
    BasicArray<float> mGlowAngles;
    BasicArray<float> mGlowAngularSpeeds;
    BasicArray<TrailRing> mTrails;
    BasicArray<TrailByDistanceMark> mTrailMarks;
    BasicArray<Timer> mFrameAnimTimers;
    BasicArray<float> mSizingRates;
    BasicArray<float> mLifeTimes;
    BasicArray<ParticleFade> mFades;
    BasicArray<float> mAirFrictionCoefs;
    BasicArray<int32_t> mAngleTrackerIndices;
    BasicArray<ColorRGB> mColorBlinkFrom;
    BasicArray<ColorRGB> mColorBlinkTo;
    BasicArray<Timer> mColorBlinkTimers;
    BasicArray<uint8_t> mColorBlinkPhases;
    BasicArray<uint8_t> mAlphaBlinkFrom;
    BasicArray<uint8_t> mAlphaBlinkTo;
    BasicArray<Timer> mAlphaBlinkTimers;
    BasicArray<uint8_t> mAlphaBlinkPhases;

    // ---- Other members
    int32_t mLayerIndex = 0xFFFF;  // the layer that files the PS, 0xFFFF for none
    float mAlignGridSize = 0.125f;
    float mAlignGridSizeInv = 8.0f;
    bool mReindexQueued = false;
    bool mReindexMark = false;
    bool mOffScene = false;
    bool mSelected = false;
    bool mAllowOverride = false;
    std::string mOverrideName;
    BasicArray<int32_t> mUpdateStages;
    bool mResettingGuard = false;
    int32_t mSequentialFrame = 0;
    RectF mBounds;
    uint8_t mBoundsValid = 0;
    float mGlowScale = 2.0f;

private:
    // False when not even the version byte could be read.
    bool LoadRecord(File& file, bool propsOnly, bool createChildren, int32_t depth);
    void LoadChildRecords(File& file, bool propsOnly, bool createChildren, int32_t depth);
    // The record's stages, in the order of the record.
    class RecordReader;
    void ReadIdentity(RecordReader& in);
    void ReadLooks(RecordReader& in);
    void ReadLinkAndStart(RecordReader& in);
    void ReadImpact(RecordReader& in);
    void ReadGlow(RecordReader& in);
    void ReadTrail(RecordReader& in);
    void ReadEmission(RecordReader& in);
    void ReadBounceAndSleep(RecordReader& in);
    void ReadMotionAndFades(RecordReader& in);
    void ReadBlinking(RecordReader& in);
    void ReadSounds(RecordReader& in);
    void ReadScalingAndHeat(RecordReader& in);
    void ReadParentReactions(RecordReader& in);
    // EmitOne's stages, in the order it runs them (and draws their random values).
    int32_t TakeEmitSlot();
    VectorF PlaceNewParticle(int32_t s, bool computePosition, MO* mo);
    VectorF StartVelocity(bool computePosition);
    void PickStartFrame(int32_t s);
    void StartColorAndSize(int32_t s);
    void AddMOVelocityAndRecoil(int32_t s, const PS& root, MO* mo, VectorF position, VectorF v);
    void StartLifeAndGlow(int32_t s);
    void StartTrail(int32_t s, VectorF position);
    void StartFrameAnimation(int32_t s);
    void StartSizingFadeAndFriction(int32_t s);
    void StartBlinking(int32_t s);
    void StartSpinSleepAndPenetration(int32_t s);
    // MoveAndCollide's stages of a particle that may collide, inlined into its loop.
    bool CountDownToSleep(int32_t s);
    bool FindMoveHit(int32_t s, VectorF move, MO* ignoreMO, Assembly* ignoreAssembly, PSLineHit& hit, bool& outside);
    void HitTerrainLine(int32_t s, const PSLineHit& hit);
    bool HitMOLine(int32_t s, const PSLineHit& hit, ParticlePenetration* record);
    bool LeaveBouncedLine(int32_t s, const PSLineHit& hit);
    bool MoveInsideMO(int32_t s, ParticlePenetration& record, MO* insideMO, VectorF move, VectorF a,
                      bool collisionsAllowed, bool outside);
    // MoveAndCollide's accelerations and moves of this step, and whether each
    // move may meet a line.
    BasicArray<VectorF> mQueryAccelerations;
    BasicArray<VectorF> mQueryMoves;
    BasicArray<uint8_t> mQueryNear;
    std::unique_ptr<File> mCachedStream;
    BasicArray<MO*> mResourceWalk;
    BasicArray<VectorF> mEditorPoints;
    BasicArray<ColorRGBA> mEditorColors;
    bool AnyGlowRender() const { return mGlowRenderInScene || mGlowRenderInLightMap || mGlowRenderAboveAll; }
    float Draw(float min, float max);
    void SizeColumns(int32_t count);
    template <typename T>
    void SizeColumn(BasicArray<T>& column, bool on);
    void FillFrameAnimTimer(Timer& timer, float period);
    void DrawStopTime();
    void TellChildrenSwitched(bool on);
    void TellChildrenOfParticle(int32_t slot, int32_t event);
    bool KillOrDrain(int32_t slot, bool sleepingList);
    void GatherOrder(bool sleepingList);
    bool GatherKeptLiveOrder();
    void KeepLiveOrder();
    void DropRemoved();
    int32_t UnlinkSlot(int32_t slot, bool sleepingList);
    void CopyScalingFromParent();
    void PlaySoundLoop(const std::string& name, Sound*& handle);
    void StopSoundLoop(Sound*& handle);
    void PlayBounceSound(const VectorF& point);
    // Children that boom with their parent do, taking its position, line or
    // direction as they ask; others may switch their emitting on.
    void TriggerChildBooms();
    int32_t EmitBoomVariant(const VectorF* velocity, const float* sizeMul);
    void EmitBoomForParticle(int32_t slot, bool setDir, bool includeVelocity);
    void EmitAtMOContacts(bool burning);
    void MoveAndCollide(bool collisionsAllowed, MO* ignoreMO, Assembly* ignoreAssembly);
    void RunStage(int32_t stage, bool sleepingList);
    void SpinStep();
    void FrameRectOf(int32_t frame, FrameRect& rect) const;
    int32_t WriteSprites(bool glow, VectorF* positions, ColorRGBA* colors, VectorF* uvs, const float* up,
                         float fade) const;
    bool WriteBeams(bool glow, BasicArray<VectorF>& positions, BasicArray<ColorRGBA>& colors,
                    BasicArray<VectorF>& uvs, BasicArray<MeshTriangle>& triangles, float fade) const;
    int32_t GetDrawnCount() const;
    // Quad angles of the particle texture: 2a, sin 2a, cos 2a, sin(-a), cos(-a).
    float mQuadAngles[5] = {1.5707964f, 1.0f, 0.0f, -0.70710677f, 0.70710677f};

    // Emission from MO contacts: {sum, count} per triangle group.
    struct ContactGroup
    {
        VectorF mSum;
        int32_t mCount;
    };
    BasicArray<ContactGroup> mContactGroups;
};

}  // namespace SLV
