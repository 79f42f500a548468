// slv's sound previews, volumes and music.
#include <string>
#include <vector>

#include "audio/SoundSet.h"
#include "game/GameMusic.h"
#include "game/GameSoundPreviews.h"
#include "game/GameUserChoices.h"
#include "game/SLVGame.h"
#include "script/bind/detail/LuaConventions.h"
#include "script/bind/detail/LuaSLVGameParts.h"
#include "script/handles/CheckedRef.h"

namespace SLV {

namespace {

// A set already gone (or nil) plays nothing.
void PreviewSoundSet(SLVGame& game, const CheckedRef<SoundSet>* set)
{
    // Two things can be missing: the pointer is null when the script passes nil, and Get answers
    // null when the set has been destroyed. The pointer has to be tested first, because Get needs
    // a reference to look at.
    if (SoundSet* s = set ? Get(*set) : nullptr)
        game.mSoundPreviews->PlaySoundPreview(s);
}
void PlaySoundPreviewSel(SLVGame& game, const CheckedRef<SoundSet>* set)
{
    if (SoundSet* s = set ? Get(*set) : nullptr)
        game.mSoundPreviews->PlaySoundPreviewSel(s);
}
// Works from a path instead of a SoundSet, so there is no handle to check before playing.
void PlaySoundFilePreview(SLVGame& game, const std::string& path) { game.mSoundPreviews->PlaySoundFilePreview(path); }

float GetFXVolume(SLVGame& game) { return game.mUserChoices->GetFXVolume(); }
float GetMusicVolume(SLVGame& game) { return game.mUserChoices->GetMusicVolume(); }
float GetVoiceVolume(SLVGame& game) { return game.mUserChoices->GetVoiceVolume(); }
// The volumes are read and written through the user's choices, not the music or preview objects.
// The value goes on as given, with no limit applied here.
void SetFXVolume(SLVGame& game, float volume) { game.mUserChoices->SetFXVolume(volume); }
void SetMusicVolume(SLVGame& game, float volume) { game.mUserChoices->SetMusicVolume(volume); }
void SetVoiceVolume(SLVGame& game, float volume) { game.mUserChoices->SetVoiceVolume(volume); }

// Separate C++ names for the index and file forms keep their addresses unambiguous in the binding,
// where both become PlaySong.
void PlaySongByIndex(SLVGame& game, int index, float fadeSeconds) { game.mMusic->PlaySong(index, fadeSeconds); }
void PlaySongByName(SLVGame& game, const std::string& file, float fadeSeconds)
{
    game.mMusic->PlaySong(file, fadeSeconds);
}
void StopPlayingSong(SLVGame& game, float fadeSeconds) { game.mMusic->StopPlayingSong(fadeSeconds); }
std::string GetCurrentSongPlaying(SLVGame& game) { return game.mMusic->GetCurrentSong(); }
// luabind supplies the lua_State, so scripts call GetAllSongs() without arguments. StringTable
// turns the names into a Lua value.
luabind::object GetAllSongs(SLVGame& game, lua_State* state)
{
    return StringTable(state, game.mMusic->GetAllSongs());
}
// Reads the flag straight from the music object, so a script sees at once what SetAutoPlayNextSong
// last stored.
bool GetAutoPlayNextSong(SLVGame& game) { return game.mMusic->mAutoPlayNextSong; }
void SetAutoPlayNextSong(SLVGame& game, bool on) { game.mMusic->mAutoPlayNextSong = on; }

}  // namespace

void AddSoundMethods(SLVGameClass& game)
{
    // luabind picks the PlaySong overload by the type of the first argument: PlaySong("a.ogg", 2)
    // goes by file and PlaySong(3, 2) by index. Both need the fade time in seconds.
    game.def("PlaySoundPreview", &PreviewSoundSet)
        .def("PlaySoundPreviewSel", &PlaySoundPreviewSel)
        .def("PlaySoundFilePreview", &PlaySoundFilePreview)
        .def("GetFXVolume", &GetFXVolume)
        .def("GetMusicVolume", &GetMusicVolume)
        .def("GetVoiceVolume", &GetVoiceVolume)
        .def("SetFXVolume", &SetFXVolume)
        .def("SetMusicVolume", &SetMusicVolume)
        .def("SetVoiceVolume", &SetVoiceVolume)
        .def("PlaySong", &PlaySongByName)
        .def("PlaySong", &PlaySongByIndex)
        .def("StopPlayingSong", &StopPlayingSong)
        .def("GetCurrentSongPlaying", &GetCurrentSongPlaying)
        .def("GetAllSongs", &GetAllSongs)
        .def("GetAutoPlayNextSong", &GetAutoPlayNextSong)
        .def("SetAutoPlayNextSong", &SetAutoPlayNextSong);
}

}  // namespace SLV
