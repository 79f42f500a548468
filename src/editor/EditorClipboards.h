// The edit pages' clipboards, kept in memory while the program runs: a sound
// set, a sound-set list, the pitch- and volume-by-weight values of a set and
// the scene's activity. A clipboard is read from its start at every paste,
// so it pastes any number of times.
#pragma once

#include "foundation/File.h"
#include "game/EditPageCalls.h"

namespace SLV {

class SLVGame;

class EditorClipboards : public ClipboardCalls
{
public:
    explicit EditorClipboards(SLVGame& game) : mGame(game) {}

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

    File mActivityClipboard;
    File mSoundSetClipboard;
    File mSoundSetListClipboard;
    // Maximum (or minimum volume), minimum weight, maximum weight; a
    // negative first value is an empty clipboard.
    float mPitchByWeightClipboard[3] = {-1.0f, 0.0f, 0.0f};
    float mVolumeByWeightClipboard[3] = {-1.0f, 0.0f, 0.0f};

private:
    SLVGame& mGame;
};

}  // namespace SLV
