// The editor's panel pages: controls and pages, the generated page text and
// the XML page files.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/ScratchFolder.h"
#include "common/ShippedData.h"
#include "foundation/File.h"
#include "foundation/Strings.h"
#include "ui/EditModePages.h"

namespace SLV {
namespace {

namespace fs = std::filesystem;

// A page of controls of the given kinds; value 0 of each set when given.
void Fill(EdyPage& page, std::initializer_list<std::pair<const char*, const char*>> controls)
{
    for (const auto& [kind, id] : controls)
    {
        EdyControl* control = page.AddNew();
        // The ASSERT macros return from Fill alone, not from the test that called it, so after a
        // failure here the test goes on with a shorter page.
        ASSERT_TRUE(control);
        ASSERT_TRUE(control->SetDefaultParams(kind)) << kind;
        // Without an id, value 0 stays as the fresh kind left it, which is empty.
        if (id)
            control->SetParam(0, id);
    }
}

// Gives value 0 of each control as stored, quotes included, unlike GetID, which drops them.
std::vector<std::string> IDs(const EdyPage& page)
{
    std::vector<std::string> ids;
    for (int i = 0; i < page.mControls.count; ++i)
        ids.push_back(page.mControls.data[i]->GetParam(0));
    return ids;
}

// The calls of a page text, decoded.
std::vector<std::string> Items(const std::string& pageText)
{
    // The next single quote ends an item, so the page text has to encode the ones inside an item.
    // The text "[]" never enters the loop and gives an empty list.
    std::vector<std::string> items;
    EXPECT_EQ(pageText.front(), '[');
    EXPECT_EQ(pageText.back(), ']');
    size_t at = 1;
    // Here at stands on the opening quote of an item. In "['ab','c']" it starts at 1, the closing
    // quote is found at 4, and 4 + 2 skips quote and comma to the next opening quote at 6. After
    // the last item it lands past the bracket, which ends the loop.
    while (at < pageText.size() - 1)
    {
        EXPECT_EQ(pageText[at], '\'');
        const size_t end = pageText.find('\'', at + 1);
        items.push_back(PercentDecode(pageText.substr(at + 1, end - at - 1)));
        at = end + 2;
    }
    return items;
}

TEST(EdyControls, KindsGiveTheirParameterNames)
{
    struct Case
    {
        const char* mKind;
        // The number of values the kind has, so mLast is the name at mCount - 1.
        int mCount;
        const char* mFirst;
        const char* mLast;
    };
    const Case cases[] = {
        {"number", 16, "object ID", "lua enabled script"},
        {"block", 15, "block ID", "drop file script"},
        {"listbox", 19, "object ID", "multiselect"},
        {"br", 2, "object ID", "append to obj"},
        {"javascript", 1, "javascript", "javascript"},
        {"align", 16, "object ID", "e6 style"},
    };
    for (const Case& c : cases)
    {
        EdyPage page;
        EdyControl* control = page.AddNew();
        ASSERT_TRUE(control->SetDefaultParams(c.mKind));
        EXPECT_EQ(control->GetKind(), c.mKind);
        EXPECT_TRUE(control->mEnabled);
        ASSERT_EQ(control->mValues.count, c.mCount) << c.mKind;
        ASSERT_EQ(control->mParamNames.count, c.mCount) << c.mKind;
        EXPECT_EQ(control->GetParamName(0), c.mFirst);
        EXPECT_EQ(control->GetParamName(c.mCount - 1), c.mLast);
        // One past the last name is a legal question and gives an empty text.
        EXPECT_EQ(control->GetParamName(c.mCount), "");
        for (int i = 0; i < c.mCount; ++i)
            EXPECT_EQ(control->GetParam(i), "") << c.mKind << " " << i;
    }
    EdyControl number;
    number.SetDefaultParams("number");
    // The page files store values by position and without names, so the place of a name inside the
    // list matters as much as the count.
    EXPECT_EQ(number.GetParamName(9), "append to obj");
    EXPECT_EQ(number.GetParamName(5), "accept float number");

    // Kind names are exact; a refused one leaves the control as it was.
    for (const char* refused : {"Slider", "", "add_slider", "slider "})
    {
        // A control with no kind yet must gain nothing from a refused name: no kind, no values and
        // no names.
        EdyControl fresh;
        EXPECT_FALSE(fresh.SetDefaultParams(refused)) << refused;
        EXPECT_EQ(fresh.GetKind(), "");
        EXPECT_EQ(fresh.mValues.count, 0);
        EXPECT_EQ(fresh.mParamNames.count, 0);
    }
    // A control that already has a kind must keep both the kind and its values when the new name
    // is refused.
    number.SetParam(0, "\"n\"");
    EXPECT_FALSE(number.SetDefaultParams("Slider"));
    EXPECT_EQ(number.GetKind(), "number");
    EXPECT_EQ(number.GetParam(0), "\"n\"");
}

TEST(EdyControls, AShorterKindThenALongerOneLeavesNoOldValues)
{
    EdyControl control;
    control.SetDefaultParams("listbox");
    for (int i = 0; i < 19; ++i)
        control.SetParam(i, "v");
    // Changing the kind keeps the values whose index still fits. Of the 19 values br keeps 0 and 1
    // and drops the other 17, so growing back to 19 must give empty texts from index 2 on, not the
    // old "v".
    control.SetDefaultParams("br");
    control.SetDefaultParams("listbox");
    EXPECT_EQ(control.GetParam(0), "v");
    EXPECT_EQ(control.GetParam(1), "v");
    for (int i = 2; i < 19; ++i)
        EXPECT_EQ(control.GetParam(i), "") << i;
}

TEST(EdyControls, NamesIdentifiersAndIndexes)
{
    struct Case
    {
        const char* mKind;
        const char* mValue0;
        const char* mName;
        const char* mID;
    };
    // GetName shows value 0 as it stands, with a placeholder when it is empty, and a javascript
    // control is called "script" whatever it holds. GetID removes every double quote, not just the
    // outer pair, so "a"b" in its quotes becomes ab.
    const Case cases[] = {
        {"label", "\"title\"", "\"title\"", "title"},
        {"label", "", "( unnamed )", ""},
        {"javascript", "alert(1);", "script", "alert(1);"},
        {"javascript", "", "script", ""},
        {"button", "\"a\"b\"", "\"a\"b\"", "ab"},
        {"slider", "speed", "speed", "speed"},
    };
    for (const Case& c : cases)
    {
        EdyControl control;
        control.SetDefaultParams(c.mKind);
        control.SetParam(0, c.mValue0);
        EXPECT_EQ(control.GetName(), c.mName) << c.mKind << " " << c.mValue0;
        EXPECT_EQ(control.GetID(), c.mID) << c.mKind << " " << c.mValue0;
    }
    // A control that was never given a kind has no value 0 at all and must answer like one whose
    // value 0 is empty.
    EdyControl none;
    EXPECT_EQ(none.GetName(), "( unnamed )");
    EXPECT_EQ(none.GetID(), "");

    EdyControl br;
    br.SetDefaultParams("br");
    // The two values of br have the indexes 0 and 1. Writing at 2 or -1 is ignored and doesn't
    // grow the list, and reading there gives an empty text.
    br.SetParam(2, "x");
    br.SetParam(-1, "x");
    EXPECT_EQ(br.mValues.count, 2);
    EXPECT_EQ(br.GetParam(-1), "");
    EXPECT_EQ(br.GetParam(2), "");
}

TEST(EdyControls, CopyAndReplace)
{
    EdyControl source;
    source.SetDefaultParams("button");
    source.SetParam(0, "\"ok\"");
    // The searched text stands twice in one value, so that the replace count below can tell
    // occurrences from changed values.
    source.SetParam(4, "a = 1 a = 2");
    source.mEnabled = false;
    EdyControl copy;
    ASSERT_TRUE(copy.CopyFrom(&source));
    EXPECT_EQ(copy.GetKind(), "button");
    // The copy takes over the enabled flag too; a new control starts enabled, so false can only
    // come from the source.
    EXPECT_FALSE(copy.mEnabled);
    EXPECT_EQ(copy.GetParam(4), "a = 1 a = 2");
    EXPECT_EQ(copy.mValues.count, 14);

    // A source without a kind and a null source are both refused before the target is touched, so
    // the earlier copy is still whole.
    EdyControl kindless;
    EXPECT_FALSE(copy.CopyFrom(&kindless));
    EXPECT_FALSE(copy.CopyFrom(nullptr));
    EXPECT_EQ(copy.GetKind(), "button");
    EXPECT_EQ(copy.GetParam(0), "\"ok\"");

    // The result counts the occurrences replaced: 2, both in value 4.
    EXPECT_EQ(copy.ReplaceInValues("a =", "b ="), 2);
    EXPECT_EQ(copy.GetParam(4), "b = 1 b = 2");
    // An empty search text has no sensible match, so it counts as no hit and changes nothing.
    EXPECT_EQ(copy.ReplaceInValues("", "x"), 0);
    EXPECT_EQ(copy.GetParam(4), "b = 1 b = 2");
    EXPECT_EQ(copy.ReplaceInValues("zz", "x"), 0);
}

// While a page has controls, deleting leaves the selection on an existing index; only the empty
// page has -1. The test deletes the last, the first and then the one remaining control to reach
// each case.
TEST(EdyPages, DeletingKeepsASelection)
{
    EdyPage page;
    Fill(page, {{"br", "\"a\""}, {"br", "\"b\""}, {"br", "\"c\""}});
    page.mControls.selected = 2;
    // The selected control was the last one, so the selection steps back from 2 to 1.
    EXPECT_TRUE(page.DeleteAt(2));
    EXPECT_EQ(page.mControls.selected, 1);
    page.mControls.selected = 0;
    // Here the following control moves up into index 0, and the selection stays there and now
    // means "b".
    EXPECT_TRUE(page.DeleteAt(0));
    EXPECT_EQ(page.mControls.selected, 0);
    EXPECT_EQ(IDs(page), (std::vector<std::string>{"\"b\""}));
    // One control is left, so index 1 is already outside, and a refused delete returns false.
    EXPECT_FALSE(page.DeleteAt(1));
    EXPECT_FALSE(page.DeleteAt(-1));
    EXPECT_TRUE(page.DeleteAt(0));
    EXPECT_EQ(page.mControls.selected, -1);
    EXPECT_EQ(page.mControls.count, 0);
}

TEST(EdyPages, InsertingInsideTheRangeOnly)
{
    EdyPage page;
    Fill(page, {{"br", "\"a\""}, {"br", "\"b\""}});
    page.mControls.selected = 1;
    // An index equal to the count is allowed and appends. The new control lies behind the
    // selection, so selected stays 1.
    EdyControl* appended = page.InsertNewAt(2);
    ASSERT_TRUE(appended);
    EXPECT_EQ(page.mControls.data[2], appended);
    EXPECT_EQ(page.mControls.selected, 1);
    // The count is 3 by now, so 3 would still append, but 4 would leave a gap and is refused
    // without adding anything.
    EXPECT_EQ(page.InsertNewAt(4), nullptr);
    EXPECT_EQ(page.InsertNewAt(-1), nullptr);
    EXPECT_EQ(page.mControls.count, 3);
    // Inserting before the selection moves it along with its control.
    page.InsertNewAt(0);
    EXPECT_EQ(page.mControls.selected, 2);
    EXPECT_EQ(page.mControls.data[2]->GetParam(0), "\"b\"");

    // With a selection the insert place is just behind it, here 2 + 1.
    EXPECT_EQ(page.GetInsertIndex(), 3);
    page.mControls.selected = -1;
    // Without a selection the answer is the count, 4, and the call also sets selected to it. So
    // this getter changes the page, and until a control is inserted there the selection points one
    // past the last.
    EXPECT_EQ(page.GetInsertIndex(), 4);
    EXPECT_EQ(page.mControls.selected, 4);
}

TEST(EdyPages, IdentifiersAndReplace)
{
    EdyPage page;
    Fill(page, {{"button", "\"button\""}, {"button", "\"button1\""}, {"label", "\"pos009\""},
                {"slider", "speed"}, {"slider", "\"speed\""}});
    // HasID compares with value 0 as stored, so the quotes count. MakeUniqueID below takes the
    // bare name and still finds the quoted ones.
    EXPECT_TRUE(page.HasID("\"button\""));
    EXPECT_FALSE(page.HasID("button"));
    // Both button and button1 are taken, so the number counts on to 2.
    EXPECT_EQ(page.MakeUniqueID("button"), "button2");
    // A number at the end is counted on in its own width: 009 becomes 010, not 10.
    EXPECT_EQ(page.MakeUniqueID("pos009"), "pos010");
    EXPECT_EQ(page.MakeUniqueID("free"), "free");

    // Bare or quoted, the first in page order.
    for (const char* id : {"speed", "\"speed\""})
    {
        // Index 0 matches neither case, so a search that finds nothing can't pass by leaving the
        // selection alone.
        page.mControls.selected = 0;
        page.SelectByID(id);
        // Quotes in the argument count. The bare name finds control 3, while the quoted one passes
        // over it and finds control 4.
        EXPECT_EQ(page.mControls.selected, std::string(id) == "speed" ? 3 : 4) << id;
    }
    // An empty or unknown identifier must leave the selection where it was, so a failed search
    // doesn't lose the user's control.
    page.mControls.selected = 1;
    page.SelectByID("");
    page.SelectByID("nothing");
    EXPECT_EQ(page.mControls.selected, 1);

    EXPECT_EQ(page.ReplaceInSelected("", "x"), 0);
    EXPECT_EQ(page.mControls.data[1]->GetParam(0), "\"button1\"");
    // Only the selected control is changed, and the count is 1 although control 0 contains the
    // same word. The quotes around the identifier stay, since they are part of the value.
    EXPECT_EQ(page.ReplaceInSelected("button", "b"), 1);
    EXPECT_EQ(page.mControls.data[1]->GetParam(0), "\"b1\"");
    // With nothing selected there is nothing to search, though "b1" on the page would match.
    page.mControls.selected = -1;
    EXPECT_EQ(page.ReplaceInSelected("b", "c"), 0);
}

TEST(EdyPages, MakingAnIdentifierStopsAfterAThousandRounds)
{
    // The page holds x and x1 to x1001, so the first free name would be x1002. The search is
    // bounded and stops at x1000, a name that is in use here, so a caller can't count on a unique
    // result on a page this full.
    EdyPage page;
    for (int i = 0; i <= 1001; ++i)
        Fill(page, {{"br", nullptr}});
    page.mControls.data[0]->SetParam(0, "\"x\"");
    for (int i = 1; i <= 1001; ++i)
        page.mControls.data[i]->SetParam(0, "\"x" + IntToString(i) + "\"");
    EXPECT_EQ(page.MakeUniqueID("x"), "x1000");
}

// --- The generated page text ------------------------------------------------------

TEST(EdyPageScript, PlainPages)
{
    EdyPage page;
    // A page without controls is still a list, not an empty text.
    EXPECT_EQ(page.BuildScript(), "[]");
    Fill(page, {{"br", nullptr}});
    // An empty value is written as a pair of quotes, which keeps each later argument in its place.
    const std::string call = "add_new_line(\"\",\"\");";
    EXPECT_EQ(page.mControls.data[0]->BuildScript(nullptr, 0), call);
    EXPECT_EQ(page.BuildScript(), "['" + PercentEncode(call) + "']");
    // A disabled control leaves an empty item instead of vanishing, so item n still belongs to
    // control n.
    page.mControls.data[0]->mEnabled = false;
    EXPECT_EQ(page.BuildScript(), "['']");

    struct Case
    {
        const char* mKind;
        std::vector<std::pair<int, const char*>> mValues;
        const char* mScript;
    };
    // Values go into the call as they stand: one that brings its own quotes becomes a text and a
    // bare 20 becomes a number. The soundset case sets just value 6 and so shows the six empty
    // arguments before it. A javascript control gives value 0 itself with no call around it.
    const Case cases[] = {
        {"hr", {{0, "\"line\""}, {1, "\"box\""}}, "add_hr(\"line\",\"box\");"},
        {"tr", {{0, "\"r\""}, {1, "20"}}, "add_table_tr(\"r\",20,\"\",\"\",\"\",\"\");"},
        {"javascript", {{0, "x = 1;"}}, "x = 1;"},
        {"javascript", {}, ""},
        {"soundset", {{6, "'e'"}}, "add_soundset(\"\",\"\",\"\",\"\",\"\",\"\",'e');"},
    };
    for (const Case& c : cases)
    {
        EdyControl control;
        control.SetDefaultParams(c.mKind);
        for (const auto& [index, value] : c.mValues)
            control.SetParam(index, value);
        EXPECT_EQ(control.BuildScript(nullptr, 0), c.mScript) << c.mKind;
    }
    // A kind no page function builds gives the empty item.
    EdyControl unknown;
    // The kind is set directly because SetDefaultParams would refuse the name.
    unknown.mKind = "gauge";
    EXPECT_EQ(unknown.BuildScript(nullptr, 0), "");
}

TEST(EdyPageScript, ALineAlignerPlacesTheFollowingControlsInItsCells)
{
    EdyPage page;
    Fill(page, {{"align", "\"row\""}, {"br", "\"a\""}, {"javascript", "go();"}, {"br", "\"c\""}});
    EdyControl& aligner = *page.mControls.data[0];
    // In an aligner the cell contents begin at value 4 and the cell styles at value 10, so value
    // 11 is the style of cell 1. Values 4 and 5 make two cells here.
    aligner.SetParam(4, "30");
    aligner.SetParam(5, "\"40%\"");
    aligner.SetParam(11, "\"color:red\"");
    page.mControls.data[3]->SetParam(1, "\"own\"");
    const std::vector<std::string> items = Items(page.BuildScript());
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0], aligner.BuildScript(nullptr, 0));
    // The control gets the call that makes its cell in front of its own, and its parent becomes
    // the identifier of the aligner plus _td and the cell number. The empty style of cell 0 is
    // written as "width:100%"; an empty style in a later cell stays empty.
    EXPECT_EQ(items[1], "add_line_aligner_td(\"row\",0,30,\"width:100%\"); add_new_line(\"a\",\"row_td0\");");
    // The script uses up cell 1 but makes no cell and is passed on unchanged.
    EXPECT_EQ(items[2], "go();");
    // Both cells are used up, so this control keeps the parent it was given.
    EXPECT_EQ(items[3], "add_new_line(\"c\",\"own\");");

