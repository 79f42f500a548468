// Generation of the panel pages' JavaScript and the XML page files.
#include "ui/EditModePages.h"

#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/LibraryFiles.h"
#include "foundation/Strings.h"
#include "ui/EdyControlKinds.h"

#include <algorithm>

namespace SLV {

namespace {

// Written as the first byte of a page and of each control. Loading reads the byte to step over it
// and does not branch on it, so a new number alone does not make the layout readable.
constexpr int PageVersion = 2;
constexpr int ControlVersion = 3;
// Values "e1".."e6" and "e1 style".."e6 style" of an aligner.
constexpr int AlignCells = 6;
// Positions in the "align" row of the kinds table: four values come before "e1", so "e1" to "e6"
// are 4 to 9 and their styles 10 to 15. Both files must change together.
constexpr int AlignFirstCell = 4;
constexpr int AlignFirstStyle = 10;
// Stands in for an empty value in generated calls; leaving the value out would give "f(a,,b)",
// which JavaScript rejects.
const char EmptyJsString[] = "\"\"";

std::u16string PageFilePath(const std::u16string& folder, int index)
{
    return folder + u"\\" + GetEditModePageName(index) + u".xml";
}

// Leading non-empty cells of an aligner.
int AlignCellCount(const EdyControl& aligner)
{
    // Stops at the first gap: with "e1", "e2" and "e4" filled the answer is 2, and "e4" gets no
    // control.
    int cells = 0;
    while (cells < AlignCells && !aligner.GetParam(AlignFirstCell + cells).empty())
        ++cells;
    return cells;
}

void BeginList(File& file, int count)
{
    if (file.IsXmlMode())
        file.BeginXmlList(count);
    else
        file.SaveInt(count);
}

void EndList(File& file)
{
    if (file.IsXmlMode())
        file.EndXmlList();
}

// Calls item(i) for each item of a list being read, at most its stored count.
template <typename Item>
void ReadList(File& file, Item item)
{
    int count = 0;
    // When the count can't be read, an XML list is still left, so that reading goes on at the
    // level the caller expects.
    if (!file.LoadListCount(count))
    {
        if (file.IsXmlMode())
            file.LeaveXmlList();
        return;
    }
    if (file.IsXmlMode())
    {
        // Ends at the stored count or at the last item really there, whichever comes first.
        for (int i = 0; i < count && file.XmlListHasItem(); ++i)
            item(i);
        file.LeaveXmlList();
    }
    else
    {
        // The position test ends the loop at the end of the file, so a damaged, huge count can't
        // keep it running.
        for (int i = 0; i < count && file.GetPosition() < file.GetSize(); ++i)
            item(i);
    }
}

}  // namespace

// --- Generation -----------------------------------------------------------------

std::string EdyControl::GetAlignCellContent(int cell) const
{
    const std::string value = mKind == "align" ? GetParam(AlignFirstCell + cell) : std::string();
    return value.empty() ? EmptyJsString : value;
}

std::string EdyControl::GetAlignCellStyle(int cell) const
{
    if (mKind != "align")
        return EmptyJsString;
    const std::string value = GetParam(AlignFirstStyle + cell);
    if (!value.empty())
        return value;
    // Only the first cell has a default style; the other cells get an empty one.
    return cell == 0 ? "\"width:100%\"" : EmptyJsString;
}

std::string EdyControl::BuildScript(const EdyControl* aligner, int cell) const
{
    if (!mEnabled)
        return std::string();
    // The script text is returned as it stands, before the table lookup, because this kind has no
    // function name to put in front of the brackets.
    if (mKind == "javascript")
        return GetParam(0);
    const EdyControlKind* kind = FindEdyControlKind(mKind);
    // A kind no page function builds (read from a damaged file) gives nothing.
    if (!kind)
        return std::string();
    std::string prefix;
    std::string target;
    // Inside an aligner the call is preceded by one that makes the cell, and the control is
    // redirected into it. For aligner "al", cell 0 with content "L" and no style, the prefix is
    // 'add_line_aligner_td("al",0,"L","width:100%"); ' and the target is '"al_td0"'.
    if (aligner)
    {
        const std::string id = aligner->GetID();
        const std::string cellText = IntToString(cell);
        prefix = "add_line_aligner_td(\"" + id + "\"," + cellText + "," + aligner->GetAlignCellContent(cell) + "," +
                 aligner->GetAlignCellStyle(cell) + "); ";
        target = "\"" + id + "_td" + cellText + "\"";
    }
    std::string call = prefix + kind->mFunction + "(";
    for (int i = 0; i < mValues.count; ++i)
    {
        if (i > 0)
            call += ",";
        const std::string& value = mValues.strings[size_t(i)];
        // The cell replaces whatever parent the control names itself; its stored value is not
        // changed.
        if (aligner && GetParamName(i) == "append to obj")
            call += target;
        else
            call += value.empty() ? EmptyJsString : value;
    }
    return call + ");";
}

// Gives one quoted, percent-encoded script for each control, in page order, and hands the cells of
// an aligner to the controls after it. With two filled cells followed by controls a, b and c, a
// gets cell 0, b gets cell 1, the count reaches 2 and c is built on its own. A disabled control
// gives an empty string but still uses up its cell.
std::string EdyPage::BuildScript() const
{
    std::string script = "[";
    const EdyControl* aligner = nullptr;
    int cells = 0;
    int cell = 0;
    for (int i = 0; i < mControls.count; ++i)
    {
        const EdyControl& control = *mControls.data[i];
        if (script.size() > 1)
            script += ",";
        script += "'" + PercentEncode(control.BuildScript(aligner, cell)) + "'";
        if (aligner && ++cell >= cells)
            aligner = nullptr;
        // Done after the aligner's own script and after the cell count, so an aligner never lands
        // in its own cell. One that follows another takes a cell there, then starts its own run.
        if (control.mKind == "align")
        {
            cell = 0;
            cells = AlignCellCount(control);
            aligner = cells > 0 ? &control : nullptr;
        }
    }
    return script + "]";
}

std::string ZurOzududa::GetPageScript(int index) const
{
    if (index < 0 || index >= mPages.count)
        return std::string();
    return mPages.data[index]->BuildScript();
}

// --- Page files -----------------------------------------------------------------

void EdyControl::Save(File& file) const
{
    // Load reads the same sequence: version, kind, enabled flag, values. A field added on one side
    // only would shift what follows it.
    file.SaveChar(ControlVersion);
    file.SaveString(mKind);
    file.SaveBool(mEnabled);
    BeginList(file, mValues.count);
    for (int i = 0; i < mValues.count; ++i)
        file.SaveString(mValues.strings[size_t(i)]);
    EndList(file);
}

void EdyControl::Load(File& file)
{
    file.ReadByte();
    std::string kind;
    file.LoadString(kind);
    mKind = kind;
    file.LoadBool(mEnabled);
    // A kind outside the table keeps no parameters, so its values are dropped.
    SetDefaultParams(kind);
    std::string value;
    ReadList(file, [&](int i) {
        // The kind's defaults are already in place, so a value that is missing or can't be read
        // keeps its default.
        if (file.LoadString(value))
            SetParam(i, value);
    });
}

void EdyPage::Save(File& file) const
{
    file.SaveChar(PageVersion);
    BeginList(file, mControls.count);
    for (int i = 0; i < mControls.count; ++i)
        mControls.data[i]->Save(file);
    EndList(file);
}

void EdyPage::Load(File& file)
{
    mControls.Clear();
    file.ReadByte();
    ReadList(file, [&](int) {
        if (EdyControl* control = AddNew())
            control->Load(file);
    });
}

void ZurOzududa::Save(const std::u16string& folder)
{
    // The index of a page selects its file name, so pages beyond the known edit modes have no file
    // and are not written.
    for (int i = 0; i < std::min(mPages.count, EditModePageCount); ++i)
    {
        const std::u16string path = PageFilePath(folder, i);
        File file;
        file.ClearXml();
        mPages.data[i]->Save(file);
        // The backup has to come before the save, which writes to the same path.
        if (FileExists(path))
            BackupLibraryFile(path);
        file.Save(path);
    }
    mChanged = false;
}

void ZurOzududa::Load(const std::u16string& folder)
{
    mChanged = false;
    mPages.Clear();
    for (int i = 0; i < EditModePageCount; ++i)
    {
        File file;
        file.ClearXml();
        const std::u16string path = PageFilePath(folder, i);
        // A missing file is an empty page, not a damaged one.
        const bool loaded = FileExists(path) && file.Load(path);
        // Added even when there is no file, so that page i goes on belonging to edit mode i.
        EdyPage* page = mPages.AddNew();
        if (!page)
            continue;
        // The files keep no names; the page takes its edit mode's back.
        page->mName = GetEditModePageName(i);
        if (loaded)
            page->Load(file);
    }
}

}  // namespace SLV
