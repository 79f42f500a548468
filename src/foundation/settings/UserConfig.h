// The per-user configuration: volumes and gammas, the scene and blueprint
// last worked on, the agreement answer, the list of every scene the user's
// libraries hold with per-scene flags and tags, and the scripts' named
// values (UserConfigBase). It lives in "DATA:Editor\Config.<name>.slv" and,
// while Steam runs, in the Steam cloud file "UserConfig" (the same bytes).
//
// Besides the stored fields it carries the boot fields that the boot file
// fills (start and menu scene, window title and icons, bake run) and some
// run-time state of the editor; neither is saved.
//
// A file that is damaged or truncated is never half applied: it is read once
// to check it and only then into the object. A damaged local file is moved
// aside to "<file>.bad" and one of a newer version to "<file>.newer" so that
// the next save does not destroy it; a newer one that cannot be moved, or a
// newer cloud file, is not written at all that session.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/BasicArray.h"
#include "foundation/DefaultMan.h"
#include "foundation/StringArray.h"
#include "foundation/settings/UserConfigBase.h"

namespace SLV {

class File;

// The four floats of a scene file's header bounds.
struct SceneBoundsRecord
{
    float x1;
    float y1;
    float x2;
    float y2;
};

class UserConfig : public UserConfigBase
{
public:
    static constexpr uint8_t FileVersion = 17;
    // Cloud file name of the configuration.
    static constexpr const char* CloudFileName = "UserConfig";
    // Title that marks the game's own boot file.
    static constexpr const char* OwnWindowTitle = "Glebora Kelvans Early Access";

    UserConfig();
    ~UserConfig();
    UserConfig(const UserConfig&) = delete;
    UserConfig& operator=(const UserConfig&) = delete;

    // Clears the archive (binary form) and writes the stored fields; first
    // brings every per-scene list to one entry per scene.
    void Serialize(File& archive);
    // Reads the stored fields; false with nothing changed for a version above
    // 17 and for a damaged or truncated record (the archive's position is
    // then back where it was).
    bool Deserialize(File& archive);
    // Load, Save, Reset and UpdateSceneList reach the Steam cloud and the scene
    // libraries through UserConfigHooks.

    // Reads the cloud copy when Steam runs and it is sound, else the local file.
    // A file of a newer version is kept from being overwritten (see above).
    void Load(const std::string& name);
    // Stores the name; once saving is enabled writes the local file and/or,
    // while Steam runs, the cloud file. True when every requested write went out.
    bool Save(const std::string& name, bool writeLocal, bool writeCloud);
    // Deletes both files and returns every stored field to its default; the
    // name, the boot fields and the run-time fields stay.
    void Reset();
    static std::u16string GetConfigPath(const std::string& name);

    // Brings the scene list up to date with the workshop scene library and
    // the scene library.
    void UpdateSceneList(const std::string& menuSceneName);
    // Index of the scene in mSceneNames, -1 when not listed.
    int FindScene(const std::string& sceneName) const;
    // "" for an empty key, an index outside the list or an unknown key.
    std::string GetSceneTag(int sceneIndex, const std::string& key) const;
    // An empty value removes the key (false when absent); sets mChanged.
    bool SetSceneTag(int sceneIndex, const std::string& key, const std::string& value);

    void RecordBlueprintEdit(const std::string& text);
    // "terrain", "activity", or anything else for the scene counter.
    void RecordSceneEdit(const std::string& kind);
    void RecordEditorAction(const std::string& text);
    // A material edit of the material history's auto-save: its category is listed and counted.
    void CountMaterialEdit(const std::string& category);
    std::string GetListedMenuSceneName() const { return mListedMenuSceneName; }

    // Run-time state.
    std::string mName;
    bool mChanged = false;  // the game saves and clears it in its next update
    std::string mListedMenuSceneName;
    std::string mLastAction;
    StringArray mBlueprintEditTexts;
    StringArray mEditorActionTexts;
    StringArray mMaterialEditTexts;
    int32_t mScriptEditChars = 0;
    int32_t mSceneEditCount = 0;
    int32_t mTerrainEditCount = 0;
    int32_t mActivityEditCount = 0;
    int32_t mBlueprintEditCount = 0;
    int32_t mEditorActionCount = 0;
    int32_t mMaterialEditCount = 0;

    bool mEulaAccepted = false;
    bool mForeignTitle = true;
    bool mDebugKeysEnabled = false;
    std::string mStandardKelvanPicture = "Kelvan Crazy Bob.png";
    float mFXVolume = 1.0f;
    float mMusicVolume = 0.2f;
    float mVoiceVolume = 1.0f;
    float mGammaCorrection = 1.25f;
    float mGammaCorrectionLights = 1.0f;
    std::string mLastSceneFile = "Build Scene.png";
    std::string mLastBlueprint;
    int32_t mLastEditMode = 1;

    // Boot fields (the boot file sets them; never saved).
    std::string mStartSceneName = "Roduriv";
    std::string mMenuSceneName = "Zeredodu Dudu Z79E";
    std::string mWindowTitle = OwnWindowTitle;
    std::string mBigIconFile = "Glebora Kelvans Icon.ico";
    std::string mSmallIconFile = "Glebora Kelvans Small Icon.ico";

    std::string mLoadSceneOnNextGameStart;

    StringArray mBakeSceneList;
    StringArray mBakeSceneTags;
    bool mBakeMode = false;
    std::string mSaveAsName;
    bool mBakeDone = false;

    std::string mSavedByBuildLabel;
    bool mShowFPS = false;

    // The scene list: one entry per scene ever seen, and per scene its flags,
    // bounds, content hash and tags at the same index.
    StringArray mSceneNames;
    BasicArray<uint8_t> mSceneAvailable;
    BasicArray<SceneBoundsRecord> mSceneBounds;
    BasicArray<uint8_t> mSceneMappable;
    DefaultMan<StringArray> mSceneTagKeys;
    DefaultMan<StringArray> mSceneTagValues;
    StringArray mNewMappableScenes;
    StringArray mRemovedMappableScenes;
    StringArray mUpdatedMappableScenes;
    StringArray mSceneContentSHA1;
    bool mFreshSceneList = true;

    bool mSaveEnabled = false;
    // Set when a newer version's file must outlive this session.
    bool mLocalSaveBlocked = false;
    bool mCloudSaveBlocked = false;
    bool mRotateContentWithGravityPoint = true;
    bool mResetConfirmPending = false;

private:
    // An instance for checking and resetting that leaves gUserConfig alone.
    struct DetachedTag
    {
    };
    explicit UserConfig(DetachedTag);
    enum class ReadResult
    {
        Accepted,
        Newer,
        Damaged,
    };
    ReadResult ReadChecked(File& archive);
    bool ReadFields(File& archive);
    // Brings the per-scene lists to one entry per scene; tag values are cut or
    // padded to their keys.
    void FitSceneLists();
};

// The one user configuration, set by its constructor and cleared by its destructor.
extern UserConfig* gUserConfig;

}  // namespace SLV
