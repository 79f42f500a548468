/*
 * Checks the narrow and wide string arrays: growth, selection, search, and the narrow array's load
 * and save. The tests treat count as the strings in use and capacity as the slots held, and
 * selected as an index with -1 for none. Operations that change the array keep the selection in
 * step, but a directly assigned or loaded one may lie out of range. File tests write, seek back to
 * 0 and load; where a value follows the array, reading it shows that the load stopped at the right
 * place.
 */
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/StringArray.h"
#include "foundation/Strings.h"

#include <gtest/gtest.h>

#include <vector>

namespace SLV {
namespace {

// Copies the first count slots alone, since those behind them may hold old text. Needs count to be
// no larger than the vector.
std::vector<std::string> Used(const StringArray& a)
{
    return std::vector<std::string>(a.strings.begin(), a.strings.begin() + a.count);
}

// Add selects what it added, so a result that is not empty starts with its last string selected.
StringArray Make(std::initializer_list<const char*> items)
{
    StringArray a;
    for (const char* s : items)
        a.Add(s);
    return a;
}

TEST(StringArray, NewArrayAndAddSelects)
{
    StringArray a;
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(a.growStep, 1);
    EXPECT_EQ(a.selected, -1);
    EXPECT_EQ(a.GetSelected(), "");
    for (const char* s : {"one", "two", "three"})
    {
        ASSERT_TRUE(a.Add(s));
        EXPECT_EQ(a.GetSelected(), s);
    }
    EXPECT_EQ(a.count, 3);
    EXPECT_EQ(a.capacity, 3);
    EXPECT_EQ(int(a.strings.size()), a.capacity);
}

TEST(StringArray, SetSizeKeepsLeftOverTextAndClampsSelection)
{
    StringArray a = Make({"a", "b", "c", "d"});
    // A count above the capacity or below 0 is refused, and count stays 4.
    EXPECT_FALSE(a.SetSize(5, 3));
    EXPECT_FALSE(a.SetSize(-1, 3));
    EXPECT_EQ(a.count, 4);

    // The last Add left 3 selected; with two strings in use it is pulled back to index 1.
    ASSERT_TRUE(a.SetSize(2, 4));
    EXPECT_EQ(a.selected, 1);
    EXPECT_EQ(a.strings[3], "d");  // slots past count keep their text
    // Raising count brings slots 2 and 3 back with their old text, while the slots beyond the old
    // capacity of 4 start empty.
    ASSERT_TRUE(a.SetCount(6));
    EXPECT_EQ(a.capacity, 6);
    EXPECT_EQ(a.strings[2], "c");
    EXPECT_EQ(a.strings[5], "");

    ASSERT_TRUE(a.SetSize(0, 2));
    EXPECT_EQ(a.selected, -1);
    // Set by hand so that Clear has a selection to reset.
    a.selected = 1;
    ASSERT_TRUE(a.Clear());
    EXPECT_EQ(a.selected, -1);
    EXPECT_TRUE(a.strings.empty());
}

TEST(StringArray, InsertNewPlacesAfterSelection)
{
    // With nothing or the last string selected, the empty string goes to the end; otherwise it
    // goes directly behind the selected one. Selected 0 puts it at index 1 and shifts b and c up.
    // The new string becomes the selection.
    struct Case
    {
        int selected;
        std::vector<std::string> after;
        int selectedAfter;
    } cases[] = {
        {-1, {"a", "b", "c", ""}, 3},
        {2, {"a", "b", "c", ""}, 3},
        {0, {"a", "", "b", "c"}, 1},
    };
    for (const Case& c : cases)
    {
        StringArray a = Make({"a", "b", "c"});
        a.selected = c.selected;
        ASSERT_TRUE(a.InsertNew());
        EXPECT_EQ(Used(a), c.after) << "selected " << c.selected;
        EXPECT_EQ(a.selected, c.selectedAfter);
        EXPECT_EQ(int(a.strings.size()), a.capacity);
    }
}

TEST(StringArray, RemoveAtAndRemove)
{
    StringArray a = Make({"a", "b", "c", "d"});
    a.selected = 2;
    EXPECT_FALSE(a.RemoveAt(4));
    EXPECT_FALSE(a.RemoveAt(-1));
    ASSERT_TRUE(a.RemoveAt(0));
    EXPECT_EQ(a.selected, 2);  // same index, now the next string
    EXPECT_EQ(a.GetSelected(), "d");
    // The removal gives up the slot as well: capacity falls from 4 to 3.
    EXPECT_EQ(a.capacity, 3);

    ASSERT_TRUE(a.RemoveAt(2));  // the selected last string
    EXPECT_EQ(a.selected, 1);
    EXPECT_EQ(Used(a), (std::vector<std::string>{"b", "c"}));

    EXPECT_FALSE(a.Remove("x"));
    EXPECT_TRUE(a.Remove("b"));
    EXPECT_TRUE(a.Remove("c"));
    EXPECT_EQ(a.selected, -1);
    EXPECT_FALSE(a.Remove("c"));
}

TEST(StringArray, FindContainsSelect)
{
    StringArray a = Make({"x", "Y", "x"});
    // n limits the search to the first n strings, so Y at index 1 is not found with n 1. Case
    // counts, the first match wins, and an n of 4, above the count of 3, finds nothing even though
    // x is there.
    struct Case
    {
        const char* text;
        int n;
        int found;
    } cases[] = {{"x", 3, 0}, {"Y", 3, 1}, {"y", 3, -1}, {"Y", 1, -1}, {"x", 0, -1}, {"x", 4, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(a.Find(c.text, c.n), c.found) << c.text << " " << c.n;
    EXPECT_TRUE(a.Contains("Y"));
    EXPECT_FALSE(a.Contains("z"));

    a.Swap(0, 1);
    EXPECT_EQ(a.strings[0], "Y");
    // An index outside the array selects nothing; it is not clamped to the last string.
    a.SetSelected(5);
    EXPECT_EQ(a.selected, -1);
    a.SetSelected(1);
    EXPECT_EQ(a.GetSelected(), "x");
    a.selected = 7;  // stored selections are not checked on load
    EXPECT_EQ(a.GetSelected(), "");
}

TEST(StringArray, AddTitlesFromList)
{
    // Underscores and dashes become spaces and words get capitals. Items with nothing left after
    // the clean-up, such as !!, add no string.
    struct Case
    {
        const char* text;
        std::vector<std::string> titles;
    } cases[] = {
        {"red wood,,blue_steel", {"Red Wood", "Blue Steel"}},
        {",,,", {}},
        {"", {}},
        {" a ,!!, b-c ", {"A", "B C"}},
        {"first,second", {"First", "Second"}},
    };
    for (const Case& c : cases)
    {
        StringArray a;
        a.AddTitlesFromList(c.text);
        EXPECT_EQ(Used(a), c.titles) << c.text;
        EXPECT_EQ(a.selected, a.count - 1);
    }
}

TEST(StringArray, JsArray)
{
    StringArray a;
    EXPECT_EQ(StringArrayToJsArray(a), "[]");
    a = Make({"ab", "c d", "left"});
    a.SetSize(2, 3);  // only the counted strings
    EXPECT_EQ(StringArrayToJsArray(a), "['ab','c%20d']");
}

TEST(StringArrayFile, RoundTripInBothForms)
{
    SLVLogger logger;
    for (bool xml : {false, true})
    {
        // An empty string, markup characters and a trailing space are what a text form could lose.
        StringArray out = Make({"alpha", "", "with <markup> & space "});
        // Not the last string, so a load that simply kept the selection made by Add would be
        // noticed.
        out.SetSelected(1);
        File file;
        if (xml)
            file.ClearXml();
        out.Save(file);
        file.SaveInt(99);  // whatever follows must still be in place

        // Longer than the saved array, so the load has to replace the content and bring capacity
        // down from 5 to 3.
        StringArray in = Make({"old", "stuff", "here", "and", "more"});
        file.Seek(0);
        in.Load(file);
        EXPECT_EQ(Used(in), Used(out)) << xml;
        EXPECT_EQ(in.selected, 1) << xml;
        EXPECT_EQ(in.capacity, 3) << xml;
        EXPECT_EQ(file.ReadInt(), 99) << xml;
        EXPECT_EQ(logger.errors.count, 0) << SLVLogger::GetLastError();
    }
}

TEST(StringArrayFile, OlderVersionsAndDamage)
{
    SLVLogger logger;
    // Version 1 stores no selection, so a load selects the first string, or none if there are no
    // strings. Version 2 stores it behind the strings, and it is taken unchecked. A count of
    // 1000000 over two strings loads nothing, while a count of 4 with one string present keeps
    // that one.
    struct Case
    {
        const char* name;
        int version, storedCount, strings;
        int selected;  // -2: not written
        int countAfter, selectedAfter;
    } cases[] = {
        {"version 1 with strings", 1, 3, 3, -2, 3, 0},
        {"version 1 empty", 1, 0, 0, -2, 0, -1},
        {"version 2 keeps the stored selection", 2, 2, 2, 7, 2, 7},
        {"count beyond the data", 2, 1000000, 2, 0, 0, -1},
        {"negative count", 2, -5, 0, -2, 0, -1},
        {"missing strings", 1, 4, 1, -2, 1, 0},
    };
    for (const Case& c : cases)
    {
        File file;
        file.SaveChar(int8_t(c.version));
        file.SaveInt(c.storedCount);
        for (int i = 0; i < c.strings; ++i)
            file.SaveString("s" + IntToString(i));
        if (c.selected != -2)
            file.SaveInt(c.selected);
        file.Seek(0);
        // Old content that must be gone after the load, even when the data is damaged.
        StringArray a = Make({"previous"});
        a.Load(file);
        EXPECT_EQ(a.count, c.countAfter) << c.name;
        EXPECT_EQ(a.selected, c.selectedAfter) << c.name;
        // The stored count alone must not size the array: a claimed million may not lead to a
        // million slots.
        EXPECT_LE(a.capacity, 1000) << c.name;
        for (int i = 0; i < a.count; ++i)
            EXPECT_EQ(a.strings[size_t(i)], "s" + IntToString(i)) << c.name;
    }
    // An out-of-range stored selection reads as none.
    File file;
    StringArray out = Make({"a"});
    // Assigned directly, because SetSelected would turn 5 into -1 before the save.
    out.selected = 5;
    out.Save(file);
    file.Seek(0);
    StringArray in;
    in.Load(file);
    EXPECT_EQ(in.GetSelected(), "");
}

TEST(StringArrayFile, XmlListDecidesTheCount)
{
    SLVLogger logger;
    File file;
    file.ClearXml();
    file.SaveChar(2);
    file.BeginXmlList(50);  // claims more than it holds
    file.SaveString("one");
    file.SaveString("two");
    file.EndXmlList();
    file.SaveInt(0);
    file.SaveString("after");

    StringArray a;
    a.Load(file);
    EXPECT_EQ(Used(a), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(a.selected, 0);
    EXPECT_EQ(file.ReadString(), "after");
}

TEST(WStringArray, FindInsertRemove)
{
    WStringArray a;
    for (const char16_t* s : {u"a", u"b", u"a"})
        a.Add(s);
    EXPECT_EQ(a.selected, 2);
    // Unlike the narrow Find, this one takes a start index and a number of strings: from 1 over 2
    // strings it finds index 2. A range that leaves the array fails as a whole, so start 2 with n
    // 2 gives -1 although index 2 matches.
    struct Case
    {
        int first, n, found;
    } cases[] = {{0, 3, 0}, {1, 2, 2}, {0, 0, -1}, {-1, 2, -1}, {3, 1, -1}, {2, 2, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(a.Find(u"a", c.first, c.n), c.found) << c.first << "," << c.n;

    a.SetSize(1, 3);  // a spare slot beyond count
    ASSERT_TRUE(a.Insert(0, u"z"));
    EXPECT_EQ(a.capacity, 3);
    EXPECT_EQ(a.selected, 0);
    // An index equal to count appends; one beyond it is refused.
    ASSERT_TRUE(a.Insert(2, u"end"));
    EXPECT_FALSE(a.Insert(5, u"far"));
    ASSERT_EQ(a.count, 3);
    EXPECT_EQ(a.strings[0], u"z");
    EXPECT_EQ(a.strings[1], u"a");
    EXPECT_EQ(a.strings[2], u"end");
    // All three slots are in use, so this insert has to grow the array before it shifts a and end
    // up.
    ASSERT_TRUE(a.Insert(1, u"grown"));
    EXPECT_EQ(a.capacity, 4);
    EXPECT_EQ(a.strings[3], u"end");

    ASSERT_TRUE(a.RemoveAt(3));
    EXPECT_EQ(a.selected, 1);
    EXPECT_TRUE(a.Clear());
    EXPECT_EQ(a.Find(u"a", 0, 1), -1);
}

}  // namespace
}  // namespace SLV
