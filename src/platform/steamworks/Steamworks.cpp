/*
 * Emulates a Steam client inside the process: cloud files and workshop items live in local
 * folders, while the rest of its state sits in one ClientState behind one mutex. Init decides
 * whether the client runs, and calls that need a running client return zero or false until it
 * does. File writes, queries and item submissions do their work at once and queue the outcome
 * under a call number, while downloads wait for the next pump. RunCallbacks is that pump: it
 * finishes downloads, then hands queued events to registered receivers with the lock released. The
 * functions ending in ForTests set up this state, arm failures and read counters back.
 */
#include "platform/steamworks/Steamworks.h"

#include "foundation/Drives.h"
#include "foundation/Strings.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace SLV::steamworks {

namespace {

// Steam itself refuses cloud files above 100 MiB.
constexpr int64_t MaxRemoteFileSize = int64_t(100) << 20;
// Counted in bytes of the name; a name of exactly 260 bytes still passes.
constexpr size_t MaxRemoteNameLength = 260;
// A record is a few lines; a larger file is not one.
constexpr uintmax_t MaxRecordFileSize = 1 << 20;
// Limit in bytes for one value after unescaping, applied while a record is read. The writer does
// not shorten text, so a longer value is cut when the record is next loaded.
constexpr size_t MaxRecordText = 8000;
// Applied while reading: once a record holds 100 tags, further kv lines are skipped.
constexpr size_t MaxKeyValueTags = 100;
// The newest notes are kept; an item updated more often forgets its oldest.
constexpr size_t MaxChangeNotes = 100;
// SaveWorkshopRecord spells this name out in its own path, so both places must change together or
// saved records will not be found again.
constexpr const char* RecordFileName = "item.txt";

// One outcome waiting for RunCallbacks. A call result goes to the single receiver registered for
// its call number, a callback to the receivers registered for its callback id.
struct PendingEvent
{
    bool callResult = false;
    int callbackId = 0;
    SteamAPICall call = 0;
    // The record's type is erased here, but the shared pointer was made from the concrete type and
    // still destroys it correctly. Receivers get the raw pointer and must know the type from the
    // id they registered for.
    std::shared_ptr<const void> record;
    bool ioFailure = false;
};

struct Registration
{
    // Handed out from 1 upwards, so that 0 can tell the caller that registration failed.
    int number;
    int callbackId;
    CallbackFunction function;
    void* context;
};

// Receiver of one call result. It is used once: RunCallbacks removes the slot before calling the
// function.
struct CallResultSlot
{
    CallResultFunction function;
    void* context;
};

// What this session knows about an item on the user's side. It lives in memory, unlike the
// WorkshopRecord, which is read from the item's folder whenever it is needed.
struct ItemUse
{
    // The subscribed set is the source for subscriptions; GetItemState adds that flag when asked,
    // so Install can overwrite these bits without losing it.
    uint32_t bits = 0;
    uint32_t installTime = 0;
    uint64_t size = 0;
    int downloadRequests = 0;
};

// A query from creation to release. With all set, accountId and listType are ignored and the app
// id alone selects items.
struct Query
{
    bool all = true;
    uint32_t accountId = 0;
    int32_t listType = 0;
    uint32_t appId = 0;
    // Pages count from 1; the create calls refuse page 0, because page - 1 would wrap around.
    uint32_t page = 1;
    std::vector<std::pair<PublishedFileId, WorkshopRecord>> results;
};

// Edits collected between StartItemUpdate and SubmitItemUpdate. Nothing reaches the disk before
// the submit.
struct ItemUpdate
{
    PublishedFileId id = 0;
    uint32_t appId = 0;
    // An empty optional leaves the record's value alone, which differs from a value set to the
    // empty string: that one clears it.
    std::optional<std::string> title, description, metadata, content, preview;
    std::optional<int32_t> visibility;
    std::optional<std::vector<std::string>> tags;
    std::vector<std::string> removedKeys;
    std::vector<std::pair<std::string, std::string>> addedTags;
};

struct ClientState
{
    // Not recursive. Helpers that take a ClientState expect it to be held already, while the
    // public functions lock it themselves, so calling a public function with the lock held would
    // block the thread on itself.
    std::mutex lock;
    // A negative value leaves the decision to the environment variable, 1 means present, and other
    // values mean absent.
    int presentOverride = -1;
    std::u16string folder;
    std::u16string workshopFolder;
    std::u16string installFolder;
    bool running = false;
    bool controllerRunning = false;
    std::string overlayPage;
    int initCount = 0;

    // Kept in order of arrival, which is also the order of delivery.
    std::vector<PendingEvent> queue;
    std::vector<Registration> callbacks;
    int nextRegistration = 1;
    std::map<SteamAPICall, CallResultSlot> callResults;
    // Starts at 1 because a call number of 0 means the call was not made.
    SteamAPICall nextCall = 1;

    uint64_t userId = 76561198000000001ull;
    std::set<PublishedFileId> subscribed;
    std::map<PublishedFileId, int> votes;
    std::map<PublishedFileId, ItemUse> items;
    // Items to install at the next pump. DownloadItem and SubscribeItem look for the id before
    // adding it, so an item is not listed twice.
    std::vector<PublishedFileId> downloads;
    std::map<uint64_t, std::string> personaNames;
    // Last install time given out; 0 until the first install seeds it from the wall clock.
    uint32_t installClock = 0;

    std::map<UGCQueryHandle, Query> queries;
    UGCQueryHandle nextQuery = 1;
    std::map<UGCUpdateHandle, ItemUpdate> updates;
    UGCUpdateHandle nextUpdate = 1;
    std::map<HTTPRequestHandle, std::string> httpRequests;
    HTTPRequestHandle nextHTTPRequest = 1;
    std::vector<std::string> httpSent;

    // The fields from here to failResultId describe one armed failure, which QueueCallResult
    // applies and then disarms.
    int32_t failNextResult = 0;
    bool failNextIO = false;
    int failSkip = 0;
    int failResultId = 0;
    bool withhold = false;
    bool needsLegal = false;
    std::string refuseNext;
    int inventoryRefusals = 0;
    int inventoryRequests = 0;
    bool downloadsHeld = false;
    bool infoWithheld = false;
};

// The state is built on first use, so it is ready even for a caller that runs during static
// initialisation, and the language makes that first construction thread-safe.
ClientState& State()
{
    static ClientState state;
    return state;
}

// Consulted by Init alone; a change of the override or of the variable has no effect on a client
// that is already running.
bool ClientPresent(const ClientState& state)
{
    if (state.presentOverride >= 0)
        return state.presentOverride == 1;
    const char* value = std::getenv("SLV_STEAM_RUNNING");
    return value && std::strcmp(value, "1") == 0;
}

// Cloud names are plain file names: no folders, no way out of the cloud folder.
bool IsPlainName(const std::string& name)
{
    if (name.empty() || name.size() > MaxRemoteNameLength || name == "." || name == "..")
        return false;
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be -61 and count as a
    // control character, so names with accents would be refused.
    for (char c : name)
        if (c == '\\' || c == '/' || c == ':' || static_cast<unsigned char>(c) < 32)
            return false;
    return true;
}

// Full engine path of a cloud file, empty when the call must fail.
std::u16string RemoteFullPath(const std::string& name, bool createFolder)
{
    ClientState& state = State();
    std::u16string folder;
    {
        // The lock covers just the reading of the state. Resolving the path and creating folders
        // happen after it is released, so slow disk work does not hold up other calls.
        std::lock_guard<std::mutex> guard(state.lock);
        if (!state.running || !IsPlainName(name))
            return {};
        folder = state.folder.empty() ? u"USER:SteamCloud" : state.folder;
    }
    std::u16string full = ResolvePath(AddTrailingBackslash(folder) + StringToWString(name));
    if (!full.empty() && createFolder)
    {
        // The error is dropped on purpose of the flow: a caller that asks for the folder goes on
        // to write and judges by the result of that write.
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(win::NativePath(full)).parent_path(), error);
    }
    return full;
}

