// The edited assembly's side of blueprint editing: undo points and their
// history, the info text, the texts of its file path, the backup list, the
// preparation of a save and the import of a script edited outside the game.
//
// A blueprint's name and the caller's folder become folder and file names
// here. They are checked where they are used as paths, never rewritten, so
// stored blueprints keep loading: a name with a separator, a drive colon or
// "..", or a folder with a colon or a ".." part, is refused with a message.
#include <algorithm>

#include "assembly/Assembly.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/LibraryFiles.h"
#include "foundation/PathText.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "particles/PS.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "script/LuaMan.h"
#include "script/LuaPresetMan.h"
#include "world/Light.h"

namespace SLV {

namespace {

// Both slashes count, so a path written with either one is split and checked the same way.
bool IsPathSeparator(char16_t c)
{
    return c == u'\\' || c == u'/';
}

// One file name piece: no separator, no drive colon, no "..".
bool IsSafeBlueprintName(const std::u16string& name)
{
    // The pair is refused anywhere in the name, so "v1..2" fails just like "..\x".
    if (name.find(u"..") != std::u16string::npos)
        return false;
    // An embedded null character is refused too. An empty name passes, as there is no character to
    // object to.
    return std::none_of(name.begin(), name.end(),
                        [](char16_t c) { return c == u'\0' || c == u':' || IsPathSeparator(c); });
}

// A folder below the data folders; sub-folders are fine, ".." parts are not.
bool IsSafeFolder(const std::u16string& folder)
{
    if (folder.find(u':') != std::u16string::npos || folder.find(u'\0') != std::u16string::npos)
        return false;
    // Each part between separators is compared as a whole: "a\..\b" is refused for its second
    // part, while "a..b" passes as an ordinary folder name.
    size_t start = 0;
    // The "<=" gives an empty folder, or the empty part after a trailing separator, one last pass.
    // Comparing at start == size() is still allowed and finds an empty part. Without a further
    // separator, start becomes size() + 1 and the loop ends.
    while (start <= folder.size())
    {
        size_t end = start;
        while (end < folder.size() && !IsPathSeparator(folder[end]))
            ++end;
        if (folder.compare(start, end - start, u"..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

// ---- Undo history

void Assembly::PushUndoSnapshot()
{
    // The history may give no file, and then no snapshot is written.
    if (File* snapshot = mUndoHistory.PushNew())
        Save(*snapshot);
}

// Returns the snapshot an undo should go back to and moves the history one step back; null when
// there is none. It loads nothing itself.
File* Assembly::TakeUndoSnapshot()
{
    File* snapshot = mUndoHistory.GetCurrent();
    if (!snapshot)
        return nullptr;
    // When the current snapshot is the newest, the present state is not in the history yet and is
    // saved first. The snapshot and this flag are both taken before the push, which adds an entry,
    // and the flag then tells the step back about that extra entry.
    const bool pushPresent = mUndoHistory.IsCurrentLast();
    if (pushPresent)
        PushUndoSnapshot();
    mUndoHistory.StepBackAfterUndo(pushPresent);
    return snapshot;
}

// Saves a snapshot and announces the edit on each call. While a series is open the snapshot is
// still made, but the unsaved edit count and time stay as they are.
void Assembly::RecordUndoPoint(const std::string& label, const std::string& category)
{
    mUndoLabel = label;
    PushUndoSnapshot();
    SetInfoText(label);
    if (gSLVOptions)
        gSLVOptions->mLastActionString = "Blueprint edit: " + label;
    if (gUserConfig)
    {
        gUserConfig->mLastAction = label;
        gUserConfig->RecordBlueprintEdit(category);
    }
    if (!mUndoSerieOpen)
    {
        ++mBlueprint.mUnsavedEditCount;
        // The time since the last edit is credited up to ten seconds: a gap of 4 adds 4, a gap of
        // 300 adds 10. The reset below keeps a gap from being counted twice.
        mBlueprint.mUnsavedEditSeconds += std::clamp(mBlueprint.mSecondsSinceLastEdit, 0.0f, 10.0f);
        mBlueprint.mSecondsSinceLastEdit = 0.0f;
    }
}

// Only the first call of a series makes an undo point; later calls return at once until
// mUndoSerieOpen is cleared. This lets a run of small changes be undone as one.
void Assembly::UndoAutoSaveStartSerie(const std::string& label, const std::string& category)
{
    if (mUndoSerieOpen)
        return;
    UndoAutoSave(label, category);
    // Set after the undo call, because RecordUndoPoint leaves the edit counters alone while a
    // series is open.
    mUndoSerieOpen = true;
    if (gUserConfig)
        gUserConfig->mLastAction = label;
}

// ---- Info text

void Assembly::SetInfoText(const std::string& text)
{
    // An empty text keeps the present message and its age.
    if (text.empty())
        return;
    // The age restarts even when the text is the same, so a repeated action shows its message for
    // the full duration again.
    mInfoTextAge = 0;
    mInfoTextDuration = 4000;
    mInfoText = text;
}

// ---- File path texts and backups

std::string Assembly::GetFileName() const
{
    return WStringToString(mFilePath);
}

std::string Assembly::GetFileDir() const
{
    return WStringToString(GetFileDirW());
}

// Callers append a file or folder name directly to this result, so they rely on it ending with a
// separator.
std::u16string Assembly::GetFileDirW() const
{
    return GetFolderPartW(mFilePath);
}

std::u16string Assembly::GetBlueprintNameW() const
{
    return StringToWString(mBlueprint.mName);
}

// An unnamed blueprint has no path and gives an empty string. With the folder "DATA:Ships\" and
// the name "Rover" the result is "DATA:Ships\Rover.png".
std::string Assembly::GetCurrentFilePath() const
{
    if (mBlueprint.mName.empty())
        return {};
    return GetFileDir() + mBlueprint.mName + ".png";
}

std::string Assembly::GetCurrentFilePathShort() const
{
    if (mBlueprint.mName.empty())
        return {};
    std::string path = GetFileDir();
    // Everything up to the first colon is dropped, and no extension is added: "DATA:Ships\" with
    // "Rover" becomes "Ships\Rover".
    const size_t colon = path.find(':');
    if (colon != std::string::npos)
        path.erase(0, colon + 1);
    return path + mBlueprint.mName;
}

void Assembly::RefreshBackups()
{
    // Emptied first, so that a refused name leaves no entries from an earlier listing.
    mBackups.SetSize(0, 0);
    const std::u16string name = GetBlueprintNameW();
    // The name makes the listing pattern; one that names other folders lists nothing.
    if (IsSafeBlueprintName(name))
        ListFiles(false, GetFileDirW() + u"backups\\", name + u".*.png", u"", mBackups);
    // A selection of -1 asks for the last entry of the list.
    if (mSelectedBackup == -1)
        mSelectedBackup = mBackups.count - 1;
    // Taking the minimum first and the maximum last turns an empty list into selection 0, where
    // std::clamp would get an upper bound of -1. Selection 0 therefore doesn't prove that a backup
    // exists; readers must test the count.
    mSelectedBackup = std::max(std::min(mSelectedBackup, mBackups.count - 1), 0);
}

std::string Assembly::GetPrevVersionsListArray()
{
    RefreshBackups();
    // Skips the blueprint name and the dot after it. For "Rover.0012.png" that is 6 characters,
    // and 14 - 6 - 4 leaves the 4 characters "0012".
    const size_t skip = mBlueprint.mName.size() + 1;
    std::string list = "[";
    for (int32_t i = 0; i < mBackups.count; ++i)
    {
        const std::string file = WStringToString(mBackups.strings[size_t(i)]);
        // The length test keeps the unsigned subtraction from wrapping. A file name that is too
        // short adds an empty item instead of being left out, so positions in the script array
        // still match those in mBackups.
        AppendJsArrayItem(list, file.size() >= skip + 4 ? file.substr(skip, file.size() - skip - 4) : std::string());
    }
    CloseJsArray(list);
    return list;
}

std::string Assembly::GetSelectedBackupName()
{
    RefreshBackups();
    // This test must come before the clamp, whose upper bound would be below its lower one for an
    // empty list.
    if (mBackups.count == 0)
        return {};
    return WStringToString(mBackups.strings[size_t(std::clamp(mSelectedBackup, 0, mBackups.count - 1))]);
}

void Assembly::SelectPrevVersion(int32_t index)
{
    // Limited by the list as last refreshed, since no listing is made here. A negative index
    // selects the first entry, so -1 doesn't mean the last one here.
    mSelectedBackup = std::max(std::min(index, mBackups.count - 1), 0);
}

// Flags every entry that uses this texture, as several MOs may share one. The paths must match
// exactly, including upper and lower case; without a match the blueprint isn't marked as changed.
void Assembly::MarkTextureChanged(const std::u16string& texturePath)
{
    const std::string path = WStringToString(texturePath);
    for (int32_t i = 0; i < mBlueprint.mMOs.count; ++i)
    {
        BlueprintMO& entry = *mBlueprint.mMOs.data[i];
        if (entry.mTextureFile != path)
            continue;
        entry.mTextureChanged = true;
        mBlueprint.MarkChanged();
        mModified = true;
    }
}

// ---- Saving

bool Assembly::PrepareBlueprintSave(const std::u16string& folder, WStringArray& textureFiles, WStringArray& audioFiles,
                                    std::u16string* textureDir, std::u16string* audioDir, bool withPreview)
{
    // Has to run first: it checks the name and folder, from which the script path below is built
    // without another test.
    if (!GatherBlueprintFiles(folder, textureFiles, audioFiles, textureDir, audioDir, withPreview))
        return false;
    CreateFolders(u"DATA:", u"Scripts\\" + folder);
    const std::u16string scriptPath = u"Scripts\\" + folder + u"\\" + GetBlueprintNameW() + u".lua";
    // When the target script file already exists, the script object supplies the text; otherwise
    // the blueprint's own copy does.
    const std::string text = FileExists(u"DATA:" + scriptPath) ? mScriptObject.GetScript() : mBlueprint.mScript;
    WriteScriptFile(text, scriptPath, true);
    // Stored without the "DATA:" prefix, which ImportExternalScript puts in front when it reads
    // the file.
    mScriptObject.mScriptPath = scriptPath;
    return true;
}

// Collects the textures and sounds of the blueprint in its own folders and lists them for the
// caller. A refused name or folder returns false with both lists empty and no folder created. MO
// entries are changed on the way: they point to their copies afterwards.
bool Assembly::GatherBlueprintFiles(const std::u16string& folder, WStringArray& textureFiles,
                                    WStringArray& audioFiles, std::u16string* textureDir, std::u16string* audioDir,
                                    bool withPreview)
{
    textureFiles.SetSize(0, 0);
    audioFiles.SetSize(0, 0);
    const std::u16string name = GetBlueprintNameW();
    if (!IsSafeBlueprintName(name) || !IsSafeFolder(folder))
    {
        SLVLogger::Error("Blueprint \"" + mBlueprint.mName + "\" not saved: its name or folder (" +
                         WStringToString(folder) + ") would leave the data folders");
        return false;
    }
    std::u16string texDir = folder + u"\\" + name;
    if (textureDir)
        *textureDir = texDir;
    CreateFolders(u"DATA:", u"Textures\\" + texDir);
    std::u16string audDir = folder + u"\\" + name;
    if (audioDir)
        *audioDir = audDir;
    CreateFolders(u"DATA:", u"Audio\\" + audDir);
    // The caller's folder texts were handed out without a trailing separator, but the copy calls
    // get one: "Ships\Rover" for the caller, "Ships\Rover\" here.
    texDir += u"\\";
    audDir += u"\\";

    const std::u16string preview = u"Blueprint Preview Picture.png";
    if (withPreview && FileExists(u"DATA:Textures\\" + texDir + preview))
    {
        // The picture already lies in the target folder, so it is only listed, and selected as the
        // entry just added.
        textureFiles.Add(preview);
        textureFiles.selected = textureFiles.count - 1;
    }
    const std::u16string textureBase = u"DATA:Textures";
    for (int32_t i = 0; i < mBlueprint.mMOs.count; ++i)
    {
        BlueprintMO& entry = *mBlueprint.mMOs.data[i];
        // An entry that fails this test doesn't stop the save. An empty name just means no texture
        // and is passed over without a message.
        if (!IsInsideRelativeName(entry.mTextureFile))
        {
            if (!entry.mTextureFile.empty())
                SLVLogger::Error("MO texture outside the texture folder not copied: " + entry.mTextureFile);
            continue;
        }
        std::u16string copy;
        // The entry changes only when the copy succeeds; otherwise it keeps its old path.
        if (CopyFileUnique(entry.GetTextureFileW(), copy, textureFiles, texDir, textureBase))
            entry.mTextureFile = WStringToString(copy);
    }
    for (int32_t i = 0; i < mPSs.count; ++i)
        mPSs.data[i]->CopyTexturesToFolder(textureFiles, texDir, textureBase);
    for (int32_t i = 0; i < mLights.count; ++i)
        mLights.data[i]->CopyTextureToFolder(textureFiles, texDir, textureBase);

    const std::u16string audioBase = u"DATA:Audio";
    // Sounds come from the blueprint's own sets and from the live parts of the assembly, while the
    // MO textures above come from the blueprint entries.
    mBlueprint.mSoundSets.CopySoundFiles(audioFiles, audDir, audioBase);
    for (int32_t i = 0; i < mMOs.count; ++i)
        mMOs.data[i]->mSoundSets.CopySoundFiles(audioFiles, audDir, audioBase);
    for (int32_t i = 0; i < mJoints.count; ++i)
        mJoints.data[i]->mSoundSets.CopySoundFiles(audioFiles, audDir, audioBase);
    for (int32_t i = 0; i < mPSs.count; ++i)
    {
        // Assembly PSs are roots: index 0 is the PS itself.
        int32_t descendants = 0;
        mPSs.data[i]->CountDescendants(descendants);
        // The "<=" is needed because the root is not among its descendants: with 2 of them, the
        // indexes 0, 1 and 2 are visited.
        for (int32_t k = 0; k <= descendants; ++k)
            if (PS* ps = PS::GetPSInTree(mPSs.data[i], k))
                ps->mSoundSets.CopySoundFiles(audioFiles, audDir, audioBase);
    }
    for (int32_t i = 0; i < mLights.count; ++i)
        mLights.data[i]->mSoundSets.CopySoundFiles(audioFiles, audDir, audioBase);
    return true;
}

// Returns true only when the file was really written. False also covers a file that already holds
// the same text, so it doesn't by itself mean an error.
bool Assembly::WriteScriptFile(const std::string& text, const std::u16string& path, bool backupWhenDifferent)
{
    // The path must be relative and begin with "Scripts\"; the drive is added only after this
    // test.
    if (!IsInsideRelativeName(path) || !FirstCharsEqualW(u"Scripts\\", path))
    {
        SLVLogger::Error("Script file outside the script folder not written: " + WStringToString(path));
        return false;
    }
    const std::u16string drivePath = u"DATA:" + path;
    std::string old;
    if (ReadTextFile(drivePath, &old))
    {
        // Without backupWhenDifferent an existing file is never overwritten.
        if (!backupWhenDifferent || old == text)
            return false;
        // The user's old script is only replaced once its backup exists.
        if (!BackupLibraryFile(drivePath))
        {
            SLVLogger::Error("Script file not replaced, its backup failed: " + WStringToString(path));
            return false;
        }
    }
    if (!WriteTextFile(drivePath, text))
        return false;
    mScriptFileWritten = true;
    return true;
}

// ---- The external script

void Assembly::ImportExternalScript()
{
    LuaObj& script = mScriptObject;
    if (!script.mScriptFileChanged)
        return;
    std::string text;
    // On failure the changed flag stays set, so a later call tries again.
    if (!IsInsideRelativeName(script.mScriptPath) || !ReadScriptFile(u"DATA:" + script.mScriptPath, text))
        return;
    // Comes before the script is replaced, so the undo point still holds the old text.
    UndoAutoSaveStartSerie("import blueprint script from external file", "bp8");
    mBlueprint.SetScript(text);
    if (script.mPreset)
    {
        script.mPreset->mScript = text;
        script.mPreset->LoadScript(script.mScriptPath);
    }
    // Called once the blueprint and the preset have the new text, so the check sees the finished
    // import.
    script.CheckScriptChanged();
    // Closes the series at once, so that the next import gets its own undo point.
    mUndoSerieOpen = false;
}

std::string Assembly::GetExternalScriptDiffersFromInternalStr() const
{
    return mScriptObject.mScriptFileChanged ? "(will save with external script)" : "";
}

// Gives either a path relative to the data drive or a sentence for the user, so the result is
// meant for display and not for opening a file.
std::string Assembly::GetExternalScriptFNforEditor() const
{
    if (mScriptObject.mScriptPath.empty())
        return "Input Blueprint name and save it to enable editing its Lua script!";
    return WStringToString(mScriptObject.mScriptPath);
}

std::string Assembly::GetBPNotSavedByCurrentUserWarning() const
{
    // An empty result means that no warning is needed.
    if (mTitle == GetUserComputerName())
        return {};
    return "The blueprint isn't last saved by current user and script path will change on first save. It's "
           "recommended to manually save this blueprint first.";
}

}  // namespace SLV
