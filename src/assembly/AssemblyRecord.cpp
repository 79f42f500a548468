// The assembly record: the blueprint, the undo label, then the state of the
// objects built from the blueprint. The properties block never makes
// objects; it fills the ones built, in list order, and refuses a count
// larger than the list (the blueprint changed since the record was written).
#include "assembly/Assembly.h"

#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "particles/PS.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "world/Light.h"
#include "world/SceneLists.h"
#include "world/SceneWorldLinks.h"

namespace SLV {

namespace {

// A count that is there, not negative and not above the list; else the
// list's message (a missing count already said "File - load value").
bool ReadCount(File& file, int32_t listCount, const char* message, int32_t& out)
{
    int32_t n = 0;
    if (!file.LoadInt(n))
        return false;
    if (n < 0 || n > listCount)
    {
        SLVLogger::Error(message);
        return false;
    }
    out = n;
    return true;
}

}  // namespace

void Assembly::Save(File& file)
{
    file.SaveChar(int8_t(RecordVersion));
    mBlueprint.Save(file);
    file.SaveString(mUndoLabel);
    file.SaveChar(int8_t(PropsVersion));
    file.SaveInt(mMOs.count);
    for (int32_t i = 0; i < mMOs.count; ++i)
        mMOs.data[i]->Save(file);
    file.SaveInt(mJoints.count);
    for (int32_t i = 0; i < mJoints.count; ++i)
        mJoints.data[i]->Save(file);
    file.SaveInt(mPSs.count);
    for (int32_t i = 0; i < mPSs.count; ++i)
        mPSs.data[i]->Save(file);
    file.SaveInt(mLights.count);
    for (int32_t i = 0; i < mLights.count; ++i)
        mLights.data[i]->Save(file);
}

void Assembly::LoadProps(File& file, PS* firstPS)
{
    // A record may end after its head.
    if (!file.IsXmlMode() && file.GetPosition() >= file.GetSize())
        return;
    uint8_t v = 0;
    if (!file.LoadByte(v))
        return;
    if (v < 1 || v > PropsVersion)
    {
        SLVLogger::Error("Assembly::LoadProps unknown properties version " + IntToString(v));
        return;
    }
    int32_t n = 0;
    if (!file.LoadInt(n))
        return;
    if (n < 0 || n > mMOs.count)
    {
        // A scene whose MO list is full built only part of the blueprint.
        if (mScene &&
            ListsOf(GetSceneCore(mScene))->mMOs.mIDPool.mUsedCount >= ListsOf(GetSceneCore(mScene))->mMOs.mMaxCount)
            return;
        SLVLogger::Error("Assembly::LoadProps MOs do not match");
        return;
    }
    for (int32_t i = 0; i < n; ++i)
        mMOs.data[i]->Load(file);
    if (!ReadCount(file, mJoints.count, "Assembly::LoadProps Joints do not match", n))
        return;
    for (int32_t i = 0; i < n; ++i)
        mJoints.data[i]->Load(file);
    if (!ReadCount(file, mPSs.count, "Assembly::LoadProps PSs do not match", n))
        return;
    for (int32_t i = 0; i < n; ++i)
        (i == 0 && firstPS ? firstPS : mPSs.data[i])->Load(file, true, true);
    if (v < 3)
        return;
    if (!ReadCount(file, mLights.count, "Assembly::LoadProps Lights do not match", n))
        return;
    for (int32_t i = 0; i < n; ++i)
        mLights.data[i]->Load(file, true);
}

}  // namespace SLV
