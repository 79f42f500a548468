// The engine settings: tuning values and switches that the physics, drawing,
// editor, gameplay and script layers read every frame, the build label, the
// processor features and the script-visible named floats. One instance,
// reached through gSLVOptions. Only AtomizerVelocityLimit and
// HoldButtonTimeStart persist, in "Editor\Engine Settings.xml".
#pragma once

#include <cstdint>
#include <string>

#include "foundation/BasicArray.h"
#include "foundation/Color.h"
#include "foundation/StringArray.h"
#include "foundation/Vector.h"

namespace SLV {

class SLVConfig
{
public:
    static constexpr int MOSubPlayCount = 12;

    SLVConfig();
    ~SLVConfig();
    SLVConfig(const SLVConfig&) = delete;
    SLVConfig& operator=(const SLVConfig&) = delete;

    // Fills mCPUFeatures and makes the best point-array kernels active.
    void DetectProcessorFeatures();
    // Installs the kernels for a feature set (AVX, else SSE2, else plain).
    static void ChooseVectorStream(int32_t cpuFeatures);

    // Adds a script-visible float, or points an existing name at another float.
    void RegisterNamedFloat(const std::string& name, float* value);
    // 0 for an unknown name.
    float GetFloat(const std::string& name) const;
    // An unknown name changes nothing.
    void SetFloat(const std::string& name, float value);

    // Sub-step switches 1..12; other numbers read as true and are not stored.
    bool GetMOSubPlayEnabled(int n) const;
    void SetMOSubPlayEnabled(int n, bool on);
    // Scripts see MaxvABPSquared scaled by 100000.
    float GetMaxvABPSquared() const { return mMaxvABPSquared * 100000.0f; }
    void SetMaxvABPSquared(float scriptValue) { mMaxvABPSquared = scriptValue * 0.00001f; }
    // The two persisted values save the settings file after every change.
    void SetAtomizerVelocityLimit(float value);
    void SetHoldButtonTimeStart(float value);
    // The test logs as a script array text, "[]" when empty.
    std::string GetTestLogs() const;
    void ClearTestLogs();

    // One key-down of "a" during start-up loading; the third in a row toggles
    // the no-assemblies mode.
    void CountNoAssembliesKey();

    // The settings file; a missing file keeps the defaults, a bad one keeps
    // them too and is reported. Loading never writes the file.
    bool LoadSettingsFile();
    bool SaveSettingsFile();

    std::string mBuildLabel = "TEST BUILD";
    // The user and computer key of the developer's machine, where a video can be skipped at once.
    std::string mDeveloperMachineName = "Tavo-QEN";
    bool mAudioEnabled = true;
    bool mParallelismEnabled = true;
    bool mSingleUpdateCall = true;
    bool mIncrementalLightUpdate = true;
    bool mTOQuadTreeEnabled = true;
    bool mPSQuadTreeEnabled = true;
    bool mLightsQuadTreeEnabled = true;
    bool mNoAssembliesMode = false;
    int32_t mNoAssembliesKeyCountdown = 3;
    std::string mRendererModeText;
    bool mShowBPDebugWiresInGameMode = false;
    bool mShowAllRadars = false;
    bool mShowPhysicsInfo = false;
    // Limits of what a scene's scripts and shared files may cost; each far
    // above real use, there only to stop a hostile or broken one.
    float mScriptRunTimeLimit = 0.25f;          // seconds of one script run before it is stopped
    int32_t mScriptMemoryLimitMB = 512;         // a scene's Lua state
    int32_t mLuaLogMessageMaxBytes = 4096;      // a longer message is cut
    int32_t mLuaLogEntriesPerMinute = 60;       // new entries one source may log per minute
    int32_t mLuaLogMaxFileMB = 16;              // the Lua log file stops growing here
    int32_t mSceneEmbeddedFilesMax = 4096;      // files of one section of a scene file
    int32_t mSceneEmbeddedMBMax = 1024;         // their extracted size, all sections together
    // The game's entry on Steam; Steam's records of other games are ignored.
    uint32_t mSteamAppId = 1091230;
    // Seconds a workshop query may wait for its answer before it counts as failed.
    float mWorkshopQueryTimeLimit = 30.0f;
    float mAtomizerVelocityLimit = 3.0f;
    float mHoldButtonTimeStart = 0.2f;  // seconds
    int32_t mPhysicsFrequency = 120;    // steps per second
    float mJoints_SSP = 0.04f;
    float mJointSoftSpring = 0.0025f;
    float mJointSoftSpringTime = 0.4f;  // seconds
    float mJointGearCorrection = 0.0f;
    bool mSleepingEnabled = true;
    int32_t mVelIterations = 40;
    float mElasticity = 0.2f;
    float mElasticityNew = 0.8f;
    float mMaxvABPSquared = 0.0004f;
    bool mSolvePntColMOMO = true;
    bool mSolveLineColMOMO = true;
    bool mSolvePenContacts = true;
    bool mJointsUpdateForces = true;
    bool mSolveJoints = true;
    bool mUnPenetrate = true;
    bool mImmediateImpulses = true;
    bool mVectorAngleMorph = false;
    bool mNormalizeResponseNormals1 = true;
    bool mNormalizeResponseNormals2 = false;
    bool mColNormal2Negate = false;
    bool mOldResponseFunctions = false;
    bool mAdditionalJointsSolve = false;
    bool mTestSwitch = true;
    bool mTestSwitch2 = false;
    bool mMOSubPlay[MOSubPlayCount] = {true, true, true, true, true, true, true, true, true, true, true, true};
    uint8_t mBlueprintEditingWhat = 0;
    bool mBlueprintEditDrawFlag = true;
    // The depth between the blueprint editor's objects in its turned view.
    float mBlueprintMODepthStep = 0.25f;
    // The blueprint editor's joint tool: 0 select, 1 add, 4 rotate, 5 rotate view.
    uint8_t mBPJointTool = 0;
    // Objects no joint holds are drawn faint while joints are edited.
    bool mBPDimUnjointedObjects = true;
    std::string mLastActionString;
    std::string mLastLuaEditString;
    bool mMaxCountWarned = false;
    bool mTOsPlacingRandom = true;
    int32_t mTOsPlacingNextIndex = 0;
    VectorF mTOsPlacingSizeMin{100.0f, 100.0f};
    VectorF mTOsPlacingSizeMax{100.0f, 100.0f};
    float mTOsPlacingOrientationMin = 0.0f;
    float mTOsPlacingOrientationMax = 0.0f;
    ColorRGBA mTOsColorizeColor1{255, 255, 255, 255};
    ColorRGBA mTOsColorizeColor2{180, 180, 180, 255};
    int32_t mBlendSrcTest = 0;
    int32_t mBlendDestTest = 0;
    StringArray mTestLogs;
    bool mDoShowUserInfo = false;
    std::string mGLVendor;
    std::string mGLRenderer;
    std::string mGLVersion;
    std::string mGLExtensions;
    int32_t mCPUFeatures = 0;
    StringArray mNamedFloatNames;
    BasicArray<float*> mNamedFloatPointers;
    // Drive path of the settings file; tests point it elsewhere.
    std::u16string mSettingsPath;
};

// The one engine settings object, set by its constructor and cleared by its destructor.
extern SLVConfig* gSLVOptions;

// "DATA:Editor\Engine Settings.xml"
extern const char16_t* const EngineSettingsPath;

}  // namespace SLV
