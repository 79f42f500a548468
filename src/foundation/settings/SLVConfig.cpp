/*
 * Sets up the engine-wide settings object, gives scripts access to floats by name, and loads and
 * saves the two values that outlive a session. Construction publishes the global pointer, picks
 * the vector kernels for the processor and ties names to float members, so a write by name lands
 * in the setting itself. Construction does not read the settings file: until LoadSettingsFile
 * succeeds, the class defaults stand. Each persisted setter changes its member first and then
 * rewrites the whole record, in the field order that loading expects.
 */
#include "foundation/settings/SLVConfig.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/VectorStream.h"
#include "foundation/settings/ProcessorFeatures.h"
#include "platform/win/WinApi.h"

namespace SLV {

SLVConfig* gSLVOptions = nullptr;
extern const char16_t* const EngineSettingsPath = u"DATA:Editor\\Engine Settings.xml";

namespace {

// Written as the first byte of the record. A new field needs a higher number here and a read that
// runs only for versions that have it.
constexpr int8_t SettingsVersion = 2;
// The real file is a few hundred bytes; anything far larger is not ours.
constexpr uintmax_t MaxSettingsFileSize = 64 * 1024;

void ReportBadSettings(const std::u16string& drivePath, const std::string& why)
{
    std::string text = "Engine settings file " + WStringToString(drivePath) + " " + why + "; defaults kept.";
    SLVLogger::Error(text);
    LogLine(text);
}

}  // namespace

SLVConfig::SLVConfig() : mSettingsPath(EngineSettingsPath)
{
    gSLVOptions = this;
    mTestLogs.growStep = 1;
    mNamedFloatNames.growStep = 1;
    DetectProcessorFeatures();
    // These are addresses of this object's own members, so they are valid only as long as it
    // lives.
    RegisterNamedFloat("JointSoftSpring", &mJointSoftSpring);
    RegisterNamedFloat("JointSoftSpringTime", &mJointSoftSpringTime);
    RegisterNamedFloat("JointGearCorrection", &mJointGearCorrection);
}

SLVConfig::~SLVConfig()
{
    mNamedFloatPointers.Free();
    mNamedFloatNames.Clear();
    mTestLogs.Clear();
    // If a later instance has taken over the global pointer, it stays.
    if (gSLVOptions == this)
        gSLVOptions = nullptr;
}

void SLVConfig::DetectProcessorFeatures()
{
    mCPUFeatures = ReadCPUFeatures();
    ChooseVectorStream(mCPUFeatures);
}

void SLVConfig::ChooseVectorStream(int32_t cpuFeatures)
{
    // The alignment changes only after the stream has accepted its kind, so a refused AVX still
    // falls through to the SSE2 test.
    if ((cpuFeatures & CPUFeatureAVX) && SetActiveVectorStream(VectorStreamKind::AVX))
        SimdAlignment = 32;
    else if ((cpuFeatures & CPUFeatureSSE2) && SetActiveVectorStream(VectorStreamKind::SSE2))
        SimdAlignment = 16;
}

void SLVConfig::RegisterNamedFloat(const std::string& name, float* value)
{
    // Names and pointers are parallel arrays, so an index found in one is used in the other. A
    // known name only gets a new pointer, which keeps names unique.
    int index = mNamedFloatNames.Find(name, mNamedFloatNames.count);
    if (index >= 0 && index < mNamedFloatPointers.count)
    {
        *mNamedFloatPointers.At(index) = value;
        return;
    }
    mNamedFloatNames.Add(name);
    mNamedFloatPointers.Add(value);
}

float SLVConfig::GetFloat(const std::string& name) const
{
    int index = mNamedFloatNames.Find(name, mNamedFloatNames.count);
    if (index < 0 || index >= mNamedFloatPointers.count || !*mNamedFloatPointers.At(index))
        return 0.0f;
    // At gives the slot and the slot holds the float's address, hence two dereferences.
    return **mNamedFloatPointers.At(index);
}

void SLVConfig::SetFloat(const std::string& name, float value)
{
    int index = mNamedFloatNames.Find(name, mNamedFloatNames.count);
    if (index < 0 || index >= mNamedFloatPointers.count || !*mNamedFloatPointers.At(index))
        return;
    **mNamedFloatPointers.At(index) = value;
}

bool SLVConfig::GetMOSubPlayEnabled(int n) const
{
    if (n < 1 || n > MOSubPlayCount)
        return true;
    // Switches count from 1 and the array from 0: n = 12 reads entry 11.
    return mMOSubPlay[n - 1];
}

void SLVConfig::SetMOSubPlayEnabled(int n, bool on)
{
    if (n >= 1 && n <= MOSubPlayCount)
        mMOSubPlay[n - 1] = on;
}

void SLVConfig::SetAtomizerVelocityLimit(float value)
{
    mAtomizerVelocityLimit = value;
    SaveSettingsFile();
}

void SLVConfig::SetHoldButtonTimeStart(float value)
{
    mHoldButtonTimeStart = value;
    SaveSettingsFile();
}

std::string SLVConfig::GetTestLogs() const
{
    std::string list = "[";
    for (int i = 0; i < mTestLogs.count; ++i)
        AppendJsArrayItem(list, mTestLogs.strings[i]);
    CloseJsArray(list);
    return list;
}

void SLVConfig::ClearTestLogs()
{
    mTestLogs.Clear();
}

void SLVConfig::CountNoAssembliesKey()
{
    // The count goes 3, 2, 1, 0: the third call flips the mode and restores 3, so flipping back
    // takes three more calls.
    if (--mNoAssembliesKeyCountdown <= 0)
    {
        mNoAssembliesMode = !mNoAssembliesMode;
        mNoAssembliesKeyCountdown = 3;
    }
}

bool SLVConfig::LoadSettingsFile()
{
    const std::u16string& drivePath = mSettingsPath;
    const std::u16string fullPath = ResolvePath(drivePath);
    if (fullPath.empty())
        return false;
    std::error_code error;
    // The size is checked before loading, so an oversized file is never read in.
    const uintmax_t size = std::filesystem::file_size(win::NativePath(fullPath), error);
    if (error)
        return false;  // no file: the defaults stand, quietly
    if (size > MaxSettingsFileSize)
    {
        ReportBadSettings(drivePath, "is too large");
        return false;
    }

    File file;
    file.ClearXml();
    if (!file.Load(drivePath))
    {
        ReportBadSettings(drivePath, "could not be read");
        return false;
    }
    // Everything is read first and applied only when the whole record is sound,
    // so a damaged file never leaves half its values behind.
    const int8_t version = int8_t(file.ReadByte());
    // The byte is taken as signed: 200 becomes -56 and fails the lower bound.
    if (version < 1 || version > SettingsVersion)
    {
        ReportBadSettings(drivePath, "is not a settings record (version " + IntToString(version) + ")");
        return false;
    }
    // Starting from the current values lets a version 1 record, which holds only the first float,
    // keep the present hold time.
    float atomizerVelocityLimit = mAtomizerVelocityLimit;
    float holdButtonTimeStart = mHoldButtonTimeStart;
    bool ok = file.LoadFloat(atomizerVelocityLimit);
    if (version >= 2)
        ok = file.LoadFloat(holdButtonTimeStart) && ok;
    if (!ok || !std::isfinite(atomizerVelocityLimit) || !std::isfinite(holdButtonTimeStart))
    {
        ReportBadSettings(drivePath, "holds a missing or invalid value");
        return false;
    }
    mAtomizerVelocityLimit = atomizerVelocityLimit;
    mHoldButtonTimeStart = holdButtonTimeStart;
    return true;
}

bool SLVConfig::SaveSettingsFile()
{
    File file;
    file.ClearXml();
    // LoadSettingsFile reads by position, so version, velocity limit and hold time must stay in
    // this order.
    file.SaveChar(SettingsVersion);
    file.SaveFloat(mAtomizerVelocityLimit);
    file.SaveFloat(mHoldButtonTimeStart);
    return file.Save(mSettingsPath);
}

}  // namespace SLV
