#include "editor/EditorClipboards.h"

#include "assembly/Activity.h"
#include "audio/SoundSet.h"
#include "game/SLVGame.h"
#include "physics/materials/MaterialMan.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

bool HoldsData(const File& file)
{
    return file.GetSize() > 0;
}

// Back to the start of a clipboard before it is read again.
File& Rewound(File& file)
{
    file.Seek(0);
    file.ClearReadPastEnd();
    return file;
}

void SetPitch(SoundSet& set, const float (&v)[3])
{
    set.mPitchByWeightMax = v[0];
    set.mPitchByWeightMinWeight = v[1];
    set.mPitchByWeightMaxWeight = v[2];
}

void SetVolume(SoundSet& set, const float (&v)[3])
{
    set.mVolumeByWeightMin = v[0];
    set.mVolumeByWeightMinWeight = v[1];
    set.mVolumeByWeightMaxWeight = v[2];
}

// Every sound set of every physics material.
template <typename Apply>
void ForAllMaterialSoundSets(Apply apply)
{
    if (!gMaterialMan)
        return;
    for (int32_t i = 0; i < gMaterialMan->count; ++i)
    {
        SoundSetMan& sets = *gMaterialMan->data[i]->GetSoundSets();
        for (int32_t j = 0; j < sets.count; ++j)
            apply(*sets.data[j]);
    }
}

}  // namespace

void EditorClipboards::EdyCopySoundSet(SoundSet* set)
{
    if (!set)
        return;
    mSoundSetClipboard.Clear();
    set->Save(mSoundSetClipboard);
}

void EditorClipboards::EdyPasteSoundSet(SoundSetMan* list)
{
    if (!list || !HoldsData(mSoundSetClipboard))
        return;
    if (SoundSet* set = list->InsertAfterSelected())
        set->Load(Rewound(mSoundSetClipboard), std::string());
}

bool EditorClipboards::EdyCopySoundSetSaved()
{
    return HoldsData(mSoundSetClipboard);
}

void EditorClipboards::EdyCopySoundSetList(SoundSetMan* list)
{
    if (!list)
        return;
    mSoundSetListClipboard.Clear();
    list->Save(mSoundSetListClipboard);
}

void EditorClipboards::EdyPasteSoundSetList(SoundSetMan* list)
{
    if (list && HoldsData(mSoundSetListClipboard))
        list->Load(Rewound(mSoundSetListClipboard), std::string());
}

bool EditorClipboards::EdyCopySoundSetListSaved()
{
    return HoldsData(mSoundSetListClipboard);
}

void EditorClipboards::EdyCopySoundSetPitchBW(SoundSet* set)
{
    if (!set)
        return;
    mPitchByWeightClipboard[0] = set->mPitchByWeightMax;
    mPitchByWeightClipboard[1] = set->mPitchByWeightMinWeight;
    mPitchByWeightClipboard[2] = set->mPitchByWeightMaxWeight;
}

void EditorClipboards::EdyPasteSoundSetPitchBW(SoundSet* set)
{
    if (set && EdyCopySoundSetPitchBWSaved())
        SetPitch(*set, mPitchByWeightClipboard);
}

void EditorClipboards::EdyPasteSoundSetPitchBWToAll()
{
    if (EdyCopySoundSetPitchBWSaved())
        ForAllMaterialSoundSets([this](SoundSet& set) { SetPitch(set, mPitchByWeightClipboard); });
}

bool EditorClipboards::EdyCopySoundSetPitchBWSaved()
{
    return mPitchByWeightClipboard[0] >= 0.0f;
}

void EditorClipboards::EdyCopySoundSetVolumeBW(SoundSet* set)
{
    if (!set)
        return;
    mVolumeByWeightClipboard[0] = set->mVolumeByWeightMin;
    mVolumeByWeightClipboard[1] = set->mVolumeByWeightMinWeight;
    mVolumeByWeightClipboard[2] = set->mVolumeByWeightMaxWeight;
}

void EditorClipboards::EdyPasteSoundSetVolumeBW(SoundSet* set)
{
    if (set && EdyCopySoundSetVolumeBWSaved())
        SetVolume(*set, mVolumeByWeightClipboard);
}

void EditorClipboards::EdyPasteSoundSetVolumeBWToAll()
{
    if (EdyCopySoundSetVolumeBWSaved())
        ForAllMaterialSoundSets([this](SoundSet& set) { SetVolume(set, mVolumeByWeightClipboard); });
}

bool EditorClipboards::EdyCopySoundSetVolumeBWSaved()
{
    return mVolumeByWeightClipboard[0] >= 0.0f;
}

void EditorClipboards::EdyCopyActivity()
{
    Scene& scene = *mGame.mCurrentScene;
    mActivityClipboard.Clear();
    if (scene.mActivity)
        scene.mActivity->Save(mActivityClipboard);
}

void EditorClipboards::EdyPasteActivity()
{
    Scene& scene = *mGame.mCurrentScene;
    if (!scene.mActivity || !HoldsData(mActivityClipboard))
        return;
    scene.SceneUndoSaveNow("Paste Activity");
    scene.mActivity->Load(Rewound(mActivityClipboard));
}

}  // namespace SLV
