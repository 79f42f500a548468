// The editor builder's Lua class, called from Lua as the builder page does,
// on the game's own builder.
#include "game/SLVGame.h"
#include "ui/EditModePages.h"

#include "common/ScriptState.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

namespace SLV {
namespace {

// Scripts act on the builder through the global z, while the tests read the same builder directly
// in C++. That way a result is checked on the object and not just through another Lua method. The
// game, its pages and the Lua state are new for each test.
class LuaZurOzududaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // slv has to be a global before the next line can ask it for the builder. z is a global as
        // well, so the later chunks of a test still reach it.
        mScript.SetGlobal("slv", &mGame);
        mScript.Return<bool>("z = slv:GetZurOzududa() return true");
        mBuilder.mPages.selected = 2;
    }

    // The script must return a value of type T; for chunks run for their effect there is Do.
    template <typename T>
    T Run(const std::string& script)
    {
        return mScript.Return<T>(script.c_str());
    }
    // Adds the result that Run<bool> reads, so the script must not end in a return of its own.
    // What the calls themselves return is dropped.
    void Do(const std::string& script) { Run<bool>(script + " return true"); }

    // Goes by the fixed index 2 that SetUp selects and not by mPages.selected, so a test can still
    // look at the page after deselecting it.
    EdyPage& Page() { return *mBuilder.mPages.data[2]; }
    // Appends controls of the kinds with the identifiers given, quoted.
    void Fill(std::initializer_list<std::pair<const char*, const char*>> controls)
    {
        // An identifier includes its own quotes, because the parameter holds the text as written.
        // A null identifier leaves parameter 0 as SetDefaultParams made it, whereas an empty
        // string overwrites it.
        for (const auto& [kind, id] : controls)
        {
            EdyControl* control = Page().AddNew();
            // A fatal assertion in a helper returns from the helper only; the calling test goes on
            // with the controls added so far.
            ASSERT_TRUE(control->SetDefaultParams(kind));
            if (id)
                control->SetParam(0, id);
        }
        // Cleared last, so that a flag seen later comes from the calls under test and not from
        // this setup.
        mBuilder.mChanged = false;
    }
    // Parameter 0 of the controls in page order. For a javascript control that is the script text
    // and no identifier.
    std::vector<std::string> IDs()
    {
        std::vector<std::string> ids;
        for (int i = 0; i < Page().mControls.count; ++i)
            ids.push_back(Page().mControls.data[i]->GetParam(0));
        return ids;
    }

    // The order of these members matters: mBuilder refers into mGame, which must be constructed
    // first, and mScript comes last so that its Lua state goes away while the game its globals
    // point to still exists.
    SLVGame mGame;
    ZurOzududa& mBuilder = mGame.mEditModePages;
    test::ScriptState mScript;
};

TEST_F(LuaZurOzududaTest, TheGameHandsOutItsOwnBuilder)
{
    EXPECT_EQ(Run<std::string>("return z:GetSelectedPageName()"), "slv_edit_assembly");
    Do("z:AddNewControl('br')");
    EXPECT_EQ(Page().mControls.count, 1);
    // Asks the game for the builder again instead of using z: the change made through z shows only
    // if both are the same builder.
    EXPECT_TRUE(Run<bool>("return slv:GetZurOzududa():GetChanged()"));
    // The pages test for game methods that may not exist before calling them.
    EXPECT_TRUE(Run<bool>("return slv.NoSuchMethodOfTheGame == nil and slv.GetZurOzududa ~= nil"));
}

