// The PS record as far as the material PSs need it so far: the version, the
// layer, the name and the child PSs. The full record replaces this.
#include "particles/PS.h"

#include "foundation/File.h"
#include "foundation/Strings.h"

namespace SLV {

namespace {

constexpr int8_t RecordVersion = 84;
// Nesting beyond this is damage; it would otherwise recurse as deep as the file allows.
constexpr int MaxTreeDepth = 64;
thread_local int gLoadDepth = 0;

}  // namespace

void PS::Save(File& file)
{
    file.SaveChar(RecordVersion);
    file.SaveInt(mLayer);
    file.SaveName(mName);
    file.SaveInt(mChildren.count);
    for (int i = 0; i < mChildren.count; ++i)
        mChildren.data[i]->Save(file);
}

void PS::Load(File& file, bool propsOnly, bool createChildren)
{
    if (int8_t(file.ReadByte()) == 0)
        return;
    file.LoadInt(mLayer);
    const std::string kept = mName;
    file.LoadName(mName);
    if (propsOnly && !mParent && !kept.empty())
        mName = kept;
    int32_t children = 0;
    file.LoadInt(children);
    // A child record takes at least 13 bytes; a larger count is damage.
    if (children < 0 || children > (file.GetSize() - file.GetPosition()) / 13 || gLoadDepth >= MaxTreeDepth)
        return;
    ++gLoadDepth;
    for (int i = 0; i < children; ++i)
    {
        PS* child = new PS;
        child->mParent = this;
        child->mPSList = mPSList;
        child->mTimeStep = mTimeStep;
        child->mTimeStepInv = mTimeStepInv;
        child->mTimeStepSqHalf = mTimeStepSqHalf;
        child->mSceneGravity = mSceneGravity;
        child->Load(file, propsOnly, createChildren);
        if (createChildren)
            mChildren.Add(child);
        else
            delete child;
    }
    --gLoadDepth;
}

void PS::SetName(const std::string& name)
{
    mName = MakeCleanName(name);
}

void PS::SetTimeStep(float dt)
{
    mTimeStep = dt;
    mTimeStepInv = dt != 0.0f ? 1.0f / dt : 0.0f;
    mTimeStepSqHalf = dt * dt * 0.5f;
    for (int i = 0; i < mChildren.count; ++i)
        mChildren.data[i]->SetTimeStep(dt);
}

void PS::SetSceneGravity(VectorF gravity)
{
    mSceneGravity = VectorF(gravity.mX * mSceneGravityRatio, gravity.mY * mSceneGravityRatio);
    for (int i = 0; i < mChildren.count; ++i)
        mChildren.data[i]->SetSceneGravity(gravity);
}

void PS::LoadSoundSets()
{
    for (int i = 0; i < mSoundSets.count; ++i)
        mSoundSets.data[i]->LoadSounds();
    for (int i = 0; i < mChildren.count; ++i)
        mChildren.data[i]->LoadSoundSets();
}

}  // namespace SLV
