/*
 * Saves terrain objects to a File and loads them back, comparing fields, fallback values and error
 * messages. Fill and ExpectSame serve the round trip in binary and XML, and WriteOld lays out
 * records of earlier versions by hand so that Load can be checked against them. Further tests feed
 * Load refused values, cut records and scrambled bytes. The last two leave the record aside and
 * check how a texture path is resolved and how an object is written as text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/ScratchFolder.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/LibraryItem.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "persistence/FileLibrary.h"
#include "world/TO.h"

namespace SLV::test {
namespace {

// The logger lives for one test. The test of refused values reads its messages through the static
// GetLastError.
class TORecordTest : public ::testing::Test
{
protected:
    void SetUp() override { mLogger = std::make_unique<SLVLogger>(); }
    void TearDown() override { mLogger.reset(); }
    std::unique_ptr<SLVLogger> mLogger;
};

// Every field set away from its default.
void Fill(TO& o)
{
    // mRingPolygon and mZoneName are not set here. A ring or a named zone loads without
    // collisions, so setting either would make the mCollisions comparison fail.
    o.mTextureFileName = u"Rocks\\stone.png";
    o.mSceneTextureName = "Moon";
    o.mLayer = -2;
    o.mQuad.SetRect(RectF(1, 2, 11, 7));
    o.mQuad.SetGridSize(3, 2);
    o.mCollisions = true;
    o.mPassDynamics = true;
    o.mPassParticles = true;
    o.mSlippery = 0.5f;
    o.mVectorBorderMinAlpha = 99;
    o.mMainMesh.mBlendMode = 2;
    o.mMainMesh.mColor = ColorRGBA(1, 2, 3, 4);
    o.mSelected = true;
    o.mBackupQuad.SetRect(RectF(0, 0, 5, 5));
    // The same counts as given to mQuad above. The record holds the grid twice, once within the
    // quad and once as these two numbers.
    o.mGridSize = {3, 2};
    o.mFlipped = true;
    o.mPhysicsMaterialName = "Rock";
    o.mAtomizable = false;
    o.mTextureWrap = {2, 3};
    o.mTextureBlur = 0.75f;
    o.mParalTex = true;
    o.mParalTexFileName = "Sky\\clouds.png";
    o.mParalTexScale = {4, 5};
    o.mRingRadius = 12;
    o.mRingSegments = 7;
    o.mRingThickness = 2;
    o.mVisible = false;
    o.mZoneText = "zone text";
    o.mActiveZone = true;
    o.mFadeZoneName = "Fade";
    o.mFadeOutWhenPlayerInZone = true;
    o.mFadeInWhenPlayerNotInZone = true;
    o.mHeating = 3;
    o.mHeatingMin = -7;
    o.mHeatingMax = 9;
    o.mSceneId = 42;
}

// Compares with == and no tolerance, floats included. The fractions Fill uses, 0.5 and 0.75, are
// exact in binary, so a text form need not lose anything either. The name tells which format
// failed.
void ExpectSame(const TO& a, const TO& b, const std::string& name)
{
    EXPECT_EQ(a.mTextureFileName, b.mTextureFileName) << name;
    EXPECT_EQ(a.mSceneTextureName, b.mSceneTextureName) << name;
    EXPECT_EQ(a.mLayer, b.mLayer) << name;
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(a.mQuad.GetCorner(i), b.mQuad.GetCorner(i)) << name;
        EXPECT_EQ(a.mBackupQuad.GetCorner(i), b.mBackupQuad.GetCorner(i)) << name;
    }
    EXPECT_EQ(a.mQuad.mColumns, b.mQuad.mColumns) << name;
    EXPECT_EQ(a.mCollisions, b.mCollisions) << name;
    EXPECT_EQ(a.mPassDynamics, b.mPassDynamics) << name;
    EXPECT_EQ(a.mPassParticles, b.mPassParticles) << name;
    EXPECT_EQ(a.mSlippery, b.mSlippery) << name;
    EXPECT_EQ(a.mVectorBorderMinAlpha, b.mVectorBorderMinAlpha) << name;
    EXPECT_EQ(a.mMainMesh.mBlendMode, b.mMainMesh.mBlendMode) << name;
    EXPECT_EQ(a.mMainMesh.mColor, b.mMainMesh.mColor) << name;
    EXPECT_EQ(a.mSelected, b.mSelected) << name;
    EXPECT_EQ(a.mGridSize, b.mGridSize) << name;
    EXPECT_EQ(a.mFlipped, b.mFlipped) << name;
    EXPECT_EQ(a.mPhysicsMaterialName, b.mPhysicsMaterialName) << name;
    EXPECT_EQ(a.mAtomizable, b.mAtomizable) << name;
    EXPECT_EQ(a.mTextureWrap, b.mTextureWrap) << name;
    EXPECT_EQ(a.mTextureBlur, b.mTextureBlur) << name;
    EXPECT_EQ(a.mParalTex, b.mParalTex) << name;
    EXPECT_EQ(a.mParalTexFileName, b.mParalTexFileName) << name;
    EXPECT_EQ(a.mParalTexScale, b.mParalTexScale) << name;
    EXPECT_EQ(a.mRingPolygon, b.mRingPolygon) << name;
    EXPECT_EQ(a.mRingRadius, b.mRingRadius) << name;
    EXPECT_EQ(a.mRingSegments, b.mRingSegments) << name;
    EXPECT_EQ(a.mRingThickness, b.mRingThickness) << name;
    EXPECT_EQ(a.mVisible, b.mVisible) << name;
    EXPECT_EQ(a.mZoneName, b.mZoneName) << name;
    EXPECT_EQ(a.mZoneText, b.mZoneText) << name;
    EXPECT_EQ(a.mActiveZone, b.mActiveZone) << name;
    EXPECT_EQ(a.mFadeZoneName, b.mFadeZoneName) << name;
    EXPECT_EQ(a.mFadeOutWhenPlayerInZone, b.mFadeOutWhenPlayerInZone) << name;
    EXPECT_EQ(a.mFadeInWhenPlayerNotInZone, b.mFadeInWhenPlayerNotInZone) << name;
    EXPECT_EQ(a.mHeating, b.mHeating) << name;
    EXPECT_EQ(a.mHeatingMin, b.mHeatingMin) << name;
    EXPECT_EQ(a.mHeatingMax, b.mHeatingMax) << name;
    EXPECT_EQ(a.mSceneId, b.mSceneId) << name;
}

TEST_F(TORecordTest, EveryFieldRoundTripsInBinaryAndXml)
{
    TO original;
    Fill(original);
    TempDataFolder folder;
    for (bool xml : {false, true})
    {
        const std::string name = xml ? "xml" : "binary";
        File out;
        // ClearXml has to come before Save, since it decides the form in which the object is
        // written; the reading side makes the same call before its Load.
        if (xml)
            out.ClearXml();
        original.Save(out);
        File in;
        if (xml)
        {
            // XML makes the trip through a real file in the scratch folder, while the binary form
            // is copied from one File to the other in memory.
            ASSERT_TRUE(out.Save(folder.DrivePath() + u"\\to.xml")) << name;
            in.ClearXml();
            ASSERT_TRUE(in.Load(folder.DrivePath() + u"\\to.xml")) << name;
        }
        else
        {
            // Saving leaves the position at the end, so without this rewind the copy would start
            // past the data.
            out.Seek(0);
            in.LoadFromFile(out, out.GetSize());
        }
        TO loaded;
        loaded.Load(in);
        ExpectSame(loaded, original, name);
    }
}

// A record of version v as that version wrote it (binary), with the fields of Fill.
void WriteOld(File& f, uint8_t v)
{
    // Only the two quads of this object are used; the other values are written as literals, so
    // that the layout does not depend on what TO::Save does now.
    TO o;
    Fill(o);
    f.SaveUChar(v);
    f.SaveString("Rocks\\stone.png");
    // Written from version 17 on. A record of version 16 goes straight from the texture name to
    // the layer.
    if (v > 16)
        f.SaveString("Moon");
    f.SaveInt(-2);
    o.mQuad.Save(f);
    f.SaveBool(true);
    f.SaveBool(true);
    f.SaveBool(true);
    f.SaveFloat(0.5f);
    f.SaveUChar(99);
    // Versions below 22 carry 14 bytes in three places, 1 here and then 4 and 9, that have no
    // counterpart in Fill. Load has to step over them at exactly these places, or the fields after
    // them are read from the wrong bytes.
    if (v < 22)
        f.SaveUChar(0);
    f.SaveInt(2);
    // The length is passed separately because the bytes are zeros, which would end a C string at
    // once.
    if (v < 22)
        f.SaveBytes("\0\0\0\0", 4);
    f.SaveUInt(ColorRGBA(1, 2, 3, 4).GetUInt32());
    if (v < 22)
        f.SaveBytes("\0\0\0\0\0\0\0\0\0", 9);
    f.SaveBool(true);
    o.mBackupQuad.Save(f);
    f.SaveInt(3);
    f.SaveInt(2);
    f.SaveBool(true);
    f.SaveName(std::string("Rock"));
    // Version 10 and later store false here, but the cases below show that it is not always taken
    // over.
    if (v > 9)
        f.SaveBool(false);
    if (v > 10)
    {
        f.SaveFloat(2);
        f.SaveFloat(3);
    }
    if (v >= 20)
        f.SaveFloat(0.75f);
    // The ring fields are nested in this block: one more flag from version 14, and radius,
    // segments and thickness from version 15. A version 12 record therefore ends the block after
    // the two scale numbers.
    if (v > 11)
    {
        f.SaveBool(false);
        f.SaveString("Sky\\clouds.png");
        f.SaveFloat(4);
        f.SaveFloat(5);
        if (v > 13)
            f.SaveBool(false);
        if (v > 14)
        {
            f.SaveFloat(12);
            f.SaveInt(7);
            f.SaveFloat(2);
        }
    }
    if (v > 12)
    {
        f.SaveBool(false);
        f.SaveName(std::string(""));
    }
    // Fields stand in record order, not in order of version: this text needs version 24, yet it
    // comes before a flag that version 19 already has. Load must test the version at each place
    // and cannot stop at the first field that is absent.
    if (v >= 24)
        f.SaveString("zone text");
    if (v >= 19)
        f.SaveBool(true);
    if (v > 17)
    {
        f.SaveName(std::string("Fade"));
        f.SaveBool(true);
        f.SaveBool(true);
    }
    if (v > 15)
    {
        f.SaveFloat(3);
        f.SaveFloat(-7);
        f.SaveFloat(9);
    }
    // The scene id is stored from version 21 on, so the version 20 case expects -1.
    if (v > 20)
        f.SaveInt(42);
}

TEST_F(TORecordTest, OlderVersionsTakeTheirDefaults)
{
    struct Case
    {
        uint8_t mVersion;
        uint8_t mMinAlpha;
        bool mAtomizable;
        int32_t mSceneId;
        const char* mZoneText;
        const char* mSceneTexture;
        float mBlur;
    };
    // The versions lie around the changes in the layout. 23 lacks the zone text, 20 the scene id,
    // 16 the scene texture and the blur. Two columns are not about absent fields: version 22
    // stores atomizable as false but loads as true, and version 7 stores a minimum alpha of 99 but
    // loads as 230.
    const Case cases[] = {
        {24, 99, false, 42, "zone text", "Moon", 0.75f},  {23, 99, false, 42, "", "Moon", 0.75f},
        {22, 99, true, 42, "", "Moon", 0.75f},            {20, 99, true, -1, "", "Moon", 0.75f},
        {16, 99, true, -1, "", "", 0.0f},                 {7, 230, true, -1, "", "", 0.0f},
    };
    for (const Case& c : cases)
    {
        const std::string name = "version " + std::to_string(c.mVersion);
        File file;
        WriteOld(file, c.mVersion);
        const int size = file.GetSize();
        file.Seek(0);
        TO loaded;
        // The stale texts show that a field the record lacks is reset by Load and does not keep
        // what the object had before.
        loaded.mSceneTextureName = "stale";
        loaded.mZoneText = "stale";
        loaded.Load(file);
        // The whole record must be used up and no more. One field too many or too few would shift
        // whatever follows the object in a larger file.
        EXPECT_EQ(file.GetPosition(), size) << name;
        EXPECT_EQ(loaded.mVectorBorderMinAlpha, c.mMinAlpha) << name;
        EXPECT_EQ(loaded.mAtomizable, c.mAtomizable) << name;
        EXPECT_EQ(loaded.mSceneId, c.mSceneId) << name;
        EXPECT_EQ(loaded.mZoneText, c.mZoneText) << name;
        EXPECT_EQ(loaded.mSceneTextureName, c.mSceneTexture) << name;
        EXPECT_EQ(loaded.mTextureBlur, c.mBlur) << name;
        EXPECT_EQ(loaded.mMainMesh.mColor, ColorRGBA(1, 2, 3, 4)) << name;
        EXPECT_EQ(loaded.mGridSize, VectorI(3, 2)) << name;
        EXPECT_EQ(loaded.mPhysicsMaterialName, "Rock") << name;
    }
}

TEST_F(TORecordTest, RingsAndZonesLoadWithoutCollisionsAndEmptyNamesStayEmpty)
{
    struct Case
    {
        const char* mName;
        bool mRing;
        const char* mZone;
        const char* mTexture;
        bool mCollisions;
        const char16_t* mLoadedTexture;
    };
    // A ring or a zone name turns collisions off on loading, although the objects are saved with
    // their default. "Rocks\" is a folder without a file name and loads as an empty texture name.
    const Case cases[] = {
        {"ring", true, "", "a.png", false, u"a.png"},
        {"zone", false, "Cave", "a.png", false, u"a.png"},
        {"plain", false, "", "Rocks\\", true, u""},
    };
    for (const Case& c : cases)
    {
        TO original;
        original.mRingPolygon = c.mRing;
        original.mZoneName = c.mZone;
        original.mTextureFileName = StringToWString(c.mTexture);
        File file;
        original.Save(file);
        file.Seek(0);
        TO loaded;
        loaded.mOutline.SetRect(RectF(0, 0, 1, 1));
        loaded.Load(file);
        EXPECT_EQ(loaded.mCollisions, c.mCollisions) << c.mName;
        // The object had an outline before loading. Only the ring and the zone, which lose their
        // collisions, come out with their lines marked as changed.
        EXPECT_EQ(loaded.mLinesChanged, !c.mCollisions) << c.mName;
        EXPECT_EQ(loaded.mTextureFileName, c.mLoadedTexture) << c.mName;
    }
}

TEST_F(TORecordTest, BadCountsAndNumbersAreRefusedWithAMessage)
{
    struct Case
    {
        const char* mName;
        VectorI mGrid;
        float mSlippery;
        const char* mMessage;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One bad value per case: a count below zero, a product of 1,048,576 cells, and a number that
    // is not one. The other values are acceptable, so the message can only come from the bad one.
    const Case cases[] = {
        {"negative count", {-3, 2}, 0.5f, "grid -3 x 2 refused"},
        {"too many cells", {1024, 1024}, 0.5f, "grid 1024 x 1024 refused"},
        {"NaN", {3, 2}, nan, "slippery is not a number"},
    };
    for (const Case& c : cases)
    {
        TO original;
        original.mQuad.SetRect(RectF(0, 0, 20, 10));
        // The quad and mGridSize get the same counts, so the record is consistent and wrong in
        // both places.
        original.mQuad.SetGridSize(c.mGrid.mX, c.mGrid.mY);
        original.mGridSize = c.mGrid;
        original.mSlippery = c.mSlippery;
        // This id comes back in the message as "terrain object 5", which lets a user find the
        // object.
        original.mSceneId = 5;
        File file;
        original.Save(file);
        file.Seek(0);
        TO loaded;
        loaded.Load(file);
        EXPECT_NE(SLVLogger::GetLastError().find("terrain object 5"), std::string::npos) << c.mName;
        EXPECT_NE(SLVLogger::GetLastError().find(c.mMessage), std::string::npos)
            << c.mName << ": " << SLVLogger::GetLastError();
        EXPECT_TRUE(std::isfinite(loaded.mSlippery)) << c.mName;
        // The NaN case has a good 3 x 2 grid and skips this. A refused grid becomes 2 x 1 in the
        // quad as well as in mGridSize, so the two still agree.
        if (c.mGrid != VectorI(3, 2))
        {
            EXPECT_EQ(loaded.mGridSize, VectorI(2, 1)) << c.mName;
            EXPECT_EQ(loaded.mQuad.mColumns, 2) << c.mName;
        }
    }
}

TEST_F(TORecordTest, CutAndScrambledRecordsLoadWithinBounds)
{
    TO original;
    Fill(original);
    File saved;
    original.Save(saved);
    const int size = saved.GetSize();
    const std::vector<uint8_t> bytes(saved.GetData(), saved.GetData() + size);
    // A fixed seed makes the rounds repeat exactly, so the round number printed on failure is
    // enough to reproduce it.
    uint32_t seed = 12345;
    for (int round = 0; round < 400; ++round)
    {
        std::vector<uint8_t> input = bytes;
        // The first rounds cut the record to 0, 1, 2 and so on bytes, which ends it inside each
        // field in turn. Rounds from size on keep the full length and overwrite six bytes instead,
        // so the modulo below never sees an empty input.
        if (round < size)
            input.resize(size_t(round));
        else
            for (int k = 0; k < 6; ++k)
            {
                // The unsigned product wraps at 32 bits, which is well defined. Place and value
                // are taken from the upper bits, as the lowest bits of such a generator repeat
                // after a few steps.
                seed = seed * 1664525u + 1013904223u;
                input[(seed >> 8) % input.size()] = uint8_t(seed >> 24);
            }
        File file;
        file.SaveBytes(input.data(), int(input.size()));
        file.Seek(0);
        TO loaded;
        loaded.Load(file);
        // Load may return any object here as long as its counts are bounded and its numbers
        // finite. The area call afterwards uses the loaded quad, so a bad one would show there
        // too.
        ASSERT_LE(loaded.mGridSize.mX, MaxTOGridCount) << round;
        ASSERT_LE(loaded.mQuad.mColumns, MaxTOGridCount) << round;
        ASSERT_GE(loaded.mQuad.mRows, 0) << round;
        ASSERT_TRUE(std::isfinite(loaded.mSlippery)) << round;
        (void)loaded.GetQuadArea();
    }
}

TEST_F(TORecordTest, SceneTexturesResolveThroughTheTaggedLibrary)
{
    FileLibrary workshop;
    LibraryItem* item = workshop.mItems.AddNew();
    item->fileName = u"Moon.png";
    // The item counts as a scene texture only while it carries this tag; the test drops it later
    // to see the fallback.
    item->listV7.Add("Mappable");
    // The global is put back at the end, because workshop is a local variable and the pointer must
    // not outlive it.
    FileLibrary* saved = gWorkshopSceneLib;
    gWorkshopSceneLib = &workshop;
    // The object asks the libraries through a table of its own, as one in a scene would.
    SceneWorldLinks links;
    LinkSceneLibraries(links.library);
    TO object;
    object.mWorldLinks = &links;
    object.mTextureFileName = u"Rocks\\stone.png";
    object.mSceneTextureName = "Moon";
    // While a tagged item matches, the scene texture wins over mTextureFileName. "Moon" finds
    // "Moon.png" without its extension, and the path climbs out of the textures folder to the
    // workshop scenes.
    EXPECT_EQ(object.ResolveTexturePath(), u"..\\Scenes\\Workshop\\Moon.png");
    // Without the tag the item no longer matches, so the object falls back to its own texture
    // file, although the scene texture name is still set.
    item->listV7.SetSize(0, 0);
    EXPECT_EQ(object.ResolveTexturePath(), u"Rocks\\stone.png");
    object.mSceneTextureName.clear();
    EXPECT_EQ(object.ResolveTexturePath(), u"Rocks\\stone.png");
    gWorkshopSceneLib = saved;
    // Names stay inside the data drive: one that climbs out is refused there.
    EXPECT_TRUE(ResolvePath(u"DATA:Textures\\..\\..\\..\\x").empty());
}

TEST_F(TORecordTest, TheTextFormListsTheObject)
{
    TO object;
    object.mLayer = -1;
    object.mSlippery = 0.25f;
    object.mZoneName = "Cave";
    object.mTextureFileName = u"Rocks\\stone.png";
    object.mAtomizable = false;
    // The material "Default" and the visible Yes are not set above, so they come from a new
    // object's defaults. In the raw string the backslash of the texture path stands for itself,
    // and the two literals join into one line.
    EXPECT_EQ(object.GetText(), R"(TO layer: -1; material: "Default"; atomizable: No; visible: Yes; slippery: 0.25; )"
                                R"(zone name: "Cave"; texture: "Rocks\stone.png")");
}

}  // namespace
}  // namespace SLV::test