// With control 1 selected the new one lands at index 2 and becomes the selection. With no
// selection it goes to the end, here index 6 of 7.
TEST_F(LuaZurOzududaTest, AddingGoesAfterTheSelectedControl)
{
    Fill({{"br", "\"1\""}, {"br", "\"2\""}, {"br", "\"3\""}, {"br", "\"4\""}, {"br", "\"5\""}});
    Page().mControls.selected = 1;
    EXPECT_TRUE(Run<bool>("return z:AddNewControl('slider')"));
    EXPECT_EQ(Page().mControls.data[2]->GetKind(), "slider");
    EXPECT_EQ(Run<int>("return z:GetSelectedControlIndex()"), 2);
    EXPECT_EQ(Run<std::string>("return z:GetControlType()"), "slider");

    Page().mControls.selected = -1;
    Do("z:AddNewControl('label')");
    EXPECT_EQ(Page().mControls.count, 7);
    EXPECT_EQ(Page().mControls.data[6]->GetKind(), "label");
    EXPECT_EQ(Page().mControls.selected, 6);

    // An unknown kind: nothing added, the flag set all the same.
    mBuilder.mChanged = false;
    // Kinds are case sensitive: 'slider' was accepted above, 'Slider' is not.
    EXPECT_FALSE(Run<bool>("return z:AddNewControl('Slider')"));
    EXPECT_EQ(Page().mControls.count, 7);
    EXPECT_EQ(Page().mControls.selected, 6);
    EXPECT_TRUE(mBuilder.mChanged);
}

TEST_F(LuaZurOzududaTest, MovingDeletingAndTheChangedFlag)
{
    Fill({{"br", "\"a\""}, {"br", "\"b\""}, {"br", "\"c\""}});
    Page().mControls.selected = 0;
    // The first control cannot move up, so order and selection stay, yet the flag is set: it
    // records the call and not a difference.
    Do("z:MoveSelectedControlUp()");
    EXPECT_EQ(IDs(), (std::vector<std::string>{"\"a\"", "\"b\"", "\"c\""}));
    EXPECT_EQ(Page().mControls.selected, 0);
    EXPECT_TRUE(mBuilder.mChanged);

    // Two moves carry the control from index 0 to 2; the third finds it at the end and changes
    // nothing.
    Do("z:MoveSelectedControlDown() z:MoveSelectedControlDown() z:MoveSelectedControlDown()");
    EXPECT_EQ(IDs(), (std::vector<std::string>{"\"b\"", "\"c\"", "\"a\""}));
    EXPECT_EQ(Page().mControls.selected, 2);

    // Indices 3 and -1 lie outside the three controls and are ignored, which leaves 1 selected.
    Do("z:SetSelectedControlIndex(1) z:SetSelectedControlIndex(3) z:SetSelectedControlIndex(-1)");
    EXPECT_EQ(Page().mControls.selected, 1);
    Do("z:DeleteSelectedControl()");
    EXPECT_EQ(IDs(), (std::vector<std::string>{"\"b\"", "\"a\""}));
    // The index stays while the control under it changes: after "c" is gone, 1 means "a".
    EXPECT_EQ(Page().mControls.selected, 1);

    // Selecting, copying and the texts leave the flag alone.
    mBuilder.mChanged = false;
    // The replacement is part of this list because no parameter contains x; a replacement that
    // finds nothing leaves the flag alone.
    Do("z:SelectControlByID('b') z:CopySelectedControl() z:SetMyFind('x') z:SetMyReplace('y') z:MyReplaceNow()"
       " z:SetMultiCopyFrom('a') z:SetMultiCopyTo('b') z:MultiCopyNow()");
    EXPECT_EQ(Page().mControls.selected, 0);
    EXPECT_FALSE(mBuilder.mChanged);
    EXPECT_EQ(Run<std::string>("return z:GetMyFind() .. z:GetMyReplace() .. z:GetMultiCopyFrom() .. z:GetMultiCopyTo()"),
              "xyab");
    // The search works inside the parameter text, so b within its quotes becomes bb and the quotes
    // survive.
    Do("z:SetMyFind('b') z:SetMyReplace('bb') z:MyReplaceNow()");
    EXPECT_EQ(Page().mControls.data[0]->GetParam(0), "\"bb\"");
    EXPECT_TRUE(mBuilder.mChanged);
}

