// Who the scene is and who made it: its name, description, goal and tags,
// the user and computer it is edited on, its authors with their edit counts
// and seconds, and the edits not yet saved. The scene files write and read
// these fields; the undo history counts the edits.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/BasicArray.h"
#include "foundation/StringArray.h"

namespace SLV {

struct SceneCore;
struct SceneNames;
struct SceneStep;

class SceneIdentity
{
public:
    explicit SceneIdentity(SceneCore& core);
    SceneIdentity(const SceneIdentity&) = delete;
    SceneIdentity& operator=(const SceneIdentity&) = delete;

    // Names and tags are cleaned of surrounding spaces and cut to 32
    // characters. A new name also forgets the file name: the next save goes by it.
    void SetName(const std::string& name);
    void SetDescription(const std::string& text) { mDescription = text; }
    void SetGoal(const std::string& text) { mGoal = text; }
    bool HasTag(const std::string& tag) const { return mTags.Contains(tag); }
    bool HasTags(const std::string& a, const std::string& b) const;
    // False for an empty tag or one already present.
    bool AddTag(const std::string& tag);
    StringArray GetTags() const;
    // The author id follows the user and computer names ("user-computer").
    void SetUserName(const std::string& name);
    void SetComputerName(const std::string& name);
    // Both names, and the scene's author set to the id they make.
    void SetAuthorNames(const std::string& userName, const std::string& computerName);
    // Adds an author with empty statistics; the statistics arrays follow the list.
    void AddAuthor(const std::string& authorId);
    // "[" id " # " edits " | " seconds ... "]", and the current author's line;
    // empty lists while the author statistics are off.
    std::string GetAuthorsText() const;
    std::string GetCurrentAuthorText() const;
    // The escaped author and a backslash: old scenes kept their sounds there.
    std::string GetAuthorFolder() const;
    // No authors and no edits counted, for a scene cleared before a load.
    void ClearAuthorStatistics();
    // "Menu Scene" or "Game Scene".
    const char* GetSceneTypeName() const;
    // The name of the scene's own file (mFileName), or mName when it has
    // none: its folders and saves use it.
    std::string GetSceneFileName() const;
    // "Scenes\" + the scene's file name.
    std::u16string GetSceneFolderName() const;
    // The folder of the scene's own blueprints: "Blueprints\" + GetSceneFolderName.
    std::u16string GetSceneBlueprintsFolder() const;

    std::string mDescription;
    std::string mGoal;
    StringArray mTags;
    std::string mUserName;
    std::string mComputerName;
    std::string mAuthorId;  // user name "-" computer name
    // The scene's author as its file names it; old scenes kept their sounds in its folder.
    std::string mAuthor;
    StringArray mAuthors;
    BasicArray<int32_t> mAuthorEditCounts;
    BasicArray<float> mAuthorEditSeconds;
    // Edits since the last save, and their seconds: counted, and not yet counted.
    int32_t mEditCount = 0;
    float mEditSecondsPending = 0.0f;
    float mEditSeconds = 0.0f;
    // Reported by the scene's Lua method WasLoadedFromMetaGame.
    bool mLoadedFromMetaGame = true;

private:
    SceneNames& mNames;
    SceneStep& mStep;
};

}  // namespace SLV
