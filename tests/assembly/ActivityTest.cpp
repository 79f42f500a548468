/*
 * Checks how activity entries and whole activities are stored, edited and stepped. The record
 * tests write byte streams by hand in older layouts, load them and compare fields, or save an
 * object, load it back and compare the saved bytes. The editing tests work on the scene's activity
 * through the fixture, where targets refer to entries by index, so each insert, delete or move has
 * to renumber them. The last tests cover derived values, timers with the Lua update hook, and hits
 * on entry bounds. Entry tests need no scene; those built on ActivityTest do.
 */
#include "assembly/Activity.h"

#include <gtest/gtest.h>

#include <cmath>

#include "assembly/ActivityBlueprint.h"
#include "assembly/ActivityFixtures.h"
#include "assembly/BlueprintFixtures.h"
#include "foundation/File.h"
#include "foundation/Timer.h"
#include "persistence/SceneUndo.h"
#include "script/LuaMan.h"
#include "world/SceneLists.h"
#include "world/TimerList.h"

#include <lua.hpp>

namespace SLV {
namespace {

using test::ActivityTest;
using test::BlueprintHeader;

// A full turn in radians as a float; stored orientations are expected between 0 and this value.
constexpr float TwoPi = 6.2831855f;

// ---- Entry records

// The fields every entry record version has, then what version v adds up
// to the bounds (v >= 12).
void WriteOldEntry(File& file, int v)
{
    file.SaveUChar(uint8_t(v));
    file.SaveString("Rover.png");
    file.SaveFloat(3.0f);
    file.SaveFloat(4.0f);
    // The checks follow the order of the fields in the record, not of the versions: a version may
    // put its field in the middle, as 5 does ahead of the field from 2. Sorting them by version
    // would break the layout.
    if (v >= 5)
        file.SaveFloat(1.0f);
    if (v >= 2)
        file.SaveBool(true);
    if (v >= 11)
        file.SaveFloat(0.25f);
    if (v >= 6)
        file.SaveBool(true);
    if (v >= 7)
        file.SaveString("home");
    if (v >= 8)
    {
        file.SaveString("guard");
        file.SaveString("attack");
    }
    if (v >= 10)
        file.SaveString("team");
    if (v >= 9)
    {
        file.SaveBool(true);
        file.SaveFloat(0.5f);
    }
    if (v >= 12)
    {
        file.SaveBool(false);
        for (float f : {1.0f, 2.0f, 3.0f, 4.0f})
            file.SaveFloat(f);
    }
    if (v >= 13)
        file.SaveBool(false);
}

TEST(ActivityBlueprintRecord, OlderVersionsFillWhatTheyLack)
{
    struct Case
    {
        int version;
        float orientation;
        bool player;
        const char* attack;
        float brokenPart;
    };
    // Version 4 lacks orientation (from 5), player flag (6), attack zone (8) and broken part (9),
    // so defaults are expected, with 1 for the broken part. Version 13 has all of these but still
    // no target list, which starts at 14.
    for (const Case& c : {Case{4, 0.0f, false, "", 1.0f}, Case{13, 1.0f, true, "attack", 0.5f}})
    {
        ActivityBlueprint entry;
        // Lists from before the load go when the record has none.
        entry.mTargetAssemblies.AddNew();
        entry.mTargetVectors.AddNew();
        File file;
        WriteOldEntry(file, c.version);
        // Writing leaves the position at the end, so the file is rewound before loading.
        file.Seek(0);
        EXPECT_TRUE(entry.Load(file)) << c.version;
        // The position must land exactly on the end: a field read too many or too few for this
        // version shows here even if the values look right.
        EXPECT_EQ(file.GetPosition(), file.GetSize()) << c.version;
        EXPECT_EQ(entry.mName, "Rover.png");
        EXPECT_EQ(entry.mPosition, VectorF(3.0f, 4.0f));
        EXPECT_FLOAT_EQ(entry.mOrientation, c.orientation) << c.version;
        EXPECT_EQ(entry.mIsPlayer, c.player) << c.version;
        EXPECT_EQ(entry.mAttackZone, c.attack) << c.version;
        EXPECT_EQ(entry.mTeamTag.empty(), c.version < 10) << c.version;
        EXPECT_FLOAT_EQ(entry.mBrokenPart, c.brokenPart) << c.version;
        EXPECT_EQ(entry.mTargetAssemblies.count, 0) << c.version;
        EXPECT_EQ(entry.mTargetVectors.count, 0) << c.version;
        EXPECT_EQ(entry.mSceneID, -1);
    }
}

TEST(ActivityBlueprintRecord, Version14TargetsMayLackTheConnector)
{
    File file;
    WriteOldEntry(file, 14);
    file.SaveUChar(1);
    file.SaveInt(2);
    // Each target starts with its own version byte. With 1 it holds name, target name and index;
    // with 2 the connector sits between the name and the target name.
    file.SaveUChar(1);
    file.SaveString("gun");
    file.SaveString("Tank");
    file.SaveInt(3);
    file.SaveUChar(2);
    file.SaveString("arm");
    file.SaveString("hand");
    file.SaveString("Crane");
    file.SaveInt(1);
    file.Seek(0);
    ActivityBlueprint entry;
    EXPECT_TRUE(entry.Load(file));
    ASSERT_EQ(entry.mTargetAssemblies.count, 2);
    const TargetAssembly& first = *entry.mTargetAssemblies.data[0];
    EXPECT_EQ(first.mName, "gun");
    EXPECT_EQ(first.mConnector, "");
    EXPECT_EQ(first.mTargetName, "Tank");
    EXPECT_EQ(first.mTargetIndex, 3);
    // The id of a live assembly is no part of this record, so a loaded target stays unlinked at
    // -1.
    EXPECT_EQ(first.mTargetAssemblyId, -1);
    EXPECT_EQ(entry.mTargetAssemblies.data[1]->mConnector, "hand");
    EXPECT_EQ(entry.mTargetVectors.count, 0);
}

// Gives the entry values that differ from the defaults, and different ones for the three zones, so
// that a lost or swapped field shows in the comparisons.
void Fill(ActivityBlueprint& e)
{
    e.mName = "Digger.png";
    e.mPosition = {10.5f, -2.25f};
    e.mOrientation = 1.5f;
    e.mMirror = e.mIsConstruct = e.mConstructAutoRecreate = e.mIsPlayer = e.mIsBroken = e.mSelected = true;
    e.mPreviewFromFolder = true;
    e.mConstructAssembledPart = 0.75f;
    e.mHomeZone = "home";
    e.mGuardZone = "guard";
    e.mAttackZone = "attack";
    e.mTeamTag = "red";
    e.mBrokenPart = 0.3f;
    e.mBounds = RectF(1, 2, 3, 4);
    e.mSceneID = 17;
    // Each added target goes behind the selected one and becomes selected, so "gun" stays at index
    // 0 and "free" follows at 1.
    e.AddTargetAssembly("gun", "mount", "Tank", 2);
    e.AddTargetAssembly("free", "", "Crane", 0);
    e.mTargetVectors.AddNew()->mName = "goal";
    e.mTargetVectors.data[0]->mOffset = {1.5f, -3.0f};
    TargetValues* values = e.mTargetValues.AddNew();
    values->mTargetName = "gun";
    values->mBool = true;
    values->mNumber = 2.5f;
    values->mString = "text";
}

// The saved bytes stand for the entry, so one string comparison covers each field that Save
// writes. A field that Save leaves out goes unnoticed.
std::string BinaryOf(const ActivityBlueprint& e)
{
    File file;
    e.Save(file);
    return file.GetBufferAsString();
}

TEST(ActivityBlueprintRecord, RoundTripsInBothForms)
{
    ActivityBlueprint original;
    Fill(original);
    for (bool xml : {false, true})
    {
        File file;
        // The file has to be switched to XML before Save, which then writes the same fields in
        // that form.
        if (xml)
            file.ClearXml();
        original.Save(file);
        test::Rewind(file);
        ActivityBlueprint loaded;
        EXPECT_TRUE(loaded.Load(file)) << xml;
        // Both forms are compared through the binary record, so an XML round trip must lose
        // nothing, digits of the floats included.
        EXPECT_EQ(BinaryOf(loaded), BinaryOf(original)) << xml;
        // Read directly as well, because a field missing from Save would be missing from both
        // sides of the byte comparison.
        EXPECT_EQ(loaded.mTargetAssemblies.data[0]->mConnector, "mount");
    }
}

TEST(ActivityBlueprintRecord, NegativeOrientationWrapsFromRecordAndSetter)
{
    ActivityBlueprint source;
    // Set on the field, past the setter, so that the record really holds a negative angle and Load
    // has to wrap it: -0.5 becomes about 5.783.
    source.mOrientation = -0.5f;
    File file;
    source.Save(file);
    file.Seek(0);
    ActivityBlueprint loaded;
    loaded.Load(file);
    EXPECT_FLOAT_EQ(loaded.mOrientation, TwoPi - 0.5f);
    ActivityBlueprint set;
    set.SetOrientation(-0.5f);
    EXPECT_FLOAT_EQ(set.mOrientation, TwoPi - 0.5f);
    set.SetOrientation(TwoPi + 1.0f);
    // TwoPi + 1 is rounded as a float before the turn is taken off again, hence the tolerance.
    EXPECT_NEAR(set.mOrientation, 1.0f, 1e-5f);
}

TEST(ActivityBlueprintRecord, DamagedRecordsKeepWhatWasReadAndNeverOverread)
{
    ActivityBlueprint original;
    Fill(original);
    File full;
    original.Save(full);
    const std::string bytes = full.GetBufferAsString();
    // Every cut of the record, and a count far beyond the data.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        File file;
        file.SaveBytes(bytes.data(), int(cut));
        file.Seek(0);
        ActivityBlueprint entry;
        EXPECT_FALSE(entry.Load(file)) << cut;
        EXPECT_LE(entry.mTargetAssemblies.count, 2);
    }
    File huge;
    WriteOldEntry(huge, 14);
    huge.SaveUChar(1);
    // A count of 2147483647 with no data behind it: Load must fail without creating records for
    // it.
    huge.SaveInt(0x7fffffff);
    huge.Seek(0);
    ActivityBlueprint entry;
    EXPECT_FALSE(entry.Load(huge));
    EXPECT_EQ(entry.mTargetAssemblies.count, 0);

