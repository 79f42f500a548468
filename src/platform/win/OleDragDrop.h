// Stand-in for the Windows drag-and-drop objects the engine uses: data objects
// with their format and medium lists, format enumerators, drop targets and
// drop sources, with the same operations, result codes and reference counts.
// The program builds them itself from SDL's drop events (a data object of a
// file list and a text); the classes stay portable so that the intake reads a
// data object the same way whatever built it.
//
// Nothing here starts a drag towards other programs: SDL cannot, so DoDragDrop
// returns at once and keeps the data object of its last call for tests.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace SLV::win {

using HRESULT = int32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = int32_t(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = int32_t(0x80004002u);
inline constexpr HRESULT E_POINTER = int32_t(0x80004003u);
inline constexpr HRESULT E_FAIL = int32_t(0x80004005u);
inline constexpr HRESULT E_UNEXPECTED = int32_t(0x8000FFFFu);
inline constexpr HRESULT E_OUTOFMEMORY = int32_t(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = int32_t(0x80070057u);
inline constexpr HRESULT DV_E_FORMATETC = int32_t(0x80040064u);
inline constexpr HRESULT DV_E_CLIPFORMAT = int32_t(0x8004006Au);
inline constexpr HRESULT DV_E_DVASPECT = int32_t(0x8004006Bu);
inline constexpr HRESULT DRAGDROP_S_DROP = 0x00040100;
inline constexpr HRESULT DRAGDROP_S_CANCEL = 0x00040101;
inline constexpr HRESULT DRAGDROP_S_USEDEFAULTCURSORS = 0x00040102;

inline constexpr uint32_t DROPEFFECT_NONE = 0;
inline constexpr uint32_t DROPEFFECT_COPY = 1;

inline constexpr uint16_t CF_TEXT = 1;
inline constexpr uint16_t CF_HDROP = 15;

inline constexpr uint32_t DVASPECT_CONTENT = 1;
inline constexpr uint32_t TYMED_HGLOBAL = 1;
inline constexpr uint32_t TYMED_FILE = 2;
inline constexpr uint32_t TYMED_ISTREAM = 4;
inline constexpr uint32_t TYMED_ISTORAGE = 8;
inline constexpr uint32_t TYMED_GDI = 16;
inline constexpr uint32_t TYMED_MFPICT = 32;
inline constexpr uint32_t TYMED_ENHMF = 64;

inline constexpr uint32_t DATADIR_GET = 1;
inline constexpr uint32_t DATADIR_SET = 2;
inline constexpr uint32_t MK_LBUTTON = 1;

enum class Iid
{
    IUnknown,
    IDataObject,
    IEnumFORMATETC,
    IDropTarget,
    IDropSource,
    IStream,
};

class IUnknown
{
public:
    virtual HRESULT QueryInterface(Iid iid, void** out) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

// A movable global memory block; zero bytes when made with zeroInit.
struct GlobalBlock
{
    std::vector<uint8_t> mBytes;
};
using HGLOBAL = GlobalBlock*;
HGLOBAL GlobalAlloc(size_t size, bool zeroInit);
void GlobalFree(HGLOBAL block);
size_t GlobalSize(HGLOBAL block);

// The target-device block of a format; owned by the format that points at it.
struct DVTARGETDEVICE
{
    std::vector<uint8_t> mBytes;
};

struct FORMATETC
{
    uint16_t cfFormat = 0;
    DVTARGETDEVICE* ptd = nullptr;
    uint32_t dwAspect = DVASPECT_CONTENT;
    int32_t lindex = -1;
    uint32_t tymed = TYMED_HGLOBAL;
};

// A byte source read in pieces; Stat tells the size it announces.
class IStream : public IUnknown
{
public:
    virtual HRESULT Stat(uint64_t* size) = 0;
    virtual HRESULT Read(void* buffer, uint32_t count, uint32_t* read) = 0;
};

struct STGMEDIUM
{
    uint32_t tymed = 0;
    HGLOBAL hGlobal = nullptr;
    IStream* pstm = nullptr;
    IUnknown* pUnkForRelease = nullptr;
};

// Frees what the medium holds (the block, or a reference) and empties it.
void ReleaseStgMedium(STGMEDIUM* medium);
// A copy of a block; null for a null block.
HGLOBAL OleDuplicateData(HGLOBAL source, uint16_t format);

// Registered clipboard formats: the same name gives the same number, from
// 0xC000 up. The name of a standard format is empty.
uint16_t RegisterClipboardFormatW(const std::u16string& name);
std::u16string GetClipboardFormatNameW(uint16_t format);

class IEnumFORMATETC : public IUnknown
{
public:
    virtual HRESULT Next(uint32_t count, FORMATETC* out, uint32_t* fetched) = 0;
    virtual HRESULT Skip(uint32_t count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumFORMATETC** out) = 0;
};

class IDataObject : public IUnknown
{
public:
    virtual HRESULT GetData(const FORMATETC* format, STGMEDIUM* medium) = 0;
    virtual HRESULT GetDataHere(const FORMATETC* format, STGMEDIUM* medium) = 0;
    virtual HRESULT QueryGetData(const FORMATETC* format) = 0;
    virtual HRESULT GetCanonicalFormatEtc(const FORMATETC* in, FORMATETC* out) = 0;
    virtual HRESULT SetData(const FORMATETC* format, STGMEDIUM* medium, bool release) = 0;
    virtual HRESULT EnumFormatEtc(uint32_t direction, IEnumFORMATETC** out) = 0;
    virtual HRESULT DAdvise() = 0;
    virtual HRESULT DUnadvise() = 0;
    virtual HRESULT EnumDAdvise() = 0;
};

struct POINTL
{
    int32_t x = 0;
    int32_t y = 0;
};

class IDropTarget : public IUnknown
{
public:
    virtual HRESULT DragEnter(IDataObject* data, uint32_t keys, POINTL point, uint32_t* effect) = 0;
    virtual HRESULT DragOver(uint32_t keys, POINTL point, uint32_t* effect) = 0;
    virtual HRESULT DragLeave() = 0;
    virtual HRESULT Drop(IDataObject* data, uint32_t keys, POINTL point, uint32_t* effect) = 0;
};

class IDropSource : public IUnknown
{
public:
    virtual HRESULT QueryContinueDrag(bool escapePressed, uint32_t keys) = 0;
    virtual HRESULT GiveFeedback(uint32_t effect) = 0;
};

// A format list with a read position. Each entry owns a copy of its
// target-device block.
class SLV_EnumFormatEtc : public IEnumFORMATETC
{
public:
    // E_INVALIDARG for no formats, else S_OK with a new enumerator of one reference.
    static HRESULT Create(uint32_t count, const FORMATETC* formats, IEnumFORMATETC** out);

    HRESULT QueryInterface(Iid iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    HRESULT Next(uint32_t count, FORMATETC* out, uint32_t* fetched) override;
    HRESULT Skip(uint32_t count) override;
    HRESULT Reset() override;
    HRESULT Clone(IEnumFORMATETC** out) override;

    // The embedded list of a data object: appended and removed in place.
    SLV_EnumFormatEtc() = default;
    ~SLV_EnumFormatEtc() override;
    void Append(const FORMATETC& format);
    void RemoveAt(size_t index);
    const std::vector<FORMATETC>& Formats() const { return mFormats; }

private:
    int32_t mRefs = 1;
    uint32_t mPosition = 0;
    std::vector<FORMATETC> mFormats;
};

// A copy of a format with its own target-device block; FreeFormat frees it.
FORMATETC CopyFormat(const FORMATETC& format);
void FreeFormat(FORMATETC& format);

class SLV_DataObject : public IDataObject
{
public:
    // One reference, held by the caller.
    SLV_DataObject() = default;

    HRESULT QueryInterface(Iid iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    HRESULT GetData(const FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT GetDataHere(const FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT QueryGetData(const FORMATETC* format) override;
    HRESULT GetCanonicalFormatEtc(const FORMATETC* in, FORMATETC* out) override;
    HRESULT SetData(const FORMATETC* format, STGMEDIUM* medium, bool release) override;
    HRESULT EnumFormatEtc(uint32_t direction, IEnumFORMATETC** out) override;
    HRESULT DAdvise() override { return E_UNEXPECTED; }
    HRESULT DUnadvise() override { return E_UNEXPECTED; }
    HRESULT EnumDAdvise() override { return E_UNEXPECTED; }

    // Helpers for the builders of data objects: a format kept as a global
    // block of these bytes, or as a stream.
    HRESULT SetBytes(uint16_t format, const void* bytes, size_t size);
    HRESULT SetStream(uint16_t format, IStream* stream);

private:
    ~SLV_DataObject() override;
    // Index of the first held format that serves the request, or -1.
    int32_t Find(const FORMATETC& format) const;

    std::atomic<int32_t> mRefs{1};
    SLV_EnumFormatEtc mFormats;
    std::vector<STGMEDIUM*> mMedia;
};

// Copies a medium: blocks are duplicated, interfaces shared with a new reference.
HRESULT CopyMedium(STGMEDIUM* destination, const STGMEDIUM* source, const FORMATETC* format);

// A stream over bytes held in memory. It may announce more bytes than it
// holds, as a broken source can.
class MemoryStream : public IStream
{
public:
    MemoryStream(std::string bytes, uint64_t announced);
    HRESULT QueryInterface(Iid iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    HRESULT Stat(uint64_t* size) override;
    HRESULT Read(void* buffer, uint32_t count, uint32_t* read) override;

private:
    ~MemoryStream() override = default;
    std::atomic<int32_t> mRefs{1};
    std::string mBytes;
    uint64_t mAnnounced;
    size_t mPosition = 0;
};

// A file list block as the shell builds it: a 20-byte header (list offset,
// point, non-client flag, wide flag) followed by the list.
inline constexpr uint32_t DropFilesHeaderSize = 20;
// The block of a NUL-separated list of wide paths, closed by two NULs.
std::string MakeDropFilesBlock(const std::u16string& paths);
// The NUL-separated list of a file list block, read only inside the block.
std::u16string ReadDropFilesBlock(const uint8_t* bytes, size_t size);

// What the game does when the drop target is told of a drag. The drop target
// keeps the order of the steps; the sink holds the dragged files and tells
// the game.
class DropTargetSink
{
public:
    virtual ~DropTargetSink() = default;
    // Clears the flags and empties the file list.
    virtual void ClearDrag() = 0;
    virtual void SetOver(bool over) = 0;
    virtual void SetDropped(bool dropped) = 0;
    virtual void SetPoint(POINTL point) = 0;
    virtual bool IsDataRead() const = 0;
    virtual void ReadDataObject(IDataObject& data) = 0;
    virtual bool IsAnySupported() const = 0;
    virtual void OnDragEnter(void* window) = 0;
    virtual void OnDragOver(void* window, POINTL point) = 0;
    virtual void OnDragLeave(void* window) = 0;
    virtual void OnDrop(void* window, POINTL point) = 0;
};

class SLV_DropTarget : public IDropTarget
{
public:
    // One reference.
    SLV_DropTarget(void* window, DropTargetSink& sink) : mWindow(window), mSink(sink) {}

    HRESULT QueryInterface(Iid iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    HRESULT DragEnter(IDataObject* data, uint32_t keys, POINTL point, uint32_t* effect) override;
    HRESULT DragOver(uint32_t keys, POINTL point, uint32_t* effect) override;
    HRESULT DragLeave() override;
    HRESULT Drop(IDataObject* data, uint32_t keys, POINTL point, uint32_t* effect) override;

private:
    ~SLV_DropTarget() override = default;
    uint32_t Effect() const;

    int32_t mRefs = 1;
    void* mWindow;
    DropTargetSink& mSink;
};

// The long form of an existing path (here the path itself); false when
// nothing is there or the path is longer than bufferLength characters.
bool GetLongPathNameW(const std::u16string& path, std::u16string& out, size_t bufferLength);

// Start and stop of the drag-and-drop services; the window's target is kept
// with a reference until RevokeDragDrop or OleUninitialize.
HRESULT OleInitialize();
void OleUninitialize();
HRESULT RegisterDragDrop(void* window, IDropTarget* target);
HRESULT RevokeDragDrop(void* window);
// The target registered on the window, null when none.
IDropTarget* GetRegisteredDropTarget(void* window);

// Starts no drag here: returns S_OK at once with effect DROPEFFECT_NONE.
HRESULT DoDragDrop(IDataObject* data, IDropSource* source, uint32_t allowed, uint32_t* effect);
// The data object of the last DoDragDrop, with a reference the caller
// releases; null when there was none since the last take.
IDataObject* TakeLastDragDataForTest();

}  // namespace SLV::win
