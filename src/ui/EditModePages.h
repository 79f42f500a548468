// The editor's control pages, one per edit mode. The HTML UI knows a page by
// its name ("slv_edit_scene" ... "slv_edit_tests"). Each page is an ordered
// list of typed controls; the builder (ZurOzududa) holds the eleven pages,
// turns a page into the JavaScript that builds its panel, stores the pages as
// XML files and gives the builder page its editing operations.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/DefaultMan.h"
#include "foundation/StringArray.h"

namespace SLV {

class File;

constexpr int32_t EditModePageCount = 11;

// The folder the game keeps the page files in.
extern const char16_t* const EditorPagesFolder;

// The page name of an edit mode 0..10; empty for any other value.
std::u16string GetEditModePageName(int32_t editMode);

// One control: a kind and one value per parameter of the kind. Values are the
// JavaScript expressions the generated call contains (texts keep their quotes).
class EdyControl
{
public:
    static constexpr int MaxParams = 19;

    // The kind's parameter list with every value empty; false (and nothing
    // changed) for a kind outside the table.
    bool SetDefaultParams(const std::string& kind);
    // The names up to the first empty one; the values follow the new count.
    void SetParamNames(const char* const (&names)[MaxParams]);
    const std::string& GetKind() const { return mKind; }
    std::string GetParam(int index) const;
    void SetParam(int index, const std::string& value);
    std::string GetParamName(int index) const;
    // What control lists show: "script", value 0 as stored, or "( unnamed )".
    std::string GetName() const;
    // Value 0 without its double quotes.
    std::string GetID() const;
    // False, copying nothing, for a null source or one without a known kind.
    bool CopyFrom(const EdyControl* other);
    // Replacements made over all values; none for an empty find text.
    int ReplaceInValues(const std::string& find, const std::string& replace);

    // The control's JavaScript; with an aligner, placed in its cell.
    std::string BuildScript(const EdyControl* aligner, int cell) const;
    std::string GetAlignCellContent(int cell) const;
    std::string GetAlignCellStyle(int cell) const;

    void Save(File& file) const;
    void Load(File& file);

    std::string mKind;
    bool mEnabled = true;
    StringArray mValues;
    StringArray mParamNames;
};

class EdyPage
{
public:
    EdyPage() = default;
    EdyPage(const EdyPage&) = delete;
    EdyPage& operator=(const EdyPage&) = delete;

    // A new control without kind at the end; the first one is selected.
    EdyControl* AddNew();
    // Before the control at index (count appends); null outside 0..count. The
    // selection stays on the control it was on.
    EdyControl* InsertNewAt(int index);
    // Selection afterwards: the control that followed, else the new last one.
    bool DeleteAt(int index);
    // After the selected control, else at the end (the selection then points
    // there, so that inserting and selecting leaves the new control selected).
    int GetInsertIndex();
    // Some control's value 0 is exactly id (quotes included).
    bool HasID(const std::string& id) const;
    // name, or the first of its numbered followers not used (quoted) as an id.
    std::string MakeUniqueID(const std::string& name) const;
    // The first control whose value 0 is id, bare or in double quotes.
    void SelectByID(const std::string& id);
    int ReplaceInSelected(const std::string& find, const std::string& replace);
    EdyControl* GetSelected() const;

    // The JavaScript array literal of the page: one percent-encoded call each.
    std::string BuildScript() const;
    void Save(File& file) const;
    void Load(File& file);

    DefaultMan<EdyControl> mControls;
    std::u16string mName;
};

class ZurOzududa
{
public:
    // The eleven pages named by their edit modes, the first selected.
    ZurOzududa();
    ZurOzududa(const ZurOzududa&) = delete;
    ZurOzududa& operator=(const ZurOzududa&) = delete;

    EdyPage* GetSelectedPage() const;
    // The page of an edit mode becomes the selected one; others are ignored.
    void SelectPageOfMode(int mode);
    std::string GetPageScript(int index) const;

    // Page files folder\<page name>.xml; an existing file is backed up first.
    void Save(const std::u16string& folder);
    // Always leaves eleven pages; a missing or damaged file gives an empty one.
    void Load(const std::u16string& folder);

    // The builder page's operations on the selected page and its selected
    // control; without one they answer "", 0, false or "[]".
    std::string GetSelectedPageName() const;
    std::string GetControlsList() const;
    int GetSelectedControlIndex() const;
    void SetSelectedControlIndex(int index);
    void SelectControlByID(const std::string& id);
    std::string GetControlType() const;
    std::string GetControlName() const;
    std::string GetControlParamName(int index) const;
    std::string GetControlParam(int index) const;
    void SetControlParam(int index, const std::string& value);
    bool GetControlEnabled() const;
    void SetControlEnabled(bool enabled);
    bool AddNewControl(const std::string& kind);
    void DeleteSelectedControl();
    void CopySelectedControl();
    void PasteSelectedControl();
    void MoveSelectedControlUp();
    void MoveSelectedControlDown();
    std::string GetMultiCopyFrom() const { return mMultiCopyFrom; }
    void SetMultiCopyFrom(const std::string& name) { mMultiCopyFrom = name; }
    std::string GetMultiCopyTo() const { return mMultiCopyTo; }
    void SetMultiCopyTo(const std::string& name) { mMultiCopyTo = name; }
    void MultiCopyNow();
    void MultiPasteNow();
    std::string GetMyFind() const { return mMyFind; }
    void SetMyFind(const std::string& text) { mMyFind = text; }
    std::string GetMyReplace() const { return mMyReplace; }
    void SetMyReplace(const std::string& text) { mMyReplace = text; }
    void MyReplaceNow();
    // One generated call text back into a new control after the selected one.
    void MyConvert(const std::string& text);
    bool GetChanged() const { return mChanged; }

    DefaultMan<EdyPage> mPages;
    EdyControl mClipboard;
    EdyPage mMultiCopyBuffer;
    bool mChanged = false;
    std::string mMyFind;
    std::string mMyReplace;
    std::string mMultiCopyFrom;
    std::string mMultiCopyTo;

private:
    EdyControl* GetSelectedControl() const;
    void MoveSelectedControl(int step);
};

}  // namespace SLV
