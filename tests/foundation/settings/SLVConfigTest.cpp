/*
 * Covers the options object, the decoding of processor features that picks the vector kernels, and
 * the settings file. Constructing an options object points the global at it and destroying the
 * object clears the global again. The file tests move the object's settings path into a temporary
 * folder before they save or load. That file holds a version number, then the velocity limit, then
 * the hold time, and a file that is refused must change neither value. Errors are counted by a
 * logger that lives for one test.
 */
#include "foundation/settings/SLVConfig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/ScratchFolder.h"
#include "foundation/SLVLogger.h"
#include "foundation/VectorStream.h"
#include "foundation/settings/ProcessorFeatures.h"

namespace SLV {
namespace {

TEST(SLVConfig, DefaultsAndGlobalPointer)
{
    {
        // The inner scope ends the object's life, so the check after it can see the global pointer
        // cleared.
        SLVConfig c;
        EXPECT_EQ(gSLVOptions, &c);
        EXPECT_EQ(c.mBuildLabel, "TEST BUILD");
        EXPECT_TRUE(c.mAudioEnabled);
        EXPECT_TRUE(c.mParallelismEnabled);
        EXPECT_TRUE(c.mSingleUpdateCall);
        EXPECT_TRUE(c.mIncrementalLightUpdate);
        EXPECT_TRUE(c.mTOQuadTreeEnabled && c.mPSQuadTreeEnabled && c.mLightsQuadTreeEnabled);
        EXPECT_FALSE(c.mNoAssembliesMode);
        // Presses still needed before the mode flips.
        EXPECT_EQ(c.mNoAssembliesKeyCountdown, 3);
        EXPECT_TRUE(c.mRendererModeText.empty());
        EXPECT_FALSE(c.mShowBPDebugWiresInGameMode || c.mShowAllRadars || c.mShowPhysicsInfo);
        EXPECT_EQ(c.mAtomizerVelocityLimit, 3.0f);
        EXPECT_EQ(c.mHoldButtonTimeStart, 0.2f);
        EXPECT_EQ(c.mPhysicsFrequency, 120);
        EXPECT_EQ(c.mJoints_SSP, 0.04f);
        EXPECT_EQ(c.mJointSoftSpring, 0.0025f);
        EXPECT_EQ(c.mJointSoftSpringTime, 0.4f);
        EXPECT_EQ(c.mJointGearCorrection, 0.0f);
        EXPECT_TRUE(c.mSleepingEnabled);
        EXPECT_EQ(c.mVelIterations, 40);
        EXPECT_EQ(c.mElasticity, 0.2f);
        EXPECT_EQ(c.mElasticityNew, 0.8f);
        // Stored unscaled. The getter used by scripts returns it times 100000, which makes 40.
        EXPECT_EQ(c.mMaxvABPSquared, 0.0004f);
        EXPECT_TRUE(c.mSolvePntColMOMO && c.mSolveLineColMOMO && c.mSolvePenContacts && c.mJointsUpdateForces &&
                    c.mSolveJoints && c.mUnPenetrate && c.mImmediateImpulses);
        EXPECT_FALSE(c.mVectorAngleMorph);
        EXPECT_TRUE(c.mNormalizeResponseNormals1);
        EXPECT_FALSE(c.mNormalizeResponseNormals2 || c.mColNormal2Negate || c.mOldResponseFunctions ||
                     c.mAdditionalJointsSolve);
        EXPECT_TRUE(c.mTestSwitch);
        EXPECT_FALSE(c.mTestSwitch2);
        // Callers number the sub-plays from 1 to 12, while the array behind them starts at 0.
        for (int n = 1; n <= 12; ++n)
            EXPECT_TRUE(c.GetMOSubPlayEnabled(n)) << n;
        EXPECT_EQ(c.mBlueprintEditingWhat, 0);
        EXPECT_TRUE(c.mBlueprintEditDrawFlag);
        EXPECT_EQ(c.mBlueprintMODepthStep, 0.25f);
        EXPECT_TRUE(c.mLastActionString.empty() && c.mLastLuaEditString.empty());
        EXPECT_FALSE(c.mMaxCountWarned);
        EXPECT_TRUE(c.mTOsPlacingRandom);
        EXPECT_EQ(c.mTOsPlacingNextIndex, 0);
        EXPECT_EQ(c.mTOsPlacingSizeMin, VectorF(100.0f, 100.0f));
        EXPECT_EQ(c.mTOsPlacingSizeMax, VectorF(100.0f, 100.0f));
        EXPECT_EQ(c.mTOsPlacingOrientationMin, 0.0f);
        EXPECT_EQ(c.mTOsPlacingOrientationMax, 0.0f);
        EXPECT_EQ(c.mTOsColorizeColor1, ColorRGBA(255, 255, 255, 255));
        EXPECT_EQ(c.mTOsColorizeColor2, ColorRGBA(180, 180, 180, 255));
        EXPECT_EQ(c.mBlendSrcTest, 0);
        EXPECT_EQ(c.mBlendDestTest, 0);
        EXPECT_EQ(c.GetTestLogs(), "[]");
        EXPECT_FALSE(c.mDoShowUserInfo);
        EXPECT_TRUE(c.mGLVendor.empty() && c.mGLRenderer.empty() && c.mGLVersion.empty() && c.mGLExtensions.empty());
        EXPECT_EQ(c.mCPUFeatures, ReadCPUFeatures());
        // The default lies outside the temporary folder, so the file tests have to replace it
        // before they touch the disk.
        EXPECT_EQ(c.mSettingsPath, u"DATA:Editor\\Engine Settings.xml");
        // An assertion that stops the test, since the names are read by index right after it.
        ASSERT_EQ(c.mNamedFloatNames.count, 3);
        EXPECT_EQ(c.mNamedFloatNames.strings[0], "JointSoftSpring");
        EXPECT_EQ(c.mNamedFloatNames.strings[1], "JointSoftSpringTime");
        EXPECT_EQ(c.mNamedFloatNames.strings[2], "JointGearCorrection");
    }
    EXPECT_EQ(gSLVOptions, nullptr);
}

TEST(SLVConfig, NamedFloats)
{
    SLVConfig c;
    EXPECT_EQ(c.GetFloat("JointSoftSpring"), 0.0025f);
    c.SetFloat("JointSoftSpringTime", 0.9f);
    EXPECT_EQ(c.mJointSoftSpringTime, 0.9f);
    // An unknown name reads as 0, and a write to it is dropped without adding an entry.
    EXPECT_EQ(c.GetFloat("NoSuchFloat"), 0.0f);
    c.SetFloat("NoSuchFloat", 5.0f);
    EXPECT_EQ(c.mNamedFloatNames.count, 3);
    // Names are exact.
    EXPECT_EQ(c.GetFloat("jointsoftspring"), 0.0f);

    // Registering a known name points it elsewhere; a new one is appended.
    float other = 7.0f;
    // The table keeps the address and not the value, so a registered float has to outlive its use
    // through the table. That is also why setting Extra below changes the local variable.
    c.RegisterNamedFloat("JointGearCorrection", &other);
    EXPECT_EQ(c.GetFloat("JointGearCorrection"), 7.0f);
    EXPECT_EQ(c.mNamedFloatNames.count, 3);
    float extra = 1.5f;
    c.RegisterNamedFloat("Extra", &extra);
    c.SetFloat("Extra", 2.5f);
    EXPECT_EQ(extra, 2.5f);
    // A null address can be registered: reading it gives 0 and writing to it does nothing.
    c.RegisterNamedFloat("Null", nullptr);
    EXPECT_EQ(c.GetFloat("Null"), 0.0f);
    c.SetFloat("Null", 1.0f);
}

TEST(SLVConfig, ScriptSideRules)
{
    SLVConfig c;
    // Numbers outside 1 to 12 read as enabled and writes to them are ignored. The loop after this
    // one makes sure that no valid entry was changed by a stray index.
    for (int n : {0, 13, -1})
    {
        c.SetMOSubPlayEnabled(n, false);
        EXPECT_TRUE(c.GetMOSubPlayEnabled(n)) << n;
    }
    for (int n = 1; n <= 12; ++n)
        EXPECT_TRUE(c.GetMOSubPlayEnabled(n)) << n;
    c.SetMOSubPlayEnabled(12, false);
    EXPECT_FALSE(c.GetMOSubPlayEnabled(12));
    // Number 12 is the last entry, at index 11.
    EXPECT_FALSE(c.mMOSubPlay[11]);

    // Compared with a tolerance, because scaling by 100000 and back rounds in float.
    EXPECT_NEAR(c.GetMaxvABPSquared(), 40.0f, 1e-4f);
    c.SetMaxvABPSquared(40.0f);
    EXPECT_NEAR(c.mMaxvABPSquared, 0.0004f, 1e-9f);
    EXPECT_NEAR(c.GetMaxvABPSquared(), 40.0f, 1e-4f);

    c.mTestLogs.Add("a b");
    c.mTestLogs.Add("c");
    // Entries are put in single quotes and joined by commas, with the space in "a b"
    // percent-encoded.
    EXPECT_EQ(c.GetTestLogs(), "['a%20b','c']");
    c.ClearTestLogs();
    EXPECT_EQ(c.GetTestLogs(), "[]");
}

TEST(SLVConfig, ThreeKeyPressesToggleNoAssembliesMode)
{
    SLVConfig c;
    // Every third press flips the mode, so it changes at indexes 2, 5 and 8, and the countdown
    // starts again at 3 each time.
    const bool expected[] = {false, false, true, true, true, false, false, false, true};
    for (int press = 0; press < 9; ++press)
    {
        c.CountNoAssembliesKey();
        EXPECT_EQ(c.mNoAssembliesMode, expected[press]) << press;
    }
    EXPECT_EQ(c.mNoAssembliesKeyCountdown, 3);
}

TEST(ProcessorFeatures, BitsFromRegisters)
{
    // Bit positions in the registers of CPUID leaf 1: SSE and SSE2 are reported in EDX, the others
    // in ECX.
    constexpr uint32_t SSE = 1u << 25, SSE2 = 1u << 26;
    constexpr uint32_t SSSE3 = 1u << 9, SSE41 = 1u << 19, SSE42 = 1u << 20, OSXSAVE = 1u << 27, AVX = 1u << 28;
    const struct
    {
        uint32_t ecx, edx;
        // The mask of register states that the system saves. AVX needs bit 1 (XMM) and bit 2 (YMM)
        // together: 0x7 has both, 0x3 lacks YMM and 0x5 lacks XMM.
        uint64_t xcr0;
        int32_t features;
    } cases[] = {
        {0, 0, 0, 0},
        {0, SSE | SSE2, 0, CPUFeatureSSE | CPUFeatureSSE2},
        {SSSE3 | SSE41 | SSE42, 0, 0, CPUFeatureSSSE3 | CPUFeatureSSE41 | CPUFeatureSSE42},
        {OSXSAVE | AVX, SSE2, 0x7, CPUFeatureSSE2 | CPUFeatureAVX},
        // The system does not save the YMM registers: no AVX.
        {OSXSAVE | AVX, SSE2, 0x3, CPUFeatureSSE2},
        {OSXSAVE | AVX, SSE2, 0x5, CPUFeatureSSE2},
        // AVX without OSXSAVE cannot be used.
        {AVX, SSE2, 0x7, CPUFeatureSSE2},
        {OSXSAVE, SSE2, 0x7, CPUFeatureSSE2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPUFeaturesFromRegisters(c.ecx, c.edx, c.xcr0), c.features) << std::hex << c.ecx << " " << c.xcr0;
}

TEST(ProcessorFeatures, KernelsFollowTheFeatures)
{
    // The active kernel is shared by the whole process, so the kind found here is put back at the
    // end.
    const VectorStreamKind before = GetActiveVectorStreamKind();
    SetActiveVectorStream(VectorStreamKind::Plain);
    SLVConfig::ChooseVectorStream(0);
    EXPECT_EQ(GetActiveVectorStreamKind(), VectorStreamKind::Plain);
    // A kind the processor lacks cannot become active, so each of these checks runs only where its
    // kind is supported.
    if (IsVectorStreamSupported(VectorStreamKind::SSE2))
    {
        SLVConfig::ChooseVectorStream(CPUFeatureSSE | CPUFeatureSSE2);
        EXPECT_EQ(GetActiveVectorStreamKind(), VectorStreamKind::SSE2);
        // The alignment in bytes follows the register width: 16 for SSE2 and 32 for AVX.
        EXPECT_EQ(SimdAlignment, 16);
    }
    if (IsVectorStreamSupported(VectorStreamKind::AVX))
    {
        // With both features present the wider kernel wins.
        SLVConfig::ChooseVectorStream(CPUFeatureSSE2 | CPUFeatureAVX);
        EXPECT_EQ(GetActiveVectorStreamKind(), VectorStreamKind::AVX);
        EXPECT_EQ(SimdAlignment, 32);
    }
    SetActiveVectorStream(before);
}

// The settings file through the XML archive, in a folder of its own.
class SettingsFileTest : public ::testing::Test
{
protected:
    // A new logger for each test keeps error counts apart. TearDown releases it while the
    // temporary folder still exists.
    void SetUp() override { mLogger = std::make_unique<SLVLogger>(); }
    void TearDown() override { mLogger.reset(); }

    // The engine's own spelling of the file that Write and Read below reach by its plain name in
    // the same folder.
    std::u16string Path() const { return mFolder.DrivePath() + u"\\Engine Settings.xml"; }
    void Write(const std::string& text) const { mFolder.WriteFile("Engine Settings.xml", text); }
    std::string Read() const { return mFolder.ReadFile("Engine Settings.xml"); }
    // Wraps the items in a valid header and root, so the cases built with it differ only in their
    // values.
    static std::string Record(const std::string& items)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE root SYSTEM>\n<root>" + items + "</root>\n";
    }

    std::unique_ptr<SLVLogger> mLogger;
    test::TempDataFolder mFolder;
};

TEST_F(SettingsFileTest, SaveThenLoadRoundTrips)
{
    {
        SLVConfig c;
        c.mAtomizerVelocityLimit = 7.25f;
        // 0.35 has no exact float, but nine decimals are enough to read back the same one.
        c.mHoldButtonTimeStart = 0.35f;
        // The comma operator sets the path before the call, within one assertion, so the file
        // lands in the temporary folder.
        ASSERT_TRUE((c.mSettingsPath = Path(), c.SaveSettingsFile()));
    }
    const std::string text = Read();
    // The version number that goes with the two values.
    EXPECT_NE(text.find("<i>2</i>"), std::string::npos) << text;
    EXPECT_NE(text.find("<i>7.25</i>"), std::string::npos) << text;

    SLVConfig c;
    ASSERT_TRUE((c.mSettingsPath = Path(), c.LoadSettingsFile()));
    EXPECT_EQ(c.mAtomizerVelocityLimit, 7.25f);
    EXPECT_EQ(c.mHoldButtonTimeStart, 0.35f);
}

TEST_F(SettingsFileTest, ScriptSettersSaveTheFile)
{
    SLVConfig c;
    c.mSettingsPath = Path();
    // The setter writes the whole file, so the untouched hold time is stored along with it at its
    // default of 0.2.
    c.SetAtomizerVelocityLimit(4.5f);
    // A second object does the reading, since c already has the new value in memory and would
    // prove nothing.
    SLVConfig d;
    d.mSettingsPath = Path();
    ASSERT_TRUE(d.LoadSettingsFile());
    EXPECT_EQ(d.mAtomizerVelocityLimit, 4.5f);
    EXPECT_EQ(d.mHoldButtonTimeStart, 0.2f);
    c.SetHoldButtonTimeStart(0.5f);
    ASSERT_TRUE(d.LoadSettingsFile());
    EXPECT_EQ(d.mHoldButtonTimeStart, 0.5f);
}

TEST_F(SettingsFileTest, OlderVersionKeepsDefaultsForMissingFields)
{
    // Version 1 may end after the velocity limit, and the absent hold time keeps its default. A
    // version 2 file with the same gap is refused, as the table of bad files shows.
    Write(Record("<i>1</i><i>5.5</i>"));
    SLVConfig c;
    ASSERT_TRUE((c.mSettingsPath = Path(), c.LoadSettingsFile()));
    EXPECT_EQ(c.mAtomizerVelocityLimit, 5.5f);
    EXPECT_EQ(c.mHoldButtonTimeStart, 0.2f);
}

TEST_F(SettingsFileTest, MissingFileKeepsDefaultsQuietly)
{
    SLVConfig c;
    EXPECT_FALSE((c.mSettingsPath = Path(), c.LoadSettingsFile()));
    EXPECT_EQ(c.mAtomizerVelocityLimit, 3.0f);
    EXPECT_EQ(c.mHoldButtonTimeStart, 0.2f);
    // A missing file makes the load return false but is no error, unlike a file that exists and
    // cannot be used.
    EXPECT_EQ(mLogger->errors.count, 0);
}

TEST_F(SettingsFileTest, BadFilesKeepDefaultsAreReportedAndLeftAlone)
{
    // Several rows put a good 5.0 before or beside the bad part, so they also show that nothing is
    // applied until the whole file has passed. The binary row gives its length because a plain
    // literal would end at its first zero byte. The last row has valid values and only padding
    // after them, so its size alone must cause the refusal.
    const struct
    {
        const char* name;
        std::string text;
    } cases[] = {
        {"not XML", "this is not a settings file"},
        {"empty", ""},
        {"cut short", "<?xml version=\"1.0\"?><root><i>2</i><i>4.0"},
        {"no version", Record("")},
        {"version 0", Record("<i>0</i><i>5.0</i><i>0.5</i>")},
        {"newer version", Record("<i>3</i><i>5.0</i><i>0.5</i>")},
        {"negative version", Record("<i>-1</i><i>5.0</i><i>0.5</i>")},
        {"second value missing", Record("<i>2</i><i>5.0</i>")},
        {"no values", Record("<i>2</i>")},
        {"not a number", Record("<i>2</i><i>nan</i><i>0.5</i>")},
        {"infinite", Record("<i>2</i><i>5.0</i><i>1e999</i>")},
        {"binary", std::string("\x02\x00\x00\x40\x40\xcd\xcc\x4c\x3e", 9)},
        {"too large", Record("<i>2</i><i>5.0</i><i>0.5</i>" + std::string(100000, ' '))},
    };
    for (const auto& c : cases)
    {
        Write(c.text);
        // One logger serves all the rows, so the count is compared with what it was before this
        // load.
        const int errorsBefore = mLogger->errors.count;
        SLVConfig config;
        EXPECT_FALSE((config.mSettingsPath = Path(), config.LoadSettingsFile())) << c.name;
        EXPECT_EQ(config.mAtomizerVelocityLimit, 3.0f) << c.name;
        EXPECT_EQ(config.mHoldButtonTimeStart, 0.2f) << c.name;
        EXPECT_GT(mLogger->errors.count, errorsBefore) << c.name;
        EXPECT_NE(SLVLogger::GetLastError().find("Engine settings file"), std::string::npos)
            << c.name << ": " << SLVLogger::GetLastError();
        // A refused file must stay byte for byte as it was and not be overwritten with defaults.
        EXPECT_EQ(Read(), c.text) << c.name;
    }
}

}  // namespace
}  // namespace SLV