TEST_F(LuaZurOzududaTest, EditingTheSelectedControl)
{
    Fill({{"button", "\"ok\""}});
    EXPECT_EQ(Run<std::string>("return z:GetControlName()"), "\"ok\"");
    EXPECT_EQ(Run<std::string>("return z:GetControlParamName(4)"), "lua on click");
    // The value is stored with the double quotes; the single ones only delimit the Lua string.
    Do("z:SetControlParam(4, '\"slv:Quit()\"') z:SetControlParam(40, 'x') z:SetControlEnabled(false)");
    EXPECT_EQ(Run<std::string>("return z:GetControlParam(4)"), "\"slv:Quit()\"");
    EXPECT_FALSE(Run<bool>("return z:GetControlEnabled()"));
    EXPECT_TRUE(mBuilder.mChanged);
}

// A paste goes after the selection and selects the copy, so the second paste follows the first.
// The number is put inside the closing quote: "speed" gives "speed1", then "speed2". The other
// parameters are copied as they are.
TEST_F(LuaZurOzududaTest, CopyAndPasteMakeNewIdentifiers)
{
    Fill({{"slider", "\"speed\""}, {"javascript", "go();"}});
    Page().mControls.data[0]->SetParam(1, "5");
    Page().mControls.selected = 0;
    Do("z:CopySelectedControl() z:PasteSelectedControl() z:PasteSelectedControl()");
    EXPECT_EQ(IDs(), (std::vector<std::string>{"\"speed\"", "\"speed1\"", "\"speed2\"", "go();"}));
    EXPECT_EQ(Page().mControls.data[2]->GetParam(1), "5");
    EXPECT_EQ(Page().mControls.selected, 2);

    // A script keeps its text.
    Do("z:SetSelectedControlIndex(3) z:CopySelectedControl() z:PasteSelectedControl()");
    // Parameter 0 of a javascript control is code, so no number may be added to it.
    EXPECT_EQ(IDs().back(), "go();");
    EXPECT_EQ(Page().mControls.count, 5);
}

TEST_F(LuaZurOzududaTest, AMultiCopyTakesARunAndPastesItInOrder)
{
    Fill({{"br", "\"a\""}, {"br", "\"b\""}, {"br", "\"c\""}, {"br", "\"d\""}, {"br", "\"e\""}});
    Do("z:SetMultiCopyFrom('\"c\"') z:SetMultiCopyTo('\"e\"') z:MultiCopyNow()");
    EXPECT_EQ(mBuilder.mMultiCopyBuffer.mControls.count, 3);
    Page().mControls.selected = 0;
    Do("z:MultiPasteNow()");
    // Unlike a single paste, this one keeps the identifiers, so "c", "d" and "e" now occur twice
    // on the page.
    EXPECT_EQ(IDs(), (std::vector<std::string>{"\"a\"", "\"c\"", "\"d\"", "\"e\"", "\"b\"", "\"c\"", "\"d\"",
                                               "\"e\""}));
    EXPECT_EQ(Page().mControls.selected, 3);
    EXPECT_TRUE(mBuilder.mChanged);

    // "to" before "from" copies nothing; one name for both copies one.
    Do("z:SetMultiCopyFrom('\"d\"') z:SetMultiCopyTo('\"a\"') z:MultiCopyNow()");
    // An empty range also empties the buffer; the three controls from the copy before must not
    // stay there to be pasted.
    EXPECT_EQ(mBuilder.mMultiCopyBuffer.mControls.count, 0);
    Do("z:SetMultiCopyFrom('\"b\"') z:SetMultiCopyTo('\"b\"') z:MultiCopyNow()");
    EXPECT_EQ(mBuilder.mMultiCopyBuffer.mControls.count, 1);
}

