// The activity record: version 5 written, every older version read.
#include "assembly/Activity.h"

#include "assembly/ActivityBlueprint.h"
#include "assembly/detail/RecordReader.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"

namespace SLV {

namespace {

// Least bytes of an entry record: version, an empty name and the position.
constexpr int32_t MinEntryRecordBytes = 13;

// The search goes on behind the inserted text, so a replacement is not itself searched again. The
// text to find must not be empty, as an empty match would be found without end.
void ReplaceAllIn(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

void Activity::Save(File& file) const
{
    file.SaveUChar(RecordVersion);
    file.SaveString(mScript);
    file.SaveInt(mBlueprints.count);
    for (int32_t i = 0; i < mBlueprints.count; ++i)
        mBlueprints.data[i]->Save(file);
    file.SaveInt(mBlueprints.selected);
}

bool Activity::Load(File& file)
{
    RecordReader in(file);
    int32_t v = 0;
    std::string dropped;
    in.Version(v);
    // Older records carry strings that are no longer used: one before the script up to version 2,
    // one after it up to version 3. They are read only to reach the next field.
    if (v <= 2)
        in.String(dropped);
    in.String(mScript);
    if (v <= 4)
    {
        ReplaceAllIn(mScript, "Blueprint:Build()", "Activity:Build()");
        ReplaceAllIn(mScript, "Blueprint:Update()", "Activity:Update()");
        if (v < 4)
            in.String(dropped);
    }
    int32_t count = 0;
    in.Count(count, MinEntryRecordBytes);
    DeleteAllBlueprints();
    bool entriesOk = true;
    for (int32_t i = 0; i < count && in.mOk && entriesOk; ++i)
    {
        ActivityBlueprint* entry = AddNewBlueprint();
        if (!entry)
        {
            in.Fail();
            break;
        }
        // The entry reads through its own RecordReader, so its failure does not show in in.mOk;
        // entriesOk carries it and ends the loop. The damaged entry stays in the list.
        entriesOk = entry->Load(file);
    }
    // After a failed entry the file position can't be relied on, so the selection is not read. An
    // index without an entry is ignored.
    if (v > 1 && entriesOk)
    {
        int32_t selected = -1;
        if (in.Int(selected) && GetAt(selected))
            mBlueprints.selected = selected;
    }
    ResolvePrototypeNames();
    if (!in.mOk || !entriesOk)
        SLVLogger::Error("Activity::Load - the record is damaged; the entries read so far are kept");
    return in.mOk && entriesOk;
}

}  // namespace SLV