// Native path of a cloud file, empty when the call must fail.
std::string RemotePath(const std::string& name, bool createFolder)
{
    std::u16string full = RemoteFullPath(name, createFolder);
    return full.empty() ? std::string() : win::NativePath(full);
}

// The calls below hold the lock.

bool Refused(ClientState& state, const char* callName)
{
    // A refusal works once and only for the named call. Callers put this test behind their cheaper
    // checks where they can, because && and || stop early: a call that fails before reaching it
    // leaves the refusal armed.
    if (state.refuseNext != callName)
        return false;
    state.refuseNext.clear();
    return true;
}

// Stores the outcome of a call and returns the number under which RunCallbacks will deliver it.
// Record must have an Id and an mResult, since an armed failure overwrites mResult before the
// record is frozen as const.
template <class Record>
SteamAPICall QueueCallResult(ClientState& state, Record record)
{
    const SteamAPICall call = state.nextCall++;
    PendingEvent event;
    event.callResult = true;
    event.callbackId = Record::Id;
    event.call = call;
    // With resultId 0 each kind of result counts, otherwise just the matching kind. With failSkip
    // 2, the first two counted results pass and bring it to 1 and 0, and the third takes the
    // failure.
    const bool counts = state.failResultId == 0 || state.failResultId == Record::Id;
    if (counts && state.failSkip > 0)
        --state.failSkip;
    else if (counts)
    {
        if (state.failNextResult != 0)
            record.mResult = state.failNextResult;
        event.ioFailure = state.failNextIO;
        state.failNextResult = 0;
        state.failNextIO = false;
    }
    event.record = std::make_shared<const Record>(record);
    // A withheld result is dropped, not postponed. The caller still gets a valid number, but
    // nothing arrives for it, even after withholding is switched off.
    if (!state.withhold)
        state.queue.push_back(std::move(event));
    return call;
}

// Announces something to the receivers of a callback id. Armed failures and withholding do not
// touch these events; they apply to call results.
template <class Record>
void QueueCallback(ClientState& state, const Record& record)
{
    PendingEvent event;
    event.callbackId = Record::Id;
    event.record = std::make_shared<const Record>(record);
    state.queue.push_back(std::move(event));
}

std::u16string WorkshopFolder(const ClientState& state)
{
    return state.workshopFolder.empty() ? u"USER:Workshop" : state.workshopFolder;
}

std::u16string InstallFolder(const ClientState& state)
{
    return state.installFolder.empty() ? u"USER:Workshop Content" : state.installFolder;
}

std::u16string IdText(PublishedFileId id)
{
    return StringToWString(std::to_string(id));
}

// Returns an empty path when the drive path cannot be resolved. Callers must test for that before
// joining names to it, since empty / "item.txt" would point into the working directory.
std::filesystem::path NativeFolder(const std::u16string& drivePath)
{
    const std::u16string full = ResolvePath(drivePath);
    return full.empty() ? std::filesystem::path() : std::filesystem::path(win::NativePath(full));
}

// Leaves record untouched on failure. The size is checked before reading, so an oversized file is
// never loaded; exactly 1 MiB is still accepted.
bool ReadRecordFile(const std::filesystem::path& file, WorkshopRecord& record)
{
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > MaxRecordFileSize)
        return false;
    std::string text;
    if (!win::ReadWholeFile(win::EnginePath(file.string()), text))
        return false;
    record = ReadWorkshopRecord(text);
    return true;
}

// Reads the record from disk on each call, so edits made to the file by hand are seen at once. The
// id is not filled into the details; LoadItems does that from the folder name.
bool LoadItem(const ClientState& state, PublishedFileId id, WorkshopRecord& record)
{
    const std::filesystem::path folder = NativeFolder(WorkshopFolder(state) + u"\\" + IdText(id));
    return !folder.empty() && ReadRecordFile(folder / RecordFileName, record);
}

// Every item of the workshop folder whose folder name is its id.
std::vector<std::pair<PublishedFileId, WorkshopRecord>> LoadItems(const ClientState& state)
{
    std::vector<std::pair<PublishedFileId, WorkshopRecord>> items;
    const std::filesystem::path root = NativeFolder(WorkshopFolder(state));
    std::error_code error;
    if (root.empty() || !std::filesystem::is_directory(root, error))
        return items;
    for (const auto& entry : std::filesystem::directory_iterator(root, error))
    {
        const std::string name = entry.path().filename().string();
        PublishedFileId id = 0;
        // The whole name has to be a number: "12a" parses as 12 but stops before the end and is
        // skipped. Id 0 is skipped too, because CreateItem reports 0 for an item that could not be
        // made.
        const auto [end, code] = std::from_chars(name.data(), name.data() + name.size(), id);
        if (code != std::errc() || end != name.data() + name.size() || id == 0)
            continue;
        WorkshopRecord record;
        if (ReadRecordFile(entry.path() / RecordFileName, record))
        {
            // The record file does not store the id, so the folder name supplies it.
            record.mDetails.mPublishedFileId = id;
            items.emplace_back(id, std::move(record));
        }
    }
    return items;
}

// Gives 0 when the record cannot be read, so it has to be called before an item's folder is
// deleted.
uint32_t AppOf(const ClientState& state, PublishedFileId id)
{
    WorkshopRecord record;
    return LoadItem(state, id, record) ? record.mDetails.mConsumerAppId : 0;
}

// Copies the item's content into its install folder; its state becomes installed and current.
bool Install(ClientState& state, PublishedFileId id)
{
    namespace fs = std::filesystem;
    const fs::path source = NativeFolder(WorkshopFolder(state) + u"\\" + IdText(id) + u"\\content");
    const fs::path target = NativeFolder(InstallFolder(state) + u"\\" + IdText(id));
    std::error_code error;
    // Checked before anything is removed, so an item without content keeps the copy that is
    // already installed.
    if (source.empty() || target.empty() || !fs::is_directory(source, error))
        return false;
    // Clearing the target first keeps files that the new version no longer has from staying
    // behind.
    fs::remove_all(target, error);
    fs::create_directories(target, error);
    fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    if (error)
        return false;
    ItemUse& use = state.items[id];
    use.size = 0;
    for (const auto& entry : fs::recursive_directory_iterator(target, error))
        if (entry.is_regular_file(error))
            use.size += entry.file_size(error);
    // The wall clock is read once and then counted up, so two installs within the same second
    // still get different times. Seeded with 1000, the first install gets 1001 and the second
    // 1002.
    if (state.installClock == 0)
        state.installClock = uint32_t(std::time(nullptr));
    use.installTime = ++state.installClock;
    // A plain assignment, so pending, downloading and out-of-date flags disappear together.
    use.bits = ItemStateInstalled;
    return true;
}

