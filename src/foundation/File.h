// The engine's one persistence archive. Every saved object writes itself value
// by value through the typed operations below and reads itself back the same
// way. An archive is either binary (a growable little-endian byte buffer with
// one read/write position) or XML (a document with an element cursor, one
// element per value); the typed operations test the mode, so a saver never
// changes between the two. Records carry no length: a version byte first,
// then the fields in a fixed order.
//
// Reads never go past the bytes that are there: a read that does not fit logs
// "File - load value" (or "File - load buffer") and leaves its output alone.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

namespace SLV {

class LibraryItem;

class File
{
public:
    File();
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Back to an empty binary archive.
    void Clear();
    // Back to an empty XML archive ("root" element, cursor on it).
    void ClearXml();

    // Whole files; each returns true on success. Load keeps the current mode:
    // an archive prepared with ClearXml loads XML. Only regular files open: a
    // pipe or device is refused with a message, never waited on. A save
    // replaces the file as one step, so a failed save leaves the previous
    // file whole; the failure is said to the user once per file.
    bool Load(const std::u16string& drivePath);
    bool LoadFullPath(const std::u16string& fullPath);
    // count bytes from byte offset of a file, into a fresh binary buffer.
    bool LoadPart(const std::u16string& drivePath, int offset, int count);
    // count bytes of another binary archive from its position (advances it).
    bool LoadFromFile(File& source, int count);
    bool LoadFromFileAt(File& source, int offset, int count);
    bool Save(const std::u16string& drivePath);
    bool SaveFullPath(const std::u16string& fullPath);
    std::u16string GetPath() const { return mDrivePath; }

    // Writing: binary writes go to the position and make it the end.
    void SaveBool(bool value);
    void SaveChar(int8_t value);
    void SaveUChar(uint8_t value);
    void SaveInt(int32_t value);
    void SaveUInt(uint32_t value);
    void SaveFloat(float value);
    void SaveString(const std::string& text);
    // Cleans the name in place, then writes -1 (binary only) and the string.
    void SaveName(std::string& name);
    void SaveName(const std::string& name);
    // Raw bytes; binary form only.
    void SaveBytes(const void* bytes, int count);
    // Run-length coded bytes: marker 1, int32 count, int16-headed chunks. Binary only.
    void SaveBytesRLE(const void* bytes, int count);

    // Reading: a failed read logs its message and leaves out and the position
    // unchanged; the result tells whether the value was there.
    bool LoadBool(bool& out);
    bool LoadByte(uint8_t& out);
    bool LoadInt(int32_t& out);
    bool LoadUInt(uint32_t& out);
    bool LoadFloat(float& out);
    // Version bytes; 0 when missing.
    uint8_t ReadByte();
    int32_t ReadInt();
    float ReadFloat();
    bool LoadString(std::string& out);
    std::string ReadString();
    // Reads both the marked form (-1 and a string) and the old fixed 32-byte form.
    bool LoadName(std::string& out);
    std::string ReadName();
    bool LoadBytes(void* destination, int count);
    // Binary: an int32. XML: the "acnt" of the next list element, which is entered.
    bool LoadListCount(int& out);
    // Decodes exactly count bytes; false when the stored count differs or data is missing.
    bool LoadBytesRLE(void* destination, int count);
    bool SkipBytesRLE(int count);

    // Position and buffer (binary form).
    // Set once a read ran past the end (and reported it); kept until cleared or reloaded.
    bool ReadPastEnd() const { return mReadPastEnd; }
    void ClearReadPastEnd() { mReadPastEnd = false; }
    bool Seek(int position);
    int GetPosition() const;
    int GetSize() const { return mSize; }
    // Cuts the archive to its first size bytes (0 <= size <= current size).
    bool SetSize(int size);
    uint8_t* GetData();
    std::string GetBufferAsString();
    bool IsXmlMode() const { return mXmlMode; }
    // Room for n more bytes / for one more value.
    void Reserve(int n);
    void Grow();

    // XML form.
    void InitXmlNames();
    tinyxml2::XMLElement* AddXmlValue(const std::string& elementName, const std::string& text);
    void BeginXmlList(const std::string& elementName, int count);
    // A list element with the archive's own list name.
    void BeginXmlList(int count);
    void EndXmlList();
    void SaveFloatXml(float value);
    bool NextXmlElement();
    std::string ReadXmlText();
    bool LoadIntXml(int32_t& out);
    bool LoadFloatXml(float& out);
    // Before each item of a list being read in XML mode.
    bool XmlListHasItem();
    // After the last item of a list being read in XML mode.
    void LeaveXmlList();
    const std::string& GetXmlListName() const { return mListName; }

    // Packed-PNG container (bodies live with the container code).
    void WritePackedFileHeader(const std::string& typeText);
    int ReadLibraryItemHeader(LibraryItem* item, bool computeSHA1);
    bool LoadPackedFile(const std::u16string& drivePath, int* outType);

private:
    bool FitsRead(int count) const;
    bool Reallocate(int newCapacity);
    void WriteRaw(const void* bytes, int count);
    bool ReadRaw(void* destination, int count);
    bool PeekInt(int32_t& out) const;
    void SaveXmlValue(const std::string& text);
    bool CheckRLEHead(int count);
    void ReadFailed(const char* what) const;
    bool ParseXmlText(const std::string& text);
    std::string ReadXmlText(bool* moved);
    bool LoadXmlListCount(int& out);
    static int64_t ParseXmlInteger(const std::string& text);

    std::u16string mDrivePath;
    std::u16string mFullPath;
    uint8_t* mData = nullptr;
    int32_t mPosition = 0;
    mutable bool mReadPastEnd = false;
    int32_t mSize = 0;
    int32_t mCapacity = 0;
    int32_t mGrowStep = -1;
    bool mXmlMode = false;

    bool mNamesSet = false;
    std::string mYesText;
    std::string mNoText;
    std::string mItemName;
    std::string mListName;
    std::string mCountName;
    std::unique_ptr<tinyxml2::XMLDocument> mDocument;
    tinyxml2::XMLElement* mRoot = nullptr;
    tinyxml2::XMLElement* mCursor = nullptr;
    bool mEnterList = false;
    bool mSkipChildren = false;
};

// Reads a whole file as text; false when out is null or the file cannot be read.
bool ReadTextFile(const std::u16string& drivePath, std::string* out);
// Writes text as the whole file (no length prefix).
bool WriteTextFile(const std::u16string& drivePath, const std::string& text);

}  // namespace SLV
