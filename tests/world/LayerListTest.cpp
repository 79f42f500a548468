// Parallax layers: the default list, inserting and moving layers, the views,
// the records, and terrain objects re-ordered inside a layer's tree.
#include "world/LayerList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "particles/PS.h"
#include "world/TO.h"

using namespace SLV;

namespace {

// Flattens a list to its stored layer numbers in array order, so the numbering of two lists can be
// compared in one expectation.
std::vector<int32_t> Indexes(const LayerList& list)
{
    std::vector<int32_t> out;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        out.push_back(list.mLayers.data[i]->mIndex);
    return out;
}

TEST(LayerList, DefaultLayers)
{
    LayerList list;
    list.ResetToDefaults();
    ASSERT_EQ(list.GetCount(), 27);
    EXPECT_EQ(list.mLowest, -13);
    EXPECT_EQ(list.mHighest, 13);
    EXPECT_EQ(list.mLayers.selected, 13);
    // An array slot is the layer's index minus the lowest index, so layer 0 sits in slot 0 - (-13)
    // = 13.
    EXPECT_EQ(list.GetLayer(0), list.mLayers.data[13]);
    for (int32_t i = -13; i <= 13; ++i)
    {
        const Layer* layer = list.GetLayer(i);
        ASSERT_NE(layer, nullptr) << i;
        EXPECT_EQ(layer->mIndex, i);
        // Seven layers, -3 to 3, count as main layers; the flag goes by range and not just by
        // index 0.
        EXPECT_EQ(layer->mIsMainLayer, i >= -3 && i <= 3) << i;
    }
    EXPECT_FLOAT_EQ(list.GetLayer(-13)->mParallaxFactor, 0.05f);
    EXPECT_FLOAT_EQ(list.GetLayer(-4)->mParallaxFactor, 0.9f);
    EXPECT_FLOAT_EQ(list.GetLayer(13)->mParallaxFactor, 1.9f);
    EXPECT_EQ(list.GetLayer(14), nullptr);
    EXPECT_EQ(list.GetLayer(-14), nullptr);
    EXPECT_EQ(list.FindLayerByParallax(0, 0.9f), -4);
    // No default layer reaches 3.0, as the highest one has 1.9, so the search settles on that last
    // layer, 13.
    EXPECT_EQ(list.FindLayerByParallax(0, 3.0f), 13);

    // Factors out of range are never stored.
    Layer* layer = list.GetLayer(5);
    // Both values are tried on the same layer, whose default factor is 1.1. Each must leave that
    // value as it was; clamping to a limit would fail the check as well.
    for (float factor : {0.0f, 200.0f})
    {
        layer->SetParallaxFactor(factor);
        EXPECT_FLOAT_EQ(layer->mParallaxFactor, 1.1f) << factor;
    }
}

TEST(LayerList, InsertAndMoveKeepTheMainLayerAtZero)
{
    LayerList list;
    list.ResetToDefaults();
    // The pointers are kept from before the changes, because an insertion renumbers layers without
    // replacing the objects. Comparing addresses tells which layer ended up under which index.
    Layer* main = list.GetLayer(0);
    Layer* two = list.GetLayer(2);
    Layer source;
    source.SetParallaxFactor(0.5f);
    // The main layer can't be pushed off index 0, so a layer inserted there lands on -1 and the
    // lower ones move down, taking the lowest index from -13 to -14. The new layer takes the
    // factor of the source but isn't a main layer, although -1 is within the default main range.
    ASSERT_TRUE(list.InsertLayer(0, &source));
    EXPECT_EQ(list.GetLayer(0), main);
    EXPECT_FLOAT_EQ(list.GetLayer(-1)->mParallaxFactor, 0.5f);
    EXPECT_FALSE(list.GetLayer(-1)->mIsMainLayer);
    EXPECT_EQ(list.mLowest, -14);

    // Above zero the shift goes the other way: the old layer 2 becomes 3 and the highest index
    // grows from 13 to 14. A null source is accepted.
    ASSERT_TRUE(list.InsertLayer(2, nullptr));
    EXPECT_EQ(list.GetLayer(3), two);
    EXPECT_EQ(list.GetLayer(2)->mIndex, 2);
    EXPECT_EQ(list.mHighest, 14);
    // With 14 as the highest index, inserting at 16 would leave a hole at 15, so it is refused.
    EXPECT_FALSE(list.InsertLayer(16, nullptr));

    // Layer 1 moved down passes the main layer and becomes -1.
    LayerList fresh;
    fresh.ResetToDefaults();
    Layer* zero = fresh.GetLayer(0);
    Layer* one = fresh.GetLayer(1);
    ASSERT_TRUE(fresh.SwapWithLowerLayer(1, true));
    EXPECT_EQ(fresh.GetLayer(0), zero);
    EXPECT_EQ(fresh.GetLayer(-1), one);
    EXPECT_EQ(one->mIndex, -1);
    // One layer left the positive side and joined the negative side, so the range slides from
    // -13..13 to -14..12 while the count stays 27.
    EXPECT_EQ(fresh.mLowest, -14);
    EXPECT_EQ(fresh.mHighest, 12);
    // The main layer itself can't be moved in either direction.
    EXPECT_FALSE(fresh.SwapWithLowerLayer(0, true));
    EXPECT_FALSE(fresh.SwapWithHigherLayer(0, true));
    // The opposite move jumps over the main layer again, so the same object returns from -1 to 1.
    ASSERT_TRUE(fresh.SwapWithHigherLayer(-1, true));
    EXPECT_EQ(fresh.GetLayer(1), one);
    EXPECT_EQ(fresh.GetLayer(0), zero);
}

TEST(LayerList, ParallaxFadeAndRotatedViews)
{
    Layer layer;
    layer.SetParallaxFactor(0.5f);
    layer.mParallaxFade = true;
    layer.mParallaxFadeInnerZoomLimit = 2.0f;
    layer.mParallaxFadeOuterZoomLimit = 4.0f;
    layer.ComputeView({800, 600}, {10, 20}, 3.0f, 0.0f, {512, 512}, 0, 0);
    // Zoom 3 is halfway between the inner limit 2 and the outer limit 4, so the factor has gone
    // halfway from 0.5 to 1: 0.5 + 0.5 x 0.5 = 0.75.
    EXPECT_FLOAT_EQ(layer.GetEffectiveFactor(), 0.75f);
    EXPECT_EQ(layer.mCullRect, layer.mViewRect);
    EXPECT_TRUE(layer.mViewNotRotated);

    // A quarter turn: the cull rectangle bounds the turned view.
    layer.ComputeView({800, 600}, {10, 20}, 1.0f, 1.5707964f, {512, 512}, 0, 0);
    const VectorF size = layer.mViewRect.GetSize();
    // After 90 degrees the width of the bounding rectangle equals the height of the unturned view,
    // and the other way round. The tolerance absorbs the rounding of the angle and of the view
    // sizes.
    EXPECT_NEAR(layer.mCullRect.GetSize().mX, size.mY, 1e-3f);
    EXPECT_NEAR(layer.mCullRect.GetSize().mY, size.mX, 1e-3f);
    EXPECT_FALSE(layer.mViewNotRotated);

    LayerList list;
    list.ResetToDefaults();
    list.UpdateViews({800, 600}, {10, 20}, 1.0f, 0.0f, 0.0f, {512, 512}, 2, 4);
    const VectorF relative(0.25f, 0.75f);
    // Applying and then inverting the transform of the same layer must give back the starting
    // point, whatever the world position in between is.
    const VectorF world = list.ApplyLayerTransform(relative, -5);
    const VectorF back = list.InvertLayerTransform(world, -5);
    EXPECT_NEAR(back.mX, relative.mX, 1e-4f);
    EXPECT_NEAR(back.mY, relative.mY, 1e-4f);
    // There is no layer 40, so the point comes back unchanged.
    EXPECT_EQ(list.ApplyLayerTransform(relative, 40), relative);
}

TEST(LayerList, RecordsRoundTripAndOldOnesRead)
{
    LayerList list;
    list.ResetToDefaults();
    // The changed fields are spread over layers -2 and 4, so a record read into the wrong layer
    // would show.
    list.GetLayer(-2)->mNotes = "far hills";
    list.GetLayer(-2)->mLocked = true;
    list.GetLayer(4)->mRotateWithDayLight = true;
    list.mLayers.selected = 3;
    File file;
    list.Save(file);
    LayerList loaded;
    file.Seek(0);
    ASSERT_TRUE(loaded.Load(file));
    // Ending exactly at the end of the file shows that Load consumed as many bytes as Save wrote.
    // A field missing on one side would leave the position off.
    EXPECT_EQ(file.GetPosition(), file.GetSize());
    EXPECT_EQ(Indexes(loaded), Indexes(list));
    EXPECT_EQ(loaded.GetLayer(-2)->mNotes, "far hills");
    EXPECT_TRUE(loaded.GetLayer(-2)->mLocked);
    EXPECT_TRUE(loaded.GetLayer(4)->mRotateWithDayLight);
    EXPECT_FLOAT_EQ(loaded.GetLayer(-13)->mParallaxFactor, 0.05f);
    EXPECT_EQ(loaded.mLayers.selected, 3);

    // Version 3 skips five bytes after the locked flag; version 9 has no edit colour.
    for (uint8_t version : {uint8_t(3), uint8_t(9)})
    {
        // The record is written by hand in the order in which Layer::Load reads it, and each
        // version condition adds the fields that came with that version. Changing the order here
        // breaks the match with the loader.
        File old;
        old.SaveUChar(version);
        old.SaveInt(0);
        old.SaveFloat(1.0f);
        old.SaveFloat(0.0f);
        old.SaveBool(false);
        old.SaveBool(true);
        // If these filler bytes weren't skipped, the floats after them would be read five bytes
        // too early.
        if (version == 3)
            for (int k = 0; k < 5; ++k)
                old.SaveUChar(0xAB);
        // The values 0 to 6 differ from each other, and the seventh, 6, ends up in the view angle.
        // That one check therefore catches a shift anywhere before it.
        for (int k = 0; k < 7; ++k)
            old.SaveFloat(float(k));
        if (version >= 5)
            old.SaveInt(2);
        if (version >= 6)
            old.SaveBool(true);
        if (version >= 7)
            old.SaveBool(true);
        if (version >= 8)
            old.SaveFloat(1.5f);
        if (version >= 9)
        {
            old.SaveFloat(2.0f);
            old.SaveFloat(3.0f);
        }
        Layer layer;
        old.Seek(0);
        ASSERT_TRUE(layer.Load(old));
        EXPECT_EQ(old.GetPosition(), old.GetSize()) << int(version);
        EXPECT_TRUE(layer.mLocked);
        EXPECT_EQ(layer.mViewAngle, 6.0f) << int(version);
        EXPECT_EQ(layer.mEditColor, ColorRGB(34, 34, 34));
    }

    // All hidden: every layer comes back visible.
    for (int32_t i = 0; i < list.GetCount(); ++i)
        list.mLayers.data[i]->mVisible = false;
    File hidden;
    list.Save(hidden);
    hidden.Seek(0);
    ASSERT_TRUE(loaded.Load(hidden));
    for (int32_t i = 0; i < loaded.GetCount(); ++i)
        EXPECT_TRUE(loaded.mLayers.data[i]->mVisible) << i;
}

TEST(LayerList, BadRecordsFallBackToTheDefaults)
{
    std::unique_ptr<SLVLogger> logger;
    // A logger is created only when none is set, and it lives to the end of the test so that the
    // last error can be read after each load.
    if (!gSLVLogger)
        logger = std::make_unique<SLVLogger>();
    struct Case
    {
        const char* mName;
        int32_t mLowest, mHighest, mCount;
    };
    // Each case breaks one rule. -3..3 needs seven layers but the count says 2; 1..3 agrees with
    // its count of 3 but lacks layer 0; the huge range agrees with its count but has only two
    // records behind it; 0..-1 agrees with a count of 0 but holds nothing.
    const Case cases[] = {
        {"range wider than the count", -3, 3, 2},
        {"main layer outside the range", 1, 3, 3},
        {"count beyond the bytes", -1000000, 1000000, 2000001},
        {"no layers", 0, -1, 0},
    };
    for (const Case& c : cases)
    {
        File file;
        file.SaveUChar(1);
        file.SaveInt(c.mLowest);
        file.SaveInt(c.mHighest);
        file.SaveInt(c.mCount);
        // Two layer records follow the header in every case, so the first case has all the bytes
        // its count asks for and only its range is wrong.
        Layer layer;
        layer.Save(file);
        layer.Save(file);
        LayerList list;
        file.Seek(0);
        // A failed load still leaves a usable list: it returns false, fills in the 27 default
        // layers and logs that it did so.
        EXPECT_FALSE(list.Load(file)) << c.mName;
        EXPECT_EQ(list.GetCount(), 27) << c.mName;
        EXPECT_NE(SLVLogger::GetLastError().find("default layers"), std::string::npos) << c.mName;
    }
}

TEST(LayerList, ParticleSystemsMoveBetweenLayers)
{
    LayerList list;
    list.ResetToDefaults();
    PS ps;
    // The particle at (5, 5) lies inside the 0 to 10 rectangle used by the queries below.
    ps.AddParticle({5, 5}, 1.0f, ColorRGBA(255, 255, 255, 255));
    ps.mLayer = -2;
    ASSERT_TRUE(list.AddPS(&ps));
    // mLayer is the layer asked for, and mLayerIndex records the layer that holds the system now.
    EXPECT_EQ(ps.mLayerIndex, -2);
    EXPECT_TRUE(list.AddPS(&ps));  // already there
    EXPECT_EQ(list.GetLayer(-2)->mPSs.count, 1);
    BasicArray<PS*> found;
    EXPECT_EQ(list.GetLayer(-2)->QueryPSs(found, RectF(0, 0, 10, 10)), 1);
    ps.mLayer = 3;
    // Adding a system whose mLayer has changed moves it: it leaves layer -2 before it is found in
    // layer 3, so it is never held twice.
    ASSERT_TRUE(list.AddPS(&ps));
    EXPECT_EQ(list.GetLayer(-2)->mPSs.count, 0);
    EXPECT_EQ(list.GetLayer(3)->QueryPSs(found, RectF(0, 0, 10, 10)), 1);
    EXPECT_TRUE(list.RemovePS(&ps));
    EXPECT_EQ(ps.mLayerIndex, Layer::NotInLayer);
    EXPECT_FALSE(list.RemovePS(&ps));
}

TEST(LayerList, TerrainBroughtToFrontOrSentBackQueriesInTheNewOrder)
{
    LayerList list;
    list.ResetToDefaults();
    TO objects[3];
    for (int i = 0; i < 3; ++i)
    {
        objects[i].mLayer = 1;
        // The boxes overlap, as each is two wide and starts one further right, and all of them lie
        // inside the query rectangle. Only the order of the results can differ.
        objects[i].mMainMesh.mBounds = RectF(float(i), 0, float(i) + 2, 2);
        ASSERT_TRUE(list.AddTO(&objects[i]));
    }
    Layer* layer = list.GetLayer(1);
    BasicArray<TO*> found;
    // Besides returning the query result, this checks that it equals the layer's array order. It
    // captures the layer pointer by reference, so assigning another layer to it later redirects
    // the helper too.
    auto order = [&]() {
        layer->QueryTOs(found, RectF(-10, -10, 10, 10));
        std::vector<TO*> out(found.data, found.data + found.count);
        EXPECT_EQ(out, std::vector<TO*>(layer->mTOs.data, layer->mTOs.data + layer->mTOs.count));
        return out;
    };
    EXPECT_EQ(order(), (std::vector<TO*>{&objects[0], &objects[1], &objects[2]}));
    // Front means the end of the array: 0,1,2 becomes 1,2,0. Sending object 2 to the back then
    // puts it first, giving 2,1,0.
    layer->BringTOToFront(&objects[0]);
    EXPECT_EQ(order(), (std::vector<TO*>{&objects[1], &objects[2], &objects[0]}));
    layer->SendTOToBack(&objects[2]);
    EXPECT_EQ(order(), (std::vector<TO*>{&objects[2], &objects[1], &objects[0]}));

    // Renumbering rebuilds the trees in array order and gives the TOs their new index.
    ASSERT_TRUE(list.SwapWithHigherLayer(1, true));
    EXPECT_EQ(objects[0].mLayer, 2);
    layer = list.GetLayer(2);
    EXPECT_EQ(order(), (std::vector<TO*>{&objects[2], &objects[1], &objects[0]}));
    EXPECT_TRUE(list.RemoveTO(&objects[1]));
    EXPECT_EQ(order(), (std::vector<TO*>{&objects[2], &objects[0]}));
    // The objects are declared after the list and so are destroyed before it. They are taken out
    // first so the list holds no pointers to dead objects; object 1 is already out, and its result
    // is ignored.
    for (TO& object : objects)
        list.RemoveTO(&object);
}

}  // namespace