// Cuts the text to fit and always ends it with a zero: "abcdef" into a buffer of 4 becomes "abc".
// A null buffer or a size of 0 is left alone, which also keeps size - 1 from wrapping.
void CopyText(const std::string& text, char* buffer, uint32_t size)
{
    if (!buffer || size == 0)
        return;
    const size_t length = std::min(text.size(), size_t(size - 1));
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

// Used both for new notes and while reading a record, so the limit holds for a file with too many
// notes as well.
void AppendChangeNote(WorkshopRecord& record, const std::string& note)
{
    if (record.mChangeNotes.size() >= MaxChangeNotes)
        record.mChangeNotes.erase(record.mChangeNotes.begin());
    record.mChangeNotes.push_back(note);
}

// Keeps a value on one line, as the record format ends a value at the line break. The backslash is
// doubled so that text which already contains "\n" as two characters survives the round trip. '='
// needs no escape, because the reader splits at the first one.
std::string Escape(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

// Undoes Escape and stops once the output reaches the length limit, so an escaped pair counts as
// one character.
std::string Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size() && out.size() < MaxRecordText; ++i)
    {
        // A lone backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size())
        {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        // An unknown escape gives the character itself, which is also how a doubled backslash
        // becomes a single one.
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

// Accepts the text only as a whole: "12" gives 12, while "12x", an empty text or a number too
// large for the type gives 0. Unlike the stream functions, from_chars skips no leading spaces and
// ignores the locale.
template <class Number>
Number ParseNumber(const std::string& text)
{
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, code] = std::from_chars(text.data(), end, value);
    return code == std::errc() && stop == end ? value : Number{};
}

}  // namespace

// Writes one key=value line per field, which ReadWorkshopRecord reads back. The item's id is left
// out because the folder name carries it, and one app id stands for both the creator and the
// consumer app.
std::string WriteWorkshopRecord(const WorkshopRecord& record)
{
    const SteamUGCDetails_t& d = record.mDetails;
    std::string text;
    auto line = [&text](const char* key, const std::string& value) {
        text += key;
        text += '=';
        text += Escape(value);
        text += '\n';
    };
    line("app", std::to_string(d.mConsumerAppId));
    line("owner", std::to_string(d.mOwner));
    line("title", d.mTitle);
    line("description", d.mDescription);
    line("visibility", std::to_string(d.mVisibility));
    line("banned", d.mBanned ? "1" : "0");
    line("filetype", std::to_string(d.mFileType));
    line("tags", d.mTags);
    line("votesup", std::to_string(d.mVotesUp));
    line("votesdown", std::to_string(d.mVotesDown));
    char score[32];
    // Without a precision argument to_chars writes the shortest text that reads back as the same
    // float, and it uses a point whatever the locale.
    const auto written = std::to_chars(score, score + sizeof score, d.mScore);
    line("score", std::string(score, written.ptr));
    line("created", std::to_string(d.mTimeCreated));
    line("updated", std::to_string(d.mTimeUpdated));
    line("preview", std::to_string(d.mPreviewFile));
    line("metadata", record.mMetadata);
    // A tag shares one line with its key: color with the value a=b is written as kv=color=a=b. The
    // reader cuts at the first '=' for kv and at the next one for color, so the value may contain
    // '=' itself.
    for (const auto& [key, value] : record.mKeyValueTags)
        line("kv", key + "=" + value);
    for (const std::string& note : record.mChangeNotes)
        line("note", note);
    return text;
}

// Lines without '=' and unknown keys are skipped, and missing keys keep their defaults. When a key
// appears twice the later line wins, except for kv and note, which add up.
WorkshopRecord ReadWorkshopRecord(const std::string& text)
{
    WorkshopRecord record;
    SteamUGCDetails_t& d = record.mDetails;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        // After a last line without a line break this lies beyond the end of the text, which ends
        // the loop.
        start = end + 1;
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        // The writer escaped key and value of a tag together, so unescaping comes before the kv
        // split below.
        const std::string value = Unescape(line.substr(equals + 1));
        if (key == "app")
            d.mConsumerAppId = d.mCreatorAppId = ParseNumber<uint32_t>(value);
        else if (key == "owner")
            d.mOwner = ParseNumber<uint64_t>(value);
        else if (key == "title")
            d.mTitle = value;
        else if (key == "description")
            d.mDescription = value;
        else if (key == "visibility")
            d.mVisibility = ParseNumber<int32_t>(value);
        else if (key == "banned")
            d.mBanned = ParseNumber<int32_t>(value) != 0;
        else if (key == "filetype")
            d.mFileType = ParseNumber<int32_t>(value);
        else if (key == "tags")
            d.mTags = value;
        else if (key == "votesup")
            d.mVotesUp = ParseNumber<uint32_t>(value);
        else if (key == "votesdown")
            d.mVotesDown = ParseNumber<uint32_t>(value);
        else if (key == "score")
        {
            // from_chars also accepts inf and nan as floats; those become 0 so that a score is
            // always a finite number.
            const float score = ParseNumber<float>(value);
            d.mScore = std::isfinite(score) ? score : 0.0f;
        }
        else if (key == "created")
            d.mTimeCreated = ParseNumber<uint32_t>(value);
        else if (key == "updated")
            d.mTimeUpdated = ParseNumber<uint32_t>(value);
        else if (key == "preview")
            d.mPreviewFile = ParseNumber<uint64_t>(value);
        else if (key == "metadata")
            record.mMetadata = value;
        else if (key == "kv" && record.mKeyValueTags.size() < MaxKeyValueTags)
        {
            const size_t split = value.find('=');
            if (split != std::string::npos)
                record.mKeyValueTags.emplace_back(value.substr(0, split), value.substr(split + 1));
        }
        else if (key == "note")
            AppendChangeNote(record, value);
    }
    // The result code is not part of the file; a record that was parsed counts as a successful
    // lookup.
    d.mResult = ResultOK;
    return record;
}

// Takes effect at the next Init. A client that is already running stays so until then or until
// Shutdown.
void SetClientPresentForTests(int present)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().presentOverride = present;
}

// An empty path goes back to the default cloud folder.
void SetRemoteStorageFolderForTests(const std::u16string& drivePath)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().folder = drivePath;
}

void SetWorkshopFoldersForTests(const std::u16string& workshop, const std::u16string& install)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().workshopFolder = workshop;
    State().installFolder = install;
}

// Clears items, events, handles and armed failures, but keeps the running flag, the folders, the
// registered receivers and the handle counters. As the counters run on, a handle from before the
// reset cannot match a new one.
void ResetWorkshopForTests()
{
    ClientState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.subscribed.clear();
    state.votes.clear();
    state.items.clear();
    state.downloads.clear();
    state.personaNames.clear();
    state.queue.clear();
    state.queries.clear();
    state.httpRequests.clear();
    state.httpSent.clear();
    state.updates.clear();
    state.failNextResult = 0;
    state.failNextIO = false;
    state.failSkip = 0;
    state.failResultId = 0;
    state.withhold = false;
    state.needsLegal = false;
    state.refuseNext.clear();
    state.inventoryRefusals = 0;
    state.inventoryRequests = 0;
    state.downloadsHeld = false;
    state.infoWithheld = false;
    state.initCount = 0;
    state.userId = 76561198000000001ull;
}

