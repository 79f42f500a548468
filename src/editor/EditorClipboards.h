// The edit pages' clipboards, kept in memory while the program runs: a sound
// set, a sound-set list, the pitch- and volume-by-weight values of a set,
// the scene's activity and poses of the blueprint being edited. A clipboard is read from its start at every paste,
// so it pastes any number of times.
#pragma once

#include <string>
#include <vector>

#include "foundation/File.h"
#include "game/EditPageCalls.h"

namespace SLV {

class Blueprint;
class Scene;

// One joint's poses as copied: an angle and a name per pose, in pose order.
struct PoseClipboardEntry
{
    std::string mJointName;
    std::vector<float> mAngles;
    std::vector<std::string> mPoseNames;
};

class EditorClipboards : public ClipboardCalls
{
public:
    // currentScene: the game's current scene, whose activity and edited
    // blueprint the clipboards copy from and paste to.
    explicit EditorClipboards(Scene* const& currentScene) : mCurrentScene(currentScene) {}

    void EdyCopySoundSet(SoundSet* set) override;
    void EdyPasteSoundSet(SoundSetMan* list) override;
    bool EdyCopySoundSetSaved() override;
    void EdyCopySoundSetList(SoundSetMan* list) override;
    void EdyPasteSoundSetList(SoundSetMan* list) override;
    bool EdyCopySoundSetListSaved() override;
    void EdyCopySoundSetPitchBW(SoundSet* set) override;
    void EdyPasteSoundSetPitchBW(SoundSet* set) override;
    void EdyPasteSoundSetPitchBWToAll() override;
    bool EdyCopySoundSetPitchBWSaved() override;
    void EdyCopySoundSetVolumeBW(SoundSet* set) override;
    void EdyPasteSoundSetVolumeBW(SoundSet* set) override;
    void EdyPasteSoundSetVolumeBWToAll() override;
    bool EdyCopySoundSetVolumeBWSaved() override;
    void EdyCopyActivity() override;
    void EdyPasteActivity() override;
    void EdyCopyBlueprintPoses(const std::string& indexes) override;
    void EdyCopyBlueprintPosesByString(const std::string& prefix) override;
    void EdyPasteBlueprintPoses() override;
    void EdyPasteBlueprintPosesNoOverwrite() override;

    File mActivityClipboard;
    File mSoundSetClipboard;
    File mSoundSetListClipboard;
    // Maximum (or minimum volume), minimum weight, maximum weight; a
    // negative first value is an empty clipboard.
    float mPitchByWeightClipboard[3] = {-1.0f, 0.0f, 0.0f};
    float mVolumeByWeightClipboard[3] = {-1.0f, 0.0f, 0.0f};

    std::vector<PoseClipboardEntry> mPoseClipboard;
    // The pose indices to paste, each once.
    std::vector<int32_t> mPoseClipboardSelection;

private:
    // The blueprint of the scene's blueprint-editor assembly; null for none.
    Blueprint* EditedBlueprint();
    // Fills the clipboard from the edited blueprint; false without one.
    bool CopyPoses();
    void SelectPose(int32_t index);
    void PastePoses(bool overwrite);

    Scene* const& mCurrentScene;
};

}  // namespace SLV