    // Three cells: the script took cell 1, so the third control gets cell 2.
    aligner.SetParam(6, "\"x\"");
    const std::vector<std::string> three = Items(page.BuildScript());
    // Inside a cell the aligner's parent wins over the control's own, so "own" is gone.
    EXPECT_EQ(three[3], "add_line_aligner_td(\"row\",2,\"x\",\"\"); add_new_line(\"c\",\"row_td2\");");
    EXPECT_EQ(aligner.GetAlignCellStyle(1), "\"color:red\"");
    EXPECT_EQ(aligner.GetAlignCellContent(5), "\"\"");
    // Control 1 is no aligner, and for it both getters give a quoted empty text, which can still
    // stand as an argument.
    EXPECT_EQ(page.mControls.data[1]->GetAlignCellStyle(0), "\"\"");
    EXPECT_EQ(page.mControls.data[1]->GetAlignCellContent(0), "\"\"");
}

TEST(EdyPageScript, AlignerCellsAndStyles)
{
    EdyPage page;
    Fill(page, {{"align", "\"al\""}, {"br", nullptr}, {"br", nullptr}, {"br", nullptr}});
    EdyControl& aligner = *page.mControls.data[0];
    // Two cells for three following controls: the first two get cells 0 and 1, and the last is
    // written as if there were no aligner.
    aligner.SetParam(4, "\"e1\"");
    aligner.SetParam(5, "\"e2\"");
    const std::vector<std::string> items = Items(page.BuildScript());
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[1], "add_line_aligner_td(\"al\",0,\"e1\",\"width:100%\"); add_new_line(\"\",\"al_td0\");");
    EXPECT_EQ(items[2], "add_line_aligner_td(\"al\",1,\"e2\",\"\"); add_new_line(\"\",\"al_td1\");");
    EXPECT_EQ(items[3], "add_new_line(\"\",\"\");");

    // Cells count up to the first empty one; none means no aligner.
    aligner.SetParam(4, "");
    // Value 5 still holds its content, but the count stops at the empty value 4, so there are no
    // cells.
    for (const std::string& item : Items(page.BuildScript()))
        EXPECT_EQ(item.find("add_line_aligner_td"), std::string::npos) << item;

    // An aligner inside a cell of another starts its own run; disabled
    // controls still take a cell.
    EdyPage nested;
    // Control 1 sits in cell 0 of "o" and opens its own two cells. The disabled control 2 takes
    // cell 0 of "i", so control 3 gets cell 1 of "i", and cell 1 of "o" is never filled.
    Fill(nested, {{"align", "\"o\""}, {"align", "\"i\""}, {"br", nullptr}, {"br", nullptr}});
    nested.mControls.data[0]->SetParam(4, "1");
    nested.mControls.data[0]->SetParam(5, "1");
    nested.mControls.data[1]->SetParam(4, "1");
    nested.mControls.data[1]->SetParam(5, "1");
    nested.mControls.data[2]->mEnabled = false;
    const std::vector<std::string> run = Items(nested.BuildScript());
    // Only the start is compared, because the nested aligner's own long call follows in the same
    // item.
    EXPECT_EQ(run[1].rfind("add_line_aligner_td(\"o\",0,", 0), 0u) << run[1];
    EXPECT_EQ(run[2], "");
    EXPECT_EQ(run[3], "add_line_aligner_td(\"i\",1,1,\"\"); add_new_line(\"\",\"i_td1\");");
}

