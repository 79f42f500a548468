// The user configuration's storage: the local file, its Steam cloud copy and
// the scene list drawn from the scene libraries. The object itself lives low
// (foundation/settings) so that every subsystem can read it; these members
// reach the libraries and Steam and so live with the application shell.
#include "foundation/settings/UserConfig.h"

#include <filesystem>
#include <system_error>
#include <unordered_set>

#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/LibraryItem.h"
#include "foundation/PackedFile.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "persistence/FileLibrary.h"
#include "platform/win/WinApi.h"
#include "steam/SteamService.h"

namespace SLV {

namespace {

// A configuration holds a few texts per scene; anything far larger is damage.
constexpr uintmax_t MaxConfigFileSize = 16u << 20;

// On standard error, in the message ring and in the log.
void ReportToPlayer(const std::string& text)
{
    SLVLogger::Error(text);
    LogLine(text);
}

// A path that does not resolve and a failed size query both leave exists false, so the caller
// treats either as no file. An empty file is different: size 0 with exists true.
uint64_t FileSizeOrZero(const std::u16string& drivePath, bool& exists)
{
    std::error_code error;
    std::u16string full = ResolvePath(drivePath);
    exists = false;
    if (full.empty())
        return 0;
    uintmax_t size = std::filesystem::file_size(win::NativePath(full), error);
    exists = !error;
    return error ? 0 : size;
}

}  // namespace

// The cloud copy comes first, and an accepted one ends the load without a look at the local file.
// In every other case the local file decides, and when there is none the load ends without a
// report.
void UserConfig::Load(const std::string& name)
{
    mName = name;
    if (IsSteamRunning())
    {
        File cloud;
        if (gSteamService->CloudRead(CloudFileName, cloud))
        {
            ReadResult result = ReadChecked(cloud);
            if (result == ReadResult::Accepted)
                return;
            if (result == ReadResult::Newer)
            {
                // The cloud cannot be moved aside: leave it alone this session.
                mCloudSaveBlocked = true;
                ReportToPlayer("User configuration in the Steam cloud is of a newer version of the game; it is kept "
                              "and not written this session.");
            }
            if (result == ReadResult::Damaged)
                ReportToPlayer("User configuration in the Steam cloud is damaged; the local file is used.");
        }
    }

    std::u16string path = GetConfigPath(name);
    bool exists = false;
    uint64_t size = FileSizeOrZero(path, exists);
    if (!exists)
        return;
    ReadResult result = ReadResult::Damaged;
    File local;
    // A file over the limit is not read at all. The result then stays Damaged, just as when
    // loading fails, so both cases end with the file moved to the .bad name.
    if (size <= MaxConfigFileSize && local.Load(path))
        result = ReadChecked(local);
    if (result == ReadResult::Accepted)
        return;
    std::string shown = WStringToString(path);
    if (result == ReadResult::Newer)
    {
        // A newer game's settings outlive this session: kept aside under a
        // name that says why, or, when that fails, never overwritten.
        std::u16string aside = path + u".newer";
        // Only the latest kept copy survives: one left by an earlier session is deleted before
        // this one takes its name.
        DeleteFilePath(aside);
        if (MoveFilePath(path, aside))
            ReportToPlayer("User configuration file " + shown + " is of a newer version of the game; kept as " +
                          WStringToString(aside) + ", defaults used.");
        else
        {
            mLocalSaveBlocked = true;
            ReportToPlayer("User configuration file " + shown +
                          " is of a newer version of the game; it is kept and not written this session, defaults used.");
        }
        return;
    }
    // Out of the way of the next save, which would otherwise overwrite it.
    std::u16string aside = path + u".bad";
    // As above, one .bad file is kept at most. Unlike the newer case, a failed move blocks no
    // saving here.
    DeleteFilePath(aside);
    if (MoveFilePath(path, aside))
        ReportToPlayer("User configuration file " + shown + " is damaged; kept as " + WStringToString(aside) +
                      ", defaults used.");
    else
        ReportToPlayer("User configuration file " + shown + " is damaged; defaults used.");
}

// True means that no requested write was refused or failed. The cloud write is asynchronous, so
// for it the result tells only what CloudWriteAsync returned. A cloud request without Steam
// running is skipped and does not make the result false.
bool UserConfig::Save(const std::string& name, bool writeLocal, bool writeCloud)
{
    mName = name;
    if (!mSaveEnabled)
        return false;
    File archive;
    Serialize(archive);
    bool ok = true;
    if (writeLocal && mLocalSaveBlocked)
        ok = false;
    else if (writeLocal)
    {
        CreateFolder(u"DATA:Editor");
        ok = archive.Save(GetConfigPath(name)) && ok;
    }
    // The write call stands to the left of && ok, so the cloud copy is still attempted after the
    // local write failed or was blocked.
    if (writeCloud && IsSteamRunning() && mCloudSaveBlocked)
        ok = false;
    else if (writeCloud && IsSteamRunning())
        ok = gSteamService->CloudWriteAsync(CloudFileName, archive) && ok;
    return ok;
}

// Defaults are taken over by writing a fresh object to an archive and reading that back into this
// one, so exactly the fields the format carries are reset. The scene list is then rebuilt from the
// libraries.
void UserConfig::Reset()
{
    // Asked for by the user: the files go, so saving may write again.
    mLocalSaveBlocked = false;
    mCloudSaveBlocked = false;
    if (!mName.empty())
        DeleteFilePath(GetConfigPath(mName));
    if (IsSteamRunning())
        gSteamService->CloudDelete(CloudFileName);

    // Held in a local across Deserialize, so the rebuilt list tags the same menu scene as before
    // the reset.
    std::string menuSceneName = mListedMenuSceneName;
    UserConfig defaults{DetachedTag{}};
    File archive;
    defaults.Serialize(archive);
    if (archive.GetSize() < 0)
        SLVLogger::Error("File - wrong seek");
    // Writing left the position at the end of the archive; reading has to start at its beginning.
    archive.Seek(0);
    Deserialize(archive);
    UpdateSceneList(menuSceneName);
}

// Merges the scenes of both libraries into parallel arrays, where one index means the same scene
// in each, so an addition must append to all seven. Scenes that have vanished keep their entry and
// only lose their available flag.
void UserConfig::UpdateSceneList(const std::string& menuSceneName)
{
    mListedMenuSceneName = menuSceneName;
    FitSceneLists();
    std::unordered_set<std::string> present;
    // The order matters: the first library to supply a name wins, so a workshop scene hides one of
    // the same name in the other library.
    FileLibrary* libraries[2] = {gWorkshopSceneLib, gSceneLib};
    for (int l = 0; l < 2; ++l)
    {
        FileLibrary* library = libraries[l];
        if (!library)
            continue;
        for (int f = 0; f < library->mFiles.files.count; ++f)
        {
            std::u16string fileName = GetFileNamePartW(library->mFiles.files.strings[size_t(f)]);
            std::string name = WStringToString(RemoveExtensionW(fileName));
            if (present.count(name))
                continue;
            // An item skipped here is not entered in present, so the second library may still
            // supply a scene of that name.
            LibraryItem* item = library->FindItem(fileName);
            if (!item || item->type != FileTypeScene)
                continue;
            bool mappable = item->listV7.Contains("Mappable") || item->listV7.Contains("Glebora");
            present.insert(name);
            SceneBoundsRecord bounds{item->bounds.mP1.mX, item->bounds.mP1.mY, item->bounds.mP2.mX,
                                     item->bounds.mP2.mY};
            std::string sha1 = item->GetContentSHA1();

            int index = FindScene(name);
            if (index < 0)
            {
                mSceneNames.Add(name);
                // Starts as unavailable on purpose: the last loop finds it present, sets the flag
                // to 1 and, if it is mappable, lists it as new.
                mSceneAvailable.Add(0);
                mSceneMappable.Add(mappable ? 1 : 0);
                mSceneBounds.Add(bounds);
                mSceneContentSHA1.Add(sha1);
                mSceneTagKeys.AddNew();
                mSceneTagValues.AddNew();
                index = mSceneNames.count - 1;
                mChanged = true;
            }
            else
            {
                const SceneBoundsRecord& old = mSceneBounds.data[index];
                bool wasMappable = mSceneMappable.data[index] != 0;
                // Gaining the mappable mark makes an entry stale by itself; losing it is taken
                // over only together with changed bounds or a changed hash.
                bool stale = old.x1 != bounds.x1 || old.y1 != bounds.y1 || old.x2 != bounds.x2 ||
                             old.y2 != bounds.y2 || mSceneContentSHA1.strings[size_t(index)] != sha1 ||
                             (!wasMappable && mappable);
                if (stale)
                {
                    mSceneBounds.data[index] = bounds;
                    mSceneContentSHA1.strings[size_t(index)] = sha1;
                    // A scene that was mappable before counts as updated, one that has just become
                    // mappable counts as new.
                    if (mappable)
                        (wasMappable ? mUpdatedMappableScenes : mNewMappableScenes).Add(name);
                    mSceneMappable.data[index] = mappable ? 1 : 0;
                    mChanged = true;
                }
            }
            if (name == menuSceneName)
                SetSceneTag(index, "IsMenuScene", "true");
        }
    }

    // For a fresh list nothing is news: the change lists are emptied and every entry is made
    // available, so the comparison below has no differences to report until a later call.
    if (mFreshSceneList)
    {
        mNewMappableScenes.Clear();
        mRemovedMappableScenes.Clear();
        mUpdatedMappableScenes.Clear();
        for (int i = 0; i < mSceneAvailable.count; ++i)
            mSceneAvailable.data[i] = 1;
        mFreshSceneList = false;
        mChanged = true;
        return;
    }
    for (int i = 0; i < mSceneNames.count; ++i)
    {
        const std::string& name = mSceneNames.strings[size_t(i)];
        bool isPresent = present.count(name) != 0;
        bool mappable = mSceneMappable.data[i] != 0;
        // The flag holds the state of the previous call, so each change is reported once. A
        // mappable scene with flag 1 that is gone now goes to the removed list and gets 0; the
        // next call finds 0, still absent, and adds nothing.
        if (!isPresent && mSceneAvailable.data[i])
        {
            mSceneAvailable.data[i] = 0;
            if (mappable)
                mRemovedMappableScenes.Add(name);
            mChanged = true;
        }
        else if (isPresent && !mSceneAvailable.data[i])
        {
            mSceneAvailable.data[i] = 1;
            if (mappable)
                mNewMappableScenes.Add(name);
            mChanged = true;
        }
    }
}

}  // namespace SLV