void SetUserSteamIdForTests(uint64_t steamId)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().userId = steamId;
}

// Arms one failure for QueueCallResult. A resultId of 0 matches any call result, and skip lets
// that many matching results pass first. With result 0 and ioFailure set, the record keeps its own
// result and just the failure flag is raised.
void FailNextResultForTests(int32_t result, bool ioFailure, int skip, int resultId)
{
    State().failResultId = resultId;
    std::lock_guard<std::mutex> guard(State().lock);
    State().failNextResult = result;
    State().failNextIO = ioFailure;
    State().failSkip = skip;
}

void WithholdResultsForTests(bool withhold)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().withhold = withhold;
}

void SetNeedsLegalAgreementForTests(bool needs)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().needsLegal = needs;
}

// Replaces the item's flags as a whole and creates its entry if there is none yet.
void SetItemStateForTests(PublishedFileId id, uint32_t bits)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().items[id].bits = bits;
}

// The name must equal the text which the call passes to Refused; with any other name the refusal
// simply stays armed.
void RefuseNextCallForTests(const std::string& callName)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().refuseNext = callName;
}

void SetInventoryRefusalsForTests(int count)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().inventoryRefusals = count;
}

int GetInventoryRequestCountForTests()
{
    std::lock_guard<std::mutex> guard(State().lock);
    return State().inventoryRequests;
}

int GetInitCountForTests()
{
    std::lock_guard<std::mutex> guard(State().lock);
    return State().initCount;
}

// Counts receivers still waiting; those already served have been removed by RunCallbacks.
int GetRegisteredCallResultCountForTests()
{
    std::lock_guard<std::mutex> guard(State().lock);
    return int(State().callResults.size());
}

int GetDownloadRequestCountForTests(PublishedFileId id)
{
    std::lock_guard<std::mutex> guard(State().lock);
    // A lookup with find, because operator[] would create an entry for an item that was merely
    // asked about.
    auto it = State().items.find(id);
    return it == State().items.end() ? 0 : it->second.downloadRequests;
}

void SetDownloadsHeldForTests(bool held)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().downloadsHeld = held;
}

void SetItemInfoWithheldForTests(bool withheld)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().infoWithheld = withheld;
}

void SetSubscribedForTests(PublishedFileId id, bool subscribed)
{
    std::lock_guard<std::mutex> guard(State().lock);
    if (subscribed)
        State().subscribed.insert(id);
    else
        State().subscribed.erase(id);
}

// Installs at once, without the download list and without queuing any event.
bool InstallItemForTests(PublishedFileId id)
{
    std::lock_guard<std::mutex> guard(State().lock);
    return Install(State(), id);
}

// Marks an installed copy as out of date and announces the update. The files themselves stay as
// they are, and the event is queued even when the item is not installed.
void UpdateItemForTests(PublishedFileId id)
{
    ClientState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    auto it = state.items.find(id);
    if (it != state.items.end() && (it->second.bits & ItemStateInstalled))
        it->second.bits |= ItemStateNeedsUpdate;
    QueueCallback(state, RemoteStoragePublishedFileUpdated_t{.mPublishedFileId = id, .mAppId = AppOf(state, id)});
}

void DeleteItemForTests(PublishedFileId id)
{
    ClientState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // Read before the folder goes, since afterwards there is no record to take the app id from and
    // the event would carry 0.
    const uint32_t app = AppOf(state, id);
    std::error_code error;
    const std::filesystem::path folder = NativeFolder(WorkshopFolder(state) + u"\\" + IdText(id));
    if (!folder.empty())
        std::filesystem::remove_all(folder, error);
    state.subscribed.erase(id);
    QueueCallback(state, RemoteStoragePublishedFileDeleted_t{.mPublishedFileId = id, .mAppId = app});
}

void SetPersonaNameForTests(uint64_t steamId, const std::string& name, bool announce)
{
    ClientState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.personaNames[steamId] = name;
    if (announce)
        QueueCallback(state, PersonaStateChange_t{.mSteamId = steamId, .mChangeFlags = PersonaChangeName});
}

std::vector<std::string> GetHTTPRequestsForTests()
{
    std::lock_guard<std::mutex> guard(State().lock);
    return State().httpSent;
}

int GetOpenHTTPRequestCountForTests()
{
    std::lock_guard<std::mutex> guard(State().lock);
    return int(State().httpRequests.size());
}

// Takes the lock itself, and SaveWorkshopRecord calls it. This is why CreateItem and
// SubmitItemUpdate release their lock before saving.
std::u16string GetWorkshopItemFolder(PublishedFileId id)
{
    std::lock_guard<std::mutex> guard(State().lock);
    return WorkshopFolder(State()) + u"\\" + IdText(id);
}

bool SaveWorkshopRecord(PublishedFileId id, const WorkshopRecord& record)
{
    const std::u16string folder = GetWorkshopItemFolder(id);
    const std::filesystem::path native = NativeFolder(folder);
    std::error_code error;
    // The comma operator ignores the return value of create_directories, which is false when the
    // folder already exists, and tests the error code instead.
    if (native.empty() || (std::filesystem::create_directories(native, error), error))
        return false;
    return win::WriteWholeFile(ResolvePath(folder + u"\\item.txt"), WriteWorkshopRecord(record));
}

// Counts attempts, including those that find no client.
bool Init()
{
    ClientState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    ++state.initCount;
    state.running = ClientPresent(state);
    return state.running;
}

// Pending events are dropped undelivered and receivers are forgotten, so they must be registered
// again after the next Init. Subscriptions, votes and install states stay.
void Shutdown()
{
    ClientState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.running = false;
    state.controllerRunning = false;
    state.queue.clear();
    state.callbacks.clear();
    state.callResults.clear();
    state.queries.clear();
    state.updates.clear();
}

bool IsRunning()
{
    std::lock_guard<std::mutex> guard(State().lock);
    return State().running;
}

// Registering the same function twice gives two numbers and two calls per event. The returned
// number is needed to unregister; 0 means nothing was registered.
int RegisterCallback(int callbackId, CallbackFunction function, void* context)
{
    ClientState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.running || !function)
        return 0;
    const int number = state.nextRegistration++;
    state.callbacks.push_back({number, callbackId, function, context});
    return number;
}

void UnregisterCallback(int registration)
{
    ClientState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    std::erase_if(state.callbacks, [registration](const Registration& r) { return r.number == registration; });
}

// Has to happen before the pump that delivers the call, as RunCallbacks discards a result without
// a receiver. A second registration for the same call replaces the first.
bool RegisterCallResult(SteamAPICall call, CallResultFunction function, void* context)
{
    ClientState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (call == 0 || !function || !state.running)
        return false;
    state.callResults[call] = {function, context};
    return true;
}

void UnregisterCallResult(SteamAPICall call)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().callResults.erase(call);
}

