// The entry record: version 19 written, every older version read.
#include "assembly/ActivityBlueprint.h"

#include "assembly/BlueprintEntries.h"
#include "assembly/detail/RecordReader.h"
#include "foundation/File.h"
#include "foundation/Strings.h"

namespace SLV {

namespace {

// Least bytes of one list item in binary form (strings empty); a count that
// the data left cannot hold is refused.
constexpr int32_t MinTargetAssemblyBytes = 13;
// An item holds a version byte, a name and two floats, and an empty string takes 4 bytes: 1 + 4 +
// 8 = 13.
constexpr int32_t MinTargetVectorBytes = 13;
// Counted the same way: version 1, empty target name 4, bool 1, float 4, empty string 4, which
// makes 14. Adding a field to the item for a later version leaves this number alone, since older,
// shorter items still have to pass.
constexpr int32_t MinTargetValuesBytes = 14;

// Reads what Save writes for each list: a list version, a count, then the items, each led by its
// own version byte. The caller's readItem reads only the fields after that byte and gets the
// version to decide which of them are there. Errors are kept in the reader, so the caller learns
// of them through in.mOk.
template <typename T, typename ReadItem>
void ReadList(RecordReader& in, DefaultMan<T>& list, int32_t minBytes, ReadItem readItem)
{
    uint8_t listVersion = 0;
    int32_t count = 0;
    // This comes before DeleteAll, so a header that cannot be read leaves the list as it was.
    if (!in.Byte(listVersion) || !in.Count(count, minBytes))
        return;
    list.DeleteAll();
    for (int32_t i = 0; i < count && in.mOk; ++i)
    {
        T* item = list.AddNew();
        if (!item)
        {
            in.Fail();
            return;
        }
        uint8_t itemVersion = 0;
        in.Byte(itemVersion);
        readItem(*item, int32_t(itemVersion));
        // A record cut short leaves no half-read item behind.
        if (!in.mOk)
            list.Delete(list.count - 1);
    }
}

}  // namespace

// Fields go out in a fixed order without tags, so Load has to read them in exactly this order. The
// order does not follow the versions: mMirror came with version 17 yet stands before mIsConstruct
// from version 2. A new field needs a higher RecordVersion and a matching version test at the same
// place in Load.
void ActivityBlueprint::Save(File& file) const
{
    file.SaveUChar(RecordVersion);
    file.SaveString(mName);
    file.SaveFloat(mPosition.mX);
    file.SaveFloat(mPosition.mY);
    file.SaveFloat(mOrientation);
    file.SaveBool(mMirror);
    file.SaveBool(mIsConstruct);
    file.SaveFloat(mConstructAssembledPart);
    file.SaveBool(mConstructAutoRecreate);
    file.SaveBool(mIsPlayer);
    file.SaveString(mHomeZone);
    file.SaveString(mGuardZone);
    file.SaveString(mAttackZone);
    file.SaveString(mTeamTag);
    file.SaveBool(mIsBroken);
    file.SaveFloat(mBrokenPart);
    file.SaveBool(mSelected);
    file.SaveFloat(mBounds.mP1.mX);
    file.SaveFloat(mBounds.mP1.mY);
    file.SaveFloat(mBounds.mP2.mX);
    file.SaveFloat(mBounds.mP2.mY);
    file.SaveBool(mPreviewFromFolder);

    file.SaveUChar(1);
    file.SaveInt(mTargetAssemblies.count);
    for (int32_t i = 0; i < mTargetAssemblies.count; ++i)
    {
        const TargetAssembly& t = *mTargetAssemblies.data[i];
        // Item version 2 tells Load that a connector stands between the name and the target name.
        file.SaveUChar(2);
        file.SaveString(t.mName);
        file.SaveString(t.mConnector);
        file.SaveString(t.mTargetName);
        file.SaveInt(t.mTargetIndex);
    }
    file.SaveUChar(1);
    file.SaveInt(mTargetVectors.count);
    for (int32_t i = 0; i < mTargetVectors.count; ++i)
    {
        const TargetVector& v = *mTargetVectors.data[i];
        file.SaveUChar(1);
        file.SaveString(v.mName);
        file.SaveFloat(v.mOffset.mX);
        file.SaveFloat(v.mOffset.mY);
    }
    file.SaveInt(mSceneID);
    file.SaveUChar(1);
    file.SaveInt(mTargetValues.count);
    for (int32_t i = 0; i < mTargetValues.count; ++i)
    {
        const TargetValues& v = *mTargetValues.data[i];
        file.SaveUChar(1);
        file.SaveString(v.mTargetName);
        file.SaveBool(v.mBool);
        file.SaveFloat(v.mNumber);
        file.SaveString(v.mString);
    }
}

// Each field is read only if the record's version has it. A version 14 record, for example, fills
// the target assemblies, empties the target vectors and leaves mSceneID at -1. A failed read does
// not undo the fields already set; the result only reports it.
bool ActivityBlueprint::Load(File& file)
{
    RecordReader in(file);
    int32_t v = 0;
    in.Version(v);
    in.String(mName);
    in.Vector(mPosition);
    if (v >= 5)
        in.Float(mOrientation);
    mOrientation = WrapOrientation(mOrientation);

    // Set before the version test, so that an older record gives false and not the value this
    // entry held before.
    mMirror = false;
    if (v >= 17)
        in.Bool(mMirror);
    if (v >= 2)
        in.Bool(mIsConstruct);
    mConstructAssembledPart = 0.0f;
    if (v >= 11)
        in.Float(mConstructAssembledPart);
    mConstructAutoRecreate = false;
    if (v >= 18)
        in.Bool(mConstructAutoRecreate);
    if (v >= 6)
        in.Bool(mIsPlayer);

    // Cleared first because the four names arrived in different versions: a version 7 record fills
    // only mHomeZone, and the other three must end up empty.
    mHomeZone.clear();
    mGuardZone.clear();
    mAttackZone.clear();
    mTeamTag.clear();
    if (v >= 7)
        in.String(mHomeZone);
    if (v >= 8)
    {
        in.String(mGuardZone);
        in.String(mAttackZone);
    }
    if (v >= 10)
        in.String(mTeamTag);

    mIsBroken = false;
    mBrokenPart = 1.0f;
    if (v >= 9)
    {
        in.Bool(mIsBroken);
        in.Float(mBrokenPart);
    }
    if (v >= 12)
    {
        in.Bool(mSelected);
        in.Vector(mBounds.mP1);
        in.Vector(mBounds.mP2);
    }
    if (v >= 13)
        in.Bool(mPreviewFromFolder);

    if (v >= 14)
        ReadList(in, mTargetAssemblies, MinTargetAssemblyBytes, [&in](TargetAssembly& t, int32_t itemVersion) {
            in.String(t.mName);
            // Items of version 1 go straight from the name to the target name; reading a connector
            // there would shift everything after it.
            if (itemVersion >= 2)
                in.String(t.mConnector);
            in.String(t.mTargetName);
            in.Int(t.mTargetIndex);
            // The id is not part of the record, so each item read starts with -1.
            t.mTargetAssemblyId = -1;
        });
    else
        mTargetAssemblies.DeleteAll();
    if (v >= 16)
        ReadList(in, mTargetVectors, MinTargetVectorBytes, [&in](TargetVector& t, int32_t) {
            in.String(t.mName);
            in.Vector(t.mOffset);
        });
    else
        mTargetVectors.DeleteAll();
    // -1 stands for no id yet; GiveEntriesEditIds hands numbers to entries that still have it.
    mSceneID = -1;
    if (v >= 15)
        in.Int(mSceneID);
    if (v >= 19)
        ReadList(in, mTargetValues, MinTargetValuesBytes, [&in](TargetValues& t, int32_t) {
            in.String(t.mTargetName);
            in.Bool(t.mBool);
            in.Float(t.mNumber);
            in.String(t.mString);
        });

    ReportNonFinite(in, "ActivityBlueprint::Load");
    LoadInfoAndTargetValues();
    MarkChanged();
    return in.mOk;
}

}  // namespace SLV
