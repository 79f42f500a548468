/*
 * Compares the path helpers with literal results, giving one table of narrow paths to both the
 * narrow functions and their wide twins. Splitting works on the text alone, so no file has to
 * exist. The later tests cover extension case and narrowing, trailing and first backslashes, tails
 * after reserved characters, and the collapsing of dot segments.
 */
#include "foundation/PathText.h"
#include "foundation/Strings.h"

#include <gtest/gtest.h>

namespace SLV {
namespace {

TEST(PathText, NarrowParts)
{
    // The last dot of the whole path starts the extension, even a dot in a folder name:
    // old.x\readme gives x\readme and leaves old. The title drops the folder first, so it is still
    // readme.
    struct Case
    {
        const char* path;
        const char* folder;
        const char* name;
        const char* extension;
        const char* withoutExtension;
        const char* title;
    } cases[] = {
        {"Scenes\\Fragments\\rock.png", "Scenes\\Fragments\\", "rock.png", "png", "Scenes\\Fragments\\rock", "rock"},
        {"old.x\\readme", "old.x\\", "readme", "x\\readme", "old", "readme"},
        {"a.b.c", "", "a.b.c", "c", "a.b", "a.b"},
        {"name.", "", "name.", "", "name", "name"},
        {"plain", "", "plain", "", "plain", "plain"},
        {"dir\\", "dir\\", "", "", "dir\\", ""},
        {"", "", "", "", "", ""},
    };
    for (const Case& c : cases)
    {
        // Adds the path to any failure message, since the ten checks below are shared by all rows.
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetFolderPart(c.path), c.folder);
        EXPECT_EQ(GetFileNamePart(c.path), c.name);
        EXPECT_EQ(GetExtension(c.path), c.extension);
        EXPECT_EQ(RemoveExtension(c.path), c.withoutExtension);
        EXPECT_EQ(GetFileTitle(c.path), c.title);
        // The wide forms behave the same.
        std::u16string w = StringToWString(c.path);
        EXPECT_EQ(GetFolderPartW(w), StringToWString(c.folder));
        EXPECT_EQ(GetFileNamePartW(w), StringToWString(c.name));
        EXPECT_EQ(GetExtensionW(w), StringToWString(c.extension));
        EXPECT_EQ(RemoveExtensionW(w), StringToWString(c.withoutExtension));
        EXPECT_EQ(GetFileTitleW(w), StringToWString(c.title));
    }
}

TEST(PathText, ExtensionCase)
{
    EXPECT_EQ(SetExtension("x.PNG", "png"), "x.png");
    EXPECT_EQ(SetExtension("x.PNG", "PNG"), "x.PNG");
    EXPECT_EQ(SetExtension("x", "jpg"), "x.jpg");
    EXPECT_EQ(SetExtensionW(u"a.b\\c.txt", u"lua"), u"a.b\\c.lua");

    EXPECT_EQ(GetExtensionUpper("pic.Jpeg"), "JPEG");
    // Only the ASCII letter changes; the byte 0xE9 passes through as it is.
    EXPECT_EQ(GetExtensionUpper(std::string("x.p\xe9")), std::string("P\xe9"));
    // Wide characters keep only their low byte.
    EXPECT_EQ(GetExtensionUpperW(u"x.\u0161a"), u"AA");
    // Narrowing comes before upper-casing: 0x170 keeps 0x70, which is p, and that becomes P.
    EXPECT_EQ(GetExtensionUpperW(u"x.\u0170g\u00e9"), u"PG\u00e9");

    struct Case
    {
        const char16_t* extension;
        bool picture, audio;
    } cases[] = {{u"png", true, false}, {u"JPG", true, false}, {u"jPeG", true, false}, {u"gif", false, false},
                 {u"wav", false, true}, {u"Ogg", false, true}, {u"oga", false, true}, {u"", false, false},
                 {u"\u0150NG", true, false}};  // 0x150 narrows to 'P'
    for (const Case& c : cases)
    {
        EXPECT_EQ(IsPictureExtension(c.extension), c.picture) << WStringToString(c.extension);
        EXPECT_EQ(IsAudioExtension(c.extension), c.audio) << WStringToString(c.extension);
    }
    EXPECT_EQ(ToUpperByte(u'q'), 'Q');
    EXPECT_EQ(ToUpperByte(u'7'), '7');
    // 0x1E1 keeps 0xE1, and the result must compare as that positive number, not as a negative
    // char.
    EXPECT_EQ(ToUpperByte(char16_t(0x1E1)), 0xE1);
}

TEST(PathText, Backslashes)
{
    EXPECT_EQ(AddTrailingBackslash(u""), u"\\");
    EXPECT_EQ(AddTrailingBackslash(u"a\\"), u"a\\");
    EXPECT_EQ(AddTrailingBackslash(u"a"), u"a\\");
    // Just one backslash is taken off, however many there are.
    EXPECT_EQ(RemoveTrailingBackslash(u"a\\\\"), u"a\\");
    EXPECT_EQ(RemoveTrailingBackslash(u""), u"");
    EXPECT_EQ(RemoveTrailingBackslashA("DATA:x\\"), "DATA:x");

    // The placeholders would show if a call left an output unwritten.
    std::u16string head = u"?", tail = u"?";
    SplitAtFirstBackslash(u"Scenes\\Fragments\\a", &head, &tail);
    EXPECT_EQ(head, u"Scenes");
    EXPECT_EQ(tail, u"Fragments\\a");
    // Without a backslash the whole text is the tail, and the head is emptied rather than left at
    // Scenes.
    SplitAtFirstBackslash(u"single", &head, &tail);
    EXPECT_EQ(head, u"");
    EXPECT_EQ(tail, u"single");
    SplitAtFirstBackslash(u"a\\b", nullptr, &tail);
    EXPECT_EQ(tail, u"b");

    struct Case
    {
        // The last reserved character decides: x/y:z is cut after the colon, not after the slash.
        const char16_t* text;
        const char16_t* tail;
    } cases[] = {
        {u"C:\\dir\\file.png", u"file.png"},
        {u"x/y:z", u"z"},
        {u"a\"b<c>d|e*f?g", u"g"},
        {u"\\lead", u"\\lead"},  // index 0 does not count
        {u"plain", u"plain"},
        {u"ends\\", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetTailAfterReservedChar(c.text), c.tail) << WStringToString(c.text);
}

TEST(PathText, CollapsePathDots)
{
    struct Case
    {
        // A parent step removes everything from the backslash before a name through the two dots,
        // so a\b\..\c loses \b\.. and becomes a\c. That is also why x\y\..z ends as xz.
        const char16_t* path;
        const char16_t* collapsed;
    } cases[] = {
        {u"a\\b\\..\\c", u"a\\c"},
        {u"a\\..\\c", u"a\\..\\c"},  // no "\" before a
        {u"x\\.\\y", u"x\\y"},
        {u"\\.\\.\\", u"\\.\\"},
        {u"a\\b\\c\\..\\..\\d", u"a\\d"},
        {u"a\\b\\..\\..\\c", u"a\\..\\c"},
        {u"r\\a\\..\\..\\..\\c", u"r\\..\\..\\c"},
        {u"x\\y\\..z", u"xz"},  // a name starting with ".." counts too
        {u"DATA:Scenes\\.\\Fragments\\..\\x.png", u"DATA:Scenes\\x.png"},
        {u"", u""},
        {u"..", u".."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CollapsePathDots(c.path), c.collapsed) << WStringToString(c.path);
}

}  // namespace
}  // namespace SLV