TEST(EdyPageScript, ThePageTextOfABuilderPage)
{
    ZurOzududa builder;
    Fill(*builder.mPages.data[3], {{"br", nullptr}});
    EXPECT_EQ(builder.GetPageScript(3), "['" + PercentEncode("add_new_line(\"\",\"\");") + "']");
    EXPECT_EQ(builder.GetPageScript(0), "[]");
    // A page that doesn't exist gives an empty text, which tells it apart from an existing page
    // without controls and its "[]". Valid indexes are 0 to 10.
    EXPECT_EQ(builder.GetPageScript(11), "");
    EXPECT_EQ(builder.GetPageScript(-1), "");
}

// --- Page files -------------------------------------------------------------------

class EdyPageFiles : public ::testing::Test
{
protected:
    // The full path for code that opens the file itself; PageFile gives the name relative to
    // mFolder for its own read and write helpers.
    std::string PagePath(int mode) const
    {
        return mFolder.NativePath() + "/" + WStringToString(GetEditModePageName(mode)) + ".xml";
    }
    std::string PageFile(int mode) const
    {
        return WStringToString(GetEditModePageName(mode)) + ".xml";
    }

    // The test framework makes a new fixture object for each test, so no test sees the page files
    // of another. Save and Load are given its drive path, direct file access its native path.
    test::TempDataFolder mFolder;
};

