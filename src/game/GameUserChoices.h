// The player's choices that scripts read and set: the three volumes (saved
// five seconds after the last change), the two gamma corrections the frame
// draws with, the standard Kelvan blueprint and the scene to load at the
// next start. Owned by the game; the values live in the
// user configuration.
#pragma once

#include <string>

namespace SLV {

class SLVGame;

class GameUserChoices
{
public:
    explicit GameUserChoices(SLVGame& game) : mGame(game) {}
    GameUserChoices(const GameUserChoices&) = delete;
    GameUserChoices& operator=(const GameUserChoices&) = delete;

    float GetFXVolume() const;
    float GetMusicVolume() const;
    float GetVoiceVolume() const;
    // Only while a Lua step hook or a page input runs: a changed value is
    // stored within 0..1 and the save countdown starts again.
    void SetFXVolume(float volume);
    void SetMusicVolume(float volume);
    void SetVoiceVolume(float volume);
    // 1 (none) without a user configuration.
    float GetGammaCorrection() const;
    float GetGammaCorrectionLights() const;

    // The standard Kelvan's blueprint without its extension, and its picture file.
    std::string GetStandardKelvan() const;
    std::string GetStandardKelvanFN() const;
    // A changed choice is stored with the current edit mode and saved locally and to the cloud.
    void SetStandardKelvan(const std::string& file);
    void SetStandardKelvanByDrop();

    std::string GetLoadSceneOnNextGameStart() const;
    void SetLoadSceneOnNextGameStart(const std::string& name);

private:
    void SetVolume(float& stored, float volume, const char* operation);

    SLVGame& mGame;
};

}  // namespace SLV
