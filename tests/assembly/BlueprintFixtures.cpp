/*
 * Writes blueprint, MO and joint records in the layouts of older versions, so that a reader can be
 * tried on each layout. WriteBlueprint puts down its own fields and calls WriteMO and WriteJoint
 * for the nested entries, which start with a version byte of their own, independent of the
 * blueprint's. In binary form the order of the calls and the version gates alone decide what a
 * byte means, so moving one call shifts everything after it. Rewind then brings the finished
 * archive back to its start.
 */
#include "assembly/BlueprintFixtures.h"

#include <gtest/gtest.h>

#include "audio/SoundSet.h"
#include "common/ScratchFolder.h"
#include "foundation/StringArray.h"

namespace SLV::test {

void Rewind(File& file)
{
    if (!file.IsXmlMode())
    {
        file.Seek(0);
        return;
    }
    // An XML document reads from the start once it went through a file.
    TempDataFolder folder;
    const std::u16string path = folder.DrivePath() + u"\\record.xml";
    // ASSERT_TRUE returns from this helper only, so the calling test goes on to its read even when
    // the save or load failed.
    ASSERT_TRUE(file.Save(path));
    file.ClearXml();
    ASSERT_TRUE(file.Load(path));
}

namespace {

void WriteVector(File& file, VectorF v)
{
    file.SaveFloat(v.mX);
    file.SaveFloat(v.mY);
}

}  // namespace

void WriteJoint(File& file, const OldJoint& j)
{
    const int v = j.version;
    file.SaveChar(int8_t(v));
    file.SaveName(j.name);
    file.SaveName(std::string("A"));
    WriteVector(file, {1.0f, 2.0f});
    file.SaveBool(false);
    file.SaveName(std::string("B"));
    WriteVector(file, {3.0f, 4.0f});
    file.SaveBool(true);
    file.SaveFloat(j.angle);
    if (v >= 5)
    {
        file.SaveBool(j.mount);
        file.SaveBool(j.autoObjects);
        file.SaveBool(j.involuntary);
    }
    if (v >= 6)
        file.SaveBool(j.autoTerrain);
    file.SaveBool(j.autoWorld);
    file.SaveBool(j.gear);
    if (v >= 4)
        file.SaveBool(j.gearPins);
    // The count comes before the poses and the selection after them; a byte of 2 leads both the
    // list and each pose in it.
    if (v >= 2)
    {
        file.SaveChar(2);
        file.SaveInt(int32_t(j.poses.size()));
        for (const auto& [name, angle] : j.poses)
        {
            file.SaveChar(2);
            file.SaveName(name);
            file.SaveFloat(angle);
        }
        file.SaveInt(j.selectedPose);
    }
}

void WriteMO(File& file, const OldMO& mo)
{
    const int v = mo.version;
    file.SaveChar(int8_t(v));
    file.SaveName(mo.name);
    file.SaveString(mo.texture);
    for (int i = 0; i < 4; ++i)
        file.SaveInt(0);
    if (v >= 7)
    {
        file.SaveInt(-1);
        file.SaveInt(-1);
    }
    file.SaveBool(false);
    WriteVector(file, {});
    file.SaveFloat(0.0f);
    if (v >= 2)
        file.SaveBool(false);
    // The gates follow the position in the record, not the order of versions: the scale of version
    // 3 comes after the block of version 4. A version 3 record therefore has its scale directly
    // behind the flag of version 2.
    if (v >= 4)
    {
        WriteVector(file, {});
        file.SaveFloat(1.0f);
    }
    if (v >= 3)
        WriteVector(file, mo.scale);
    if (v >= 8)
        file.SaveFloat(0.3f);
    if (v >= 9)
        file.SaveBool(false);
    if (v >= 10)
        file.SaveBool(false);
}

void WriteBlueprint(File& file, const OldBlueprint& b)
{
    const int v = b.version;
    file.SaveChar(int8_t(v));
    file.SaveName(b.name);
    StringArray empty;
    // This place in the record has three forms: nothing before version 13, one name from 13 to 16
    // and an array from 17 on. A tag set for any other version is not written.
    if (v >= 17)
        empty.Save(file);
    else if (v >= 13)
        file.SaveName(b.tag);
    if (v >= 23)
        empty.Save(file);
    if (v >= 18)
        file.SaveBool(true);
    if (v >= 20)
        file.SaveString("");
    if (v >= 22)
        file.SaveFloat(0.5f);
    if (v >= 5)
        file.SaveBool(false);
    if (v >= 15)
        file.SaveBool(true);
    if (v >= 7)
        file.SaveUChar(0);
    if (v >= 21)
        file.SaveUChar(0);
    if (v >= 16)
        file.SaveBool(false);
    if (v >= 24)
    {
        file.SaveBool(false);
        file.SaveFloat(1.0f);
    }
    file.SaveInt(int32_t(b.mos.size()));
    for (const OldMO& mo : b.mos)
        WriteMO(file, mo);
    file.SaveInt(b.selectedMO);
    file.SaveInt(int32_t(b.joints.size()));
    for (const OldJoint& joint : b.joints)
        WriteJoint(file, joint);
    file.SaveInt(b.joints.empty() ? -1 : 0);
    file.SaveInt(0);
    file.SaveInt(-1);
    if (v >= 6)
    {
        file.SaveInt(b.lights);
        for (int i = 0; i < b.lights; ++i)
        {
            file.SaveChar(2);
            file.SaveName("L" + std::to_string(i));
            file.SaveName(std::string("M"));
            WriteVector(file, {});
            file.SaveFloat(0.0f);
        }
        file.SaveInt(b.lights > 0 ? 0 : -1);
    }
    if (v >= 12)
    {
        SoundSetMan sets;
        if (!b.soundFile.empty())
            sets.Add()->AddSound(b.soundFile);
        sets.Save(file);
    }
    if (v >= 2)
    {
        file.SaveString(b.script);
        // From version 3 to 13 this string lies between script and notes, so a reader that did not
        // skip it would take it for the notes.
        if (v <= 13)
            file.SaveString(b.retired);
    }
    if (v >= 3)
        file.SaveString(b.notes);
}

}  // namespace SLV::test