// The element names and texts of an element's children, in order.
std::vector<std::string> Children(const tinyxml2::XMLElement* element)
{
    std::vector<std::string> children;
    for (const tinyxml2::XMLElement* c = element->FirstChildElement(); c; c = c->NextSiblingElement())
    {
        std::string text = c->Name();
        // A list shows its declared count instead of a text, so a comparison covers one level and
        // the inner lists need a call of their own.
        if (const char* count = c->Attribute("acnt"))
            text += std::string(" ") + count;
        else
            text += std::string(" ") + (c->GetText() ? c->GetText() : "");
        children.push_back(text);
    }
    return children;
}

TEST_F(EdyPageFiles, APageIsWrittenAsItsElementTree)
{
    ZurOzududa builder;
    Fill(*builder.mPages.data[0], {{"br", "\"sep1\""}});
    // Set by hand so that the false after saving can only come from Save.
    builder.mChanged = true;
    builder.Save(mFolder.DrivePath());
    EXPECT_FALSE(builder.mChanged);

    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.LoadFile(PagePath(0).c_str()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* root = document.RootElement();
    ASSERT_TRUE(root);
    EXPECT_STREQ(root->Name(), "root");
    EXPECT_EQ(Children(root), (std::vector<std::string>{"i 2", "list 1"}));
    const tinyxml2::XMLElement* list = root->FirstChildElement("list");
    // The four elements of a control lie directly in the page's list, next to those of other
    // controls. The list's acnt counts controls, so one control means "list 1" with four children.
    EXPECT_EQ(Children(list), (std::vector<std::string>{"i 3", "i br", "i Yes", "list 2"}));
    // An empty value is written too, as an element without text, since a skipped one would shift
    // the values behind it.
    EXPECT_EQ(Children(list->FirstChildElement("list")), (std::vector<std::string>{"i \"sep1\"", "i "}));

    // The other pages are written empty.
    for (int mode = 1; mode < EditModePageCount; ++mode)
    {
        tinyxml2::XMLDocument empty;
        ASSERT_EQ(empty.LoadFile(PagePath(mode).c_str()), tinyxml2::XML_SUCCESS) << mode;
        EXPECT_EQ(Children(empty.RootElement()), (std::vector<std::string>{"i 2", "list 0"}));
    }
}

TEST_F(EdyPageFiles, PagesComeBackAsSaved)
{
    ZurOzududa builder;
    // The script value contains markup characters and single quotes, which have to survive the
    // escaping in the file.
    Fill(*builder.mPages.data[4], {{"slider", "\"speed\""}, {"javascript", "a('<x>&');"}, {"align", "\"a\""}});
    EdyControl& slider = *builder.mPages.data[4]->mControls.data[0];
    // A value made only of blanks is the hard case, because XML readers commonly drop such text.
    slider.SetParam(1, "  ");
    slider.SetParam(12, "\"last\"");
    slider.mEnabled = false;
    builder.Save(mFolder.DrivePath());

    ZurOzududa loaded;
    // Selection and changed flag are set to something else first, so the checks prove that Load
    // resets both.
    loaded.mPages.selected = 4;
    loaded.mChanged = true;
    loaded.Load(mFolder.DrivePath());
    EXPECT_FALSE(loaded.mChanged);
    ASSERT_EQ(loaded.mPages.count, 11);
    EXPECT_EQ(loaded.mPages.selected, 0);
    loaded.mPages.selected = 4;
    EXPECT_EQ(loaded.GetSelectedPageName(), "slv_edit_joint");
    // The slider is disabled and gives an empty item in both texts, so this comparison says
    // nothing about its values; they are checked one by one below.
    EXPECT_EQ(loaded.GetPageScript(4), builder.GetPageScript(4));
    const EdyPage& page = *loaded.mPages.data[4];
    ASSERT_EQ(page.mControls.count, 3);
    const EdyControl& back = *page.mControls.data[0];
    EXPECT_FALSE(back.mEnabled);
    EXPECT_EQ(back.GetParam(1), "  ");
    EXPECT_EQ(back.GetParam(12), "\"last\"");
    // The file carries no parameter names, so they have to come from the kind while loading.
    EXPECT_EQ(back.GetParamName(12), "lua object check");
    EXPECT_EQ(page.mControls.data[1]->GetParam(0), "a('<x>&');");
}

TEST_F(EdyPageFiles, ValueListsAreFittedToTheKind)
{
    // Builds the four sibling elements of one control, with an acnt that matches the values given.
    auto control = [](const char* kind, std::initializer_list<const char*> values) {
        std::string text = "<i>3</i><i>" + std::string(kind) + "</i><i>Yes</i><list acnt=\"" +
                           IntToString(int(values.size())) + "\">";
        for (const char* v : values)
            text += "<i>" + std::string(v) + "</i>";
        return text + "</list>";
    };
    mFolder.WriteFile(PageFile(0), "<?xml version=\"1.0\"?><root><i>2</i><list acnt=\"4\">" +
                                       control("br", {"a", "b", "c", "d", "e"}) + control("slider", {"s"}) +
                                       control("gauge", {"g", "h"}) + control("hr", {"x", "y"}) + "</list></root>");
    ZurOzududa builder;
    builder.Load(mFolder.DrivePath());
    const EdyPage& page = *builder.mPages.data[0];
    ASSERT_EQ(page.mControls.count, 4);
    const EdyControl& br = *page.mControls.data[0];
    // Five values are in the file but br has room for two, so the rest is dropped.
    EXPECT_EQ(br.mValues.count, 2);
    EXPECT_EQ(br.GetParam(0), "a");
    EXPECT_EQ(br.GetParam(1), "b");
    const EdyControl& slider = *page.mControls.data[1];
    // The slider has one value in the file and gets filled up to its 13 with empty texts.
    EXPECT_EQ(slider.mValues.count, 13);
    EXPECT_EQ(slider.GetParam(0), "s");
    EXPECT_EQ(slider.GetParam(1), "");
    const EdyControl& gauge = *page.mControls.data[2];
    // A kind that isn't known keeps its name but gets no values, and it still takes its place on
    // the page, as item 2 below shows.
    EXPECT_EQ(gauge.GetKind(), "gauge");
    EXPECT_EQ(gauge.mValues.count, 0);
    EXPECT_EQ(gauge.mParamNames.count, 0);
    // The control after the unknown one still reads right.
    EXPECT_EQ(page.mControls.data[3]->GetParam(1), "y");
    const std::vector<std::string> items = Items(builder.GetPageScript(0));
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[2], "");
    EXPECT_EQ(items[3], "add_hr(x,y);");
}

