/*
 * Keeps a scene's identity fields consistent with each other as they change. The author id is
 * rebuilt whenever the user or computer name is set through its method, and AddAuthor keeps the
 * two statistics arrays as long as the author list, since all three share an index. The scene's
 * name and file name live in the core's SceneNames, from which the folder paths are built. The
 * fields are public and can be filled directly, so the readers check array lengths themselves.
 */
#include "world/SceneIdentity.h"

#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "world/SceneNames.h"
#include "world/SceneStep.h"

namespace SLV {

SceneIdentity::SceneIdentity(SceneCore& core) : mNames(NamesOf(core)), mStep(StepOf(core))
{
}

void SceneIdentity::SetName(const std::string& name)
{
    mNames.mName = MakeCleanName(name);
    // A new name is a new file: the next save goes by the name.
    mNames.mFileName.clear();
}

bool SceneIdentity::HasTags(const std::string& a, const std::string& b) const
{
    // Both tags are looked up as given, without the cleaning that AddTag applies.
    return mTags.Contains(a) && mTags.Contains(b);
}

bool SceneIdentity::AddTag(const std::string& tag)
{
    const std::string clean = MakeCleanName(tag);
    if (clean.empty())
        return false;
    // Stored tags are cleaned for the comparison too, because mTags can be filled without AddTag.
    // Tags that differ only in surrounding spaces or past the cut count as one.
    for (int32_t i = 0; i < mTags.count; ++i)
        if (MakeCleanName(mTags.strings[size_t(i)]) == clean)
            return false;
    mTags.Add(clean);
    return true;
}

StringArray SceneIdentity::GetTags() const
{
    StringArray copy;
    for (int32_t i = 0; i < mTags.count; ++i)
        copy.Add(mTags.strings[size_t(i)]);
    copy.selected = mTags.selected;
    return copy;
}

void SceneIdentity::SetUserName(const std::string& name)
{
    mUserName = name;
    // mAuthor keeps its value here; SetAuthorNames is the call that moves it along with the id.
    mAuthorId = mUserName + "-" + mComputerName;
}

void SceneIdentity::SetComputerName(const std::string& name)
{
    mComputerName = name;
    mAuthorId = mUserName + "-" + mComputerName;
}

void SceneIdentity::SetAuthorNames(const std::string& userName, const std::string& computerName)
{
    mUserName = userName;
    mComputerName = computerName;
    mAuthorId = mUserName + "-" + mComputerName;
    mAuthor = mAuthorId;
}

void SceneIdentity::AddAuthor(const std::string& authorId)
{
    // An empty or known id adds no author, but the arrays below are still brought to the list's
    // length.
    if (!authorId.empty() && mAuthors.Find(authorId, mAuthors.count) < 0)
        mAuthors.Add(authorId);
    const int32_t n = mAuthors.count;
    while (mAuthorEditCounts.count < n)
        mAuthorEditCounts.Add(0);
    while (mAuthorEditSeconds.count < n)
        mAuthorEditSeconds.Add(0.0f);
    // The loops fill up arrays that are too short, this cuts those that are too long: with three
    // authors, one count gains two zeros and five counts lose two.
    mAuthorEditCounts.SetSize(n, mAuthorEditCounts.capacity);
    mAuthorEditSeconds.SetSize(n, mAuthorEditSeconds.capacity);
}

// The engine settings' show-user-info switch governs both texts.
static bool ShowUserInfo() { return gSLVOptions && gSLVOptions->mDoShowUserInfo; }

std::string SceneIdentity::GetAuthorsText() const
{
    std::string text = "[";
    // With the switch off the result is "[]", still a valid empty array. Authors beyond the end of
    // a statistics array are shown with zero.
    if (ShowUserInfo())
        for (int32_t i = 0; i < mAuthors.count; ++i)
            AppendJsArrayItem(text, mAuthors.strings[size_t(i)] + " # " +
                                        IntToString(i < mAuthorEditCounts.count ? mAuthorEditCounts.data[i] : 0) +
                                        " | " +
                                        SecondsToString(i < mAuthorEditSeconds.count ? mAuthorEditSeconds.data[i]
                                                                                     : 0.0f));
    return text + "]";
}

std::string SceneIdentity::GetCurrentAuthorText() const
{
    if (!ShowUserInfo())
        return std::string();
    return " # " + IntToString(mEditCount) + " | " + SecondsToString(mEditSeconds) + " | " +
           SecondsToString(mEditSecondsPending);
}

std::string SceneIdentity::GetAuthorFolder() const { return EscapeFileName(mAuthor) + "\\"; }

void SceneIdentity::ClearAuthorStatistics()
{
    // The three lists are emptied together because their indexes must match. The user and computer
    // names, mAuthorId and mAuthor stay.
    mAuthors.SetSize(0, 0);
    mAuthorEditCounts.SetSize(0, 0);
    mAuthorEditSeconds.SetSize(0, 0);
    mEditCount = 0;
    mEditSecondsPending = 0.0f;
    mEditSeconds = 0.0f;
}

const char* SceneIdentity::GetSceneTypeName() const
{
    return mStep.mIsMenuScene ? "Menu Scene" : "Game Scene";
}

std::string SceneIdentity::GetSceneFileName() const
{
    return mNames.mFileName.empty() ? mNames.mName : mNames.mFileName;
}

std::u16string SceneIdentity::GetSceneFolderName() const
{
    // Goes by the file name, while the free function of the same name takes scene.mName. With
    // mName "Cave2" and mFileName "Cave" this gives "Scenes\Cave".
    return u"Scenes\\" + StringToWString(GetSceneFileName());
}

std::u16string SceneIdentity::GetSceneBlueprintsFolder() const
{
    return u"Blueprints\\" + GetSceneFolderName();
}

}  // namespace SLV
