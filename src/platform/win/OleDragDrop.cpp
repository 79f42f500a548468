/*
 * Keeps dragged data in reference-counted objects and passes drag events on to the game. A builder
 * fills a data object through SetBytes or SetStream, which both end in SetData; a reader asks for
 * it through QueryGetData, EnumFormatEtc and GetData. File lists travel as one block that
 * MakeDropFilesBlock writes and ReadDropFilesBlock parses. The drop target turns each drag event
 * into an ordered series of sink calls. Registered targets and the last dragged object live in one
 * process-wide record, and RegisterDragDrop refuses targets until OleInitialize has run.
 */
#include "platform/win/OleDragDrop.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>

#include "platform/win/WinApi.h"

namespace SLV::win {

HGLOBAL GlobalAlloc(size_t size, bool)
{
    // Blocks are always zeroed: a reader never sees stale bytes.
    HGLOBAL block = new (std::nothrow) GlobalBlock;
    if (block)
        block->mBytes.assign(size, 0);
    return block;
}

void GlobalFree(HGLOBAL block)
{
    delete block;
}

size_t GlobalSize(HGLOBAL block)
{
    return block ? block->mBytes.size() : 0;
}

void ReleaseStgMedium(STGMEDIUM* medium)
{
    if (!medium)
        return;
    // With pUnkForRelease set, that object answers for the contents, so only its reference is
    // dropped and the block or stream is not touched here.
    if (medium->pUnkForRelease)
        medium->pUnkForRelease->Release();
    else if (medium->tymed == TYMED_ISTREAM || medium->tymed == TYMED_ISTORAGE)
    {
        if (medium->pstm)
            medium->pstm->Release();
    }
    else
        GlobalFree(medium->hGlobal);
    *medium = STGMEDIUM();
}

HGLOBAL OleDuplicateData(HGLOBAL source, uint16_t)
{
    if (!source)
        return nullptr;
    HGLOBAL copy = new (std::nothrow) GlobalBlock;
    if (copy)
        copy->mBytes = source->mBytes;
    return copy;
}

namespace {

std::map<std::u16string, uint16_t>& RegisteredFormats()
{
    static std::map<std::u16string, uint16_t> formats;
    return formats;
}

}  // namespace

uint16_t RegisterClipboardFormatW(const std::u16string& name)
{
    if (name.empty())
        return 0;
    auto& formats = RegisteredFormats();
    auto found = formats.find(name);
    if (found != formats.end())
        return found->second;
    // Numbers follow the count of names: the first gets 0xC000, the second 0xC001. This stays
    // unique only because entries are never removed from the map.
    const uint16_t format = uint16_t(0xC000 + formats.size());
    formats.emplace(name, format);
    return format;
}

std::u16string GetClipboardFormatNameW(uint16_t format)
{
    // The map is keyed by name, so finding a number means walking all entries. The result is cut
    // to 256 characters and is empty for a number that was never registered.
    for (const auto& [name, number] : RegisteredFormats())
        if (number == format)
            return name.substr(0, 256);
    return std::u16string();
}

FORMATETC CopyFormat(const FORMATETC& format)
{
    FORMATETC copy = format;
    // The plain struct copy shares the ptd pointer. Without a block of its own, freeing both
    // formats would delete the same block twice.
    if (format.ptd)
        copy.ptd = new DVTARGETDEVICE(*format.ptd);
    return copy;
}

void FreeFormat(FORMATETC& format)
{
    delete format.ptd;
    format.ptd = nullptr;
}

// The enumerator.

HRESULT SLV_EnumFormatEtc::Create(uint32_t count, const FORMATETC* formats, IEnumFORMATETC** out)
{
    if (count == 0 || !formats || !out)
        return E_INVALIDARG;
    auto* enumerator = new (std::nothrow) SLV_EnumFormatEtc;
    if (!enumerator)
        return E_OUTOFMEMORY;
    // Append deep-copies each format, so the caller's array may change or go away afterwards.
    for (uint32_t i = 0; i < count; ++i)
        enumerator->Append(formats[i]);
    *out = enumerator;
    return S_OK;
}

SLV_EnumFormatEtc::~SLV_EnumFormatEtc()
{
    for (FORMATETC& format : mFormats)
        FreeFormat(format);
}

void SLV_EnumFormatEtc::Append(const FORMATETC& format)
{
    mFormats.push_back(CopyFormat(format));
}

void SLV_EnumFormatEtc::RemoveAt(size_t index)
{
    if (index >= mFormats.size())
        return;
    // FORMATETC has no destructor, so erasing the entry alone would leak its target-device block.
    FreeFormat(mFormats[index]);
    mFormats.erase(mFormats.begin() + std::ptrdiff_t(index));
}

HRESULT SLV_EnumFormatEtc::QueryInterface(Iid iid, void** out)
{
    if (!out)
        return E_INVALIDARG;
    if (iid == Iid::IUnknown || iid == Iid::IEnumFORMATETC)
    {
        // The reference added here belongs to the caller, who must release it. An unsupported
        // interface gives a null pointer and adds none.
        AddRef();
        *out = static_cast<IEnumFORMATETC*>(this);
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

uint32_t SLV_EnumFormatEtc::AddRef()
{
    return uint32_t(++mRefs);
}

uint32_t SLV_EnumFormatEtc::Release()
{
    // The count is kept in a local because the members are gone once the object has deleted
    // itself.
    const int32_t left = --mRefs;
    if (left == 0)
        delete this;
    return uint32_t(left);
}

// Hands out up to count formats from the read position on. Each copy owns its ptd, which the
// caller frees with FreeFormat. With 3 formats and the position at 2, asking for 5 copies 1, sets
// fetched to 1 and returns S_FALSE.
HRESULT SLV_EnumFormatEtc::Next(uint32_t count, FORMATETC* out, uint32_t* fetched)
{
    uint32_t copied = 0;
    while (out && copied < count && mPosition < mFormats.size())
        out[copied++] = CopyFormat(mFormats[mPosition++]);
    if (fetched)
        *fetched = copied;
    return copied == count ? S_OK : S_FALSE;
}

HRESULT SLV_EnumFormatEtc::Skip(uint32_t count)
{
    // The sum is taken in 64 bits so a huge count cannot wrap. With 3 formats and the position at
    // 1, skipping 2 ends at 3 with S_OK; skipping 3 also stops at 3 but returns S_FALSE.
    const uint64_t position = uint64_t(mPosition) + count;
    mPosition = uint32_t(std::min<uint64_t>(position, mFormats.size()));
    return position > mFormats.size() ? S_FALSE : S_OK;
}

HRESULT SLV_EnumFormatEtc::Reset()
{
    mPosition = 0;
    return S_OK;
}

HRESULT SLV_EnumFormatEtc::Clone(IEnumFORMATETC** out)
{
    if (!out)
        return E_INVALIDARG;
    return Create(uint32_t(mFormats.size()), mFormats.data(), out);
}

// The data object.

SLV_DataObject::~SLV_DataObject()
{
    // Only the media are freed here; the embedded format list frees its own entries in its
    // destructor.
    for (STGMEDIUM* medium : mMedia)
    {
        ReleaseStgMedium(medium);
        delete medium;
    }
}

HRESULT SLV_DataObject::QueryInterface(Iid iid, void** out)
{
    if (!out)
        return E_POINTER;
    if (iid == Iid::IUnknown || iid == Iid::IDataObject)
    {
        AddRef();
        *out = static_cast<IDataObject*>(this);
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

uint32_t SLV_DataObject::AddRef()
{
    return uint32_t(++mRefs);
}

uint32_t SLV_DataObject::Release()
{
    const int32_t left = --mRefs;
    if (left == 0)
        delete this;
    return uint32_t(left);
}

int32_t SLV_DataObject::Find(const FORMATETC& format) const
{
    const std::vector<FORMATETC>& formats = mFormats.Formats();
    // The format number and aspect must be equal, but tymed is a bit mask where one shared bit is
    // enough: a request for 5 (HGLOBAL or ISTREAM) matches an entry held as 1, since 5 & 1 is 1.
    // lindex and ptd are not compared.
    for (size_t i = 0; i < formats.size(); ++i)
        if (formats[i].cfFormat == format.cfFormat && formats[i].dwAspect == format.dwAspect &&
            (formats[i].tymed & format.tymed) != 0)
            return int32_t(i);
    return -1;
}

// The destination's old contents are overwritten without being released, so it must come in empty.
// GetData resets it first and SetData passes a fresh record.
HRESULT CopyMedium(STGMEDIUM* destination, const STGMEDIUM* source, const FORMATETC* format)
{
    if (!destination || !source || !format)
        return E_INVALIDARG;
    switch (source->tymed)
    {
    case TYMED_HGLOBAL:
    case TYMED_FILE:
    case TYMED_GDI:
    case TYMED_MFPICT:
    case TYMED_ENHMF:
        destination->hGlobal = OleDuplicateData(source->hGlobal, format->cfFormat);
        // A null block copies to null without error; only a null copy of a real block means memory
        // ran out.
        if (source->hGlobal && !destination->hGlobal)
            return E_OUTOFMEMORY;
        break;
    case TYMED_ISTREAM:
    case TYMED_ISTORAGE:
        destination->pstm = source->pstm;
        if (destination->pstm)
            destination->pstm->AddRef();
        break;
    default: break;
    }
    destination->tymed = source->tymed;
    destination->pUnkForRelease = source->pUnkForRelease;
    if (destination->pUnkForRelease)
        destination->pUnkForRelease->AddRef();
    return S_OK;
}

HRESULT SLV_DataObject::GetData(const FORMATETC* format, STGMEDIUM* medium)
{
    if (!format || !medium)
        return E_INVALIDARG;
    // The index is valid for both lists, because mFormats and mMedia are kept in step. When
    // nothing matches, the caller's medium is left as it was.
    const int32_t index = Find(*format);
    if (index < 0)
        return DV_E_FORMATETC;
    *medium = STGMEDIUM();
    return CopyMedium(medium, mMedia[size_t(index)], &mFormats.Formats()[size_t(index)]);
}

HRESULT SLV_DataObject::GetDataHere(const FORMATETC*, STGMEDIUM*)
{
    return E_NOTIMPL;
}

HRESULT SLV_DataObject::QueryGetData(const FORMATETC* format)
{
    if (!format)
        return E_INVALIDARG;
    if ((format->dwAspect & DVASPECT_CONTENT) == 0)
        return DV_E_DVASPECT;
    return Find(*format) >= 0 ? S_OK : DV_E_CLIPFORMAT;
}

HRESULT SLV_DataObject::GetCanonicalFormatEtc(const FORMATETC*, FORMATETC* out)
{
    if (out)
        out->ptd = nullptr;
    return E_NOTIMPL;
}

// Stores a medium under a format, replacing a held one that Find matches. With release true and
// S_OK, the object takes over the contents and the caller must not free them; on failure they
// remain the caller's. With release false the object keeps its own copy or reference.
HRESULT SLV_DataObject::SetData(const FORMATETC* format, STGMEDIUM* medium, bool release)
{
    if (!format || !medium)
        return E_INVALIDARG;
    if (medium->tymed != format->tymed)
        return E_FAIL;
    // The replaced entry leaves both lists at the same index and the new one goes to the end:
    // setting A again on A, B gives B, A. The same format held on another kind of medium, such as
    // a stream beside a block, does not match and stays.
    const int32_t held = Find(*format);
    if (held >= 0)
    {
        mFormats.RemoveAt(size_t(held));
        ReleaseStgMedium(mMedia[size_t(held)]);
        delete mMedia[size_t(held)];
        mMedia.erase(mMedia.begin() + held);
    }
    // Entry i of one list describes entry i of the other. With unequal lengths, GetData would pair
    // a format with the wrong medium.
    if (mFormats.Formats().size() != mMedia.size())
        return E_FAIL;
    mFormats.Append(*format);
    auto* record = new (std::nothrow) STGMEDIUM;
    HRESULT result = record ? S_OK : E_OUTOFMEMORY;
    if (record && release)
        *record = *medium;
    else if (record)
        result = CopyMedium(record, medium, format);
    // The format was appended before its medium existed, so it is taken off again to keep the
    // lists equally long. The caller sees E_FAIL whatever the cause.
    if (result != S_OK)
    {
        delete record;
        mFormats.RemoveAt(mFormats.Formats().size() - 1);
        return E_FAIL;
    }
    mMedia.push_back(record);
    return S_OK;
}

HRESULT SLV_DataObject::EnumFormatEtc(uint32_t direction, IEnumFORMATETC** out)
{
    if (!out)
        return E_INVALIDARG;
    if (direction != DATADIR_GET)
        return E_NOTIMPL;
    // The enumerator gets its own copies, so a later SetData does not change it. An object without
    // formats yields E_INVALIDARG, as Create rejects a count of 0.
    const std::vector<FORMATETC>& formats = mFormats.Formats();
    return SLV_EnumFormatEtc::Create(uint32_t(formats.size()), formats.data(), out);
}

HRESULT SLV_DataObject::SetBytes(uint16_t format, const void* bytes, size_t size)
{
    FORMATETC entry;
    entry.cfFormat = format;
    STGMEDIUM medium;
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = GlobalAlloc(size, true);
    if (!medium.hGlobal)
        return E_OUTOFMEMORY;
    // With size 0 nothing is copied and bytes may be null; the format is then held as an empty
    // block.
    if (size > 0)
        std::memcpy(medium.hGlobal->mBytes.data(), bytes, size);
    // Passing true hands the block over without a second copy. If SetData fails, the block is
    // still ours and must be freed here.
    const HRESULT result = SetData(&entry, &medium, true);
    if (result != S_OK)
        ReleaseStgMedium(&medium);
    return result;
}

HRESULT SLV_DataObject::SetStream(uint16_t format, IStream* stream)
{
    FORMATETC entry;
    entry.cfFormat = format;
    entry.tymed = TYMED_ISTREAM;
    STGMEDIUM medium;
    medium.tymed = TYMED_ISTREAM;
    medium.pstm = stream;
    // Passing false makes CopyMedium add a reference, so the caller keeps and later releases its
    // own.
    return SetData(&entry, &medium, false);
}

// The memory stream.

MemoryStream::MemoryStream(std::string bytes, uint64_t announced) : mBytes(std::move(bytes)), mAnnounced(announced) {}

HRESULT MemoryStream::QueryInterface(Iid iid, void** out)
{
    if (!out)
        return E_POINTER;
    if (iid == Iid::IUnknown || iid == Iid::IStream)
    {
        AddRef();
        *out = static_cast<IStream*>(this);
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

uint32_t MemoryStream::AddRef()
{
    return uint32_t(++mRefs);
}

uint32_t MemoryStream::Release()
{
    const int32_t left = --mRefs;
    if (left == 0)
        delete this;
    return uint32_t(left);
}

HRESULT MemoryStream::Stat(uint64_t* size)
{
    if (!size)
        return E_INVALIDARG;
    *size = mAnnounced;
    return S_OK;
}

HRESULT MemoryStream::Read(void* buffer, uint32_t count, uint32_t* read)
{
    // Capping n at what is left keeps mPosition within the bytes, so the subtraction cannot wrap.
    // With 10 bytes and the position at 8, a read of 4 copies 2 and returns S_FALSE.
    const size_t n = std::min<size_t>(count, mBytes.size() - mPosition);
    if (n > 0)
        std::memcpy(buffer, mBytes.data() + mPosition, n);
    mPosition += n;
    if (read)
        *read = uint32_t(n);
    return n == count ? S_OK : S_FALSE;
}

// File list blocks.

std::string MakeDropFilesBlock(const std::u16string& paths)
{
    // The 4 extra zero bytes are the two closing wide NULs. A list of 3 characters takes 20 + 6 +
    // 4 = 30 bytes.
    std::string block(DropFilesHeaderSize + 2 * paths.size() + 4, '\0');
    const uint32_t offset = DropFilesHeaderSize;
    const uint32_t wide = 1;
    std::memcpy(&block[0], &offset, 4);
    std::memcpy(&block[16], &wide, 4);
    std::memcpy(&block[DropFilesHeaderSize], paths.data(), 2 * paths.size());
    return block;
}

std::u16string ReadDropFilesBlock(const uint8_t* bytes, size_t size)
{
    if (!bytes || size < DropFilesHeaderSize)
        return std::u16string();
    uint32_t offset = 0;
    uint32_t wide = 0;
    std::memcpy(&offset, bytes, 4);
    std::memcpy(&wide, bytes + 16, 4);
    // The offset comes from the block itself, so it is checked against the size before anything is
    // read through it.
    if (offset >= size)
        return std::u16string();
    std::u16string list;
    if (wide)
    {
        // Up to the first double NUL, or the block's end.
        for (size_t at = offset; at + 1 < size; at += 2)
        {
            // Joins two bytes, low byte first. A single NUL is kept as a separator and a second
            // one in a row ends the list, so a, NUL, b, NUL, NUL comes back as a, NUL, b once the
            // trailing NUL is stripped below. An odd last byte is ignored.
            const char16_t c = char16_t(bytes[at] | (bytes[at + 1] << 8));
            if (c == 0 && !list.empty() && list.back() == 0)
                break;
            list.push_back(c);
        }
    }
    else
    {
        for (size_t at = offset; at < size; ++at)
        {
            // Each narrow byte becomes one character of the same value, with no code page
            // conversion.
            const char16_t c = char16_t(bytes[at]);
            if (c == 0 && !list.empty() && list.back() == 0)
                break;
            list.push_back(c);
        }
    }
    while (!list.empty() && list.back() == 0)
        list.pop_back();
    return list;
}

// The drop target.

HRESULT SLV_DropTarget::QueryInterface(Iid iid, void** out)
{
    if (!out)
        return E_POINTER;
    if (iid == Iid::IUnknown || iid == Iid::IDropTarget)
    {
        AddRef();
        *out = static_cast<IDropTarget*>(this);
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

uint32_t SLV_DropTarget::AddRef()
{
    return uint32_t(++mRefs);
}

uint32_t SLV_DropTarget::Release()
{
    const int32_t left = --mRefs;
    if (left == 0)
        delete this;
    return uint32_t(left);
}

uint32_t SLV_DropTarget::Effect() const
{
    return mSink.IsAnySupported() ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

HRESULT SLV_DropTarget::DragEnter(IDataObject* data, uint32_t, POINTL point, uint32_t* effect)
{
    // Clearing comes first so that nothing from an earlier drag remains. The effect is worked out
    // only after the data had its chance to be read, and the sink is told last.
    mSink.ClearDrag();
    mSink.SetOver(true);
    mSink.SetPoint(point);
    if (data && !mSink.IsDataRead())
        mSink.ReadDataObject(*data);
    if (effect)
        *effect = Effect();
    mSink.OnDragEnter(mWindow);
    return S_OK;
}

HRESULT SLV_DropTarget::DragOver(uint32_t, POINTL point, uint32_t* effect)
{
    mSink.SetOver(true);
    mSink.SetDropped(false);
    mSink.SetPoint(point);
    const uint32_t result = Effect();
    if (effect)
        *effect = result;
    mSink.OnDragOver(mWindow, point);
    // The result code depends on the effect too: a drag with nothing supported returns
    // E_UNEXPECTED, though the sink is still told.
    return result == DROPEFFECT_COPY ? S_OK : E_UNEXPECTED;
}

HRESULT SLV_DropTarget::DragLeave()
{
    mSink.ClearDrag();
    mSink.OnDragLeave(mWindow);
    return S_OK;
}

HRESULT SLV_DropTarget::Drop(IDataObject* data, uint32_t, POINTL point, uint32_t* effect)
{
    // Unlike DragEnter this does not clear the sink, so files read on entry are still there and
    // the data is read only if that has not happened yet.
    mSink.SetOver(false);
    mSink.SetDropped(true);
    mSink.SetPoint(point);
    if (data && !mSink.IsDataRead())
        mSink.ReadDataObject(*data);
    if (effect)
        *effect = Effect();
    mSink.OnDrop(mWindow, point);
    return S_OK;
}

bool GetLongPathNameW(const std::u16string& path, std::u16string& out, size_t bufferLength)
{
    // The length must stay below bufferLength: with 260, a path of 259 characters passes and one
    // of 260 fails. On failure out is not changed.
    if (path.size() >= bufferLength || GetPathKind(path) == PathKind::None)
        return false;
    out = path;
    return true;
}

// Start, stop and the drag out.

namespace {

struct DragDropServices
{
    bool mStarted = false;
    // Each target here holds one reference, dropped by RevokeDragDrop or OleUninitialize.
    std::map<void*, IDropTarget*> mTargets;
    IDataObject* mLastDragData = nullptr;
};

DragDropServices& Services()
{
    static DragDropServices services;
    return services;
}

}  // namespace

HRESULT OleInitialize()
{
    // This is a flag and not a count, so one OleUninitialize ends the services however often they
    // were started.
    Services().mStarted = true;
    return S_OK;
}

void OleUninitialize()
{
    DragDropServices& services = Services();
    for (auto& [window, target] : services.mTargets)
        target->Release();
    services.mTargets.clear();
    if (services.mLastDragData)
        services.mLastDragData->Release();
    services.mLastDragData = nullptr;
    services.mStarted = false;
}

HRESULT RegisterDragDrop(void* window, IDropTarget* target)
{
    DragDropServices& services = Services();
    if (!services.mStarted)
        return E_UNEXPECTED;
    if (!window || !target)
        return E_INVALIDARG;
    // A window keeps its first target; it must be revoked before another can be registered.
    if (services.mTargets.count(window))
        return E_FAIL;
    target->AddRef();
    services.mTargets[window] = target;
    return S_OK;
}

HRESULT RevokeDragDrop(void* window)
{
    DragDropServices& services = Services();
    auto found = services.mTargets.find(window);
    if (found == services.mTargets.end())
        return E_INVALIDARG;
    found->second->Release();
    services.mTargets.erase(found);
    return S_OK;
}

IDropTarget* GetRegisteredDropTarget(void* window)
{
    auto& targets = Services().mTargets;
    auto found = targets.find(window);
    // No reference is added, so the pointer is good only while the target stays registered, unless
    // the caller adds its own.
    return found == targets.end() ? nullptr : found->second;
}

HRESULT DoDragDrop(IDataObject* data, IDropSource*, uint32_t, uint32_t* effect)
{
    DragDropServices& services = Services();
    // The old object is released before the new one gains a reference. If both are the same
    // object, the caller's own reference keeps it alive in between.
    if (services.mLastDragData)
        services.mLastDragData->Release();
    services.mLastDragData = data;
    if (data)
        data->AddRef();
    if (effect)
        *effect = DROPEFFECT_NONE;
    return S_OK;
}

IDataObject* TakeLastDragDataForTest()
{
    IDataObject* data = Services().mLastDragData;
    // Clearing the pointer passes the stored reference to the caller; otherwise the next
    // DoDragDrop or OleUninitialize would release it a second time.
    Services().mLastDragData = nullptr;
    return data;
}

}  // namespace SLV::win