TEST_F(LuaZurOzududaTest, ConvertingGeneratedCalls)
{
    Fill({{"button", "\"ok\""}, {"br", "\"end\""}});
    Page().mControls.selected = 0;
    // The kind is the name without add_, and the arguments become the parameters in order. Spaces
    // around an argument are dropped, its quotes stay, and the parentheses within "update()" do
    // not end the call. An argument of two bare quotes arrives as an empty parameter.
    Do("z:MyConvert('add_grid(\"g\", \"update()\" , \"\",\"box\");')");
    ASSERT_EQ(Page().mControls.count, 3);
    const EdyControl& grid = *Page().mControls.data[1];
    EXPECT_EQ(grid.GetKind(), "grid");
    EXPECT_EQ(grid.GetParam(0), "\"g\"");
    EXPECT_EQ(grid.GetParam(1), "\"update()\"");
    EXPECT_EQ(grid.GetParam(2), "");
    EXPECT_EQ(grid.GetParam(3), "\"box\"");

    // Leading spaces and a closing ");" with spaces after it.
    Do("z:MyConvert('   add_label(\"\",\"Hi\", \"x\" );  ')");
    // The conversion above selected the grid at index 1, so this one goes to 2. Its empty
    // identifier is replaced by the first free made-up name, mlab_0.
    const EdyControl& label = *Page().mControls.data[2];
    EXPECT_EQ(label.GetKind(), "label");
    EXPECT_EQ(label.GetParam(0), "\"mlab_0\"");
    EXPECT_EQ(label.GetParam(2), "\"x\"");

    // A repeated identifier: the page stays, the flag is set and the
    // selection moves to the control after the one that was selected.
    mBuilder.mChanged = false;
    Page().mControls.selected = 0;
    const std::vector<std::string> before = IDs();
    // The button from the start of the test already has the identifier "ok".
    Do("z:MyConvert('add_button(\"ok\",\"again\");')");
    EXPECT_EQ(IDs(), before);
    EXPECT_TRUE(mBuilder.mChanged);
    EXPECT_EQ(Page().mControls.selected, 1);

    // Texts that are no call of the table change nothing.
    mBuilder.mChanged = false;
    Do("z:MyConvert('') z:MyConvert('add_grid') z:MyConvert('add_script(1);') z:MyConvert('javascript(1)')");
    EXPECT_EQ(IDs(), before);
    EXPECT_FALSE(mBuilder.mChanged);
    // An empty first argument repeats the new control's own empty identifier.
    Do("z:MyConvert('add_hr(,\"x\");')");
    EXPECT_EQ(IDs(), before);
}

// Takes the names mlab_0 to mlab_9999 beforehand, so that no made-up one is free. The control is
// still added, at index 10000, and keeps the empty quoted identifier it was given.
TEST_F(LuaZurOzududaTest, MadeUpIdentifiersRunOutAtTheLimit)
{
    for (int i = 0; i < 10000; ++i)
        Fill({{"br", nullptr}});
    for (int i = 0; i < 10000; ++i)
        Page().mControls.data[i]->SetParam(0, "\"mlab_" + std::to_string(i) + "\"");
    Page().mControls.selected = -1;
    Do("z:MyConvert('add_new_line(\"\",\"x\");')");
    ASSERT_EQ(Page().mControls.count, 10001);
    EXPECT_EQ(Page().mControls.data[10000]->GetParam(0), "\"\"");
}

// The list is an array literal with single-quoted entries, and the names are percent-encoded so
// their own quotes cannot end an entry: " becomes %22, a space %20, and the parentheses %28 and
// %29. A script shows as a fixed word, and an empty identifier as ( unnamed ).
TEST_F(LuaZurOzududaTest, TheControlsListShowsDisplayNames)
{
    Fill({{"button", "\"ok\""}, {"javascript", "x();"}, {"label", ""}});
    EXPECT_EQ(Run<std::string>("return z:GetControlsList()"), "['%22ok%22','script','%28%20unnamed%20%29']");
}

