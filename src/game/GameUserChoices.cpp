/*
 * Reads and changes fields of the global user configuration for scripts; while there is none, the
 * getters fall back to volume 0, gamma 1 or an empty string and the setters do nothing. Volumes
 * share one setter, which stores the value and restarts the update's save countdown. A new
 * standard Kelvan picture is saved at once through the game's SaveUserConfig, while the scene for
 * the next start is only stored and waits for a later save.
 */
#include "game/GameUserChoices.h"

#include <algorithm>

#include "foundation/PathText.h"
#include "foundation/settings/UserConfig.h"
#include "game/EngineTuning.h"
#include "game/GameHooks.h"
#include "game/GameUpdate.h"
#include "game/SLVGame.h"

namespace SLV {

namespace {

constexpr float VolumeSaveDelaySeconds = 5.0f;

}  // namespace

float GameUserChoices::GetFXVolume() const { return gUserConfig ? gUserConfig->mFXVolume : 0.0f; }
float GameUserChoices::GetMusicVolume() const { return gUserConfig ? gUserConfig->mMusicVolume : 0.0f; }
float GameUserChoices::GetVoiceVolume() const { return gUserConfig ? gUserConfig->mVoiceVolume : 0.0f; }
float GameUserChoices::GetGammaCorrection() const { return gUserConfig ? gUserConfig->mGammaCorrection : 1.0f; }
float GameUserChoices::GetGammaCorrectionLights() const
{
    return gUserConfig ? gUserConfig->mGammaCorrectionLights : 1.0f;
}

void GameUserChoices::SetVolume(float& stored, float volume, const char* operation)
{
    // std::clamp hands a NaN back unchanged, so the value passes FiniteOrZero first. Clamping
    // before the comparison means a request of 1.5 while 1.0 is stored counts as no change and
    // leaves the countdown alone.
    volume = std::clamp(FiniteOrZero(volume, operation), 0.0f, 1.0f);
    if (!mGame.mInLuaUpdate || volume == stored)
        return;
    stored = volume;
    mGame.mUpdate->mUserConfigSaveCountdown = VolumeSaveDelaySeconds;
}

void GameUserChoices::SetFXVolume(float volume)
{
    if (gUserConfig)
        SetVolume(gUserConfig->mFXVolume, volume, "SetFXVolume");
}

void GameUserChoices::SetMusicVolume(float volume)
{
    if (gUserConfig)
        SetVolume(gUserConfig->mMusicVolume, volume, "SetMusicVolume");
}

void GameUserChoices::SetVoiceVolume(float volume)
{
    if (gUserConfig)
        SetVolume(gUserConfig->mVoiceVolume, volume, "SetVoiceVolume");
}

std::string GameUserChoices::GetStandardKelvan() const
{
    return gUserConfig ? RemoveExtension(gUserConfig->mStandardKelvanPicture) : std::string();
}

std::string GameUserChoices::GetStandardKelvanFN() const
{
    return gUserConfig ? SetExtension(gUserConfig->mStandardKelvanPicture, "png") : std::string();
}

void GameUserChoices::SetStandardKelvan(const std::string& file)
{
    if (!gUserConfig || file.empty())
        return;
    // The extension is set before the comparison, so the same picture named without it does not
    // cause another save.
    const std::string picture = SetExtension(file, "png");
    if (picture == gUserConfig->mStandardKelvanPicture)
        return;
    gUserConfig->mStandardKelvanPicture = picture;
    mGame.SaveUserConfig(true);
}

// Takes the name from the editor frame and does not compare it, so a call saves even when that
// blueprint is already the stored one.
void GameUserChoices::SetStandardKelvanByDrop()
{
    const std::string file = mGame.EditorFrame().GetLastLibraryBlueprint();
    if (!gUserConfig || file.empty())
        return;
    gUserConfig->mStandardKelvanPicture = file;
    mGame.SaveUserConfig(true);
}

std::string GameUserChoices::GetLoadSceneOnNextGameStart() const
{
    return gUserConfig ? gUserConfig->mLoadSceneOnNextGameStart : std::string();
}

// An empty name is stored as well and so clears an earlier choice.
void GameUserChoices::SetLoadSceneOnNextGameStart(const std::string& name)
{
    if (gUserConfig)
        gUserConfig->mLoadSceneOnNextGameStart = name;
}

}  // namespace SLV
