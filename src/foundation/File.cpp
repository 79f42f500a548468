// Binary form of the archive, whole-file load and save, and the typed
// operations that pick the binary or the XML form. The XML half is in
// FileXml.cpp.
//
// Reads are bounded by `mSize`, never by the reserved part of the buffer, so
// a read can only return bytes that were loaded or written. Every length and
// count taken from the data is checked against the bytes that remain before
// anything is allocated, copied or filled.
#include "foundation/File.h"

#include "foundation/Drives.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinFile.h"

#include <tinyxml2.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

// Numbers are copied between memory and the buffer byte for byte, with no swapping anywhere in
// this file, so a big-endian build would silently write and expect another format. It is refused
// at compile time instead.
static_assert(std::endian::native == std::endian::little, "the archive stores little-endian values");

namespace SLV {

namespace {

constexpr int OldNameLength = 32;
// The longest chunk an int16 header can describe: a run of 32768 is stored as 32767, and a literal
// of 32768 as -32768. A larger value would overflow the header.
constexpr int RleMaxChunk = 32768;
constexpr int RleMinRun = 8;

void LogOutOfMemory()
{
    LogLine("SLV Out Of Memory! (File)");
}

// A full path for messages; a NUL (refused, never opened) shows as "?".
std::string ShownPath(const std::u16string& path)
{
    std::string shown = WStringToString(path);
    std::replace(shown.begin(), shown.end(), '\0', '?');
    return shown;
}

// Opens a file for reading through the platform's regular-file-only open. A
// missing file is said by the result alone; anything else (a pipe, a device,
// no permission) also gets a message.
FILE* OpenForReading(const std::u16string& fullPath)
{
    int error = 0;
    FILE* stream = win::OpenFile(fullPath, "rb", &error);
    // ENOTDIR counts as missing too, since it means that a folder part of the path is no folder.
    // An empty path also fails without a message.
    if (!stream && !fullPath.empty() && error != ENOENT && error != ENOTDIR)
        SLVLogger::Error("File load failed: " + ShownPath(fullPath) + " (" + win::DescribeFileError(error) + ")");
    return stream;
}

}  // namespace

File::File() : mDocument(std::make_unique<tinyxml2::XMLDocument>())
{
}

File::~File()
{
    std::free(mData);
}

void File::Clear()
{
    mDrivePath.clear();
    mFullPath.clear();
    std::free(mData);
    mData = nullptr;
    mPosition = 0;
    mReadPastEnd = false;
    mSize = 0;
    mCapacity = 0;
    mGrowStep = -1;
    mXmlMode = false;
    // This destroys the nodes that mRoot and mCursor point into, so both must be reset along with
    // it.
    mDocument->Clear();
    mRoot = nullptr;
    mCursor = nullptr;
    mEnterList = false;
    mSkipChildren = false;
}

// --- Buffer -----------------------------------------------------------------

bool File::Reallocate(int newCapacity)
{
    // A realloc to zero bytes may free the block while mData still points at it, so such sizes
    // never get there.
    if (newCapacity <= 0)
        return false;
    void* grown = std::realloc(mData, size_t(newCapacity));
    if (!grown)
    {
        // The old buffer stays valid and keeps its contents.
        LogOutOfMemory();
        return false;
    }
    mData = static_cast<uint8_t*>(grown);
    // Only the capacity changes here. Callers set mSize and mPosition themselves.
    mCapacity = newCapacity;
    return true;
}

void File::Grow()
{
    if (mXmlMode)
        return;
    // A fixed step below 4096 is raised for good; a negative step means doubling.
    if (mGrowStep >= 0 && mGrowStep < 4096)
        mGrowStep = 4096;
    int64_t capacity = mCapacity;
    // With the default step of -1 a capacity of 0 becomes 4096, then 8192, then 16384. The sums
    // are 64-bit, so doubling cannot overflow before the cap at INT_MAX.
    int64_t wanted = mGrowStep < 0 ? std::max(2 * capacity, capacity + 4096) : capacity + mGrowStep;
    wanted = std::min<int64_t>(wanted, INT_MAX);
    if (wanted <= capacity)
    {
        LogOutOfMemory();
        return;
    }
    Reallocate(int(wanted));
}

void File::Reserve(int n)
{
    if (mXmlMode || n <= 0)
        return;
    int64_t capacity = mCapacity;
    // Room is counted from the capacity, not from the position, so n more bytes fit wherever the
    // position is. With capacity 4096 and n 10000 the candidates are 8192, 8192 and 14096, and the
    // last wins. The cap at INT_MAX can leave less than n, which is why callers test the room
    // again.
    int64_t wanted = mGrowStep < 0 ? std::max({2 * capacity, capacity + 4096, capacity + n})
                                   : capacity + std::max(n, 4096);
    wanted = std::min<int64_t>(wanted, INT_MAX);
    if (wanted <= capacity)
    {
        LogOutOfMemory();
        return;
    }
    Reallocate(int(wanted));
}

void File::WriteRaw(const void* bytes, int count)
{
    if (count <= 0)
        return;
    if (mCapacity - mPosition < count)
    {
        // Small values take the plain growth step, which adds at least 4096 bytes below the cap;
        // larger blocks must name their size.
        if (count <= 4)
            Grow();
        else
            Reserve(count);
        // A failed allocation drops the value rather than write past the buffer.
        if (mCapacity - mPosition < count)
            return;
    }
    std::memcpy(mData + mPosition, bytes, size_t(count));
    mPosition += count;
    // Writing in the middle drops what followed: with 100 bytes stored, a seek to 10 and a 4-byte
    // write leave a size of 14.
    mSize = mPosition;
}

bool File::FitsRead(int count) const
{
    // Subtracting avoids the overflow that mPosition + count could give for a huge count read from
    // the data. It relies on mPosition never being above mSize.
    return count >= 0 && mSize - mPosition >= count;
}

void File::ReadFailed(const char* what) const
{
    // The flag is mutable so that const readers can set it. It stays set through later good reads,
    // so a caller can load a whole record and test once at the end.
    mReadPastEnd = true;
    SLVLogger::Error(what);
}

bool File::ReadRaw(void* destination, int count)
{
    if (!FitsRead(count))
    {
        ReadFailed("File - load value");
        return false;
    }
    std::memcpy(destination, mData + mPosition, size_t(count));
    mPosition += count;
    return true;
}

// Looks at the next int without moving or reporting. LoadString and LoadName use it to decide what
// lies ahead before they consume anything.
bool File::PeekInt(int32_t& out) const
{
    if (!FitsRead(4))
        return false;
    std::memcpy(&out, mData + mPosition, 4);
    return true;
}

bool File::Seek(int position)
{
    if (mXmlMode)
        return false;
    // A position equal to mSize is valid: it is the end, where the next write appends.
    if (position < 0 || position > mSize)
    {
        SLVLogger::Warning("File - wrong seek");
        return false;
    }
    mPosition = position;
    return true;
}

int File::GetPosition() const
{
    return mXmlMode ? 0 : mPosition;
}

bool File::SetSize(int size)
{
    if (mXmlMode || size < 0 || size > mSize)
        return false;
    mSize = size;
    // Pulls the position back inside the cut, which keeps it at or below mSize as FitsRead needs.
    // The capacity stays, so later writes can reuse the room.
    mPosition = std::min(mPosition, mSize);
    return true;
}

uint8_t* File::GetData()
{
    return mXmlMode ? nullptr : mData;
}

std::string File::GetBufferAsString()
{
    if (mXmlMode || mSize <= 0)
        return {};
    std::string text(size_t(mSize), '\0');
    // The copy goes through the normal read path, so the position is left at the end of the buffer
    // afterwards.
    Seek(0);
    LoadBytes(text.data(), mSize);
    return text;
}

// --- Whole files ------------------------------------------------------------

bool File::Load(const std::u16string& drivePath)
{
    bool loaded = LoadFullPath(ResolvePath(drivePath));
    // Set after the load because a binary load runs Clear, which empties mDrivePath.
    mDrivePath = drivePath;
    return loaded;
}

bool File::LoadFullPath(const std::u16string& fullPath)
{
    // Taken before clearing, since Clear switches the archive back to binary and the mode would be
    // lost.
    bool xml = mXmlMode;
    if (xml)
        ClearXml();
    else
        Clear();
    mFullPath = fullPath;

    FILE* stream = OpenForReading(fullPath);
    if (!stream)
        return false;
    // Stays -1 when the seek fails, and the range test below then refuses the file.
    long length = -1;
    if (std::fseek(stream, 0, SEEK_END) == 0)
        length = std::ftell(stream);
    bool fits = length >= 0 && length <= INT_MAX && std::fseek(stream, 0, SEEK_SET) == 0;

    std::string text;
    size_t got = 0;
    if (fits && xml)
    {
        text.resize(size_t(length));
        got = std::fread(text.data(), 1, size_t(length), stream);
    }
    else if (fits && length > 0)
    {
        if (!Reallocate(int(length)))
        {
            std::fclose(stream);
            return false;
        }
        mSize = int(length);
        got = std::fread(mData, 1, size_t(length), stream);
    }
    std::fclose(stream);
    mPosition = 0;

    // An empty file succeeds in binary mode: nothing is allocated, and 0 bytes read equals a
    // length of 0.
    if (fits && got == size_t(length))
        return xml ? ParseXmlText(text) : true;

    SLVLogger::Error("File load failed: " + WStringToString(fullPath));
    // Nothing of a short read is kept, so every later read fails.
    mSize = 0;
    // The block is still owned through mData. A capacity of 0 makes the next write reallocate it
    // first, and Clear or the destructor frees it.
    mCapacity = 0;
    return false;
}

bool File::LoadPart(const std::u16string& drivePath, int offset, int count)
{
    if (mXmlMode)
        return false;
    Clear();
    mFullPath = ResolvePath(drivePath);
    mDrivePath = drivePath;
    if (offset < 0)
        return false;
    // Asking for nothing succeeds with an empty archive, and the file is not even opened, so this
    // says nothing about whether it exists.
    if (count <= 0)
        return true;

    FILE* stream = OpenForReading(mFullPath);
    if (!stream)
        return false;
    long length = -1;
    if (std::fseek(stream, 0, SEEK_END) == 0)
        length = std::ftell(stream);
    // The end of the part is summed in 64 bits, as offset plus count may exceed an int. A part
    // that reaches past the end of the file is refused whole rather than shortened.
    if (length < int64_t(offset) + count || std::fseek(stream, offset, SEEK_SET) != 0 || !Reallocate(count))
    {
        std::fclose(stream);
        return false;
    }
    mSize = count;
    size_t got = std::fread(mData, 1, size_t(count), stream);
    std::fclose(stream);
    mPosition = 0;
    if (got == size_t(count))
        return true;

    SLVLogger::Error("File load failed: " + WStringToString(mFullPath));
    mSize = 0;
    mCapacity = 0;
    return false;
}

bool File::LoadFromFile(File& source, int count)
{
    // An archive cannot load from itself, because resizing its buffer would disturb the bytes
    // still to be copied.
    if (count < 1 || mXmlMode || source.mXmlMode || &source == this)
        return false;
    // Tested before the buffer is touched, so a request that is too long leaves both archives as
    // they were.
    if (source.mSize - source.mPosition < count)
        return false;
    if (!Reallocate(count))
        return false;
    mCapacity = count;
    mSize = count;
    mPosition = 0;
    return source.LoadBytes(mData, count);
}

bool File::LoadFromFileAt(File& source, int offset, int count)
{
    // This moves the source even if the size test after it fails. It also guarantees a
    // non-negative offset for that test.
    if (!source.Seek(offset))
        return false;
    if (int64_t(source.mSize) < int64_t(offset) + count)
        return false;
    return LoadFromFile(source, count);
}

bool File::Save(const std::u16string& drivePath)
{
    std::u16string fullPath = ResolvePath(drivePath);
    // Stored before saving because SaveFullPath falls back to it as the name in its message when
    // the resolved path is empty.
    mDrivePath = drivePath;
    mFullPath = fullPath;
    return SaveFullPath(fullPath);
}

bool File::SaveFullPath(const std::u16string& fullPath)
{
    mFullPath = fullPath;
    int error;
    if (mXmlMode)
    {
        tinyxml2::XMLPrinter printer(nullptr, false);
        mDocument->Print(&printer);
        // CStrSize counts the closing NUL, which must not end up in the file, hence the one byte
        // less.
        error = win::WriteFileAtomic(fullPath, printer.CStr(), size_t(std::max(printer.CStrSize() - 1, 0)));
    }
    else
        error = win::WriteFileAtomic(fullPath, mData, size_t(std::max(mSize, 0)));
    if (error == 0)
        return true;
    // The previous file is untouched; the user hears of it once per file.
    std::u16string key = fullPath.empty() ? mDrivePath : fullPath;
    ReportFileProblem(key, "File write failed: " + ShownPath(key) + " (" + win::DescribeFileError(error) + ")");
    return false;
}

bool ReadTextFile(const std::u16string& drivePath, std::string* out)
{
    if (!out)
        return false;
    File file;
    // On failure the caller's text is left as it was; it is replaced only after the whole file is
    // in memory.
    if (!file.Load(drivePath))
        return false;
    *out = file.GetBufferAsString();
    return true;
}

bool WriteTextFile(const std::u16string& drivePath, const std::string& text)
{
    File file;
    // Empty text writes nothing into the buffer, and Save then produces an empty file.
    file.SaveBytes(text.data(), int(std::min<size_t>(text.size(), INT_MAX)));
    return file.Save(drivePath);
}

// --- Writing ----------------------------------------------------------------

void File::SaveBool(bool value)
{
    if (mXmlMode)
        return SaveXmlValue(value ? mYesText : mNoText);
    uint8_t byte = value ? 1 : 0;
    WriteRaw(&byte, 1);
}

void File::SaveChar(int8_t value)
{
    if (mXmlMode)
        return SaveXmlValue(IntToString(value));
    WriteRaw(&value, 1);
}

void File::SaveUChar(uint8_t value)
{
    if (mXmlMode)
        return SaveXmlValue(IntToString(value));
    WriteRaw(&value, 1);
}

void File::SaveInt(int32_t value)
{
    if (mXmlMode)
        return SaveXmlValue(IntToString(value));
    WriteRaw(&value, 4);
}

void File::SaveUInt(uint32_t value)
{
    if (mXmlMode)
        return SaveXmlValue(UIntToString(value));
    WriteRaw(&value, 4);
}

void File::SaveFloat(float value)
{
    if (mXmlMode)
        return SaveFloatXml(value);
    WriteRaw(&value, 4);
}

void File::SaveString(const std::string& text)
{
    if (mXmlMode)
        return SaveXmlValue(text);
    // Leaves room for the 4-byte length, so n + 4 below cannot overflow an int.
    if (text.size() > size_t(INT_MAX) - 4)
    {
        LogOutOfMemory();
        return;
    }
    int32_t n = int32_t(text.size());
    // Length and text get their room together. Otherwise a failed allocation between them could
    // leave a length with no text behind it. "abc" takes 7 bytes: the int 3, then the three
    // characters, with no terminator.
    if (mCapacity - mPosition < n + 4)
    {
        Reserve(n + 4);
        if (mCapacity - mPosition < n + 4)
            return;
    }
    WriteRaw(&n, 4);
    WriteRaw(text.data(), n);
}

void File::SaveName(std::string& name)
{
    CleanName(name);
    // No string length is negative, so -1 tells LoadName that a length-prefixed string follows and
    // not the old fixed field.
    if (!mXmlMode)
        SaveInt(-1);
    SaveString(name);
}

void File::SaveName(const std::string& name)
{
    std::string clean = name;
    // The copy is not const, so this picks the overload that cleans in place; passing name itself
    // would call this function again without end.
    SaveName(clean);
}

void File::SaveBytes(const void* bytes, int count)
{
    if (mXmlMode || count <= 0 || !bytes)
        return;
    WriteRaw(bytes, count);
}

// A header h of 0 or more means h + 1 copies of the one byte after it; a negative h means -h
// literal bytes follow. Ten zero bytes and then "ab" become header 9 with one zero byte, and
// header -2 with the two letters: 7 bytes after the 5-byte head.
void File::SaveBytesRLE(const void* bytes, int count)
{
    if (mXmlMode)
        return;
    SaveChar(1);
    SaveInt(count);
    if (count <= 0 || !bytes)
        return;
    const uint8_t* b = static_cast<const uint8_t*>(bytes);
    auto writeHeader = [this](int header) {
        int16_t h = int16_t(header);
        WriteRaw(&h, 2);
    };
    int p = 0;
    while (p < count)
    {
        int rest = count - p;
        // Fewer than 8 bytes are left, too few for the run test below, so the tail goes out as one
        // last chunk. A single remaining byte counts as equal and is written with header 0.
        if (rest < RleMinRun)
        {
            bool same = std::all_of(b + p, b + count, [&](uint8_t v) { return v == b[p]; });
            if (same)
            {
                writeHeader(rest - 1);
                WriteRaw(b + p, 1);
            }
            else
            {
                writeHeader(-rest);
                WriteRaw(b + p, rest);
            }
            break;
        }
        // Ends the chunk at 32768 bytes; a longer run simply continues in the next chunk.
        int limit = std::min(count, p + RleMaxChunk);
        uint8_t v = b[p];
        if (std::all_of(b + p, b + p + RleMinRun, [v](uint8_t x) { return x == v; }))
        {
            int length = RleMinRun;
            while (p + length < limit && b[p + length] == v)
                ++length;
            writeHeader(length - 1);
            WriteRaw(&v, 1);
            p += length;
            continue;
        }
        // A literal runs until a stretch of 8 equal bytes begins, which then
        // becomes the next run.
        int end = limit;
        // Counts the equal bytes that end at q, starting with b[p] itself.
        int stretch = 1;
        for (int q = p + 1; q < limit; ++q)
        {
            if (b[q] != b[q - 1])
                stretch = 1;
            else if (++stretch == RleMinRun)
            {
                // Steps back to where the equal stretch began. With 1, 2 and then eight 5s, the
                // count reaches 8 at offset 9, so the literal ends at offset 2. It cannot be
                // empty, since eight equal bytes right at p were taken as a run above, and so the
                // loop always advances.
                end = q - (RleMinRun - 1);
                break;
            }
        }
        int length = end - p;
        writeHeader(-length);
        WriteRaw(b + p, length);
        p += length;
    }
}

// --- Reading ----------------------------------------------------------------

bool File::LoadBool(bool& out)
{
    if (mXmlMode)
    {
        bool moved = false;
        // Text other than mYesText reads as false, not just mNoText.
        out = ReadXmlText(&moved) == mYesText;
        return moved;
    }
    uint8_t byte;
    if (!ReadRaw(&byte, 1))
        return false;
    // SaveBool writes 0 or 1, but a byte of another non-zero value is accepted as true.
    out = byte != 0;
    return true;
}

bool File::LoadByte(uint8_t& out)
{
    if (mXmlMode)
    {
        bool moved = false;
        out = uint8_t(ParseXmlInteger(ReadXmlText(&moved)));
        return moved;
    }
    return ReadRaw(&out, 1);
}

bool File::LoadInt(int32_t& out)
{
    if (mXmlMode)
        return LoadIntXml(out);
    return ReadRaw(&out, 4);
}

bool File::LoadUInt(uint32_t& out)
{
    if (mXmlMode)
    {
        bool moved = false;
        out = uint32_t(ParseXmlInteger(ReadXmlText(&moved)));
        return moved;
    }
    return ReadRaw(&out, 4);
}

bool File::LoadFloat(float& out)
{
    if (mXmlMode)
        return LoadFloatXml(out);
    return ReadRaw(&out, 4);
}

uint8_t File::ReadByte()
{
    // A failed binary read leaves this 0 in place, so a missing value looks like a stored 0.
    // ReadPastEnd tells them apart.
    uint8_t value = 0;
    LoadByte(value);
    return value;
}

int32_t File::ReadInt()
{
    int32_t value = 0;
    LoadInt(value);
    return value;
}

float File::ReadFloat()
{
    float value = 0.0f;
    LoadFloat(value);
    return value;
}

bool File::LoadString(std::string& out)
{
    if (mXmlMode)
    {
        out = ReadXmlText();
        return true;
    }
    int32_t n;
    if (!PeekInt(n))
    {
        ReadFailed("File - load value");
        return false;
    }
    // A negative length, such as the -1 that SaveName writes first, is refused without a message
    // and with the position still on it.
    if (n < 0)
        return false;
    mPosition += 4;
    if (!FitsRead(n))
    {
        ReadFailed("File - load value");
        return false;
    }
    out.assign(reinterpret_cast<const char*>(mData + mPosition), size_t(n));
    mPosition += n;
    return true;
}

std::string File::ReadString()
{
    std::string text;
    LoadString(text);
    return text;
}

bool File::LoadName(std::string& out)
{
    if (mXmlMode)
    {
        out = ReadString();
        CleanName(out);
        return true;
    }
    int32_t marker = 0;
    // With fewer than 4 bytes left the peek fails quietly and the old form is tried, whose
    // LoadBytes then reports the failure.
    if (PeekInt(marker) && marker == -1)
    {
        mPosition += 4;
        std::string text;
        if (!LoadString(text))
            return false;
        out = std::move(text);
    }
    else
    {
        // The old fixed form: 32 bytes, zero-padded.
        char field[OldNameLength];
        if (!LoadBytes(field, OldNameLength))
            return false;
        // A name that fills all 32 bytes has no closing zero, so the search must stop at the
        // field's end.
        out.assign(field, strnlen(field, OldNameLength));
    }
    CleanName(out);
    return true;
}

std::string File::ReadName()
{
    std::string name;
    LoadName(name);
    // LoadName returns before its own cleaning when a read fails; this puts the still empty name
    // through CleanName as well.
    CleanName(name);
    return name;
}

bool File::LoadBytes(void* destination, int count)
{
    if (mXmlMode || count < 0)
        return false;
    if (!FitsRead(count))
    {
        ReadFailed("File - load buffer");
        return false;
    }
    // Zero bytes is a valid request, but either pointer may then be null, which memcpy does not
    // allow.
    if (count > 0)
        std::memcpy(destination, mData + mPosition, size_t(count));
    mPosition += count;
    return true;
}

bool File::LoadListCount(int& out)
{
    if (mXmlMode)
        return LoadXmlListCount(out);
    int32_t count;
    if (!LoadInt(count))
        return false;
    // Every item takes at least one byte, so a larger count cannot be real and
    // must not size an array.
    if (count < 0 || count > mSize - mPosition)
    {
        SLVLogger::Error("File - bad list count");
        // With 0 here a caller that ignores the result loops over nothing. With 10 bytes left
        // after the count, 10 passes and 11 is refused. If the count itself is missing, out keeps
        // its old value.
        out = 0;
        return false;
    }
    out = count;
    return true;
}

bool File::CheckRLEHead(int count)
{
    if (mXmlMode)
        return false;
    // Past the end ReadByte gives 0, so a missing marker fails here just like a wrong one. The
    // bytes read by this check are not given back on failure.
    if (ReadByte() != 1)
        return false;
    int32_t stored;
    if (!LoadInt(stored))
        return false;
    return stored == count;
}

bool File::LoadBytesRLE(void* destination, int count)
{
    if (!CheckRLEHead(count))
        return false;
    // Chunks are decoded straight into the caller's memory, so a failure part way leaves its first
    // bytes already overwritten.
    uint8_t* out = static_cast<uint8_t*>(destination);
    int filled = 0;
    while (filled < count)
    {
        int16_t header;
        if (!ReadRaw(&header, 2))
            return false;
        // Widened to int before negating, because 32768 does not fit an int16. Header 9 gives 10
        // bytes and header -2 gives 2. The length is at least 1, so each chunk brings the loop
        // closer to its end.
        int length = header < 0 ? -int(header) : int(header) + 1;
        // A chunk may never fill past the bytes asked for.
        if (length > count - filled)
        {
            SLVLogger::Error("File - load buffer");
            return false;
        }
        if (header < 0)
        {
            if (!LoadBytes(out + filled, length))
                return false;
        }
        else
        {
            uint8_t value;
            if (!ReadRaw(&value, 1))
                return false;
            std::memset(out + filled, value, size_t(length));
        }
        filled += length;
    }
    return true;
}

// The head holds the decoded size, not the encoded one, so the only way past the block is to walk
// it chunk by chunk, under the same limits as LoadBytesRLE.
bool File::SkipBytesRLE(int count)
{
    if (!CheckRLEHead(count))
        return false;
    int walked = 0;
    while (walked < count)
    {
        int16_t header;
        if (!ReadRaw(&header, 2))
            return false;
        int length = header < 0 ? -int(header) : int(header) + 1;
        if (length > count - walked)
        {
            SLVLogger::Error("File - load buffer");
            return false;
        }
        if (header < 0)
        {
            // Same as Seek(position + length), without overflowing near 2 GB.
            if (!FitsRead(length))
            {
                SLVLogger::Warning("File - wrong seek");
                return false;
            }
            mPosition += length;
        }
        else
        {
            uint8_t value;
            // The value is read only to step over it; a run takes one byte here however long it
            // is.
            if (!ReadRaw(&value, 1))
                return false;
        }
        walked += length;
    }
    return true;
}

}  // namespace SLV
