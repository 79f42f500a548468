/*
 * Checks the clipboard and drag objects through the calls a drop target would make: listing
 * formats, asking for data, reading streams and unpacking file lists. Much of it is about
 * ownership. Objects start with one reference held by the test, a data object adds its own to a
 * stream it is given, and whatever is handed out must be released by the receiver, so the counts
 * at the end show a leak or a release too many. The rest covers refusals and blocks that are cut
 * short or point outside themselves.
 */
#include "platform/win/OleDragDrop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace SLV::win {
namespace {

// The reference count of an object, read without changing it.
uint32_t RefsOf(IUnknown* object)
{
    // Release returns the count left after it, so the pair gives the current count and leaves it
    // as it was.
    object->AddRef();
    return object->Release();
}

FORMATETC Format(uint16_t format, uint32_t tymed = TYMED_HGLOBAL)
{
    FORMATETC entry;
    entry.cfFormat = format;
    entry.tymed = tymed;
    return entry;
}

TEST(OleEnumFormatEtc, CloneResetSkipAndNextKeepTheirPositions)
{
    FORMATETC formats[3] = {Format(CF_TEXT), Format(CF_HDROP), Format(RegisterClipboardFormatW(u"FileName"))};
    DVTARGETDEVICE device{{1, 2, 3}};
    // Only the middle format has a target device, so one call to Next copies an entry without a
    // block and one with it.
    formats[1].ptd = &device;
    IEnumFORMATETC* enumerator = nullptr;
    ASSERT_EQ(SLV_EnumFormatEtc::Create(3, formats, &enumerator), S_OK);
    IEnumFORMATETC* none = nullptr;
    // An empty list is refused, and the out pointer stays null.
    EXPECT_EQ(SLV_EnumFormatEtc::Create(0, formats, &none), E_INVALIDARG);
    EXPECT_EQ(none, nullptr);

    FORMATETC got[2];
    uint32_t fetched = 0;
    ASSERT_EQ(enumerator->Next(2, got, &fetched), S_OK);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(got[1].cfFormat, CF_HDROP);
    // Each copy owns its own target-device block.
    ASSERT_NE(got[1].ptd, nullptr);
    EXPECT_NE(got[1].ptd, &device);
    EXPECT_EQ(got[1].ptd->mBytes, device.mBytes);
    // Entries from Next belong to the caller, who frees the target-device block along with them.
    FreeFormat(got[0]);
    FreeFormat(got[1]);

    IEnumFORMATETC* clone = nullptr;
    ASSERT_EQ(enumerator->Clone(&clone), S_OK);
    ASSERT_EQ(clone->Next(1, got, &fetched), S_OK);
    EXPECT_EQ(got[0].cfFormat, CF_TEXT) << "a clone starts at the first format";
    FreeFormat(got[0]);

    // Two of the three formats were taken, so skipping five runs out: it returns S_FALSE and stops
    // at the end, where Next finds nothing. fetched is set to 7 first to show that Next writes the
    // 0 itself.
    EXPECT_EQ(enumerator->Skip(5), S_FALSE);
    fetched = 7;
    EXPECT_EQ(enumerator->Next(1, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(enumerator->Reset(), S_OK);
    // Skipping exactly as many as there are is still a full success; only asking for more gives
    // S_FALSE.
    EXPECT_EQ(enumerator->Skip(3), S_OK);

    void* out = nullptr;
    EXPECT_EQ(enumerator->QueryInterface(Iid::IDataObject, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    // The clone and the original are counted apart, so each goes with its own single release.
    EXPECT_EQ(clone->Release(), 0u);
    EXPECT_EQ(enumerator->Release(), 0u);
}

TEST(OleDataObject, SetDataReplacesAHeldFormatAndReleasesItsMedium)
{
    auto* data = new SLV_DataObject;
    auto* first = new MemoryStream("first", 5);
    auto* second = new MemoryStream("second", 6);
    const uint16_t contents = RegisterClipboardFormatW(u"FileContents");
    ASSERT_EQ(data->SetStream(contents, first), S_OK);
    EXPECT_EQ(RefsOf(first), 2u) << "a copied medium shares the stream";
    ASSERT_EQ(data->SetStream(contents, second), S_OK);
    EXPECT_EQ(RefsOf(first), 1u) << "the replaced medium was released";

    // The request accepts either of two storages, and the object answers with the one it holds,
    // the stream.
    const FORMATETC request = Format(contents, TYMED_ISTREAM | TYMED_HGLOBAL);
    STGMEDIUM medium;
    ASSERT_EQ(data->GetData(&request, &medium), S_OK);
    EXPECT_EQ(medium.pstm, second);
    // GetData added a reference for the receiver. Giving it back leaves two: the test's own and
    // the data object's.
    ReleaseStgMedium(&medium);
    EXPECT_EQ(RefsOf(second), 2u);

    IEnumFORMATETC* formats = nullptr;
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
    FORMATETC got;
    uint32_t fetched = 0;
    EXPECT_EQ(formats->Next(2, &got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 1u) << "one format held after the replacement";
    formats->Release();
    data->Release();
    // The data object let go of its stream when it was destroyed, which leaves the test's
    // reference alone.
    EXPECT_EQ(RefsOf(second), 1u);
    first->Release();
    second->Release();
}

TEST(OleDataObject, RequestsThatDoNotMatchAreRefused)
{
    auto* data = new SLV_DataObject;
    // The 6 bytes are the five letters and the closing NUL, which is what lets the result be read
    // as a C string further down.
    ASSERT_EQ(data->SetBytes(CF_TEXT, "a.png", 6), S_OK);
    STGMEDIUM medium;
    const FORMATETC text = Format(CF_TEXT);
    FORMATETC streamOnly = Format(CF_TEXT, TYMED_ISTREAM);
    FORMATETC noContent = Format(CF_TEXT);
    noContent.dwAspect = 4;
    EXPECT_EQ(data->GetData(nullptr, &medium), E_INVALIDARG);
    // The same mismatch of storage has two codes: GetData answers DV_E_FORMATETC, QueryGetData
    // DV_E_CLIPFORMAT.
    EXPECT_EQ(data->GetData(&streamOnly, &medium), DV_E_FORMATETC);
    EXPECT_EQ(data->QueryGetData(&noContent), DV_E_DVASPECT);
    EXPECT_EQ(data->QueryGetData(&streamOnly), DV_E_CLIPFORMAT);
    EXPECT_EQ(data->QueryGetData(&text), S_OK);
    EXPECT_EQ(data->GetDataHere(&text, &medium), E_NOTIMPL);
    IEnumFORMATETC* formats = nullptr;
    EXPECT_EQ(data->EnumFormatEtc(DATADIR_SET, &formats), E_NOTIMPL);
    // A medium whose storage differs from its format's is refused.
    STGMEDIUM stream;
    stream.tymed = TYMED_ISTREAM;
    EXPECT_EQ(data->SetData(&text, &stream, false), E_FAIL);

    ASSERT_EQ(data->GetData(&text, &medium), S_OK);
    ASSERT_EQ(GlobalSize(medium.hGlobal), 6u);
    EXPECT_STREQ(reinterpret_cast<const char*>(medium.hGlobal->mBytes.data()), "a.png");
    ReleaseStgMedium(&medium);
    EXPECT_EQ(data->Release(), 0u);
}

// A block with the list at offset, wide or narrow, and exactly these bytes.
std::string Block(uint32_t offset, bool wide, const std::string& list)
{
    // The header is 20 bytes: the list's offset at byte 0 and the wide flag at byte 16, with zeros
    // between. The offset is stored as given, even when it points past the block.
    std::string block(20, '\0');
    const uint32_t flag = wide ? 1 : 0;
    std::memcpy(&block[0], &offset, 4);
    std::memcpy(&block[16], &flag, 4);
    return block + list;
}

std::string Wide(const std::u16string& text)
{
    // Two bytes a character and no closing NUL, so the reader has only the block's size to stop
    // at.
    return std::string(reinterpret_cast<const char*>(text.data()), 2 * text.size());
}

TEST(OleFileList, ReadsOnlyInsideItsBlock)
{
    // Lengths are given wherever a list holds a NUL, since a plain literal would end at the first
    // one. The narrow list has 5 + 1 + 5 characters and two closing NULs, 13 bytes, and comes back
    // as 11 characters. With an odd last byte, 5 bytes make two whole characters and the fifth is
    // dropped. An offset of 4000 or a block of 10 bytes, shorter than the header, gives an empty
    // list.
    const struct
    {
        const char* name;
        std::string block;
        std::u16string list;
    } cases[] = {
        {"wide list", MakeDropFilesBlock(std::u16string(u"\\a.png\0\\b.png", 13)), std::u16string(u"\\a.png\0\\b.png", 13)},
        {"narrow list", Block(20, false, std::string("x.png\0y.png\0\0", 13)), std::u16string(u"x.png\0y.png", 11)},
        {"no closing NULs", Block(20, true, Wide(u"\\cut.png")), u"\\cut.png"},
        {"odd last byte", Block(20, true, Wide(u"ab") + "c"), u"ab"},
        {"offset past the end", Block(4000, true, Wide(u"x")), u""},
        {"short block", std::string(10, 'x'), u""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::u16string list =
            ReadDropFilesBlock(reinterpret_cast<const uint8_t*>(c.block.data()), c.block.size());
        EXPECT_EQ(list, c.list);
    }
}

TEST(OleMemoryStream, DeliversWhatItHoldsWhateverItAnnounces)
{
    // Announces 100 bytes but holds three. Stat repeats the announced size, while Read delivers
    // the three and returns S_FALSE because fewer came than were asked for.
    auto* stream = new MemoryStream("abc", 100);
    uint64_t size = 0;
    ASSERT_EQ(stream->Stat(&size), S_OK);
    EXPECT_EQ(size, 100u);
    char buffer[100];
    uint32_t read = 0;
    EXPECT_EQ(stream->Read(buffer, 100, &read), S_FALSE);
    EXPECT_EQ(read, 3u);
    EXPECT_EQ(stream->Release(), 0u);
}

TEST(OleDragDrop, DoDragDropStartsNothingAndKeepsItsDataForTests)
{
    auto* data = new SLV_DataObject;
    uint32_t effect = DROPEFFECT_COPY;
    EXPECT_EQ(DoDragDrop(data, nullptr, DROPEFFECT_COPY, &effect), S_OK);
    // The call succeeds yet reports that nothing was dropped, overwriting the copy effect set
    // above.
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    IDataObject* kept = TakeLastDragDataForTest();
    EXPECT_EQ(kept, data);
    EXPECT_EQ(TakeLastDragDataForTest(), nullptr);
    // Taking the kept data hands its reference to the caller, and a second take finds nothing.
    // After this release the test's own reference is the last.
    kept->Release();
    EXPECT_EQ(data->Release(), 0u);
}

}  // namespace
}  // namespace SLV::win