TEST_F(EdyPageFiles, DamagedOrMissingFilesGiveEmptyPages)
{
    // The texts cover an empty file, plain text, a file cut off in the middle, counts too large
    // and negative, lists in the wrong places, a second root and a foreign root.
    const std::string texts[] = {
        "",
        "not xml at all",
        "<root><i>2</i><list acnt=\"3\"><i>3</i><i>br</i>",
        "<root><i>2</i><list acnt=\"99999\"><i>3</i><i>br</i><i>Yes</i><list acnt=\"-5\"><i>x</i></list></list></root>",
        "<root><list acnt=\"2\"><list acnt=\"2\"><list/></list></list></root>",
        "<root><i>2</i></root><root><i>2</i></root>",
        "<other/>",
    };
    for (const std::string& text : texts)
    {
        mFolder.WriteFile(PageFile(1), text);
        ZurOzududa builder;
        // Page 5 has no file in the folder, so its control must be gone after loading; old content
        // may not stay behind a missing file.
        Fill(*builder.mPages.data[5], {{"br", nullptr}});
        builder.Load(mFolder.DrivePath());
        ASSERT_EQ(builder.mPages.count, 11) << text;
        EXPECT_EQ(builder.mPages.data[5]->mControls.count, 0);
        // Some of these texts contain the start of a control, so one control is accepted as well
        // as none.
        EXPECT_LE(builder.mPages.data[1]->mControls.count, 1) << text;
        EXPECT_EQ(builder.GetPageScript(1).front(), '[');
    }

    // An empty folder: eleven empty pages, the first selected.
    const test::TempDataFolder empty;
    // An extra page and a selection off the first page are set up so that Load has to undo both.
    ZurOzududa builder;
    builder.mPages.AddNew();
    builder.mPages.selected = 7;
    builder.mChanged = true;
    builder.Load(empty.DrivePath());
    ASSERT_EQ(builder.mPages.count, 11);
    EXPECT_EQ(builder.mPages.selected, 0);
    EXPECT_FALSE(builder.mChanged);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(builder.mPages.data[i]->mControls.count, 0);
}

