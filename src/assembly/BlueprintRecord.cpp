// The Blueprint record. Older versions lack fields at the places the gates
// below name; a field a version lacks keeps what the blueprint held.
//
// The record comes from files of the workshop, scenes and particle systems:
// every count is trusted only as far as the data goes, reading stops at the
// first entry that runs past the end, and one message names the record.
#include "assembly/Blueprint.h"

#include "assembly/Assembly.h"
#include "assembly/detail/RecordReader.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"

namespace SLV {

namespace {

// Reads count, entries and selected index; names the list in problem when
// the list is cut short or its count refused.
template <typename T>
void LoadEntries(RecordReader& in, DefaultMan<T>& list, int32_t minBytes, const char* what, std::string& problem)
{
    if (!in.mOk)
        return;
    int32_t count = 0;
    if (!in.Count(count, minBytes))
    {
        problem = what;
        return;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        T* entry = list.AddNew();
        if (!entry)
        {
            in.Fail();
            problem = std::string(what) + " (out of memory)";
            return;
        }
        if (!entry->Load(in))
        {
            list.Delete(list.count - 1);
            problem = what;
            return;
        }
    }
    int32_t index = -1;
    if (!in.Int(index))
    {
        problem = what;
        return;
    }
    if (index >= 0 && index < list.count)
        list.selected = index;
}

template <typename T>
void SaveEntries(File& file, DefaultMan<T>& list)
{
    file.SaveInt(list.count);
    for (int32_t i = 0; i < list.count; ++i)
        list.data[i]->Save(file);
    file.SaveInt(list.selected);
}

// Every occurrence removed, the search going on where the text was cut.
void RemoveAll(std::string& text, const std::string& part)
{
    if (part.empty())
        return;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}

}  // namespace

void Blueprint::Save(File& file)
{
    file.SaveChar(RecordVersion);
    file.SaveName(mName);
    mTags.Save(file);
    mTargets.Save(file);
    file.SaveBool(mCanCopyWhenAtomized);
    file.SaveString(mAtomizeAddsAsBPName);
    file.SaveFloat(mScanningMassMultiplier);
    file.SaveBool(mStartDead);
    file.SaveBool(mDeleteHiddenMOsWhenDead);
    file.SaveUChar(mHue);
    file.SaveUChar(mRandomHueShift);
    file.SaveBool(mUpdateWhenOutOfSight);
    file.SaveBool(mBrokenOffMOsFriction);
    file.SaveFloat(mBrokenOffMOsFrictionValue);
    SaveEntries(file, mMOs);
    SaveEntries(file, mJoints);
    SaveEntries(file, mPSs);
    SaveEntries(file, mLights);
    mSoundSets.Save(file);
    file.SaveString(mScript);
    file.SaveString(mNotes);
}

bool Blueprint::Load(File& file)
{
    RecordReader in(file);
    int32_t v = 0;
    if (!in.Version(v))
    {
        SLVLogger::Error("Blueprint::Load - the record is empty");
        return false;
    }
    if (v < 1 || v > RecordVersion)
    {
        SLVLogger::Error("Blueprint::Load - unknown record version " + IntToString(v));
        return false;
    }
    std::string problem;
    in.Name(mName);
    // Old records kept their files under the saving user's folder.
    const std::string prefix = v <= 18 && mAssembly ? mAssembly->GetLegacyPathPrefix() : std::string();

    if (v >= 17)
    {
        if (in.mOk)
            mTags.Load(file);
    }
    else if (v >= 13)
    {
        std::string tag;
        if (in.Name(tag))
        {
            mTags.SetSize(0, mTags.capacity);
            if (!tag.empty())
                mTags.Add(tag);
        }
    }
    if (v >= 23)
    {
        if (in.mOk)
            mTargets.Load(file);
    }
    else
        mTargets.SetSize(0, mTargets.capacity);
    if (v >= 18)
        in.Bool(mCanCopyWhenAtomized);
    if (v >= 20)
        in.String(mAtomizeAddsAsBPName);
    if (v >= 22)
        in.Float(mScanningMassMultiplier);
    if (v >= 5)
        in.Bool(mStartDead);
    if (v >= 15)
        in.Bool(mDeleteHiddenMOsWhenDead);
    if (v >= 7)
        in.Byte(mHue);
    mRandomHueShift = 0;
    if (v >= 21)
        in.Byte(mRandomHueShift);
    mUpdateWhenOutOfSight = false;
    if (v >= 16)
        in.Bool(mUpdateWhenOutOfSight);
    mBrokenOffMOsFriction = false;
    mBrokenOffMOsFrictionValue = 1.0f;
    if (v >= 24)
    {
        in.Bool(mBrokenOffMOsFriction);
        in.Float(mBrokenOffMOsFrictionValue);
    }
    if (!in.mOk)
        problem = "settings";

    mMOs.DeleteAll();
    mJoints.DeleteAll();
    mPSs.DeleteAll();
    mLights.DeleteAll();
    mSoundSets.DeleteAll();

    LoadEntries(in, mMOs, MinMORecordBytes, "MO entries", problem);
    for (int32_t i = 0; i < mMOs.count; ++i)
        RemoveAll(mMOs.data[i]->mTextureFile, prefix);
    LoadEntries(in, mJoints, MinJointRecordBytes, "joint entries", problem);
    LoadEntries(in, mPSs, MinPSRecordBytes, "PS entries", problem);
    if (v >= 6)
        LoadEntries(in, mLights, MinLightRecordBytes, "light entries", problem);
    if (v >= 12 && in.mOk)
        mSoundSets.Load(file, prefix);
    if (v >= 2)
    {
        in.String(mScript);
        if (v <= 13)
        {
            std::string retired;
            in.String(retired);
        }
    }
    if (v >= 3)
        in.String(mNotes);
    if (!in.mOk && problem.empty())
        problem = "script and notes";

    if (!problem.empty())
        SLVLogger::Error("Blueprint::Load - blueprint record \"" + mName + "\" is cut short or damaged at its " +
                         problem + "; what was read is kept");
    ReportNonFinite(in, "Blueprint::Load");
    MarkChanged();
    return in.mOk;
}

}  // namespace SLV