// Works in two stages: under the lock it completes downloads and takes the whole queue, then it
// delivers the events one by one without the lock. Events queued by a receiver go into the emptied
// queue.
void RunCallbacks()
{
    ClientState& state = State();
    std::vector<PendingEvent> events;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        if (!state.running)
            return;
        std::vector<PublishedFileId> downloads;
        // The list is taken out before the loop because a held download is put back into
        // state.downloads while the loop runs.
        downloads.swap(state.downloads);
        for (PublishedFileId id : downloads)
        {
            // Install looks up the same entry again; the reference stays valid because a std::map
            // does not move its elements.
            ItemUse& use = state.items[id];
            if (state.downloadsHeld)
            {
                // A held item shows as downloading and returns to the list, so each later pump
                // looks at it again until downloads are released.
                use.bits = (use.bits & ~ItemStateDownloadPending) | ItemStateDownloading;
                state.downloads.push_back(id);
                continue;
            }
            // On success Install has already replaced the flags. On failure the two download flags
            // are cleared here, or the item would look busy with no download left to finish it.
            const bool installed = Install(state, id);
            if (!installed)
                use.bits &= ~(ItemStateDownloading | ItemStateDownloadPending);
            const uint32_t app = AppOf(state, id);
            if (installed)
                QueueCallback(state, ItemInstalled_t{.mAppId = app, .mPublishedFileId = id});
            QueueCallback(state, DownloadItemResult_t{
                                     .mAppId = app, .mPublishedFileId = id, .mResult = installed ? ResultOK : ResultFail});
        }
        // Comes after the downloads so that their events are delivered by this same pump, the
        // installation before the download result.
        events.swap(state.queue);
    }
    // Outside the lock: a receiver may start new calls, which wait for the next pump.
    for (const PendingEvent& event : events)
    {
        if (event.callResult)
        {
            CallResultSlot slot{};
            {
                std::lock_guard<std::mutex> guard(state.lock);
                auto it = state.callResults.find(event.call);
                // Nobody registered for this call, or the receiver has withdrawn; the result is
                // discarded and not kept for later.
                if (it == state.callResults.end())
                    continue;
                slot = it->second;
                // Removed before the call, so the receiver runs at most once and may use the
                // registration functions freely.
                state.callResults.erase(it);
            }
            // The record belongs to the local event list and is gone when RunCallbacks returns; a
            // receiver has to copy what it wants to keep.
            slot.function(slot.context, event.record.get(), event.ioFailure);
            continue;
        }
        // The matching receivers are copied so that one of them can register or unregister without
        // disturbing the loop. One that is unregistered by an earlier receiver of the same event
        // is therefore still called for it, so its context must live that long.
        std::vector<Registration> receivers;
        {
            std::lock_guard<std::mutex> guard(state.lock);
            for (const Registration& registration : state.callbacks)
                if (registration.callbackId == event.callbackId)
                    receivers.push_back(registration);
        }
        for (const Registration& registration : receivers)
            registration.function(registration.context, event.record.get());
    }
}

// Opens nothing; it remembers the address for GetLastOverlayWebPageForTests.
void ActivateGameOverlayToWebPage(const std::string& url)
{
    std::lock_guard<std::mutex> guard(State().lock);
    if (State().running)
        State().overlayPage = url;
}

std::string GetLastOverlayWebPageForTests()
{
    std::lock_guard<std::mutex> guard(State().lock);
    return State().overlayPage;
}

bool ControllerInit()
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().controllerRunning = State().running;
    return State().controllerRunning;
}

// Tells whether there was something to shut down, so a second call in a row returns false.
bool ControllerShutdown()
{
    std::lock_guard<std::mutex> guard(State().lock);
    bool wasRunning = State().controllerRunning;
    State().controllerRunning = false;
    return wasRunning;
}

bool IsControllerRunning()
{
    std::lock_guard<std::mutex> guard(State().lock);
    // Both flags are tested because an Init that finds no client clears running but leaves
    // controllerRunning as it was.
    return State().running && State().controllerRunning;
}

bool RemoteFileExists(const std::string& name)
{
    std::string path = RemotePath(name, false);
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// Returns -1 for a missing file, a folder or a failed call, so that 0 can mean an empty file.
int64_t RemoteFileSize(const std::string& name)
{
    std::string path = RemotePath(name, false);
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return -1;
    uintmax_t size = std::filesystem::file_size(path, error);
    return error ? -1 : int64_t(size);
}

// Reads at most size bytes from the start of the file and returns how many it got, which is fewer
// when the file is shorter. Asking for 0 bytes is allowed with a null buffer and still needs the
// file to open.
int64_t RemoteFileRead(const std::string& name, void* buffer, int64_t size)
{
    std::u16string path = RemoteFullPath(name, false);
    if (path.empty() || size < 0 || (size > 0 && !buffer))
        return -1;
    FILE* stream = win::OpenFile(path, "rb");
    if (!stream)
        return -1;
    size_t got = size > 0 ? std::fread(buffer, 1, size_t(size), stream) : 0;
    bool failed = std::ferror(stream) != 0;
    std::fclose(stream);
    return failed ? -1 : int64_t(got);
}

// The file is written before this returns; only the report of it waits for RunCallbacks. Bad
// arguments give 0 and no event, while a write that fails gives a valid call whose result is
// ResultFail.
SteamAPICall FileWriteAsync(const std::string& name, const void* data, int64_t size)
{
    {
        // Locked in a block of its own, because RemoteFullPath takes the same lock again.
        std::lock_guard<std::mutex> guard(State().lock);
        if (Refused(State(), "FileWriteAsync"))
            return 0;
    }
    std::u16string path = RemoteFullPath(name, true);
    if (path.empty() || size < 0 || size > MaxRemoteFileSize || (size > 0 && !data))
        return 0;
    // As the real cloud: the previous file stays whole unless the new one is complete.
    bool ok = win::WriteFileAtomic(path, data, size_t(size)) == 0;
    std::lock_guard<std::mutex> guard(State().lock);
    return QueueCallResult(State(), RemoteStorageFileWriteAsyncComplete_t{.mResult = ok ? ResultOK : ResultFail});
}

bool RemoteFileDelete(const std::string& name)
{
    std::string path = RemotePath(name, false);
    std::error_code error;
    return !path.empty() && std::filesystem::remove(path, error);
}

uint64_t GetSteamID()
{
    std::lock_guard<std::mutex> guard(State().lock);
    return State().running ? State().userId : 0;
}

// True means the name is not known yet and the caller should wait for a PersonaStateChange_t;
// false means GetFriendPersonaName can answer now. Nothing is fetched: the name and its event come
// from SetPersonaNameForTests.
bool RequestUserInformation(uint64_t steamId, bool)
{
    std::lock_guard<std::mutex> guard(State().lock);
    return State().personaNames.count(steamId) == 0;
}

std::string GetFriendPersonaName(uint64_t steamId)
{
    std::lock_guard<std::mutex> guard(State().lock);
    auto it = State().personaNames.find(steamId);
    return it == State().personaNames.end() ? "[unknown]" : it->second;
}

// Refused requests are counted too; with two refusals set, the third request is the first to
// succeed while the counter shows 3.
bool GetAllItems()
{
    ClientState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.running)
        return false;
    ++state.inventoryRequests;
    if (state.inventoryRefusals > 0)
    {
        --state.inventoryRefusals;
        return false;
    }
    return true;
}