TEST_F(EdyPageFiles, SavingWritesElevenFilesAndBacksUpTheOldOnes)
{
    // Page 2 is the only one with a file before saving, so it is the only one that can leave a
    // backup.
    mFolder.WriteFile(PageFile(2), "old");
    ZurOzududa builder;
    // A twelfth page with a name and a control of its own, which Save must leave out.
    EdyPage* twelfth = builder.mPages.AddNew();
    ASSERT_TRUE(twelfth);
    twelfth->mName = u"slv_edit_extra";
    Fill(*twelfth, {{"br", nullptr}});
    builder.Save(mFolder.DrivePath());

    int pages = 0;
    for (const auto& entry : fs::directory_iterator(mFolder.NativePath()))
        if (entry.is_regular_file())
            ++pages;
    EXPECT_EQ(pages, 11);
    std::vector<std::string> backups;
    for (const auto& entry : fs::directory_iterator(mFolder.NativePath() + "/backups"))
        backups.push_back(entry.path().filename().string());
    ASSERT_EQ(backups.size(), 1u);
    // The name goes on after the dot with a part the test leaves open.
    EXPECT_EQ(backups[0].rfind("slv_edit_assembly.", 0), 0u) << backups[0];
    EXPECT_EQ(mFolder.ReadFile("backups/" + backups[0]), "old");
    EXPECT_NE(mFolder.ReadFile(PageFile(2)), "old");
}

