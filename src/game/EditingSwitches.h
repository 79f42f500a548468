// The small editing switches scripts and the editor's pages reach through the
// game: the time speed, the hidden user-info clicks, the particle-system tree
// being edited, and the debug wires and radars shown in game mode.
#pragma once

#include <cstdint>

namespace SLV {

class SLVGame;

class EditingSwitches
{
public:
    explicit EditingSwitches(SLVGame& game) : mGame(game) {}
    EditingSwitches(const EditingSwitches&) = delete;
    EditingSwitches& operator=(const EditingSwitches&) = delete;

    // Ten clicks within five seconds of running time show the user info.
    void OnBlueprintSavePathClick();
    bool GetDoShowUserInfo() const;
    // Selects a member of the edited particle system's tree (0 the root,
    // then the children depth-first) and refreshes the edit view.
    void GoEditChildPSInTree(int index);
    void GoEditParentPS();
    // The time speed in percent, rounded.
    float GetTimeSpeed() const;
    // Percent, kept within 5 .. 500.
    void SetTimeSpeed(float percent);
    void SetShowBPDebugWiresInGameMode(bool on);
    bool GetShowBPDebugWiresInGameMode() const;
    void SetShowAllRadars(bool on);
    bool GetShowAllRadars() const;
    // The shader reload the key chord asked for, once: the frame driver takes
    // it for the frame's drawing.
    bool TakeShaderReloadRequest();

    // Whether the edit pages' commands are listened to.
    bool mListenToEditorCommands = false;

private:
    SLVGame& mGame;
    int32_t mSavePathClicks = 0;
};

}  // namespace SLV