// Stores what to look for and returns a handle; the items are read when the query is sent. The
// unnamed parameters have no effect on the result.
UGCQueryHandle CreateQueryAllUGCRequest(int32_t, int32_t, uint32_t, uint32_t consumerAppId, uint32_t page)
{
    ClientState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.running || page == 0)
        return 0;
    Query query;
    query.all = true;
    query.appId = consumerAppId;
    query.page = page;
    const UGCQueryHandle handle = state.nextQuery++;
    state.queries[handle] = std::move(query);
    return handle;
}

UGCQueryHandle CreateQueryUserUGCRequest(uint32_t accountId, int32_t listType, int32_t, int32_t, uint32_t,
                                         uint32_t consumerAppId, uint32_t page)
{
    ClientState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.running || page == 0)
        return 0;
    Query query;
    query.all = false;
    query.accountId = accountId;
    query.listType = listType;
    query.appId = consumerAppId;
    query.page = page;
    const UGCQueryHandle handle = state.nextQuery++;
    state.queries[handle] = std::move(query);
    return handle;
}

// Metadata is loaded with each record anyway, so this merely reports whether the handle exists.
bool SetReturnMetadata(UGCQueryHandle handle, bool)
{
    std::lock_guard<std::mutex> guard(State().lock);
    return State().queries.count(handle) != 0;
}

bool SetReturnKeyValueTags(UGCQueryHandle handle, bool)
{
    std::lock_guard<std::mutex> guard(State().lock);
    return State().queries.count(handle) != 0;
}

// Reads the workshop folder, filters by app and list, sorts, and keeps the requested page in the
// query. The results can be read through the handle from then on, while the completion event waits
// for the pump.
SteamAPICall SendQueryUGCRequest(UGCQueryHandle handle)
{
    ClientState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    auto it = state.queries.find(handle);
    if (it == state.queries.end() || Refused(state, "SendQueryUGCRequest"))
        return 0;
    Query& query = it->second;
    std::vector<std::pair<PublishedFileId, WorkshopRecord>> matching;
    for (auto& item : LoadItems(state))
    {
        const SteamUGCDetails_t& d = item.second.mDetails;
        if (d.mConsumerAppId != query.appId)
            continue;
        if (!query.all)
        {
            // The account id is the low 32 bits of a Steam id: 76561198000000001 gives 39734273.
            const bool own = uint32_t(d.mOwner) == query.accountId;
            // A list type other than the published one is answered with the subscribed items, and
            // accountId plays no part in that.
            if (query.listType == UserListPublished ? !own : state.subscribed.count(item.first) == 0)
                continue;
        }
        matching.push_back(std::move(item));
    }
    // Newest first; both lists the game asks for are in that order.
    std::sort(matching.begin(), matching.end(), [](const auto& a, const auto& b) {
        if (a.second.mDetails.mTimeCreated != b.second.mDetails.mTimeCreated)
            return a.second.mDetails.mTimeCreated > b.second.mDetails.mTimeCreated;
        // Items made in the same second are ordered by id. std::sort does not keep equal elements
        // in order, so without this they could change places between two pages.
        return a.first > b.first;
    });
    // Page 1 starts at 0 and page 3 at twice the page size. A page beyond the end returns no
    // results but still reports the total.
    const size_t first = size_t(query.page - 1) * QueryPageSize;
    for (size_t i = first; i < matching.size() && i < first + QueryPageSize; ++i)
        query.results.push_back(std::move(matching[i]));
    // Moving records out leaves their places in the vector, so matching.size() still counts the
    // matches of all pages.
    return QueueCallResult(state, SteamUGCQueryCompleted_t{.mHandle = handle,
                                                           .mResult = ResultOK,
                                                           .mNumResultsReturned = uint32_t(query.results.size()),
                                                           .mTotalMatchingResults = uint32_t(matching.size())});
}

namespace {

// Gives null for an unknown handle, for an index past the page and for a query not sent yet, which
// has no results. The pointer leads into the query, so use it only while the lock is held.
const WorkshopRecord* QueryResult(ClientState& state, UGCQueryHandle handle, uint32_t index)
{
    auto it = state.queries.find(handle);
    if (it == state.queries.end() || index >= it->second.results.size())
        return nullptr;
    return &it->second.results[index].second;
}

}  // namespace

bool GetQueryUGCResult(UGCQueryHandle handle, uint32_t index, SteamUGCDetails_t* details)
{
    std::lock_guard<std::mutex> guard(State().lock);
    const WorkshopRecord* record = QueryResult(State(), handle, index);
    if (!record || !details)
        return false;
    *details = record->mDetails;
    return true;
}

// Returns true even when the buffer is too small and the text was cut.
bool GetQueryUGCMetadata(UGCQueryHandle handle, uint32_t index, char* metadata, uint32_t size)
{
    std::lock_guard<std::mutex> guard(State().lock);
    const WorkshopRecord* record = QueryResult(State(), handle, index);
    if (!record)
        return false;
    CopyText(record->mMetadata, metadata, size);
    return true;
}

uint32_t GetQueryUGCNumKeyValueTags(UGCQueryHandle handle, uint32_t index)
{
    std::lock_guard<std::mutex> guard(State().lock);
    const WorkshopRecord* record = QueryResult(State(), handle, index);
    return record ? uint32_t(record->mKeyValueTags.size()) : 0;
}

bool GetQueryUGCKeyValueTag(UGCQueryHandle handle, uint32_t index, uint32_t tagIndex, char* key, uint32_t keySize,
                            char* value, uint32_t valueSize)
{
    std::lock_guard<std::mutex> guard(State().lock);
    const WorkshopRecord* record = QueryResult(State(), handle, index);
    if (!record || tagIndex >= record->mKeyValueTags.size())
        return false;
    CopyText(record->mKeyValueTags[tagIndex].first, key, keySize);
    CopyText(record->mKeyValueTags[tagIndex].second, value, valueSize);
    return true;
}

// Frees the stored results, so read them first. A query that is not released stays until Shutdown
// or a reset.
bool ReleaseQueryUGCRequest(UGCQueryHandle handle)
{
    std::lock_guard<std::mutex> guard(State().lock);
    return State().queries.erase(handle) != 0;
}

uint32_t GetItemState(PublishedFileId id)
{
    ClientState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.running)
        return 0;
    auto it = state.items.find(id);
    const uint32_t bits = it == state.items.end() ? 0 : it->second.bits;
    return bits | (state.subscribed.count(id) ? ItemStateSubscribed : 0);
}

// The output pointers may be null, and they are written only when the call succeeds. An
// out-of-date copy still counts as installed and is reported.
bool GetItemInstallInfo(PublishedFileId id, uint64_t* sizeOnDisk, char* folder, uint32_t folderSize,
                        uint32_t* timeStamp)
{
    ClientState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    auto it = state.items.find(id);
    if (!state.running || state.infoWithheld || it == state.items.end() ||
        !(it->second.bits & ItemStateInstalled))
        return false;
    if (sizeOnDisk)
        *sizeOnDisk = it->second.size;
    if (timeStamp)
        *timeStamp = it->second.installTime;
    CopyText(win::Utf16ToUtf8(ResolvePath(InstallFolder(state) + u"\\" + IdText(id))), folder, folderSize);
    return true;
}

