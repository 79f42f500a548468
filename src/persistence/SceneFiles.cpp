// Scene and scene-fragment files: the PNG preview, the packed header, the
// scene header, the embedded textures and sounds, the carried blueprints, the
// body, the baked day light and the trailer. Everything read from a file is
// bounded by the bytes it holds, and a name from a file becomes at most a
// plain file name below the scene's own folders.
#include <algorithm>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "assembly/Assembly.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/LibraryFiles.h"
#include "foundation/LibraryItem.h"
#include "foundation/PackedFile.h"
#include "foundation/PathText.h"
#include "foundation/SLVLogger.h"
#include "foundation/Sha1.h"
#include "foundation/StringArray.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "gameplay/SceneServices.h"
#include "particles/PS.h"
#include "persistence/FileLibrary.h"
#include "persistence/SceneFileIO.h"
#include "persistence/SceneRecords.h"
#include "persistence/SceneUndo.h"
#include "platform/win/WinFile.h"
#include "render/Picture.h"
#include "script/LuaObj.h"
#include "world/Light.h"
#include "world/SceneDayLight.h"
#include "world/SceneDrawing.h"
#include "world/SceneEditMode.h"
#include "world/SceneGameLinks.h"
#include "world/SceneIdentity.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneSetUp.h"
#include "world/SceneSounds.h"
#include "world/SceneStep.h"
#include "world/SceneTerrain.h"
#include "world/TO.h"

