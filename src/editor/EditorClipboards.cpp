/*
 * Copies editor data into memory and writes it back into the objects chosen for pasting. Sound
 * sets, sound-set lists and the activity are serialised into File buffers with their own Save and
 * read back with Load. The by-weight values are plain floats, and poses are copied joint by joint
 * together with a separate list of the chosen pose indices. A copy replaces what its clipboard
 * held, while a paste leaves the clipboard as it is. The activity and pose calls work on the
 * current scene and need one to exist; their pastes store an undo step before they change
 * anything.
 */
#include "editor/EditorClipboards.h"

#include <algorithm>

#include "assembly/Activity.h"
#include "assembly/Assembly.h"
#include "assembly/Blueprint.h"
#include "audio/SoundSet.h"
#include "game/EditedScene.h"
#include "persistence/BlueprintUndo.h"
#include "persistence/SceneUndo.h"
#include "physics/materials/MaterialMan.h"
#include "world/SceneEditMode.h"
#include "world/SceneRuntime.h"

namespace SLV {

namespace {

// Size alone tells a filled clipboard from an empty one, so a clipboard that was cleared and not
// written again pastes nothing.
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
    // Before the material manager exists there is nothing to change, and the paste to all
    // materials does nothing.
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
    // Cleared first so that no bytes of a longer earlier copy remain behind a shorter one. A null
    // set returns above and keeps the earlier copy.
    mSoundSetClipboard.Clear();
    set->Save(mSoundSetClipboard);
}

void EditorClipboards::EdyPasteSoundSet(SoundSetMan* list)
{
    if (!list || !HoldsData(mSoundSetClipboard))
        return;
    // The clipboard fills a newly inserted set, so the selected set is not overwritten; when no
    // set could be inserted, nothing is read.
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

// The three values go in as they are. A set whose first value is negative therefore leaves the
// clipboard counting as empty, because the sign of that value is the only mark.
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

// Reaches the sound sets of the physics materials only; sets held elsewhere keep their pitch
// values.
void EditorClipboards::EdyPasteSoundSetPitchBWToAll()
{
    if (EdyCopySoundSetPitchBWSaved())
        ForAllMaterialSoundSets([this](SoundSet& set) { SetPitch(set, mPitchByWeightClipboard); });
}

bool EditorClipboards::EdyCopySoundSetPitchBWSaved()
{
    // Zero is a valid copied value, so the test includes it; the initial -1 fails it.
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
    const SceneCore& core = EditedSceneOf(*mCurrentScene).core;
    // Cleared even when the scene has no activity, so such a copy empties the clipboard and does
    // not leave an older activity to be pasted.
    mActivityClipboard.Clear();
    if (RuntimeOf(core).mActivity)
        RuntimeOf(core).mActivity->Save(mActivityClipboard);
}

void EditorClipboards::EdyPasteActivity()
{
    const EditedScene s = EditedSceneOf(*mCurrentScene);
    // The paste loads into an existing activity and does not create one.
    if (!RuntimeOf(s.core).mActivity || !HoldsData(mActivityClipboard))
        return;
    // Must precede Load, so that the undo step holds the activity as it was before the paste.
    s.undo.SceneUndoSaveNow("Paste Activity");
    RuntimeOf(s.core).mActivity->Load(Rewound(mActivityClipboard));
}

// The pointer leads into the assembly being edited, so it is fetched anew for each operation and
// not stored.
Blueprint* EditorClipboards::EditedBlueprint()
{
    Assembly* edited = EditModeOf(EditedSceneOf(*mCurrentScene).core).mEditAssembly;
    return edited ? &edited->mBlueprint : nullptr;
}

// Takes every pose of every joint and leaves the selection empty for the caller to fill. Both
// lists are cleared before the blueprint is looked up, so a failed copy empties the clipboard too.
// A blueprint without joints gives true with no entries.
bool EditorClipboards::CopyPoses()
{
    mPoseClipboard.clear();
    mPoseClipboardSelection.clear();
    Blueprint* blueprint = EditedBlueprint();
    if (!blueprint)
        return false;
    const int32_t poses = blueprint->GetPosesCount();
    for (int32_t i = 0; i < blueprint->mJoints.count; ++i)
    {
        const BlueprintJoint& joint = *blueprint->mJoints.data[i];
        PoseClipboardEntry& entry = mPoseClipboard.emplace_back();
        entry.mJointName = joint.mName;
        for (int32_t j = 0; j < poses; ++j)
        {
            // Names come from the blueprint and angles from the joint under the same index j, so
            // the two vectors stay parallel and every entry carries the same names.
            entry.mPoseNames.push_back(blueprint->GetPoseName(j));
            entry.mAngles.push_back(joint.mPoses.GetAngleAt(j));
        }
    }
    return true;
}

void EditorClipboards::SelectPose(int32_t index)
{
    if (std::find(mPoseClipboardSelection.begin(), mPoseClipboardSelection.end(), index) ==
        mPoseClipboardSelection.end())
        mPoseClipboardSelection.push_back(index);
}

// Reads a comma-separated list of pose indices. With four poses, "0,2,x,2,9" selects 0 and 2: x is
// no number, the second 2 is a repeat and 9 is out of range. An empty piece ends the reading, so
// "1,,3" selects only 1.
void EditorClipboards::EdyCopyBlueprintPoses(const std::string& indexes)
{
    if (!CopyPoses())
        return;
    const int64_t poses = EditedBlueprint()->GetPosesCount();
    size_t start = 0;
    while (start <= indexes.size())
    {
        // Without another comma find gives npos, which min turns into the end of the text; start
        // then moves past the size and the loop ends.
        const size_t end = std::min(indexes.find(',', start), indexes.size());
        const std::string piece = indexes.substr(start, end - start);
        if (piece.empty())
            break;
        start = end + 1;
        if (piece.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // A number past the pose count is skipped however long it is.
        int64_t value = 0;
        for (char c : piece)
        {
            value = value * 10 + (c - '0');
            // Stopping here also keeps value from overflowing on a long run of digits.
            if (value >= poses)
                break;
        }
        if (value < poses)
            SelectPose(int32_t(value));
    }
}

void EditorClipboards::EdyCopyBlueprintPosesByString(const std::string& prefix)
{
    // front() below needs at least one entry, which a blueprint without joints does not give.
    if (!CopyPoses() || mPoseClipboard.empty())
        return;
    const std::vector<std::string>& names = mPoseClipboard.front().mPoseNames;
    // The match is case-sensitive and at the start of the name: "walk" takes "walk1" but not
    // "wal". An empty prefix selects every pose.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].compare(0, prefix.size(), prefix) == 0)
            SelectPose(int32_t(i));
}

void EditorClipboards::PastePoses(bool overwrite)
{
    Blueprint* blueprint = EditedBlueprint();
    if (!blueprint)
        return;
    BlueprintUndo& undo = EditedSceneOf(*mCurrentScene).blueprintUndo;
    undo.BlueprintUndoAutoSave(overwrite ? "Paste blueprint poses" : "Paste blueprint poses, no overwrite", "bp6");
    std::vector<int32_t> selection = mPoseClipboardSelection;
    // Source order makes new poses land in source order. If the target has only X and B and C are
    // pasted, the result is X, B, C; taking C first would give X, C, B, as C finds no earlier pose
    // to follow.
    std::sort(selection.begin(), selection.end());
    for (const PoseClipboardEntry& entry : mPoseClipboard)
    {
        // Joints are matched by name, so poses can go to another blueprint; joints it lacks are
        // skipped.
        const int32_t jointIndex = blueprint->FindJointIndexByName(entry.mJointName);
        if (jointIndex < 0 || jointIndex >= blueprint->mJoints.count)
            continue;
        // The SetSelectedPose calls below take no joint, so the target joint has to be selected
        // first. The last matched joint stays selected after the paste.
        blueprint->mJoints.selected = jointIndex;
        blueprint->MarkChanged();
        // A reference to the live list, so each lookup sees poses inserted in earlier rounds.
        const PoseList& poses = blueprint->mJoints.data[jointIndex]->mPoses;
        for (int32_t j : selection)
        {
            if (j < 0 || size_t(j) >= entry.mPoseNames.size())
                continue;
            const int32_t existing = poses.IndexOf(entry.mPoseNames[size_t(j)]);
            if (existing >= 0)
            {
                if (overwrite)
                {
                    blueprint->SelectPose(existing);
                    blueprint->SetSelectedPoseAngle(entry.mAngles[size_t(j)]);
                }
                continue;
            }
            // The new pose goes after the target's copy of the nearest earlier
            // source pose, else after its last pose.
            int32_t after = -1;
            for (int32_t k = j - 1; k >= 0 && after < 0; --k)
                after = poses.IndexOf(entry.mPoseNames[size_t(k)]);
            blueprint->SelectPose(after >= 0 ? after : poses.GetCount() - 1);
            // Every joint gets the new pose, not just the matched one, because a pose index must
            // mean the same pose in all joints.
            for (int32_t i = 0; i < blueprint->mJoints.count; ++i)
                blueprint->mJoints.data[i]->mPoses.InsertCopyAfterSelected();
            blueprint->SetSelectedPoseName(entry.mPoseNames[size_t(j)]);
            blueprint->SetSelectedPoseAngle(entry.mAngles[size_t(j)]);
        }
    }
}

void EditorClipboards::EdyPasteBlueprintPoses()
{
    PastePoses(true);
}

void EditorClipboards::EdyPasteBlueprintPosesNoOverwrite()
{
    PastePoses(false);
}

}  // namespace SLV