// Derives progress from the flags and the installed size. With 500 bytes, an installed item
// reports 500 of 500 and one being downloaded 500 of 1000. An item without a known size uses 1, so
// its download reports 1 of 2 and the total is not 0. Otherwise both are 0.
bool GetItemDownloadInfo(PublishedFileId id, uint64_t* downloaded, uint64_t* total)
{
    ClientState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.running || state.infoWithheld)
        return false;
    auto it = state.items.find(id);
    const ItemUse use = it == state.items.end() ? ItemUse{} : it->second;
    // A download here is half done until it completes.
    const uint64_t size = std::max<uint64_t>(use.size, 1);
    const bool downloading = use.bits & ItemStateDownloading;
    if (downloaded)
        *downloaded = downloading || (use.bits & ItemStateInstalled) ? size : 0;
    if (total)
        *total = downloading ? 2 * size : use.bits & ItemStateInstalled ? size : 0;
    return true;
}

// Needs the item in the workshop folder but no subscription. Repeated requests are counted, yet
// lead to one installation at the next pump.
bool DownloadItem(PublishedFileId id, bool)
{
    ClientState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    WorkshopRecord record;
    if (!state.running || !LoadItem(state, id, record))
        return false;
    ItemUse& use = state.items[id];
    ++use.downloadRequests;
    use.bits |= ItemStateDownloadPending;
    if (std::find(state.downloads.begin(), state.downloads.end(), id) == state.downloads.end())
        state.downloads.push_back(id);
    return true;
}

// Records the subscription at once and queues its callback. An item that is missing or out of date
// is also put on the download list; a current one is not fetched again.
SteamAPICall SubscribeItem(PublishedFileId id)
{
    ClientState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    WorkshopRecord record;
    if (!state.running || Refused(state, "SubscribeItem") || !LoadItem(state, id, record))
        return 0;
    state.subscribed.insert(id);
    QueueCallback(state, RemoteStoragePublishedFileSubscribed_t{.mPublishedFileId = id,
                                                                .mAppId = record.mDetails.mConsumerAppId});
    // Steam fetches what the user subscribes to.
    ItemUse& use = state.items[id];
    if (!(use.bits & ItemStateInstalled) || (use.bits & ItemStateNeedsUpdate))
    {
        use.bits |= ItemStateDownloadPending;
        if (std::find(state.downloads.begin(), state.downloads.end(), id) == state.downloads.end())
            state.downloads.push_back(id);
    }
    // No call result is queued under this number; the callback above carries the news.
    // UnsubscribeItem works the same way, and SetUserItemVote queues nothing at all.
    return state.nextCall++;
}

SteamAPICall UnsubscribeItem(PublishedFileId id)
{
    ClientState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // The erase stands last because it changes state: a refused call leaves the subscription in
    // place. An item that was not subscribed gives 0 and no event.
    if (!state.running || Refused(state, "UnsubscribeItem") || state.subscribed.erase(id) == 0)
        return 0;
    QueueCallback(state, RemoteStoragePublishedFileUnsubscribed_t{.mPublishedFileId = id, .mAppId = AppOf(state, id)});
    return state.nextCall++;
}

SteamAPICall SetUserItemVote(PublishedFileId id, bool voteUp)
{
    ClientState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.running || Refused(state, "SetUserItemVote"))
        return 0;
    // Kept apart from the record, so the vote counts of the item do not change.
    state.votes[id] = voteUp ? 1 : -1;
    return state.nextCall++;
}

SteamAPICall GetUserItemVote(PublishedFileId id)
{
    ClientState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.running || Refused(state, "GetUserItemVote"))
        return 0;
    auto it = state.votes.find(id);
    // An item without a stored vote is reported as skipped, neither up nor down.
    const int vote = it == state.votes.end() ? 0 : it->second;
    return QueueCallResult(state, GetUserItemVoteResult_t{.mPublishedFileId = id,
                                                          .mResult = ResultOK,
                                                          .mVotedUp = vote > 0,
                                                          .mVotedDown = vote < 0,
                                                          .mVoteSkipped = vote == 0});
}

// Makes an item folder with a fresh record owned by the current user. Failure to save and a
// missing legal agreement still give a valid call; the error is in its result.
SteamAPICall CreateItem(uint32_t consumerAppId, int32_t fileType)
{
    ClientState& state = State();
    std::unique_lock<std::mutex> guard(state.lock);
    if (!state.running || Refused(state, "CreateItem"))
        return 0;
    if (state.needsLegal)
        return QueueCallResult(state, CreateItemResult_t{.mResult = ResultAccessDenied,
                                                         .mUserNeedsToAcceptWorkshopLegalAgreement = true});
    // Takes the number after the highest existing one, but at least 1000000: folders 7 and 1000004
    // give 1000005, folder 7 alone gives 1000000.
    PublishedFileId id = 1000000;
    for (const auto& item : LoadItems(state))
        id = std::max(id, item.first + 1);
    WorkshopRecord record;
    record.mDetails.mConsumerAppId = record.mDetails.mCreatorAppId = consumerAppId;
    record.mDetails.mFileType = fileType;
    record.mDetails.mOwner = state.userId;
    record.mDetails.mVisibility = VisibilityPrivate;
    record.mDetails.mTimeCreated = record.mDetails.mTimeUpdated = uint32_t(std::time(nullptr));
    // SaveWorkshopRecord locks the state itself and would block if the lock were still held.
    guard.unlock();
    const bool saved = SaveWorkshopRecord(id, record);
    guard.lock();
    return QueueCallResult(state, CreateItemResult_t{.mResult = saved ? ResultOK : ResultFail,
                                                     .mPublishedFileId = saved ? id : 0});
}

namespace {

// Runs change on the update of handle; false for an unknown handle or a refused call.
template <class Change>
bool ChangeUpdate(UGCUpdateHandle handle, const char* callName, Change change)
{
    ClientState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    auto it = state.updates.find(handle);
    // Refused comes last, so an unknown handle does not use up an armed refusal.
    if (!state.running || it == state.updates.end() || Refused(state, callName))
        return false;
    // Runs under the lock, so change must not call any function that locks the state.
    change(it->second);
    return true;
}

// Replaces target's files with those of source (a folder, or one file as preview.png).
bool CopyInto(const std::string& source, const std::filesystem::path& target, bool folder)
{
    namespace fs = std::filesystem;
    const fs::path from(win::NativePath(StringToWString(source)));
    std::error_code error;
    if (folder)
    {
        // Tested before the target is emptied, so a wrong source folder does not cost the item its
        // present content.
        if (!fs::is_directory(from, error))
            return false;
        fs::remove_all(target, error);
        fs::create_directories(target, error);
        fs::copy(from, target, fs::copy_options::recursive, error);
        return !error;
    }
    fs::create_directories(target.parent_path(), error);
    return fs::copy_file(from, target, fs::copy_options::overwrite_existing, error) && !error;
}

}  // namespace

// The item's record must be readable now, but it is read again at submit; the update stores edits,
// not a copy of the record.
UGCUpdateHandle StartItemUpdate(uint32_t consumerAppId, PublishedFileId id)
{
    ClientState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    WorkshopRecord record;
    if (!state.running || Refused(state, "StartItemUpdate") || !LoadItem(state, id, record))
        return 0;
    const UGCUpdateHandle handle = state.nextUpdate++;
    ItemUpdate& update = state.updates[handle];
    update.id = id;
    update.appId = consumerAppId;
    return handle;
}