// The page files the program ships: every page reads, and each control's
// values fit its kind.
TEST(EdyShippedPages, EveryPageFileReads)
{
    test::InstallShippedData({"Editor"});
    ZurOzududa builder;
    builder.Load(EditorPagesFolder);
    ASSERT_EQ(builder.mPages.count, 11);
    for (int i = 0; i < builder.mPages.count; ++i)
    {
        const EdyPage& page = *builder.mPages.data[i];
        // A missing or broken file loads as an empty page without an error, so the count is what
        // proves that the file was read.
        ASSERT_GT(page.mControls.count, 0) << i;
        EXPECT_EQ(page.mControls.data[0]->GetKind(), "block") << i;
        for (int c = 0; c < page.mControls.count; ++c)
            EXPECT_EQ(page.mControls.data[c]->mValues.count, page.mControls.data[c]->mParamNames.count);
        // Controls, and the page's watch of its edited object last.
        const std::vector<std::string> items = Items(builder.GetPageScript(i));
        ASSERT_FALSE(items.empty()) << i;
        // An unknown kind has no values and no names and would pass the count check above, but its
        // empty item fails here. So does a disabled control.
        for (size_t k = 0; k + 1 < items.size(); ++k)
            EXPECT_EQ(items[k].rfind("add_", 0), 0u) << i << ": " << items[k];
        EXPECT_EQ(items.back().rfind("edy_watch(", 0), 0u) << i << ": " << items.back();
        std::string all;
        for (const std::string& item : items)
            all += item + "\n";
        // The TESTS page changes no scene data, so it has nothing to undo.
        EXPECT_EQ(all.find("\"UNDO\"") != std::string::npos, i != 10) << i;
    }
    // The physics test switches, each on the TESTS page.
    std::string tests;
    for (const std::string& item : Items(builder.GetPageScript(10)))
        tests += item;
    // The colon belongs to the search, or "play 1" would also be found in "play 10" to "play 12".
    for (int n = 1; n <= 12; ++n)
        EXPECT_NE(tests.find("\"play " + std::to_string(n) + ":\""), std::string::npos) << n;
}

}  // namespace
}  // namespace SLV
