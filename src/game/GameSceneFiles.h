// The game's loading and saving of scenes: the load into the game scene, the
// save request of the current scene, the names the edit pages type for the
// save-as operations and the requests the frame driver serves with a
// rendered picture, the library header lookups, and the scene-level Lua hooks.
//
// Names that become file names must be plain names; a scene loaded by name
// must stay on the data drive. Both are refused with a message otherwise.
#pragma once

#include <cstdint>
#include <string>

namespace SLV {

class SLVGame;
class Scene;
class SceneFragmentHooks;

class GameSceneFiles
{
public:
    explicit GameSceneFiles(SLVGame& game);
    GameSceneFiles(const GameSceneFiles&) = delete;
    GameSceneFiles& operator=(const GameSceneFiles&) = delete;

    // The load the main loop runs with the loading screen; an empty name
    // asks for the last scene of the user configuration.
    void RequestLoad(const std::string& name);
    // The main thread's part of a load, before the load task starts: the
    // edit windows (native windows among them) are put away, and the game
    // scene becomes current, out of edit mode, while no task runs.
    void PrepareSceneLoad();
    // Loads the named scene file into the game scene and resets it; an empty
    // name takes the user's last scene. A name that climbs out of the data
    // drive is refused and the game scene left as it is.
    void LoadSceneNow(const std::u16string& name);
    // A loaded scene's edit camera heads for the middle of its terrain at
    // the editor's opening zoom, so edit mode opens onto the world.
    static void AimEditCameraAtTerrain(Scene& scene);
    // Renames the current scene (unless the name is empty) and asks the
    // frame driver to save it; false when the name is refused.
    bool SaveScene(const std::string& name);
    // The save key: the scene over its own file when this designer wrote it
    // last (or it has none yet); another author's scene, a shipped one among
    // them, is saved as a copy under the next free name instead, since such
    // a file is saved over only by its name.
    void SaveSceneFromKeys();

    // Header texts of a scene library item by its file title; empty when no
    // library holds it.
    std::string GetSceneAuthor(const std::string& name) const;
    std::string GetSceneDescription(const std::string& name) const;
    std::string GetSceneGoal(const std::string& name) const;
    bool HasDefaultKelvan(const std::string& name) const;

    // Requests the frame driver takes; the name is stored as given once it
    // is found a plain file name, else refused with a message (false).
    bool RequestSaveSceneFragment(const std::string& name);
    bool RequestSaveLibrarySceneAs(const std::string& name);
    bool RequestSaveLibraryBlueprintAs(const std::string& name);
    // The selected particle system of the current scene, saved under the
    // name into its library (a material effect's into the material one).
    bool RequestSaveSelectedPSAs(const std::string& name);
    void RequestCreateTexture(const std::string& name, int32_t layer);
    // At least one terrain object selected, all on one layer.
    bool CanCreateTextureFromSelectedTOs() const;
    void CreateTextureFromSelectedTOs();

    // The activity-edit switch; off whenever it is asked outside edit mode.
    bool GetActivityEditEnabled();
    void SetActivityEditEnabled(bool on);
    // Shows or hides a block of the page that last asked the engine.
    void UpdateBlockVisibility(const std::string& block, bool visible);
    // Shows the texture library; false when it was shown already.
    bool AutoShowTextureLib();
    // The multitexture tool: a sheet from the selected picture's numbered
    // frames; its report stays for the page to read.
    void CreateMultitextureNow();
    const std::string& GetMultitextureInfo() const { return mMultitextureInfo; }

    // The editor's fragment and copy scene work; a null pointer puts back
    // the do-nothing default (no editor: nothing is spawned or copied).
    void SetFragmentHooks(SceneFragmentHooks* hooks);
    SceneFragmentHooks& Fragments() { return *mFragments; }

    // The scene-level Lua hooks; nothing when the scene's state is closed.
    void RunHookOnSceneUnload();
    void RunHookOnStartFadingToMenu();
    void RunHookOnGameQuit();

    // The name the frame driver's save of the selected particle system takes.
    std::string mSaveSelectedPSAsRequest;

private:
    void LeaveEditModeInGameScene();
    void RunHook(Scene& scene, const char* hook);

    SLVGame& mGame;
    SceneFragmentHooks* mFragments;
    bool mActivityEditEnabled = false;
    std::string mMultitextureInfo;
};

// A plain file name is refused with a message naming it; true when it may be used.
bool AcceptPlainName(const std::string& name, const char* what);
// True for a scene name that resolves inside the data drive ("DATA:" or no drive).
bool IsDataDriveName(const std::u16string& name);
// The text as a JavaScript string literal in single quotes: quotes,
// backslashes, line breaks and the characters that end a script escaped.
std::string JsStringLiteral(const std::string& text);

}  // namespace SLV