bool SetItemTitle(UGCUpdateHandle handle, const std::string& title)
{
    return ChangeUpdate(handle, "SetItemTitle", [&](ItemUpdate& u) { u.title = title; });
}

bool SetItemDescription(UGCUpdateHandle handle, const std::string& description)
{
    return ChangeUpdate(handle, "SetItemDescription", [&](ItemUpdate& u) { u.description = description; });
}

// Checks the handle and stores nothing, since a record has one title and one description.
bool SetItemUpdateLanguage(UGCUpdateHandle handle, const std::string&)
{
    return ChangeUpdate(handle, "SetItemUpdateLanguage", [](ItemUpdate&) {});
}

bool SetItemMetadata(UGCUpdateHandle handle, const std::string& metadata)
{
    return ChangeUpdate(handle, "SetItemMetadata", [&](ItemUpdate& u) { u.metadata = metadata; });
}

bool SetItemVisibility(UGCUpdateHandle handle, int32_t visibility)
{
    return ChangeUpdate(handle, "SetItemVisibility", [&](ItemUpdate& u) { u.visibility = visibility; });
}

bool SetItemTags(UGCUpdateHandle handle, const std::vector<std::string>& tags)
{
    return ChangeUpdate(handle, "SetItemTags", [&](ItemUpdate& u) { u.tags = tags; });
}

bool RemoveItemKeyValueTags(UGCUpdateHandle handle, const std::string& key)
{
    return ChangeUpdate(handle, "RemoveItemKeyValueTags", [&](ItemUpdate& u) { u.removedKeys.push_back(key); });
}

bool AddItemKeyValueTag(UGCUpdateHandle handle, const std::string& key, const std::string& value)
{
    // Tested before ChangeUpdate, so an empty key does not use up an armed refusal.
    if (key.empty())
        return false;
    return ChangeUpdate(handle, "AddItemKeyValueTag", [&](ItemUpdate& u) { u.addedTags.emplace_back(key, value); });
}

// Only the path is kept; the folder is copied at submit and has to exist until then.
bool SetItemContent(UGCUpdateHandle handle, const std::string& folder)
{
    return ChangeUpdate(handle, "SetItemContent", [&](ItemUpdate& u) { u.content = folder; });
}

bool SetItemPreview(UGCUpdateHandle handle, const std::string& file)
{
    return ChangeUpdate(handle, "SetItemPreview", [&](ItemUpdate& u) { u.preview = file; });
}

// Loads the record, applies the staged edits, copies the files and saves. Once the update is
// accepted for work, problems are reported through the result and not by a return value of 0.
SteamAPICall SubmitItemUpdate(UGCUpdateHandle handle, const std::string& changeNote)
{
    ClientState& state = State();
    std::unique_lock<std::mutex> guard(state.lock);
    auto it = state.updates.find(handle);
    if (!state.running || it == state.updates.end() || Refused(state, "SubmitItemUpdate"))
        return 0;
    // The update is copied and its handle ends here, whatever the outcome; another try needs a new
    // StartItemUpdate. The copy also lets the work below run without the lock.
    const ItemUpdate update = it->second;
    state.updates.erase(it);
    if (state.needsLegal)
        return QueueCallResult(state, SubmitItemUpdateResult_t{.mResult = ResultAccessDenied,
                                                               .mUserNeedsToAcceptWorkshopLegalAgreement = true,
                                                               .mPublishedFileId = update.id});
    WorkshopRecord record;
    bool ok = LoadItem(state, update.id, record);
    const std::filesystem::path folder = NativeFolder(WorkshopFolder(state) + u"\\" + IdText(update.id));
    // Released for the file work and because SaveWorkshopRecord takes the lock itself.
    guard.unlock();
    SteamUGCDetails_t& d = record.mDetails;
    if (update.title)
        d.mTitle = *update.title;
    if (update.description)
        d.mDescription = *update.description;
    if (update.metadata)
        record.mMetadata = *update.metadata;
    if (update.visibility)
        d.mVisibility = *update.visibility;
    if (update.tags)
    {
        d.mTags.clear();
        // The list becomes one comma-separated text: map and coop give "map,coop".
        for (const std::string& tag : *update.tags)
            d.mTags += (d.mTags.empty() ? "" : ",") + tag;
    }
    // Removals are applied before additions, whatever order the calls came in. Removing a key and
    // adding it with a new value therefore replaces it, even if the addition was staged first.
    for (const std::string& key : update.removedKeys)
        std::erase_if(record.mKeyValueTags, [&key](const auto& pair) { return pair.first == key; });
    for (const auto& pair : update.addedTags)
        record.mKeyValueTags.push_back(pair);
    AppendChangeNote(record, changeNote);
    // The later of the two times is kept, so the update time does not run backwards when the clock
    // does.
    d.mTimeUpdated = std::max(d.mTimeUpdated, uint32_t(std::time(nullptr)));
    ok = ok && !folder.empty();
    // Files go first and the record last, and the first failure stops the rest: if a copy fails,
    // the saved record keeps its old text and update time.
    if (ok && update.content)
        ok = CopyInto(*update.content, folder / "content", true);
    if (ok && update.preview)
        ok = CopyInto(*update.preview, folder / "preview.png", false);
    ok = ok && SaveWorkshopRecord(update.id, record);
    // The item's entry is looked up after locking again, because it may have changed while the
    // lock was free.
    guard.lock();
    // Installed copies are now out of date.
    auto use = state.items.find(update.id);
    if (ok && use != state.items.end() && (use->second.bits & ItemStateInstalled))
        use->second.bits |= ItemStateNeedsUpdate;
    return QueueCallResult(state, SubmitItemUpdateResult_t{.mResult = ok ? ResultOK : ResultFail,
                                                           .mPublishedFileId = update.id});
}

HTTPRequestHandle CreateHTTPRequest(const std::string& method, const std::string& address)
{
    ClientState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.running || address.empty() || Refused(state, "CreateHTTPRequest"))
        return 0;
    const HTTPRequestHandle request = state.nextHTTPRequest++;
    // Method and address are joined into one text, such as "GET" plus a space plus the address,
    // which is the form the sent list returns.
    state.httpRequests[request] = method + " " + address;
    return request;
}

// Sends nothing over the network: the request is noted and a completion with status 200 is queued
// at once. The call pointer may be null, and the request stays open until it is released.
bool SendHTTPRequest(HTTPRequestHandle request, SteamAPICall* call)
{
    ClientState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    auto it = state.httpRequests.find(request);
    if (!state.running || it == state.httpRequests.end() || Refused(state, "SendHTTPRequest"))
        return false;
    state.httpSent.push_back(it->second);
    const SteamAPICall made = QueueCallResult(
        state, HTTPRequestCompleted_t{.mRequest = request, .mRequestSuccessful = true, .mStatusCode = 200});
    if (call)
        *call = made;
    return true;
}

bool ReleaseHTTPRequest(HTTPRequestHandle request)
{
    std::lock_guard<std::mutex> guard(State().lock);
    // Requests already sent remain in the sent list, which a reset clears.
    return State().httpRequests.erase(request) != 0;
}

}  // namespace SLV::steamworks