TEST_F(LuaZurOzududaTest, WithoutAPageOrControlEveryMethodIsNeutral)
{
    Page().mControls.selected = -1;
    EXPECT_EQ(Run<std::string>("return z:GetControlsList()"), "[]");
    // Joining the results checks their type as well: a nil among them would raise an error in Lua
    // instead of giving an empty string.
    EXPECT_EQ(Run<std::string>("return z:GetControlType() .. z:GetControlName() .. z:GetControlParam(0) .. "
                               "z:GetControlParamName(0)"),
              "");
    EXPECT_FALSE(Run<bool>("return z:GetControlEnabled()"));
    Do("z:SetControlParam(0, 'x') z:SetControlEnabled(true) z:CopySelectedControl() z:PasteSelectedControl()");
    EXPECT_EQ(Page().mControls.count, 0);

    // No page selected.
    mBuilder.mChanged = false;
    mBuilder.mPages.selected = -1;
    EXPECT_EQ(Run<std::string>("return z:GetSelectedPageName()"), "");
    EXPECT_EQ(Run<std::string>("return z:GetControlsList()"), "[]");
    // With no page the index reads 0 and not -1, so 0 alone does not tell that a control is
    // selected.
    EXPECT_EQ(Run<int>("return z:GetSelectedControlIndex()"), 0);
    Do("z:DeleteSelectedControl() z:PasteSelectedControl() z:MoveSelectedControlUp() z:MoveSelectedControlDown()"
       " z:MultiPasteNow() z:MyReplaceNow() z:MultiCopyNow()"
       " z:SetSelectedControlIndex(0) z:SelectControlByID('a') z:SetControlParam(0, 'x')");
    EXPECT_FALSE(mBuilder.mChanged);
    // Adding sets the flag even when there is nowhere to add.
    EXPECT_FALSE(Run<bool>("return z:AddNewControl('br')"));
    EXPECT_TRUE(mBuilder.mChanged);
    Do("z:MyConvert('add_hr(\"a\",\"b\");')");
    // Looks through all pages, since a control added without a selected page could have landed on
    // one that Page() does not show.
    for (int i = 0; i < mBuilder.mPages.count; ++i)
        EXPECT_EQ(mBuilder.mPages.data[i]->mControls.count, 0);
}

// Display names a, b, c, d: the range runs from its first name through its
// last, to the end when no control has the last, and is empty backwards.
TEST_F(LuaZurOzududaTest, TheMultiCopyRangeByDisplayNames)
{
    Fill({{"br", "a"}, {"br", "b"}, {"br", "c"}, {"br", "d"}});
    struct Case
    {
        const char* mFrom;
        const char* mTo;
        std::vector<std::string> mCopied;
    };
    const Case cases[] = {
        {"b", "c", {"b", "c"}},
        {"b", "zz", {"b", "c", "d"}},
        {"c", "b", {}},
        {"zz", "d", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.mFrom) + ".." + c.mTo);
        // The names go into the script without quotes of their own, matching the bare identifiers
        // filled in above.
        Do(std::string("z:SetMultiCopyFrom('") + c.mFrom + "') z:SetMultiCopyTo('" + c.mTo + "') z:MultiCopyNow()");
        std::vector<std::string> copied;
        for (int i = 0; i < mBuilder.mMultiCopyBuffer.mControls.count; ++i)
            copied.push_back(mBuilder.mMultiCopyBuffer.mControls.data[i]->GetParam(0));
        EXPECT_EQ(copied, c.mCopied);
        EXPECT_FALSE(mBuilder.mChanged);
    }
    // Pasted after the selection, in order, each then selected.
    Do("z:SetMultiCopyFrom('b') z:SetMultiCopyTo('c') z:MultiCopyNow() z:SetSelectedControlIndex(3) z:MultiPasteNow()");
    // Control 3 was selected, so the copies take indices 4 and 5, and the last one stays selected.
    EXPECT_EQ(IDs(), (std::vector<std::string>{"a", "b", "c", "d", "b", "c"}));
    EXPECT_EQ(Page().mControls.selected, 5);
    EXPECT_TRUE(mBuilder.mChanged);

    // By id, bare or quoted; an empty id selects nothing.
    Do("z:SelectControlByID('c')");
    // After the paste both 2 and 5 hold c; the first match is taken.
    EXPECT_EQ(Page().mControls.selected, 2);
    Page().mControls.data[0]->SetParam(0, "\"first\"");
    Do("z:SelectControlByID('first')");
    EXPECT_EQ(Page().mControls.selected, 0);
    Do("z:SelectControlByID('\"d\"') z:SelectControlByID('')");
    // Control 3 holds a bare d, and still the selection has to be 0 after both calls.
    EXPECT_EQ(Page().mControls.selected, 0);
    EXPECT_EQ(Run<std::string>("return z:GetControlParam(99) .. z:GetControlParam(-1) .. z:GetControlParamName(99)"),
              "");
    EXPECT_EQ(Run<std::string>("return tostring(z)"), "ZurOzududa");
}

