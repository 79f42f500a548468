// The user configuration's storage: the local file, its Steam cloud copy and
// the scene list drawn from the scene libraries. The cloud and the libraries
// live above this layer and are reached through UserConfigHooks.
#include "foundation/settings/UserConfig.h"

#include <filesystem>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/LibraryItem.h"
#include "foundation/PackedFile.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/settings/UserConfigHooks.h"
#include "platform/win/WinApi.h"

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

// The error_code overload of file_size does not throw but returns a huge value on failure, so that
// case is turned into 0. An empty file also gives 0, and only exists tells the two apart.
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

bool CloudRunning()
{
    const UserConfigHooks& hooks = GetUserConfigHooks();
    return hooks.mCloudRunning && hooks.mCloudRunning(hooks.mCloud);
}

}  // namespace

UserConfigHooks& GetUserConfigHooks()
{
    static UserConfigHooks hooks;
    return hooks;
}

// Tries the cloud copy first and the local file second, and stops at the first one accepted. A
// newer or damaged cloud copy falls through to the local file.
void UserConfig::Load(const std::string& name)
{
    mName = name;
    const UserConfigHooks& hooks = GetUserConfigHooks();
    if (CloudRunning() && hooks.mCloudRead)
    {
        File cloud;
        if (hooks.mCloudRead(hooks.mCloud, CloudFileName, cloud))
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
    // Starting from Damaged sends an oversized or unreadable file down the same path as a broken
    // one. The limit is 16 * 1,048,576 = 16,777,216 bytes; a file one byte larger is not even
    // loaded.
    ReadResult result = ReadResult::Damaged;
    File local;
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
        const bool replaces = FileExists(aside);
        DeleteFilePath(aside);
        if (MoveFilePath(path, aside))
            ReportToPlayer("User configuration file " + shown + " is of a newer version of the game; kept as " +
                          WStringToString(aside) + (replaces ? " in place of the one kept there before" : "") +
                          ", defaults used.");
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
    const bool replaces = FileExists(aside);
    DeleteFilePath(aside);
    if (MoveFilePath(path, aside))
        ReportToPlayer("User configuration file " + shown + " is damaged; kept as " + WStringToString(aside) +
                      (replaces ? " in place of the damaged one kept there before" : "") + ", defaults used.");
    else
        ReportToPlayer("User configuration file " + shown + " is damaged; defaults used.");
}

// Returns false when saving is disabled or when a requested copy is blocked or fails. A requested
// cloud copy is no failure while the cloud is not running.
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
    const UserConfigHooks& hooks = GetUserConfigHooks();
    // In the write below, ok comes last in the expression, so the cloud copy is still written
    // after a failed local save. A missing write hook counts as a failure.
    if (writeCloud && CloudRunning() && mCloudSaveBlocked)
        ok = false;
    else if (writeCloud && CloudRunning())
        ok = hooks.mCloudWrite && hooks.mCloudWrite(hooks.mCloud, CloudFileName, archive) && ok;
    return ok;
}

// Deletes both stored copies, then takes the defaults through Serialize and Deserialize, so the
// reset reaches the same fields as a saved configuration. The scene list is rebuilt last, on top
// of those defaults and with the same menu scene.
void UserConfig::Reset()
{
    // Asked for by the user: the files go, so saving may write again.
    mLocalSaveBlocked = false;
    mCloudSaveBlocked = false;
    if (!mName.empty())
        DeleteFilePath(GetConfigPath(mName));
    const UserConfigHooks& hooks = GetUserConfigHooks();
    if (CloudRunning() && hooks.mCloudDelete)
        hooks.mCloudDelete(hooks.mCloud, CloudFileName);

    std::string menuSceneName = mListedMenuSceneName;
    UserConfig defaults{DetachedTag{}};
    File archive;
    defaults.Serialize(archive);
    if (archive.GetSize() < 0)
        SLVLogger::Error("File - wrong seek");
    // Serialize leaves the position behind the last byte written; reading has to start at the
    // first.
    archive.Seek(0);
    Deserialize(archive);
    UpdateSceneList(menuSceneName);
}

// Works in two passes: the first adds or refreshes an entry for each scene the libraries list, the
// second compares presence with the availability flags. A scene that disappears keeps its entry
// and is only marked unavailable, so its tags are still there when it returns.
void UserConfig::UpdateSceneList(const std::string& menuSceneName)
{
    mListedMenuSceneName = menuSceneName;
    FitSceneLists();
    std::unordered_set<std::string> present;
    std::vector<SceneLibraryFile> files;
    if (const auto list = GetUserConfigHooks().mListSceneFiles)
        list(files);
    for (const SceneLibraryFile& file : files)
    {
        std::string name = WStringToString(RemoveExtensionW(file.mFileName));
        // The first usable file of a name wins, so a workshop scene hides a library scene of the
        // same name.
        if (present.count(name))
            continue;
        LibraryItem* item = file.mItem;
        if (!item || item->type != FileTypeScene)
            continue;
        bool mappable = item->listV7.Contains("Mappable") || item->listV7.Contains("Glebora");
        // The name is claimed only after the item checks, so an unknown item or another file type
        // does not shut out a later scene of that name.
        present.insert(name);
        SceneBoundsRecord bounds{item->bounds.mP1.mX, item->bounds.mP1.mY, item->bounds.mP2.mX,
                                 item->bounds.mP2.mY};
        std::string sha1 = item->GetContentSHA1();

        int index = FindScene(name);
        if (index < 0)
        {
            // All seven lists grow by one so that an index means the same scene in each.
            // Availability starts at 0, which makes the second pass see the scene as newly arrived
            // and report it if it is mappable.
            mSceneNames.Add(name);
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
            bool stale = old.x1 != bounds.x1 || old.y1 != bounds.y1 || old.x2 != bounds.x2 ||
                         old.y2 != bounds.y2 || mSceneContentSHA1.strings[size_t(index)] != sha1 ||
                         (!wasMappable && mappable);
            if (stale)
            {
                // The reference old points into mSceneBounds and shows the new bounds from here
                // on, so the comparison must be finished first.
                mSceneBounds.data[index] = bounds;
                mSceneContentSHA1.strings[size_t(index)] = sha1;
                if (mappable)
                    (wasMappable ? mUpdatedMappableScenes : mNewMappableScenes).Add(name);
                mSceneMappable.data[index] = mappable ? 1 : 0;
                mChanged = true;
            }
        }
        if (name == menuSceneName)
            SetSceneTag(index, "IsMenuScene", "true");
    }

    // With the flag set, nothing counts as news: the three report lists are emptied and every
    // entry becomes available. The second pass is skipped for this call only, since the flag is
    // cleared.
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
    // Only a change of presence is reported. A mappable scene flagged 1 whose file is gone becomes
    // 0 and enters mRemovedMappableScenes once; on the next call the flag is already 0 and neither
    // branch runs.
    for (int i = 0; i < mSceneNames.count; ++i)
    {
        const std::string& name = mSceneNames.strings[size_t(i)];
        bool isPresent = present.count(name) != 0;
        bool mappable = mSceneMappable.data[i] != 0;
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
