/*
 * Turns a drag's data object into a list of files with sniffed kinds, which the rest of the editor
 * reaches through gDropFiles. ReadDataObject walks the offered formats, then either adds one
 * in-memory file from the drag's own bytes or passes a path list to AddFilesFromList, which reads
 * from disk. Both routes make entries through NewFile before checking them, so a refused file
 * stays listed with mSupported false. The GetFirst getters look only at the first supported entry.
 * Reading adds to the list, so files of an earlier drag stay until Clear or Reset runs.
 */
#include "editor/DropFiles.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "foundation/PackedFile.h"
#include "foundation/PathText.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "platform/win/OleDragDrop.h"
#include "platform/win/WinApi.h"

namespace SLV {

DropFiles* gDropFiles = nullptr;

DropFiles::DropFiles()
{
    mFiles.selected = -1;
    gDropFiles = this;
}

DropFiles::~DropFiles()
{
    mFiles.DeleteAll();
    // The pointer is cleared only if it still names this object, since a later constructed
    // instance would have taken it over.
    if (gDropFiles == this)
        gDropFiles = nullptr;
}

void DropFiles::Clear()
{
    mFiles.DeleteAll();
    mFiles.selected = -1;
}

void DropFiles::Reset()
{
    mOver = mDropped = mDataRead = mAnySupported = mCopied = false;
    Clear();
}

DroppedFile* DropFiles::NewFile()
{
    DroppedFile* file = mFiles.AddNew();
    mFiles.selected = -1;
    return file;
}

// The returned pointer belongs to mFiles and dies with the next Clear or Reset.
const DroppedFile* DropFiles::GetFirstSupported() const
{
    for (int32_t i = 0; i < mFiles.count; ++i)
        if (mFiles.data[i]->mSupported)
            return mFiles.data[i];
    return nullptr;
}

std::string DropFiles::GetTypeName() const
{
    return FileTypeName(GetFirstKind());
}

// Kind 0 means no supported file, the same value that marks an unrecognised file.
int32_t DropFiles::GetFirstKind() const
{
    const DroppedFile* file = GetFirstSupported();
    return file ? file->mKind : 0;
}

std::u16string DropFiles::GetFirstPath() const
{
    const DroppedFile* file = GetFirstSupported();
    return file ? file->mFullPath : std::u16string();
}

std::u16string DropFiles::GetFirstItemName() const
{
    const DroppedFile* file = GetFirstSupported();
    return file ? file->mItemName : std::u16string();
}

namespace {

std::u16string FormatName(uint16_t format)
{
    return win::GetClipboardFormatNameW(format);
}

// The file name a dragged text names: a picture's address or path of at
// least five characters; empty otherwise.
std::u16string TextName(const uint8_t* bytes, size_t size)
{
    // The size is 0 for a medium that is not a global block, so this also keeps bytes from being
    // read then.
    if (size <= 4)
        return std::u16string();
    std::string text(reinterpret_cast<const char*>(bytes), size);
    if (text.back() == '\0')
        text.pop_back();
    text = text.substr(0, text.find('\0'));
    for (char& c : text)
        if (c == '/')
            c = '\\';
    // Decoding comes after the slashes are turned, so an escaped %2F yields a forward slash here;
    // the cut below therefore looks for both kinds.
    text = PercentDecode(text);
    if (GetExtensionUpper(text) != "PNG")
        return std::u16string();
    // Only the file name: a web address or a path gives its last part.
    const std::u16string wide = StringToWString(text);
    const size_t cut = wide.find_last_of(u"\\/:*?\"<>|");
    const std::u16string name = cut == std::u16string::npos ? wide : wide.substr(cut + 1);
    return name.size() >= 5 ? name : std::u16string();
}

}  // namespace

void DropFiles::ReadDataObject(win::IDataObject& data)
{
    std::u16string pathList;
    bool havePaths = false;
    File scratch;
    bool haveContent = false;
    std::u16string textName;
    bool haveTextName = false;

    win::IEnumFORMATETC* formats = nullptr;
    if (data.EnumFormatEtc(win::DATADIR_GET, &formats) == win::S_OK && formats)
    {
        win::FORMATETC format;
        // Content together with a text name wins over any path list below, so the walk can stop
        // once both are found.
        while (!(haveContent && haveTextName) && formats->Next(1, &format, nullptr) == win::S_OK)
        {
            const std::u16string name = FormatName(format.cfFormat);
            win::STGMEDIUM medium;
            const bool got = data.GetData(&format, &medium) == win::S_OK;
            // Released before the failure check so that both outcomes free it; only cfFormat is
            // used afterwards.
            win::FreeFormat(format);
            if (!got)
                continue;
            const uint8_t* bytes = medium.hGlobal ? medium.hGlobal->mBytes.data() : nullptr;
            const size_t size = medium.tymed == win::TYMED_HGLOBAL ? win::GlobalSize(medium.hGlobal) : 0;
            if (format.cfFormat == win::CF_TEXT && !haveTextName)
            {
                textName = TextName(bytes, size);
                haveTextName = !textName.empty();
            }
            else if (format.cfFormat == win::CF_HDROP)
            {
                // Replaces a path taken earlier from FileNameW, which names a single file,
                // whichever order the formats come in.
                pathList = win::ReadDropFilesBlock(bytes, size);
                havePaths = true;
            }
            else if (name == u"FileNameW" && !havePaths)
            {
                std::u16string path;
                // Characters are low byte first, so 0x41 0x00 is 'A'. The i + 1 bound ignores an
                // odd last byte, and the block need not end in a NUL.
                for (size_t i = 0; i + 1 < size; i += 2)
                {
                    const char16_t c = char16_t(bytes[i] | (bytes[i + 1] << 8));
                    if (c == 0)
                        break;
                    path.push_back(c);
                }
                std::u16string longPath;
                if (win::GetLongPathNameW(path, longPath, 1024))
                {
                    pathList = longPath;
                    havePaths = true;
                }
            }
            else if (name == u"FileContents" && !haveContent)
            {
                if (medium.tymed == win::TYMED_HGLOBAL && size > 0 && int64_t(size) <= mMaxFileSize)
                {
                    scratch.SaveBytes(bytes, int(size));
                    haveContent = true;
                }
                else if (medium.tymed == win::TYMED_ISTREAM && medium.pstm)
                {
                    uint64_t announced = 0;
                    if (medium.pstm->Stat(&announced) == win::S_OK && announced > 0 &&
                        int64_t(announced) <= mMaxFileSize)
                    {
                        std::string buffer(size_t(announced), '\0');
                        uint32_t read = 0;
                        medium.pstm->Read(buffer.data(), uint32_t(announced), &read);
                        // A stream may deliver fewer bytes than it announced, so only the count
                        // actually read is saved.
                        if (read > 0)
                        {
                            scratch.SaveBytes(buffer.data(), int(read));
                            haveContent = true;
                        }
                    }
                }
            }
            // The bytes pointer refers to this medium's memory, so the release must follow every
            // branch that reads it.
            win::ReleaseStgMedium(&medium);
        }
        formats->Release();
    }

    // Content without a text name gives way to a path list, and gets a made-up dated name only
    // when there are no paths either. A text name without content adds nothing.
    if (haveContent)
    {
        if (haveTextName)
            AddVirtualFile(textName, scratch);
        else if (havePaths)
            AddFilesFromList(pathList);
        else
            AddVirtualFile(u"Dropped File " + GetDateTimeWString() + u"." + GetContentFormatName(scratch), scratch);
    }
    else if (havePaths)
        AddFilesFromList(pathList);

    // Set even when nothing usable was found; mAnySupported tells the two cases apart.
    mDataRead = true;
    mAnySupported = GetFirstSupported() != nullptr;
}

void DropFiles::AddVirtualFile(const std::u16string& name, File& content)
{
    DroppedFile* file = NewFile();
    if (!file)
        return;
    file->mFullPath = name;
    content.Seek(0);
    file->mKind = GetFileKindW(content, &file->mItemName);
    // The entry stays listed under its name, without content and unsupported.
    if (file->mKind == 0)
        return;
    file->mContent.SaveBytes(content.GetData(), content.GetSize());
    file->mInMemory = true;
    file->mSupported = true;
}

namespace {

// The first and last bytes of a file, which say whether it can be of a kind.
bool ReadFileEnds(const std::u16string& path, int64_t size, std::string& head, std::string& tail)
{
    FILE* f = win::OpenFile(path, "rb");
    if (!f)
        return false;
    // In a file shorter than either limit the head and tail overlap. The tail is never longer than
    // the file, so the seek offset below cannot be negative.
    head.assign(size_t(std::min<int64_t>(size, KindHeadBytes)), '\0');
    tail.assign(size_t(std::min<int64_t>(size, KindTailBytes)), '\0');
    bool ok = std::fread(head.data(), 1, head.size(), f) == head.size();
    ok = ok && fseeko(f, off_t(size - int64_t(tail.size())), SEEK_SET) == 0 &&
         std::fread(tail.data(), 1, tail.size(), f) == tail.size();
    std::fclose(f);
    return ok;
}

}  // namespace

void DropFiles::AddFilesFromList(const std::u16string& list)
{
    // What this drop holds so far; files past the cap are listed, not read.
    int64_t held = 0;
    for (int32_t i = 0; i < mFiles.count; ++i)
        held += mFiles.data[i]->mContent.GetSize();
    int32_t overCap = 0;
    std::u16string firstOver;
    size_t position = 0;
    while (position < list.size())
    {
        std::u16string path = GetNextNulItemW(list, position);
        if (path.empty())
            continue;
        for (char16_t& c : path)
            if (c == u'/')
                c = u'\\';
        path = CollapsePathDots(path);
        std::u16string longPath;
        if (win::GetLongPathNameW(path, longPath, 1024))
            path = longPath;
        // Added before the checks, so folders, oversized files and failed reads still appear in
        // the list.
        DroppedFile* file = NewFile();
        if (!file)
            continue;
        file->mFullPath = path;
        if (win::GetPathKind(path) != win::PathKind::File)
            continue;
        std::error_code error;
        const auto size = std::filesystem::file_size(win::NativePath(path), error);
        if (error || int64_t(size) > mMaxFileSize)
            continue;
        // Refused by its ends, a file of no kind is never read whole.
        std::string head, tail;
        if (!ReadFileEnds(path, int64_t(size), head, tail) || !MayBeOfAKind(int64_t(size), head, tail))
            continue;
        // With 900 MB held, a 200 MB file passes the 1024 MB cap and is skipped, but a later 100
        // MB file is still taken, hence continue and not break.
        if (held + int64_t(size) > mMaxDropSize)
        {
            if (overCap++ == 0)
                firstOver = path;
            continue;
        }
        if (!file->mContent.LoadFullPath(path))
            continue;
        file->mKind = GetFileKindW(file->mContent, &file->mItemName);
        file->mSupported = file->mKind != 0;
        file->mContent.Seek(0);
        // Bytes of an unrecognised file are dropped before the sum below, so they do not use up
        // the drop's allowance.
        if (!file->mSupported)
            file->mContent.Clear();
        held += file->mContent.GetSize();
    }
    // One message covers the whole list; the shift turns bytes into megabytes, 1 << 30 giving
    // 1024.
    if (overCap > 0)
        SLVLogger::Error("Drop: " + std::to_string(overCap) + " of the dragged files are not taken, the drop would hold " +
                         "more than " + std::to_string(mMaxDropSize >> 20) + " MB (the first: " +
                         WStringToString(firstOver) + ")");
}

}  // namespace SLV