namespace SLV {

namespace {

// SaveScene writes this number in front of the scene header, and ReadSceneHeader decides by it
// which fields to expect. A field added to the header needs a higher number here and a matching
// version test in the reader, at the same place in the order.
constexpr uint8_t HeaderVersion = 16;
constexpr int32_t MaxNameTries = 1000;
// Renaming attempts of all the entries of one section together.
constexpr int32_t MaxNameTriesPerSection = 1 << 16;
// The one texture name ExtractEmbeddedFiles keeps even when a file with other bytes holds it: the
// picture is replaced in place where another texture would get a new number.
const char16_t* const PreviewName = u"Blueprint Preview Picture.png";

// Cuts a name down to what follows its last slash or backslash, so that it cannot lead out of the
// folder it is joined to: "..\..\a.png" gives "a.png". A result without a usable name is empty,
// and callers have to test for that.
template <typename Text>
Text PlainName(const Text& name)
{
    using Char = typename Text::value_type;
    const size_t slash = name.find_last_of(Text{Char('\\'), Char('/')});
    Text plain = slash == Text::npos ? name : name.substr(slash + 1);
    // The search also finds nothing in an empty text, so "folder\" ends up empty just as
    // "folder\.." does.
    if (plain.find_first_not_of(Char('.')) == Text::npos)
        plain.clear();
    return plain;
}

// The scene header as read, applied only once the whole header was read.
struct SceneHeader
{
    // Fields a file's version does not have yet keep the defaults given here; LoadScene copies
    // them into the scene like read ones.
    int32_t version = 0;
    std::string name;
    std::string description;
    std::string goal;
    std::string author;
    StringArray authors;
    BasicArray<int32_t> editCounts;
    BasicArray<float> editSeconds;
    StringArray tags;
    // The area used for files before version 5, which store no map rectangle.
    RectF mapRect{-200.0f, -200.0f, 200.0f, 200.0f};
};

// Reads a list as StringArray::Save lays it out: one byte, the count, the strings, the selected
// index. The byte is read past and its value ignored. The count is checked against the bytes left,
// at 4 or more for each string, before anything is added, so a damaged count cannot start a huge
// loop.
bool ReadStrings(File& file, StringArray& list)
{
    file.ReadByte();
    int32_t count = 0;
    if (!file.LoadInt(count) || !CountFits(file, count, 4))
        return false;
    list.SetSize(0, 0);
    for (int32_t i = 0; i < count; ++i)
    {
        std::string text;
        if (!file.LoadString(text))
            return false;
        list.Add(text);
    }
    return file.LoadInt(list.selected);
}

// Reads a count and that many 4-byte values. The single loads are not tested, because the count
// has already been checked against the bytes left in the file. The type picks the load: float
// lists go through LoadFloat, the others through LoadInt.
template <typename T>
bool ReadNumbers(File& file, BasicArray<T>& values)
{
    int32_t count = 0;
    if (!file.LoadInt(count) || !CountFits(file, count, 4))
        return false;
    values.SetSize(0, count);
    for (int32_t i = 0; i < count; ++i)
    {
        T value{};
        if constexpr (sizeof(T) == 4 && std::is_floating_point_v<T>)
            file.LoadFloat(value);
        else
            file.LoadInt(value);
        values.Add(value);
    }
    return true;
}

// Reads the fields in the order they lie in the file, which is not the order in which the versions
// added them. A version 9 file, for example, gives name, author, author list, edit counts and
// seconds, tags and map rectangle, and nothing after that. Stops with false at the first field
// that cannot be read; LoadScene then uses nothing of the half-filled header.
bool ReadSceneHeader(File& file, SceneHeader& header)
{
    uint8_t version = 0;
    if (!file.LoadByte(version))
        return false;
    header.version = version;
    if (version >= 4 && !file.LoadString(header.name))
        return false;
    if (version >= 16 && (!file.LoadString(header.description) || !file.LoadString(header.goal)))
        return false;
    if (!file.LoadString(header.author))
        return false;
    if (version >= 8 && !ReadStrings(file, header.authors))
        return false;
    if (version >= 9 && (!ReadNumbers(file, header.editCounts) || !ReadNumbers(file, header.editSeconds)))
        return false;
    if (version >= 7 && !ReadStrings(file, header.tags))
        return false;
    // Read to move the position past it; SaveScene writes an empty list at this place.
    StringArray dropped;
    if (version >= 14 && !ReadStrings(file, dropped))
        return false;
    if (version >= 5 && !header.mapRect.Load(file))
        return false;
    float unused = 0.0f;
    // Numbers that are stepped over. Version 16 gives 1 + 1 + 4 = 6, the six zeros SaveScene
    // writes; version 13 gives 1 + 0 + 4 = 5, and version 10 just 1.
    const int floats = (version >= 10 ? 1 : 0) + (version >= 15 ? 1 : 0) + (version >= 13 ? 4 : 0);
    for (int i = 0; i < floats; ++i)
        if (!file.LoadFloat(unused))
            return false;
    int32_t flag = 0;
    if (version >= 15 && !file.LoadInt(flag))
        return false;
    if (version >= 12)
    {
        // Blueprint attachment records: kind, value and a point each.
        int32_t count = 0;
        // The records are skipped without being read, 16 bytes each. The count is checked first,
        // so that the product and the seek stay within the file.
        if (!file.LoadInt(count) || !CountFits(file, count, 16) || !file.Seek(file.GetPosition() + count * 16))
            return false;
    }
    return true;
}

// While a damaged scene is restored: the index, in SceneBackups, of the
// backup the load in progress takes; -1 otherwise.
int gLoadingBackup = -1;

// Tests the form of the 20 characters from position at on, not whether they make a real date:
// "9999-99-99--99-99-99" passes. More text may follow, which lets a label and the extension stand
// behind the date.
bool IsDateDigits(const std::u16string& text, size_t at)
{
    // "YYYY-MM-DD--hh-mm-ss", as GetDateTimeString writes it.
    static const char16_t form[] = u"0000-00-00--00-00-00";
    if (text.size() < at + 20)
        return false;
    for (size_t i = 0; i < 20; ++i)
    {
        const char16_t c = text[at + i];
        if (form[i] == u'-' ? c != u'-' : (c < u'0' || c > u'9'))
            return false;
    }
    return true;
}

// The backups a damaged main-folder scene may be restored from, newest
// first: the copy the last save left, then the dated ones the saves before
// it kept ("<title>.<date-time>[.<label>].png").
std::vector<std::u16string> SceneBackups(const std::u16string& fileName)
{
    // The returned paths start at "Scenes\backups\" and lack the "DATA:" in front, which the
    // callers add.
    const std::u16string folder = u"Scenes\\backups\\";
    std::vector<std::u16string> backups;
    if (FileExists(u"DATA:" + folder + fileName))
        backups.push_back(folder + fileName);
    WStringArray names;
    ListFiles(false, u"DATA:" + folder, u"*.png", u"", names);
    // The dot belongs to the head: for "Arena.png" it is "Arena.", so the backups of a scene
    // "Arena 2" do not match. A scene "Arena.old" would match the head, but its backups then fail
    // the date test.
    const std::u16string head = RemoveExtensionW(fileName) + u".";
    std::vector<std::u16string> dated;
    for (int32_t i = 0; i < names.count; ++i)
    {
        const std::u16string& name = names.strings[size_t(i)];
        if (name.size() > head.size() && name.compare(0, head.size(), head) == 0 && IsDateDigits(name, head.size()))
            dated.push_back(name);
    }
    // The date sorts as text; the newest first.
    std::sort(dated.begin(), dated.end(), [&](const std::u16string& a, const std::u16string& b) {
        // Compares just the 20 characters of the date, so labels have no say in the order. The
        // date test above makes sure that both names have those characters at this offset.
        return a.compare(head.size(), 20, b, head.size(), 20) > 0;
    });
    for (const std::u16string& name : dated)
        backups.push_back(folder + name);
    return backups;
}

// Keeps a damaged main-folder scene file as "<name>.damaged" beside it, out of
// the libraries' sight, so that its backup copy can take its place.
bool MoveAsideDamagedScene(const std::u16string& fileName)
{
    const std::u16string path = u"DATA:Scenes\\" + fileName;
    const std::u16string aside = path + u".damaged";
    // An earlier ".damaged" file is deleted to make room for the move, so each scene keeps its
    // latest one at most.
    DeleteFilePath(aside);
    if (MoveFilePath(path, aside))
        return true;
    SLVLogger::Error("Scene file " + WStringToString(path) + " could not be put aside");
    return false;
}

// Clearing first lets LoadScene try one folder after another with the same File. A file that loads
// but has no packed header counts as not loaded.
bool LoadPackedScene(File& file, const std::u16string& path)
{
    file.Clear();
    return file.Load(u"DATA:" + path) && ReadPackedFileType(file) != FileTypeNone;
}

}  // namespace

std::string PlainFileName(const std::string& name) { return PlainName(name); }

// Writes a file without waiting for the disk; 0 from the write means success. Whoever calls this
// has to sync the folder afterwards, as ExtractEmbeddedFiles does once for a whole section. The
// size is held at 0 or above, since a negative one would turn into a huge unsigned number.
bool SaveUnsynced(File& file, const std::u16string& drivePath)
{
    return win::WriteFileAtomic(ResolvePath(drivePath), file.GetData(), size_t(std::max(file.GetSize(), 0)), false) ==
           0;
}

std::u16string PlainFileNameW(const std::u16string& name) { return PlainName(name); }

// Writes two sections, textures then sounds. Each holds a count, a table of names and sizes, and
// then the bytes of the files in table order; ReadEmbeddedFileList depends on exactly this layout.
// With files of 10 and 5 bytes and a missing one between them, a section is the count 2, two table
// entries and 15 bytes.
void WriteEmbeddedFiles(File& file, const WStringArray& textures, const std::u16string& textureFolder,
                        const WStringArray& sounds, const std::u16string& soundFolder)
{
    const std::pair<const WStringArray*, std::u16string> sections[] = {
        {&textures, u"DATA:Textures\\" + AddTrailingBackslash(textureFolder)},
        {&sounds, u"DATA:Audio\\" + AddTrailingBackslash(soundFolder)}};
    for (const auto& [names, folder] : sections)
    {
        // A file that cannot be read (a missing light texture) is not
        // embedded: an empty entry would make the reader refuse the scene.
        std::vector<File> contents(static_cast<size_t>(names->count));
        int32_t kept = 0;
        for (int32_t i = 0; i < names->count; ++i)
            if (contents[size_t(i)].Load(folder + names->strings[size_t(i)]) && contents[size_t(i)].GetSize() > 0)
                ++kept;
            else
                contents[size_t(i)].Clear();
        // The count comes before the table, so the files had to be loaded first to know how many
        // are kept. The two loops below choose by the same test, a size above 0; if they chose
        // differently, the table would no longer match this count.
        file.SaveInt(kept);
        for (int32_t i = 0; i < names->count; ++i)
            if (contents[size_t(i)].GetSize() > 0)
            {
                file.SaveString(WStringToString(names->strings[size_t(i)]));
                file.SaveInt(contents[size_t(i)].GetSize());
            }
        for (File& content : contents)
            if (content.GetSize() > 0)
                file.SaveBytes(content.GetData(), content.GetSize());
    }
}

// Reads both sections into memory and writes nothing to disk. A false with refusal filled means a
// limit was passed; a false with refusal left empty means the data is damaged, and LoadScene turns
// to the backups just in that case. The byte total is added to and not reset here, so the list
// passed in has to be a new one.
bool ReadEmbeddedFileList(File& file, EmbeddedFileList& list, std::string* refusal)
{
    const int32_t maxFiles = gSLVOptions ? gSLVOptions->mSceneEmbeddedFilesMax : 4096;
    for (int32_t k = 0; k < 2; ++k)
    {
        list.stored[k].SetSize(0, 0);
        list.contents[k].clear();
        int32_t count = 0;
        if (!file.LoadInt(count))
        {
            // A file that ends before the count of the second section is taken as one without
            // sounds; a missing first count is damage.
            if (k == 0)
                return false;
            count = 0;
        }
        // A name and a size take at least 8 bytes each.
        if (!CountFits(file, count, 8))
            return false;
        // Tested before the table is read, so a file over the limit costs no memory for its names
        // and contents.
        if (count > maxFiles)
        {
            if (refusal)
                *refusal = "it embeds " + std::to_string(count) + " files in one section, more than the limit of " +
                           std::to_string(maxFiles);
            return false;
        }
        std::vector<int32_t> sizes;
        for (int32_t i = 0; i < count; ++i)
        {
            std::string name;
            int32_t size = 0;
            if (!file.LoadString(name) || !file.LoadInt(size) || size < 0)
                return false;
            list.stored[k].Add(StringToWString(name));
            sizes.push_back(size);
        }
        list.contents[k] = std::vector<File>(size_t(count));
        for (int32_t i = 0; i < count; ++i)
        {
            // The size from the table is checked against the bytes left before the content is
            // loaded, so a damaged size leads to a refusal and not to an oversized read.
            if (!CountFits(file, sizes[size_t(i)], 1) ||
                !list.contents[k][size_t(i)].LoadFromFile(file, sizes[size_t(i)]))
                return false;
            list.totalBytes += sizes[size_t(i)];
        }
    }
    return EmbeddedSizeFits(list.totalBytes, refusal);
}

// The limit is given in MB and widened to 64 bits before the shift, since 2048 MB would already
// overflow 32 bits. Without options it is 1024 MB, or 1,073,741,824 bytes, and a total of exactly
// that still fits. The message rounds both numbers down to whole MB.
bool EmbeddedSizeFits(int64_t bytes, std::string* refusal)
{
    const int64_t maxBytes = int64_t(gSLVOptions ? gSLVOptions->mSceneEmbeddedMBMax : 1024) << 20;
    if (bytes <= maxBytes)
        return true;
    if (refusal)
        *refusal = "its embedded files come to " + std::to_string(bytes >> 20) + " MB, more than the limit of " +
                   std::to_string(maxBytes >> 20) + " MB";
    return false;
}

// Works through each section in three passes: reduce the stored names to plain ones, settle a name
// for each entry, then write the files. The stored and renamed lists stay parallel, index by
// index, because LoadScene and ReadScene use them as pairs to re-point the scene's names. An entry
// whose name has no plain part is not written and keeps its stored name, so that the pairs still
// line up.
void ExtractEmbeddedFiles(EmbeddedFileList& list, WStringArray& storedTextures, WStringArray& newTextures,
                          const std::u16string& textureFolder, WStringArray& storedSounds, WStringArray& newSounds,
                          const std::u16string& soundFolder)
{
    struct Section
    {
        WStringArray* stored;
        WStringArray* renamed;
        const char16_t* root;
        std::u16string folder;
        bool textures;
    };
    const Section sections[] = {{&storedTextures, &newTextures, u"Textures", textureFolder, true},
                                {&storedSounds, &newSounds, u"Audio", soundFolder, false}};
    for (int32_t k = 0; k < 2; ++k)
    {
        const Section& section = sections[k];
        std::vector<File>& contents = list.contents[k];
        const int32_t count = int32_t(contents.size());
        section.stored->SetSize(0, 0);
        section.renamed->SetSize(0, 0);
        for (int32_t i = 0; i < count; ++i)
            section.stored->Add(list.stored[k].strings[size_t(i)]);

        const std::u16string base = std::u16string(u"DATA:") + section.root;
        const std::u16string folder = base + u"\\" + AddTrailingBackslash(section.folder);
        std::vector<bool> writable(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
        {
            const std::u16string plain = PlainFileNameW(section.stored->strings[size_t(i)]);
            writable[size_t(i)] = !plain.empty();
            section.renamed->Add(plain.empty() ? section.stored->strings[size_t(i)] : plain);
        }
        // The names of the entries before the current one: a name not taken
        // by an earlier entry is the entry's own. The set and the budget keep a
        // file of many equal names from costing quadratic time.
        std::unordered_set<std::u16string> earlier;
        // Shared by all entries of the section. If none of the names is on disk yet and each step
        // gives the next number, the nth of many equal names takes n tries: 361 entries use 65,341
        // of the 65,536, and the 362nd runs out.
        int32_t budget = MaxNameTriesPerSection;
        for (int32_t i = 0; i < count; ++i)
        {
            std::u16string& name = section.renamed->strings[size_t(i)];
            if (writable[size_t(i)])
            {
                for (int32_t attempt = 0; attempt < MaxNameTries; ++attempt)
                {
                    // Once spent, the budget stays below zero, so each later entry gives up at its
                    // first try. The test for -1 limits the message to one per section.
                    if (--budget < 0)
                    {
                        if (budget == -1)
                            SLVLogger::Error("Embedded files: too many files of the same name; the rest are not written");
                        writable[size_t(i)] = false;
                        break;
                    }
                    bool keep;
                    const std::u16string path = folder + name;
                    // A file already there with the same bytes is reused, so loading a scene again
                    // does not pile up numbered copies; with other bytes the entry moves on to the
                    // next name. For a name not on disk the earlier entries decide, because
                    // nothing of this section has been written yet and the disk cannot show their
                    // claims.
                    if (FileExists(path))
                        keep = (section.textures && name == PreviewName) ||
                               FileEqualsArchive(path, &contents[size_t(i)]);
                    else
                        keep = earlier.count(name) == 0;
                    if (keep)
                        break;
                    // The extension is taken off and put back, so that the number lands at the end
                    // of the name and not behind ".png".
                    name = SetExtensionW(IncrementNameNumberW(RemoveExtensionW(name)), GetExtensionW(name));
                }
            }
            earlier.insert(name);
        }
        if (!FolderExists(base))
            CreateFolder(base);
        CreateFolders(base + u"\\", section.folder);
        bool written = false;
        for (int32_t i = 0; i < count; ++i)
        {
            if (!writable[size_t(i)])
                continue;
            const std::u16string path = folder + section.renamed->strings[size_t(i)];
            const bool preview = section.textures && section.renamed->strings[size_t(i)] == PreviewName;
            // Each file unsynced; the one sync below makes them all durable at once.
            if (!FileExists(path) || (preview && !FileEqualsArchive(path, &contents[size_t(i)])))
                written = SaveUnsynced(contents[size_t(i)], path) || written;
        }
        if (written)
            win::SyncFolderFiles(ResolvePath(folder));
    }
}

// Reads and extracts in one go, for callers with nothing to check in between. LoadScene calls the
// two steps apart, since it checks the carried blueprints before anything is written. On false the
// four name lists are left untouched.
bool ReadEmbeddedFiles(File& file, WStringArray& storedTextures, WStringArray& newTextures,
                       const std::u16string& textureFolder, WStringArray& storedSounds, WStringArray& newSounds,
                       const std::u16string& soundFolder, std::string* refusal)
{
    EmbeddedFileList list;
    if (!ReadEmbeddedFileList(file, list, refusal))
        return false;
    ExtractEmbeddedFiles(list, storedTextures, newTextures, textureFolder, storedSounds, newSounds, soundFolder);
    return true;
}

// The peers are held as references, so the owners have to outlive this object. The clear hook must
// be set, because ClearScene calls it without a test.
SceneFileIO::SceneFileIO(SceneCore& core, const SceneFilePeers& peers, const SceneFileHooks& hooks)
    : SceneParts(PartsOf(core)),
      mPeers(peers),
      mHooks(hooks)
{
}

// Finds equal textures by the SHA-1 of their bytes and points the terrain objects at the first
// name of each group. With names a, b, c where a and c hold the same bytes, firstOf becomes -1,
// -1, 0, and objects using c change to a. SaveScene runs this before GatherSceneFiles, so that
// equal textures are not copied and embedded once per name. It changes the live scene, not just
// the saved file.
void SceneFileIO::MergeDuplicateTerrainTextures()
{
    DefaultMan<TO>& tos = mPeers.terrain.mTOs;
    std::vector<std::u16string> names;
    // Keeps each name once, in order of first use; that order decides which name of a group of
    // equal files survives.
    auto note = [&](const std::u16string& name) {
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    };
    for (int32_t i = 0; i < tos.count; ++i)
    {
        note(tos.data[i]->GetTexturePath());
        note(StringToWString(tos.data[i]->mParalTexFileName));
    }
    std::vector<std::string> digests;
    for (const std::u16string& name : names)
    {
        File content;
        // A file that cannot be read gets an empty digest, which the comparison below leaves out;
        // otherwise two missing files would count as equal.
        digests.push_back(content.Load(u"DATA:Textures\\" + name)
                              ? ComputeSHA1Hex(content.GetData(), content.GetSize())
                              : std::string());
    }
    // For each name, the index of the earlier name that replaces it, or -1. A name that is itself
    // replaced never becomes a target, so there are no chains and one lookup below is enough.
    std::vector<int32_t> firstOf(names.size(), -1);
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t k = i + 1; k < names.size() && firstOf[i] < 0; ++k)
            if (firstOf[k] < 0 && !digests[i].empty() && digests[k] == digests[i])
                firstOf[k] = int32_t(i);
    for (int32_t i = 0; i < tos.count; ++i)
    {
        TO* to = tos.data[i];
        for (size_t k = 0; k < names.size(); ++k)
        {
            if (firstOf[k] < 0)
                continue;
            if (to->GetTexturePath() == names[k])
                to->SetTextureFileName(names[size_t(firstOf[k])], true);
            if (StringToWString(to->mParalTexFileName) == names[k])
                to->SetParalTexFileName(WStringToString(names[size_t(firstOf[k])]));
        }
    }
}

// Each texture copied into the scene's folder is also set on its object, so WriteScene later
// stores the name of the copy. That is why SaveScene calls this before it writes the body, and the
// lists filled here are what WriteEmbeddedFiles embeds. When a copy fails, the object keeps the
// name it had.
void SceneFileIO::GatherSceneFiles(WStringArray& textures, WStringArray& sounds, const std::u16string& folder)
{
    textures.SetSize(0, 0);
    sounds.SetSize(0, 0);
    const std::u16string textureRoot = u"DATA:Textures";
    const std::u16string subfolder = AddTrailingBackslash(folder);
    CreateFolders(textureRoot + u"\\", folder);
    DefaultMan<TO>& tos = mPeers.terrain.mTOs;
    for (int32_t i = 0; i < tos.count; ++i)
    {
        TO* to = tos.data[i];
        std::u16string copied;
        if (CopyFileUnique(to->GetTexturePath(), copied, textures, subfolder, textureRoot))
            to->SetTextureFileName(copied, true);
        if (!to->mParalTexFileName.empty() &&
            CopyFileUnique(StringToWString(to->mParalTexFileName), copied, textures, subfolder, textureRoot))
            to->SetParalTexFileName(WStringToString(copied));
    }
    for (int32_t i = 0; i < mLists.mLights.GetCount(); ++i)
        if (mLists.mLights.GetAt(i)->mIncludeInScene)
            mLists.mLights.GetAt(i)->CopyTextureToFolder(textures, subfolder, textureRoot + u"\\");
    for (int32_t i = 0; i < mLists.mPSs.mPSs.count; ++i)
    {
        PS* root = mLists.mPSs.mPSs.data[i];
        if (!root->mIncludeInScene)
            continue;
        // Collects the particle system and its descendants level by level. The list grows while it
        // is walked, hence the index and not an iterator. The limit ends the walk even if children
        // led back to a parent; the last system expanded still adds all its children, so the list
        // can end a little above 4096. The root's include flag decides for the whole tree.
        std::vector<PS*> tree{root};
        for (size_t k = 0; k < tree.size() && tree.size() < 4096; ++k)
            for (int32_t c = 0; c < tree[k]->mChildPSs.count; ++c)
                tree.push_back(tree[k]->mChildPSs.data[c]);
        for (PS* ps : tree)
        {
            std::u16string copied;
            if (CopyFileUnique(StringToWString(ps->mTextureName), copied, textures, subfolder, textureRoot))
                ps->SetTexture(WStringToString(copied));
        }
    }
    mPeers.sounds.mSoundSets.CopySoundFiles(sounds, subfolder, u"DATA:Audio\\");
}

// With "Arena.png" and "Arena 2.png" present, "Arena" gives "Arena 3". The name is only looked up,
// not reserved: no file is created here.
std::string SceneFileIO::FreeSceneFileName(const std::string& plain)
{
    for (int n = 1; n < 1000; ++n)
    {
        const std::string name = n == 1 ? plain : plain + " " + std::to_string(n);
        if (!FileExists(u"DATA:Scenes\\" + StringToWString(name) + u".png"))
            return name;
    }
    return std::string();
}

// Builds the whole file in memory and writes it once near the end. The order is picture, packed
// header, scene header, embedded files, blueprints, body, day light, a closing byte and a 12-byte
// trailer, and LoadScene reads in that order. Gathering the files and the blueprints comes first,
// because the body has to name the copies and the sections need their contents.
bool SceneFileIO::SaveScene(File& preview, bool keepStoredPicture, int32_t kind)
{
    const bool fragment = kind == FileTypeSceneFragment;
    if (mNames.mName.empty())
        return false;
    if (mIncludeBlueprints)
        GatherActivityBlueprintFiles();
    else
        mEmbeddedBlueprints.Clear();

    // The file keeps its own name; a header name that differs is only shown.
    const std::string plain = PlainFileName(mPeers.identity.GetSceneFileName());
    if (plain.empty())
    {
        SLVLogger::Error("Scene not saved: its name is no file name: " + mNames.mName);
        return false;
    }
    // LoadScene notes the path, offset and size of the baked day light, so the data may not be in
    // memory now. It is fetched from the old file here, because the save below replaces that file
    // and the new one has to carry the data itself.
    if (!fragment && !mPeers.dayLight.mDayLight.HasBakedData() && mPeers.dayLight.mDayLight.mDataSize > 0 &&
        !mPeers.dayLight.mDayLight.mScenePath.empty())
    {
        File part;
        if (part.LoadPart(mPeers.dayLight.mDayLight.mScenePath, mPeers.dayLight.mDayLight.mDataBaseOffset,
                          mPeers.dayLight.mDayLight.mDataSize) &&
            mPeers.dayLight.mDayLight.PeekHeader(part))
        {
            mPeers.dayLight.mDayLight.mDataFile.Clear();
            // The copy has to begin at the first byte of the data, whatever PeekHeader has read.
            part.Seek(0);
            mPeers.dayLight.mDayLight.mDataFile.LoadFromFile(part, part.GetSize());
        }
    }
    // A downloaded scene is saved as the player's own, under a name no
    // scene of the player's has yet: never over a file it did not come from.
    std::string target = plain;
    if (!fragment && IsDownloadedItemPath(mNames.mFilePath))
    {
        target = FreeSceneFileName(plain);
        if (target.empty())
        {
            SLVLogger::Error("Scene not saved: the player's scenes hold every free name for " + plain);
            return false;
        }
        LogLine("Downloaded scene " + plain + " saved as the player's own: Scenes\\" + target + ".png");
        mNames.mFileName = target;
    }
    // Set before the files are gathered, as the same path without extension also names the scene's
    // own folders: "Scenes\Arena" stands for "Scenes\Arena.png" and for "Textures\Scenes\Arena\".
    mNames.mFilePath = (fragment ? u"Scenes\\Fragments\\" : u"Scenes\\") + StringToWString(target);
    const std::u16string path = mNames.mFilePath + u".png";

    MergeDuplicateTerrainTextures();
    WStringArray textures;
    WStringArray sounds;
    GatherSceneFiles(textures, sounds, mNames.mFilePath);

    File stored;
    // The picture of the old file is kept only if the caller asks for it, the file loads and the
    // picture really decodes; otherwise the preview passed in is used.
    const bool keep = keepStoredPicture && LoadPackedPicture(u"DATA:" + path, stored) && [&] {
        Picture check;
        return check.Decode(stored.GetData(), stored.GetSize(), path);
    }();
    File& picture = keep ? stored : preview;

    File file;
    file.SaveBytes(picture.GetData(), picture.GetSize());
    const int32_t pictureSize = file.GetSize();
    file.WritePackedFileHeader(fragment ? PackedTextSceneFragment : PackedTextScene);
    file.SaveUChar(HeaderVersion);
    file.SaveString(mNames.mName);
    SceneIdentity& identity = mPeers.identity;
    file.SaveString(identity.mDescription);
    file.SaveString(identity.mGoal);
    file.SaveString(identity.mAuthorId);
    // The edits since the last save are booked to the saver.
    identity.AddAuthor(identity.mAuthorId);
    // The author was added just above, so the search has an entry to find. The index is used for
    // the edit counts and seconds too, which means those lists must run parallel to the authors.
    const int32_t me = identity.mAuthors.Find(identity.mAuthorId, identity.mAuthors.count);
    // Kept so that a failed save can take the booking back. The booking itself cannot wait for the
    // result, because the totals are part of the header written below.
    const int32_t pendingCount = identity.mEditCount;
    const float pendingSeconds = identity.mEditSeconds;
    const float pendingUncounted = identity.mEditSecondsPending;
    identity.mAuthorEditCounts.data[me] += identity.mEditCount;
    identity.mAuthorEditSeconds.data[me] += identity.mEditSeconds;
    identity.mEditCount = 0;
    identity.mEditSeconds = 0.0f;
    identity.mEditSecondsPending = 0.0f;
    identity.mAuthors.Save(file);
    file.SaveInt(identity.mAuthorEditCounts.count);
    for (int32_t i = 0; i < identity.mAuthorEditCounts.count; ++i)
        file.SaveInt(identity.mAuthorEditCounts.data[i]);
    file.SaveInt(identity.mAuthorEditSeconds.count);
    for (int32_t i = 0; i < identity.mAuthorEditSeconds.count; ++i)
        file.SaveFloat(identity.mAuthorEditSeconds.data[i]);
    identity.mTags.Save(file);
    // From here to the end of the header the fields must match ReadSceneHeader at version 16: an
    // empty list, the map rectangle, six floats, one flag and a count of 0 attachment records.
    // Leaving one out would shift everything behind it.
    StringArray().Save(file);
    mPeers.drawing.mMapRect.Save(file);
    for (int i = 0; i < 6; ++i)
        file.SaveFloat(0.0f);
    file.SaveInt(SceneActivityHasEntry(mRuntime, "Standard Kelvan") ? 1 : 0);
    file.SaveInt(0);

    WriteEmbeddedFiles(file, textures, mNames.mFilePath, sounds, mNames.mFilePath);
    file.SaveUChar(mIncludeBlueprints ? 1 : 0);
    if (mIncludeBlueprints)
    {
        file.SaveUChar(0);
        file.SaveInt(mEmbeddedBlueprints.mItems.count);
        for (int32_t i = 0; i < mEmbeddedBlueprints.mItems.count; ++i)
        {
            EmbeddedBlueprint& blueprint = *mEmbeddedBlueprints.mItems.data[i];
            file.SaveUChar(0);
            file.SaveString(blueprint.mName);
            file.SaveInt(blueprint.mFile.GetSize());
            file.SaveBytes(blueprint.mFile.GetData(), blueprint.mFile.GetSize());
        }
        ExtractSceneBlueprints();
    }
    WriteScene(file);

    // Where the day light lies in the old file. The values are overwritten with positions in the
    // new file before it is saved, and put back if the save fails.
    const int32_t oldOffset = mPeers.dayLight.mDayLight.mDataBaseOffset;
    const int32_t oldSize = mPeers.dayLight.mDayLight.mDataSize;
    const std::u16string oldPath = mPeers.dayLight.mDayLight.mScenePath;
    // LoadScene reads one byte here as its day-light flag. A fragment writes 1 with no size behind
    // it, which the reader allows for. A scene with baked data writes 1, the size and the data. A
    // scene without any writes nothing in this branch, and the 0 written after it is read as the
    // flag.
    if (fragment)
        file.SaveUChar(1);
    else
    {
        mPeers.dayLight.mDayLight.CompleteFrameLoads();
        if (mPeers.dayLight.mDayLight.HasBakedData())
        {
            file.SaveUChar(1);
            file.SaveInt(mPeers.dayLight.mDayLight.mDataFile.GetSize());
            // Taken after the size is written, so it points at the first data byte, the same
            // position LoadScene records.
            mPeers.dayLight.mDayLight.mDataBaseOffset = file.GetPosition();
            mPeers.dayLight.mDayLight.mDataSize = mPeers.dayLight.mDayLight.mDataFile.GetSize();
            file.SaveBytes(mPeers.dayLight.mDayLight.mDataFile.GetData(),
                           mPeers.dayLight.mDayLight.mDataFile.GetSize());
        }
    }
    file.SaveUChar(0);
    // Measured before the trailer is added, so it covers the packed header up to the closing byte.
    // With a picture of 5000 bytes and 8000 bytes so far, it is 3000, and the finished file has
    // 8012 bytes.
    const int32_t dataSize = file.GetSize() - pictureSize;
    file.SaveUInt(PackedFileMagic);
    file.SaveInt(pictureSize);
    file.SaveInt(dataSize);

    CreateFolders(u"DATA:", u"Scenes\\Fragments");
    // Has to come before the save, which replaces the old file. The copy made further down is of
    // the new file.
    BackupLibraryFile(u"DATA:" + path);
    if (!file.Save(u"DATA:" + path))
    {
        // Nothing was replaced: the old file, its day light and the edit statistics stay as they were.
        SLVLogger::Error("Scene could not be saved: " + WStringToString(ResolvePath(u"DATA:" + path)));
        mPeers.dayLight.mDayLight.mDataBaseOffset = oldOffset;
        mPeers.dayLight.mDayLight.mDataSize = oldSize;
        mPeers.dayLight.mDayLight.mScenePath = oldPath;
        identity.mAuthorEditCounts.data[me] -= pendingCount;
        identity.mAuthorEditSeconds.data[me] -= pendingSeconds;
        identity.mEditCount = pendingCount;
        identity.mEditSeconds = pendingSeconds;
        identity.mEditSecondsPending = pendingUncounted;
        return false;
    }
    if (!fragment && mPeers.dayLight.mDayLight.HasBakedData())
    {
        // The path now leads to the new file, where the offset and size set above are valid, so
        // the data can leave memory; the next save fetches it from there.
        mPeers.dayLight.mDayLight.mScenePath = u"DATA:" + path;
        mPeers.dayLight.mDayLight.DropBakedData();
    }
    const std::u16string folder = GetFolderPartW(path);
    CreateFolders(u"DATA:", folder + u"backups");
    // Same name as the scene file, without a date. For a main-folder scene this is the copy
    // SceneBackups lists first.
    const std::u16string backup = u"DATA:" + folder + u"backups\\" + GetFileNamePartW(path);
    if (!CopyFilePath(u"DATA:" + path, backup, false))
        SLVLogger::Error("Scene saved, but its backup copy could not be written: " + WStringToString(ResolvePath(backup)));

    mSavedMessageTimer.mTime = 0.0f;
    mMode.mSceneChanged = false;
    mPeers.drawing.mHasPreview = true;
    return true;
}

// Tries the backups in turn by calling LoadScene again with gLoadingBackup set. While it is set,
// LoadScene returns false on damage instead of starting another restore, so the calls nest one
// level deep. LoadScene lists the backups anew and picks by index; putting the damaged file aside
// does not touch the backups folder, so both lists agree.
bool SceneFileIO::RestoreSceneFromBackups(const std::u16string& name, const std::u16string& fileName,
                                          const SceneFileRead& read)
{
    const std::u16string shown = u"DATA:Scenes\\" + fileName;
    const std::vector<std::u16string> backups = SceneBackups(fileName);
    if (backups.empty())
        return false;
    // With no backups the damaged file stays where it is. If it cannot be moved, the restore stops
    // here, before a backup could be copied over it.
    if (FileExists(shown) && !MoveAsideDamagedScene(fileName))
        return false;
    for (size_t i = 0; i < backups.size(); ++i)
    {
        gLoadingBackup = int(i);
        // Lookup and fragment stay off, because a backup is always loaded into the main folder.
        // The index is reset right after the call, whether it succeeded or not.
        const bool loaded = LoadScene(
            name, {.mCreateActivityAssemblies = read.mCreateActivityAssemblies, .mExtractOnly = read.mExtractOnly});
        gLoadingBackup = -1;
        if (loaded)
        {
            const std::string said = "Scene " + WStringToString(shown) + " is restored from its backup copy DATA:" +
                                     WStringToString(backups[i]);
            SLVLogger::Info(said);
            LogLine(said);
            return true;
        }
    }
    SLVLogger::Error("Scene " + WStringToString(shown) + " could not be restored: none of its " +
                     std::to_string(backups.size()) + " backups loads");
    return false;
}

// Finds the file, reads its header, clears the scene, reads and checks the embedded files and
// blueprints, extracts them, and then reads the body and day light. The order keeps the disk free
// of files from a scene whose carried data is refused. Undo is emptied at the very start, so it is
// gone even when the load fails.
bool SceneFileIO::LoadScene(const std::u16string& name, const SceneFileRead& read)
{
    const bool fragment = read.mFragment, extractOnly = read.mExtractOnly;
    const std::string shown = WStringToString(name);
    LogLine(extractOnly ? "Extracting Scene " + shown
                        : fragment ? "Loading Scene Fragment: " + shown : "Loading Scene: " + shown);
    mPeers.undo.mUndo.Empty();
    const std::u16string fileName = SetExtensionW(PlainFileNameW(name), u"png");
    // Tested on the plain name, since the file name has had an extension put on it.
    if (PlainFileNameW(name).empty())
        return false;

    File file;
    std::u16string folder;
    bool found = false;
    if (fragment)
    {
        folder = u"Scenes\\Fragments";
        found = LoadPackedScene(file, folder + u"\\" + fileName);
    }
    else
    {
        std::u16string libraryPath;
        if (read.mLookUp && FindSceneTexture(WStringToString(RemoveExtensionW(fileName)), libraryPath, nullptr))
        {
            folder = RemoveTrailingBackslash(GetFolderPartW(libraryPath));
            found = LoadPackedScene(file, folder + u"\\" + fileName);
        }
        // Also reached when the lookup found a file that does not load. The folder variable keeps
        // the place the file came from; it decides the scene's file path and whether damaged() may
        // restore from backups.
        if (!found)
        {
            folder = u"Scenes";
            found = LoadPackedScene(file, folder + u"\\" + fileName);
        }
        if (gLoadingBackup >= 0)
        {
            // The backup this restore takes, copied into the main folder
            // first: the scene's later reads go to its file there.
            const std::vector<std::u16string> backups = SceneBackups(fileName);
            if (size_t(gLoadingBackup) >= backups.size())
                return false;
            const std::u16string& backup = backups[size_t(gLoadingBackup)];
            // Copied only after the backup has loaded, so an unreadable backup puts nothing into
            // the main folder.
            found = LoadPackedScene(file, backup) && CopyFilePath(u"DATA:" + backup, u"DATA:Scenes\\" + fileName, false);
            if (!found)
                return false;
        }
        else if (!found && (FileExists(u"DATA:Scenes\\" + fileName) || !SceneBackups(fileName).empty()))
        {
            // A main file that is missing altogether is restored too, as long as it has backups;
            // it just is not reported as damaged.
            if (FileExists(u"DATA:Scenes\\" + fileName))
                SLVLogger::Error("Scene file " + WStringToString(u"DATA:Scenes\\" + fileName) +
                                 " is damaged or is not a scene");
            return RestoreSceneFromBackups(name, fileName, read);
        }
    }
    if (!found)
        return false;
    const std::u16string drivePath = u"DATA:" + folder + u"\\" + fileName;
    const std::string where = WStringToString(drivePath);
    // A main-folder scene that turns out damaged further in is put aside and
    // its backup copy loaded in its place, once.
    auto damaged = [&]() {
        SLVLogger::Error("Scene file " + where + " is damaged or is not a scene");
        // Fragments and scenes from other library folders are only reported; the backups belong to
        // the main folder.
        if (fragment || folder != u"Scenes")
            return false;
        // A backup damaged further in: its copy goes, the next backup is tried.
        if (gLoadingBackup >= 0)
        {
            DeleteFilePath(u"DATA:Scenes\\" + fileName);
            return false;
        }
        return RestoreSceneFromBackups(name, fileName, read);
    };

    // Reads stop at the end of the data block: the trailer is never taken for data.
    int32_t blockStart = 0;
    file.Seek(0);
    ReadPackedFileType(file, &blockStart);
    const int32_t headerStart = file.GetPosition();
    uint32_t magic = 0;
    // SaveScene's trailer starts with the magic number 12 bytes before the end. If the magic is
    // found 8 bytes before the end instead, the trailer is the shorter form and only 8 bytes are
    // cut off.
    const int32_t trailer = file.Seek(file.GetSize() - 8) && file.LoadUInt(magic) && magic == PackedFileMagic ? 8 : 12;
    // In a very short file the cut would reach into the packed header; the size then stops at the
    // header start, and reading the scene header fails in the normal way.
    file.SetSize(std::max(headerStart, file.GetSize() - trailer));
    file.Seek(headerStart);
    SceneHeader header;
    if (!ReadSceneHeader(file, header))
    {
        SLVLogger::Error("Scene file header is damaged: " + where);
        return damaged();
    }

    ShowLoadingStage(mGameLinks, "Clean up");
    // A file with an unreadable header has left before this point, with the scene not yet cleared.
    // Failures from here on clear it again, so no half-read scene remains.
    ClearScene();
    mNames.mName = RemoveExtensionW(fileName).empty() ? std::string() : WStringToString(RemoveExtensionW(fileName));
    if (header.version >= 4)
        mNames.mName = header.name;
    CleanName(mNames.mName);
    // Folders and saves go by the file's own name: a header naming another
    // scene changes only the name shown.
    mNames.mFilePath = folder + u"\\" + RemoveExtensionW(fileName);
    mNames.mFileName = WStringToString(RemoveExtensionW(fileName));
    SceneIdentity& identity = mPeers.identity;
    identity.mDescription = header.description;
    identity.mGoal = header.goal;
    identity.mAuthor = header.author;
    identity.mAuthors.SetSize(0, 0);
    for (int32_t i = 0; i < header.authors.count; ++i)
        identity.mAuthors.Add(header.authors.strings[size_t(i)]);
    identity.mAuthors.selected = header.authors.selected;
    identity.mAuthorEditCounts.SetSize(0, header.editCounts.count);
    for (int32_t i = 0; i < header.editCounts.count; ++i)
        identity.mAuthorEditCounts.Add(header.editCounts.data[i]);
    identity.mAuthorEditSeconds.SetSize(0, header.editSeconds.count);
    for (int32_t i = 0; i < header.editSeconds.count; ++i)
        identity.mAuthorEditSeconds.Add(header.editSeconds.data[i]);
    identity.mTags.SetSize(0, 0);
    for (int32_t i = 0; i < header.tags.count; ++i)
        identity.mTags.Add(header.tags.strings[size_t(i)]);
    mPeers.drawing.mMapRect = header.mapRect;
    // Called after the lists are filled, so that a file before version 8, which has no author
    // list, still gets its author entered.
    identity.AddAuthor(identity.mAuthor);

    mPeers.drawing.mHasPreview = !mStep.mIsMenuScene;

    ShowLoadingStage(mGameLinks, "Extracting textures and sounds");
    // Everything the file carries is read and checked before any of it is written.
    EmbeddedFileList embedded;
    std::string refusal;
    if (!ReadEmbeddedFileList(file, embedded, &refusal))
    {
        ClearScene();
        // Being over a limit is not damage: the file stays in place and no backup is tried.
        if (!refusal.empty())
        {
            SLVLogger::Error("Scene file refused, " + refusal + ": " + where);
            return false;
        }
        SLVLogger::Error("Scene file embedded files are damaged: " + where);
        return damaged();
    }

    mEmbeddedBlueprints.Clear();
    // Files before version 6 have no include byte and no blueprint section, so nothing may be read
    // from the file here.
    if (header.version < 6)
    {
        mIncludeBlueprints = true;
        GatherActivityBlueprintFiles();
        mMode.mSceneChanged = true;
    }
    else
    {
        uint8_t include = 0;
        file.LoadByte(include);
        mIncludeBlueprints = include != 0;
        if (mIncludeBlueprints && !ReadEmbeddedBlueprints(file))
        {
            SLVLogger::Error("Scene file carried blueprints are damaged: " + where);
            ClearScene();
            return damaged();
        }
    }
    // The embedded files were within the limit on their own; now they are tested together with the
    // blueprints. With a limit of 1024 MB, 900 MB of files and 200 MB of blueprints are refused.
    // This is the last check before anything is extracted.
    int64_t carried = 0;
    for (int32_t i = 0; i < mEmbeddedBlueprints.mItems.count; ++i)
        carried += mEmbeddedBlueprints.mItems.data[i]->mFile.GetSize();
    if (!EmbeddedSizeFits(embedded.totalBytes + carried, &refusal))
    {
        SLVLogger::Error("Scene file refused, " + refusal + ": " + where);
        ClearScene();
        return false;
    }
    WStringArray storedTextures;
    WStringArray newTextures;
    WStringArray storedSounds;
    WStringArray newSounds;
    ExtractEmbeddedFiles(embedded, storedTextures, newTextures, mNames.mFilePath, storedSounds, newSounds,
                         mNames.mFilePath);
    ExtractSceneBlueprints();
    // The scene is left cleared, with its names and header data set but no objects read.
    if (extractOnly)
        return true;

    ShowLoadingStage(mGameLinks, "Load objects start");
    // Drops the pairs whose name did not change, so that ReadScene gets just those to re-point: a,
    // b, c against a, b 2, c leaves b and b 2. Going backwards keeps a removal from shifting
    // entries not yet visited.
    for (auto [stored, renamed] : {std::pair{&storedTextures, &newTextures}, std::pair{&storedSounds, &newSounds}})
        if (stored->count == renamed->count)
            for (int32_t i = stored->count - 1; i >= 0; --i)
                if (stored->strings[size_t(i)] == renamed->strings[size_t(i)])
                {
                    stored->RemoveAt(i);
                    renamed->RemoveAt(i);
                }
    // Earlier reads may have run past the end without being an error, such as the count of an
    // absent sound section. With the mark cleared, the test further down speaks for the body and
    // day light alone.
    file.ClearReadPastEnd();
    ReadScene(file, &storedTextures, &newTextures, &storedSounds, &newSounds, mNames.mFilePath, mNames.mFilePath);
    mLists.mLayers.SelectLayer(0);
    mPeers.dayLight.mDayLight.CompleteFrameLoads();
    mPeers.dayLight.mDayLight.DropBakedData();
    // Reset before the flag is read, so that a scene without baked data does not keep an old path
    // and offset, from which SaveScene would fetch data.
    mPeers.dayLight.mDayLight.mDataSize = 0;
    mPeers.dayLight.mDayLight.mDataBaseOffset = 0;
    mPeers.dayLight.mDayLight.mScenePath.clear();
    uint8_t dayLight = 0;
    file.LoadByte(dayLight);
    if (!fragment && dayLight > 0)
    {
        const int32_t size = file.ReadInt();
        if (!CountFits(file, size, 1))
        {
            SLVLogger::Error("Scene file day-light data runs past its end: " + where);
            ClearScene();
            return damaged();
        }
        const int32_t start = file.GetPosition();
        mPeers.dayLight.mDayLight.mDataBaseOffset = start;
        mPeers.dayLight.mDayLight.mDataSize = size;
        mPeers.dayLight.mDayLight.Load(file, drivePath);
        // Moves to the end of the day-light data however much of it Load has read.
        file.Seek(start + size);
    }
    // One test for the whole body: reads that ran past the end of the data block show up here. The
    // activity's assemblies are created after it, so a damaged body does not get that far.
    if (file.ReadPastEnd())
    {
        SLVLogger::Error("Scene file body is damaged: " + where);
        ClearScene();
        return damaged();
    }
    if (read.mCreateActivityAssemblies)
        mPeers.setUp.CreateActivityAssemblies(gSLVOptions && gSLVOptions->mNoAssembliesMode);
    mPeers.services.SelectKelvanAssembly();
    return true;
}

void MarkSelectedAssembly(SceneLists& lists)
{
    // Does nothing when no assembly is selected, the index is out of range or the entry is null.
    AssemblyList& list = lists.mAssemblies;
    if (list.selected >= 0 && list.selected < list.count && list.data[list.selected])
        list.data[list.selected]->mSelectionBlink = 1;
}

}  // namespace SLV