    File nan;
    // The record ends after the position, so the result of Load is ignored; what counts is that
    // NaN and infinity are both replaced by 0.
    nan.SaveUChar(19);
    nan.SaveString("x");
    nan.SaveFloat(std::nanf(""));
    nan.SaveFloat(INFINITY);
    nan.Seek(0);
    ActivityBlueprint cleaned;
    cleaned.Load(nan);
    EXPECT_EQ(cleaned.mPosition, VectorF(0.0f, 0.0f));
}

// ---- Targets

TEST(ActivityBlueprintTargets, SlotsAreCentredAndPointsHitWithin04)
{
    // Without a scene the edge point is the picture mesh's centre, (0, 0)
    // here, so the position: target points are position + slot offset.
    ActivityBlueprint entry;
    entry.mPosition = {5.0f, 5.0f};
    entry.mTargetNames.Add("a");
    entry.mTargetNames.Add("b");
    // Slots are 0.8 apart and centred on the position: two sit at -0.4 and +0.4, so at 4.6 and
    // 5.4. A third shifts the earlier ones, giving -0.8, 0 and +0.8.
    EXPECT_EQ(entry.GetTargetPoint(0), VectorF(5.0f, 4.6f));
    EXPECT_EQ(entry.GetTargetPoint(1), VectorF(5.0f, 5.4f));
    EXPECT_EQ(entry.GetTargetPointByName("b"), VectorF(5.0f, 5.4f));
    entry.mTargetNames.Add("c");
    EXPECT_EQ(entry.GetTargetPoint(0), VectorF(5.0f, 4.2f));
    EXPECT_EQ(entry.GetTargetPoint(1), VectorF(5.0f, 5.0f));
    EXPECT_EQ(entry.GetTargetPoint(2), VectorF(5.0f, 5.8f));

    // Target 0 of two at exactly (0, 0): 0.4 away hits, a little more misses.
    ActivityBlueprint hit;
    hit.mPosition = {0.0f, 0.4f};
    hit.mTargetNames.Add("a");
    hit.mTargetNames.Add("b");
    // Needs to be exact: with the point at zero, the distances below are the very coordinates
    // passed in and the border at 0.4 is not blurred by rounding.
    ASSERT_EQ(hit.GetTargetPoint(0), VectorF(0.0f, 0.0f));
    EXPECT_EQ(hit.TargetPointAt({0.4f, 0.0f}), 0);
    EXPECT_EQ(hit.TargetPointAt({0.0f, -0.4f}), 0);
    EXPECT_EQ(hit.TargetPointAt({0.401f, 0.0f}), -1);
}

TEST(ActivityBlueprintTargets, AddingTheSameLinkTwiceAddsOne)
{
    ActivityBlueprint entry;
    EXPECT_TRUE(entry.AddTargetAssembly("gun", "mount", "Tank", 2));
    EXPECT_FALSE(entry.AddTargetAssembly("gun", "mount", "Tank", 2));
    EXPECT_EQ(entry.mTargetAssemblies.count, 1);
    // The connector is part of what makes a link the same, so one that differs only there is a new
    // link.
    EXPECT_TRUE(entry.AddTargetAssembly("gun", "other", "Tank", 2));
    EXPECT_EQ(entry.mTargetAssemblies.count, 2);
    // The new record follows the selected one and becomes selected.
    entry.mTargetAssemblies.selected = 0;
    EXPECT_TRUE(entry.AddTargetAssembly("x", "", "Tank", 2));
    // With record 0 selected the new one goes to 1, and the "gun" link with connector "other"
    // moves from 1 to 2.
    EXPECT_EQ(entry.mTargetAssemblies.selected, 1);
    EXPECT_EQ(entry.mTargetAssemblies.data[1]->mName, "x");
    EXPECT_TRUE(entry.RemoveTargetAssembly("gun", "other", 2));
    // The link is gone after the first call, so the second finds nothing and says so.
    EXPECT_FALSE(entry.RemoveTargetAssembly("gun", "other", 2));
}

TEST(ActivityBlueprintTargets, CopyTakesEachZoneFromItsOwnField)
{
    ActivityBlueprint source;
    Fill(source);
    ActivityBlueprint copy;
    copy.CopyFrom(source, true);
    // The scene id is the scene's to give.
    EXPECT_EQ(copy.mSceneID, -1);
    // Set by hand so that the byte comparison below is about the copied fields and not about the
    // id.
    copy.mSceneID = source.mSceneID;
    EXPECT_EQ(copy.mHomeZone, "home");
    EXPECT_EQ(copy.mGuardZone, "guard");
    EXPECT_EQ(copy.mAttackZone, "attack");
    EXPECT_EQ(BinaryOf(copy), BinaryOf(source));
    ActivityBlueprint withoutTargets;
    withoutTargets.CopyFrom(source, false);
    EXPECT_EQ(withoutTargets.mTargetAssemblies.count, 0);
    // Onto itself nothing is lost.
    copy.CopyFrom(copy, true);
    EXPECT_EQ(copy.mName, "Digger.png");
    EXPECT_EQ(copy.mTargetAssemblies.count, 2);
}

// ---- The activity record

void WriteOldActivity(File& file, int v, int32_t selected)
{
    file.SaveUChar(uint8_t(v));
    // Versions 1 and 2 put an extra string ahead of the script, and versions up to 3 one behind
    // it. Load has to skip both, or everything after them is read from the wrong place.
    if (v <= 2)
        file.SaveString("leading");
    file.SaveString("function Blueprint:Update() end Blueprint:Update()");
    if (v < 4)
        file.SaveString("behind");
    file.SaveInt(2);
    for (const char* name : {"a.png", "b.png"})
    {
        ActivityBlueprint e;
        e.mName = name;
        // Entries carry their own version byte, so they can be saved in today's form inside an old
        // activity record.
        e.Save(file);
    }
    if (v > 1)
        file.SaveInt(selected);
}

TEST_F(ActivityTest, OlderActivityRecordsSkipTheirStrings)
{
    struct Case
    {
        int version;
        int32_t stored;
        int32_t selected;
    };
    // Version 1 stores no selection, so entry 0 is selected. In version 4 the stored 7 lies beyond
    // the two entries and also falls back to 0.
    for (const Case& c : {Case{1, 1, 0}, Case{2, 1, 1}, Case{3, 1, 1}, Case{4, 7, 0}, Case{5, 1, 1}})
    {
        File file;
        WriteOldActivity(file, c.version, c.stored);
        file.Seek(0);
        EXPECT_TRUE(A().Load(file)) << c.version;
        EXPECT_EQ(file.GetPosition(), file.GetSize()) << c.version;
        // The same activity loads once per case, so a count of 2 also shows that each load
        // replaces the entries instead of adding to them.
        ASSERT_EQ(A().GetCount(), 2) << c.version;
        EXPECT_EQ(Entry(1).mName, "b.png");
        EXPECT_EQ(Entry(1).mActivity, &A());
        EXPECT_EQ(A().mBlueprints.selected, c.selected) << c.version;
        // Up to version 4 the word Blueprint in the script becomes Activity, at each place it
        // occurs; from version 5 the script is taken as it stands, since Blueprint may be meant
        // there.
        const bool rewritten = c.version <= 4;
        EXPECT_EQ(A().mScript, rewritten ? "function Activity:Update() end Activity:Update()"
                                         : "function Blueprint:Update() end Blueprint:Update()")
            << c.version;
    }
}

TEST_F(ActivityTest, ActivityRecordRoundTripsAndRefusesHugeCounts)
{
    AddEntries(3);
    A().mScript = "x = 1";
    A().mBlueprints.selected = 2;
    Entry(0).AddTargetAssembly("a", "", "e2", 2);
    File file;
    A().Save(file);
    Activity other;
    file.Seek(0);
    EXPECT_TRUE(other.Load(file));
    File again;
    other.Save(again);
    EXPECT_EQ(again.GetBufferAsString(), file.GetBufferAsString());

    File huge;
    huge.SaveUChar(5);
    huge.SaveString("");
    // About a billion entries are announced and none follow.
    huge.SaveInt(1 << 30);
    huge.Seek(0);
    EXPECT_FALSE(A().Load(huge));
    // The three entries from before are gone too: a refused load leaves an empty activity, not the
    // old one.
    EXPECT_EQ(A().GetCount(), 0);
}

// ---- Editing

TEST_F(ActivityTest, AddingAppendsOrInsertsBehindTheSelection)
{
    A().mBlueprints.selected = -1;
    ActivityBlueprint* first = A().AddBlueprint("First", -1);
    EXPECT_EQ(A().GetSelected(), first);
    EXPECT_TRUE(A().GetChanged());

    // Empties the list so that the indices below start at 0 again.
    A().DeleteAllBlueprints();
    AddEntries(5);
    // Targets to every index from entry 0.
    for (int32_t i = 1; i < 5; ++i)
        Entry(0).AddTargetAssembly("t" + std::to_string(i), "", "e", i);
    A().mBlueprints.selected = 2;
    ActivityBlueprint* added = A().AddBlueprint("Inserted", -1);
    EXPECT_EQ(A().GetAt(3), added);
    EXPECT_EQ(A().mBlueprints.selected, 3);
    // The new entry takes index 3, so targets to 3 and 4 now say 4 and 5, while 1 and 2 lie before
    // it and stay.
    const int32_t expected[] = {1, 2, 4, 5};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(Entry(0).mTargetAssemblies.data[i]->mTargetIndex, expected[i]) << i;
}

TEST_F(ActivityTest, DeletingAnEntryDropsTargetsToItAndLowersTheOthers)
{
    AddEntries(5);
    for (int32_t i = 1; i < 5; ++i)
        Entry(0).AddTargetAssembly("t" + std::to_string(i), "", "e", i);
    Entry(4).AddTargetAssembly("back", "", "e", 2);
    A().mBlueprints.selected = 2;
    A().DeleteSelectedBlueprint();
    ASSERT_EQ(A().GetCount(), 4);
    ASSERT_EQ(Entry(0).mTargetAssemblies.count, 3);
    // Of the targets 1, 2, 3 and 4, the one to the deleted entry 2 goes, 1 stays, and 3 and 4 drop
    // to 2 and 3.
    const int32_t expected[] = {1, 2, 3};
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(Entry(0).mTargetAssemblies.data[i]->mTargetIndex, expected[i]) << i;
    // The former entry 4 now sits at index 3; its only target pointed to the deleted entry.
    EXPECT_EQ(Entry(3).mTargetAssemblies.count, 0);
}

TEST_F(ActivityTest, MovingAnEntryRenumbersTargetsAndKeepsTheSelection)
{
    AddEntries(4);
    for (int32_t i = 0; i < 4; ++i)
        Entry(3).AddTargetAssembly("t" + std::to_string(i), "", "e", i);
    A().mBlueprints.selected = 1;
    ActivityBlueprint* selected = A().GetSelected();
    ActivityBlueprint* moved = A().GetAt(0);
    A().MoveBlueprint(0, 2);
    EXPECT_EQ(A().GetAt(2), moved);
    // The selection follows the entry, not the index: it was at 1 and is at 0 after the move.
    EXPECT_EQ(A().GetSelected(), selected);
    // The order is now e1, e2, e0, e3, so old index 0 maps to 2, 1 to 0, 2 to 1, and 3 stays.
    const int32_t expected[] = {2, 0, 1, 3};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(A().GetAt(3)->mTargetAssemblies.data[i]->mTargetIndex, expected[i]) << i;
}

TEST_F(ActivityTest, OnlyTheExactPlayerWordGivesThePlayerFlag)
{
    struct Case
    {
        const char* name;
        bool player;
    };
    // The word must open the name in this exact case and end there: a space may follow, a further
    // letter may not.
    for (const Case& c : {Case{"Kelvan", true}, Case{"Kelvan Scout.png", true}, Case{"Kelvans Ship", false},
                          Case{"kelvan", false}, Case{"Big Kelvan", false}})
        EXPECT_EQ(A().AddBlueprint(c.name, -1)->mIsPlayer, c.player) << c.name;
}

TEST_F(ActivityTest, PrototypeNamesResolveOnlyToExistingBlueprints)
{
    AddBlueprint(Downloaded, "Rover");
    File file;
    file.SaveUChar(5);
    file.SaveString("");
    // The prefix is matched in any case, but is cut only if the rest names a blueprint in a
    // library. Only "Rover" exists, so "Missing" keeps its prefix, as does the name with nothing
    // between prefix and ".png".
    const char* names[] = {"PROTOTYPE Rover.png", "prototype Missing.png", "Standard Kelvan", "Prototype .png"};
    file.SaveInt(4);
    for (const char* name : names)
    {
        ActivityBlueprint e;
        e.mName = name;
        e.Save(file);
    }
    file.SaveInt(0);
    file.Seek(0);
    ASSERT_TRUE(A().Load(file));
    EXPECT_EQ(Entry(0).mName, "Rover.png");
    EXPECT_EQ(Entry(1).mName, "prototype Missing.png");
    EXPECT_EQ(Entry(2).mName, "Standard Kelvan");
    EXPECT_EQ(Entry(3).mName, "Prototype .png");
}

TEST_F(ActivityTest, NearDuplicatesFlagTheEarlierEntry)
{
    AddEntries(3);
    for (int32_t i = 0; i < 3; ++i)
        Entry(i).mName = "Same.png";
    Entry(0).mPosition = {1.0f, 1.0f};
    // 0.005 from entry 0, close enough to count as a duplicate, while entry 2 is about half a unit
    // away from both. Only the earlier of the pair is flagged, so one copy stays unselected.
    Entry(1).mPosition = {1.005f, 1.0f};
    Entry(2).mPosition = {1.5f, 1.0f};
    A().SelectDuplicates();
    EXPECT_TRUE(Entry(0).mSelected);
    EXPECT_FALSE(Entry(1).mSelected);
    EXPECT_FALSE(Entry(2).mSelected);
}

TEST_F(ActivityTest, BrokenPartPhaseSumsEarlierEntriesOfTheBlueprint)
{
    AddEntries(4);
    const float parts[] = {0.75f, 0.5f, 0.4f, 1.0f};
    const char* names[] = {"A.png", "A.png", "B.png", "A.png"};
    for (int32_t i = 0; i < 4; ++i)
    {
        Entry(i).mName = names[i];
        Entry(i).mBrokenPart = parts[i];
    }
    EXPECT_FLOAT_EQ(A().GetBrokenPartPhase(0), 0.0f);
    EXPECT_FLOAT_EQ(A().GetBrokenPartPhase(1), 0.75f);
    // Entries 0 and 1 share the name and add up to 1.25, of which the fraction 0.25 is kept; the
    // 0.4 of "B.png" does not count. An index past the end gives 0.
    EXPECT_FLOAT_EQ(A().GetBrokenPartPhase(3), 0.25f);
    EXPECT_FLOAT_EQ(A().GetBrokenPartPhase(9), 0.0f);
}

TEST_F(ActivityTest, StepSkipsTimersDeletedElsewhereAndStillRunsUpdate)
{
    Timer* kept = A().CreateTimer(0.0f, 10.0f);
    Timer* gone = A().CreateTimer(0.0f, 10.0f);
    ASSERT_TRUE(kept && gone);
    // Deleted straight from the scene's list, so the activity still holds the id and Step must
    // cope with finding no timer for it.
    ListsOf(Core()).mTimers.Delete(gone);
    // A timer made later may take no id of the activity's.
    RuntimeOf(Core()).mLuaMan->Open();
    A().mScript = "function Activity.Update(a) steps = (steps or 0) + 1 end";
    // Lua has to be open and the script set before this call, which makes Activity.Update
    // available to Step.
    A().RegisterScript();
    A().Step(0.0f, 0.5f);
    EXPECT_FLOAT_EQ(kept->mTime, 0.5f);
    lua_State* state = RuntimeOf(Core()).mLuaMan->mLuaState;
    ASSERT_TRUE(RuntimeOf(Core()).mLuaMan->RunString("return steps", false));
    // The script counts its own calls, so 1 shows that the missing timer neither stopped the
    // update nor made it run twice.
    EXPECT_EQ(lua_tointeger(state, -1), 1);
    lua_settop(state, 0);
    RuntimeOf(Core()).mLuaMan->Close();
}

TEST_F(ActivityTest, TargetHitsFollowTheEntriesBounds)
{
    AddEntries(3);
    // Three squares of side 4 start at x = 0, 10 and 20, leaving gaps between them for clicks that
    // hit nothing.
    for (int32_t i = 0; i < 3; ++i)
        Entry(i).mBounds = RectF(float(i) * 10.0f, 0.0f, float(i) * 10.0f + 4.0f, 4.0f);
    A().mBlueprints.selected = 0;
    A().mNewTargetName = "link";
    const int32_t snapshots = Own<SceneUndo>().mUndo.GetCount();
    // The point lies in entry 1 (x from 10 to 14), so the selected entry 0 gets a target with that
    // index and the entry's name.
    A().AddTargetAt({12.0f, 2.0f});
    ASSERT_EQ(Entry(0).mTargetAssemblies.count, 1);
    EXPECT_EQ(Entry(0).mTargetAssemblies.data[0]->mTargetIndex, 1);
    EXPECT_EQ(Entry(0).mTargetAssemblies.data[0]->mTargetName, "e1");
    // A click on empty ground makes a target vector instead.
    A().AddTargetAt({50.0f, 50.0f});
    EXPECT_EQ(Entry(0).mTargetVectors.count, 1);
    A().DeleteTargetAt({12.0f, 2.0f});
    EXPECT_EQ(Entry(0).mTargetAssemblies.count, 0);
    // Two adds and one delete were made; the count was taken before them because the scene may
    // already hold snapshots.
    EXPECT_EQ(Own<SceneUndo>().mUndo.GetCount(), snapshots + 3) << "each target edit is one step of the scene's undo";
    // The hit on the border counts; the nearest bounds centre wins.
    EXPECT_EQ(A().FindBlueprintAt(false, {24.0f, 4.0f}), 2);
    // x = 5 lies in the gap between 4 and 10, so no entry is hit.
    EXPECT_EQ(A().FindBlueprintAt(false, {5.0f, 2.0f}), -1);
}

}  // namespace
}  // namespace SLV