// Which methods set the changed flag, with a page and control selected, with
// a page but no control, and with no page.
TEST_F(LuaZurOzududaTest, TheChangedFlagRules)
{
    // The values index mSets, so the order here must match the columns of the table below.
    enum Selection
    {
        Control,
        PageOnly,
        NoPage,
    };
    struct Case
    {
        const char* mCall;
        bool mSets[3];
    };
    // Deleting, pasting and moving set the flag as soon as a page is selected, even with no
    // control to act on. The setters for a parameter and for the enabled state need a control, and
    // adding needs neither.
    const Case cases[] = {
        {"z:AddNewControl('br')", {true, true, true}},
        {"z:DeleteSelectedControl()", {true, true, false}},
        {"z:PasteSelectedControl()", {true, true, false}},
        {"z:MoveSelectedControlUp()", {true, true, false}},
        {"z:MoveSelectedControlDown()", {true, true, false}},
        {"z:SetControlParam(0, 'x')", {true, false, false}},
        {"z:SetControlEnabled(false)", {true, false, false}},
        {"z:CopySelectedControl()", {false, false, false}},
        {"z:MultiCopyNow()", {false, false, false}},
        {"z:SetSelectedControlIndex(0)", {false, false, false}},
        {"z:SelectControlByID('a')", {false, false, false}},
        {"z:SetMyFind('q') z:SetMyReplace('r') z:MyReplaceNow()", {false, false, false}},
        {"z:GetControlsList() z:GetControlName() z:GetControlParam(0) z:GetChanged()", {false, false, false}},
    };
    for (const Case& c : cases)
        for (Selection selection : {Control, PageOnly, NoPage})
        {
            SCOPED_TRACE(std::string(c.mCall) + " selection " + std::to_string(selection));
            mBuilder.mPages.selected = 2;
            // The page is shared by all rounds, so controls from the round before are removed
            // first. Fill then has to follow, as it clears the flag that deleting or the last call
            // may have set.
            while (Page().mControls.count > 0)
                Page().DeleteAt(0);
            Fill({{"br", "a"}, {"br", "b"}});
            // Gives the paste row something to paste, whatever the rounds before left in the
            // clipboard.
            mBuilder.mClipboard.SetDefaultParams("br");
            Page().mControls.selected = selection == Control ? 1 : -1;
            // Comes last, so the page is set up the same way for all three selections.
            if (selection == NoPage)
                mBuilder.mPages.selected = -1;
            Do(c.mCall);
            EXPECT_EQ(mBuilder.mChanged, c.mSets[selection]);
        }
    mBuilder.mPages.selected = -1;
    EXPECT_EQ(Run<std::string>("return z:GetControlName()"), "");
    EXPECT_FALSE(Run<bool>("return z:AddNewControl('button')"));
}

}  // namespace
}  // namespace SLV
