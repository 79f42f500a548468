/*
 * Exercises the editing of layers, terrain objects, lights and object groups in a scene, and the
 * saving and loading of the group list. The editing cases prepare the scene's lists directly, act
 * through a SceneLayersEdit built over the scene, then read the same lists back. Selections carry
 * over from one temporary SceneLayersEdit to the next, so they live in the scene and not in the
 * edit object. Layers go by two values, a signed number with the main layer at 0 and a list index
 * counted from the lowest layer, and the helpers convert between them. Groups refer to terrain
 * objects by id, so an id can outlast its object. The last two cases leave the edit object out and
 * pass groups through a File.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unistd.h>

#include "common/EditedSceneFixture.h"
#include "common/SharedOwners.h"
#include "editor/SceneLayersEdit.h"
#include "foundation/File.h"
#include "foundation/Strings.h"
#include "game/EditedScene.h"
#include "particles/PS.h"
#include "persistence/SceneRecords.h"
#include "platform/win/WinApi.h"
#include "world/Light.h"
#include "world/SceneEditMode.h"
#include "world/SceneLists.h"
#include "world/SceneTerrain.h"
#include "world/SceneTypes.h"
#include "world/TO.h"

namespace SLV {
namespace {

// The shared scene with the default 27 layers, in paused SCENE editing; the
// terrain objects, lights and groups a case adds go again after it.
class SceneLayersEditTest : public test::EditedSceneFixture
{
protected:
    void SetUp() override
    {
        EditedSceneFixture::SetUp();
        EditModeOf(mScene->core).mEditWhat = 0;
        // Cleared so that a case finding it true knows its own edit raised it, and a refused edit
        // can be shown to leave it alone.
        EditModeOf(mScene->core).mTerrainChangedWhilePaused = false;
    }

    SceneLayersEdit Edit() { return SceneLayersEdit(*mScene); }
    // The list stores the selection as an index from the lowest layer. With layers -13 to 13,
    // index 13 is number 0. When nothing is selected the index is -1, and the result here is no
    // layer's number.
    int32_t SelectedNumber() const
    {
        const LayerList& layers = ListsOf(mScene->core).mLayers;
        return layers.mLayers.selected + layers.mLowest;
    }
    // Inverse of SelectedNumber: with the lowest layer at -13, number -4 becomes index 9. The
    // lowest number is read on each call because adding or deleting layers can move it.
    void SelectNumber(int32_t number) { Edit().SelectLayer(number - ListsOf(mScene->core).mLayers.mLowest); }
    // Registers the object twice, in the terrain's list and in its layer's. The layer number must
    // be set before the layer list gets the object, since that call is given nothing else to file
    // it by. Taking the next edit id gives each object its own, which the group cases need to tell
    // members apart.
    TO* AddTO(int32_t layer, bool selected)
    {
        TO* to = mScene->terrain.AddTO();
        to->mLayer = layer;
        to->mSelected = selected;
        to->mSceneId = EditModeOf(mScene->core).mNextEditId++;
        ListsOf(mScene->core).mLayers.AddTO(to);
        return to;
    }
    // Keeps the squared radius in step with the radius, as they are separate fields. The light
    // goes into the scene's light list only; no layer is told of it here.
    Light* AddLight(const VectorF& position, float radius)
    {
        Light* light = ListsOf(mScene->core).mLights.AddLight(true);
        light->mPosition = position;
        light->mRadius = radius;
        light->mRadiusSq = radius * radius;
        return light;
    }
};

// The items of a JS array text, decoded.
std::vector<std::string> Items(const std::string& list)
{
    // Drops the outer brackets, splits at commas and strips the quotes from each item before
    // decoding. Splitting first works because a comma inside an item is encoded as %2C. The text
    // must have its brackets and each item its quotes; "[]" gives no items.
    std::vector<std::string> items;
    std::string body = list.substr(1, list.size() - 2);
    std::stringstream in(body);
    std::string item;
    while (std::getline(in, item, ','))
        items.push_back(PercentDecode(item.substr(1, item.size() - 2)));
    return items;
}

TEST_F(SceneLayersEditTest, LayerTableListsHighestFirst)
{
    ListsOf(mScene->core).mLayers.GetLayer(0)->mEditColor = ColorRGB(0xAB, 0x01, 0xFF);
    const std::vector<std::string> items = Items(Edit().GetLayersListArray());
    // Five column titles, then seven fields for each of the 27 layers: 5 + 189 = 194 items.
    ASSERT_EQ(items.size(), 5u + 27u * 7u);
    EXPECT_EQ(items[0], "Visible");
    EXPECT_EQ(items[4], "TOs");
    // Row of 13 first: visible, unlocked, number, factor, TOs, colour, none selected.
    const std::vector<std::string> first(items.begin() + 5, items.begin() + 12);
    EXPECT_EQ(first, (std::vector<std::string>{"true", "", "13", "1.9", "0", "#101010", ""}));
    // Row r holds layer 13 - r, so row 26 is layer -13 and row 13 is layer 0. Within a row, offset
    // 2 is the number, 3 the factor and 5 the colour.
    EXPECT_EQ(items[5 + 26 * 7 + 2], "-13");
    EXPECT_EQ(items[5 + 13 * 7 + 3], "1");        // the main layer's factor
    EXPECT_EQ(items[5 + 13 * 7 + 5], "#AB01FF");
}

// Each row: the layer selected (by number), the operation, then the range,
// the selected number and where the main layer (factor of the old layers
// marked) ends up.
TEST_F(SceneLayersEditTest, LayerNumberingAfterAddsAndDeletes)
{
    enum Op { Add, Del };
    struct Case
    {
        const char* name;
        int32_t select;
        Op op;
        int32_t lowest, highest, selected;
        int32_t oldNumberNowAt;  // the layer numbered -1 (add) or 6 (delete) before now bears this number
    };
    // Numbers shift away from 0 on an add and towards it on a delete, on the affected side only,
    // so the main layer keeps 0. Adding beside -1 puts the new layer at -1 and pushes the old one
    // to -2; deleting 5 brings 6 down to 5. The selection lands on the new layer after an add.
    // After a delete it keeps its number, unless that was the outermost, when it moves one inward.
    const Case cases[] = {
        {"add beside -1", -1, Add, -14, 13, -1, -2},
        {"add beside 0", 0, Add, -13, 14, 1, -1},
        {"add beside 13", 13, Add, -13, 14, 14, -1},
        {"delete 5", 5, Del, -13, 12, 5, 5},
        {"delete the highest", 13, Del, -13, 12, 12, 6},
        {"delete the lowest", -13, Del, -12, 13, -12, 6},
        {"delete -4", -4, Del, -12, 13, -4, 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The reset comes before the layer pointers are taken, so that they point into the list
        // this case edits. Pointers are followed because a layer's number can change under the
        // edit.
        ListsOf(mScene->core).mLayers.ResetToDefaults();
        const int32_t tracked = c.op == Add ? -1 : 6;
        Layer* mark = ListsOf(mScene->core).mLayers.GetLayer(tracked);
        Layer* main = ListsOf(mScene->core).mLayers.GetLayer(0);
        SelectNumber(c.select);
        ASSERT_EQ(SelectedNumber(), c.select);
        if (c.op == Add)
            Edit().LayersAdd();
        else
            Edit().LayersDel();
        const LayerList& layers = ListsOf(mScene->core).mLayers;
        EXPECT_EQ(layers.mLowest, c.lowest);
        EXPECT_EQ(layers.mHighest, c.highest);
        // The extra one is layer 0: a range of -14 to 13 holds 28 layers.
        EXPECT_EQ(layers.GetCount(), c.highest - c.lowest + 1);
        EXPECT_EQ(SelectedNumber(), c.selected);
        EXPECT_EQ(main->mIndex, 0);
        EXPECT_EQ(layers.GetLayer(0), main);
        EXPECT_EQ(mark->mIndex, c.oldNumberNowAt);
        // The numbers must stay without gaps, and each layer's stored number must agree with the
        // place it is found at.
        for (int32_t n = layers.mLowest; n <= layers.mHighest; ++n)
            EXPECT_EQ(layers.GetLayer(n)->mIndex, n);
    }
    // A new layer takes the factor of the one it was added beside.
    ListsOf(mScene->core).mLayers.ResetToDefaults();
    SelectNumber(-5);
    Edit().LayersAdd();
    // The new layer has taken number -5, so this reads its factor and not that of the layer it was
    // added beside, now -6.
    EXPECT_FLOAT_EQ(ListsOf(mScene->core).mLayers.GetLayer(-5)->mParallaxFactor, 0.8f);
    EXPECT_FALSE(ListsOf(mScene->core).mLayers.GetLayer(-5)->mIsMainLayer);
}

TEST_F(SceneLayersEditTest, LayerDeletionIsRefusedForTheMainLayerAndOccupiedLayers)
{
    // Gives each refusal its own cause: layer 3 holds a terrain object, layer -2 a particle
    // system, and layer 0 is the main layer though empty.
    AddTO(3, false);
    PS* ps = ListsOf(mScene->core).mPSs.AddPS();
    ps->mLayer = -2;
    ListsOf(mScene->core).mLayers.AddPS(ps);
    for (int32_t number : {0, 3, -2})
    {
        SCOPED_TRACE(number);
        SelectNumber(number);
        Edit().LayersDel();
        EXPECT_EQ(ListsOf(mScene->core).mLayers.GetCount(), 27);
        EXPECT_EQ(SelectedNumber(), number);
    }
    // The layer has its own entry for the particle system, so it is taken out there before the
    // scene list deletes it. It was added last, hence the index count - 1.
    ListsOf(mScene->core).mLayers.RemovePS(ps);
    ListsOf(mScene->core).mPSs.DeletePS(ListsOf(mScene->core).mPSs.mPSs.count - 1);
    // Nothing selected: nothing happens.
    ListsOf(mScene->core).mLayers.mLayers.selected = -1;
    // The index was written directly because SelectNumber(-1) would select the layer numbered -1,
    // at index 12.
    Edit().LayersDel();
    Edit().LayersAdd();
    EXPECT_EQ(ListsOf(mScene->core).mLayers.GetCount(), 27);
}

TEST_F(SceneLayersEditTest, ParallaxFactorKeepsItsRangeAndTheMainLayer)
{
    SelectNumber(0);
    Edit().LayerSetParallaxFactor(0.5f);
    EXPECT_EQ(ListsOf(mScene->core).mLayers.GetLayer(0)->mParallaxFactor, 1.0f);
    SelectNumber(-4);
    // One value too large, one positive but too small, and one negative. They are refused, not
    // clamped: the factor stays 0.9 and the terrain is not marked as changed.
    for (float bad : {200.0f, 0.00001f, -1.0f})
        Edit().LayerSetParallaxFactor(bad);
    EXPECT_FLOAT_EQ(ListsOf(mScene->core).mLayers.GetLayer(-4)->mParallaxFactor, 0.9f);
    EXPECT_FALSE(EditModeOf(mScene->core).mTerrainChangedWhilePaused);
    Edit().LayerSetParallaxFactor(1.0f);
    // The main-layer mark follows from the factor being 1, so a layer numbered other than 0 can
    // carry it.
    EXPECT_TRUE(ListsOf(mScene->core).mLayers.GetLayer(-4)->mIsMainLayer);
    EXPECT_TRUE(EditModeOf(mScene->core).mTerrainChangedWhilePaused);
}

TEST_F(SceneLayersEditTest, LayerTOsAreSelectedAndMovedBetweenLayers)
{
    TO* a = AddTO(2, false);
    TO* b = AddTO(2, false);
    TO* other = AddTO(-1, true);
    SelectNumber(5);
    Edit().LayersSelectTOs();  // an empty layer changes nothing
    EXPECT_TRUE(other->mSelected);
    SelectNumber(2);
    Edit().LayersSelectTOs();
    EXPECT_TRUE(a->mSelected && b->mSelected);
    EXPECT_FALSE(other->mSelected);
    // The terrain list's own selected index is moved too, to the first object of the layer.
    EXPECT_EQ(mScene->terrain.mTOs.data[mScene->terrain.mTOs.selected], a);

    // Leaves a as the only selected object in layer 2, to show that the move goes by selection and
    // not by layer.
    b->mSelected = false;
    SelectNumber(-1);
    Edit().LayersMoveTOsIntoSelLayer();
    EXPECT_EQ(a->mLayer, -1);
    EXPECT_EQ(b->mLayer, 2);
    const Layer* target = ListsOf(mScene->core).mLayers.GetLayer(-1);
    // The object that was in layer -1 already, plus a. The moved one is appended, so it sits at
    // index 1.
    ASSERT_EQ(target->mTOs.count, 2);
    EXPECT_EQ(target->mTOs.data[1], a);  // drawn in front
    EXPECT_EQ(ListsOf(mScene->core).mLayers.GetLayer(2)->mTOs.count, 1);
    EXPECT_TRUE(EditModeOf(mScene->core).mTerrainChangedWhilePaused);
}

TEST_F(SceneLayersEditTest, LightsScaleWithinTheirLimits)
{
    Light* ray = AddLight(VectorF(), 40.0f);
    ray->mRayLight = true;
    ListsOf(mScene->core).mLights.mLights.selected = ListsOf(mScene->core).mLights.GetCount() - 1;
    // The x part alone would give 48, so y counts as well, and the ray light stops at its limit of
    // 50. The squared radius must follow, to 2500.
    Edit().LightsScale(VectorF(8.0f, 7.0f));
    EXPECT_EQ(ray->mRadius, 50.0f);
    EXPECT_EQ(ray->mRadiusSq, 2500.0f);
    Edit().LightsScale(VectorF(-100.0f, 0.0f));
    EXPECT_FLOAT_EQ(ray->mRadius, 0.1f);
    // The same light, still at the lower limit of 0.1, grows by 60 to 60.1. The limit of 50
    // therefore holds for ray lights only.
    ray->mRayLight = false;
    Edit().LightsScale(VectorF(60.0f, 0.0f));
    EXPECT_FLOAT_EQ(ray->mRadius, 60.1f);
}

TEST_F(SceneLayersEditTest, AddedAndClonedLightsAreSelectedAndLit)
{
    Edit().AddLightAt(VectorF(3.0f, 4.0f));
    LightList& lights = ListsOf(mScene->core).mLights;
    Light* added = lights.GetAt(lights.GetCount() - 1);
    EXPECT_EQ(lights.mLights.selected, lights.GetCount() - 1);
    // The list's selected index and the light's own flag are separate; adding a light sets only
    // the index.
    EXPECT_FALSE(added->mSelected);
    EXPECT_TRUE(added->mIncludeInScene);
    EXPECT_EQ(added->mRadius, 10.0f);
    EXPECT_EQ(added->mPosition, VectorF(3.0f, 4.0f));

    // Read before cloning, because the clone is expected to take this id.
    const int32_t nextId = EditModeOf(mScene->core).mNextEditId;
    Edit().LightsClone();
    Light* clone = lights.GetAt(lights.mLights.selected);
    ASSERT_NE(clone, added);
    // The clone is set 5 units to the right of its source: 3 + 5 = 8, with y unchanged.
    EXPECT_EQ(clone->mPosition, VectorF(8.0f, 4.0f));
    EXPECT_EQ(clone->mSceneID, nextId);
    EXPECT_TRUE(clone->mIncludeInScene);
    // Filed in the main layer like every light the editor creates.
    const Layer* main = ListsOf(mScene->core).mLayers.GetLayer(0);
    BasicArray<Light*> found;
    // A small box around the clone's position. The source light, 5 units away with radius 10, may
    // reach into it as well, so the loop searches the results instead of expecting exactly one.
    // The layer's light list is checked separately, since a light could be in one and not the
    // other.
    ListsOf(mScene->core).mLayers.GetLayer(0)->QueryLights(found, RectF(7.9f, 3.9f, 8.1f, 4.1f));
    bool inTree = false;
    for (int32_t i = 0; i < found.count; ++i)
        inTree = inTree || found.data[i] == clone;
    EXPECT_TRUE(inTree);
    bool inList = false;
    for (int32_t i = 0; i < main->mLights.count; ++i)
        inList = inList || main->mLights.data[i] == clone;
    EXPECT_TRUE(inList);

    // Nothing selected: nothing to clone.
    lights.mLights.selected = -1;
    const int32_t count = lights.GetCount();
    Edit().LightsClone();
    EXPECT_EQ(lights.GetCount(), count);
}

TEST_F(SceneLayersEditTest, APointSelectsTheNearestLitLight)
{
    // The scene may hold lights already, so the expected indexes are counted from here.
    const int32_t first = ListsOf(mScene->core).mLights.GetCount();
    AddLight(VectorF(0.0f, 0.0f), 10.0f);
    AddLight(VectorF(4.0f, 0.0f), 10.0f);
    AddLight(VectorF(-4.0f, 0.0f), 10.0f);
    struct Case
    {
        VectorF point;
        int32_t selected;  // offset from the first added light; -1 keeps the old one
    };
    // At x = 3 the distances to the three lights are 3, 1 and 7, so the second wins. At 2 and at
    // -2 two lights are equally near, and the one earlier in the list wins. At 50 the point lies
    // outside all three radii of 10.
    const Case cases[] = {{{3.0f, 0.0f}, 1}, {{-1.0f, 0.0f}, 0}, {{2.0f, 0.0f}, 0}, {{-2.0f, 0.0f}, 0},
                          {{50.0f, 0.0f}, -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.point.mX);
        // 99 is no result the hits expect, so finding it afterwards shows the selection was left
        // alone. The lights switch is likewise turned on first, as a hit turns it off and a miss
        // keeps it.
        ListsOf(mScene->core).mLights.mLights.selected = 99;
        EditModeOf(mScene->core).mBlueprintEditLightsOn = true;
        Edit().SelectLightAtPoint(c.point);
        EXPECT_EQ(ListsOf(mScene->core).mLights.mLights.selected, c.selected < 0 ? 99 : first + c.selected);
        EXPECT_EQ(EditModeOf(mScene->core).mBlueprintEditLightsOn, c.selected < 0);
    }
    // The last case is a miss and leaves the switch on, so it is turned off by hand.
    EditModeOf(mScene->core).mBlueprintEditLightsOn = false;
}

TEST_F(SceneLayersEditTest, GroupsSelectTheirRemainingMembers)
{
    TO* a = AddTO(0, true);
    TO* b = AddTO(0, true);
    TO* outside = AddTO(0, false);
    SceneLayersEdit edit = Edit();
    edit.GroupsAdd();
    ASSERT_EQ(mScene->terrain.mGroups.count, 1);
    // The group has no name and is shown with its counts, the first being its two terrain objects.
    // The commas between the counts are encoded, which keeps the text one array item.
    EXPECT_EQ(edit.GroupsGetInArray(), "['%28no%20name%29%20%282%2C0%2C0%2C0%29']");
    EXPECT_EQ(edit.GroupsGetColorsInArray(), "['%231E3B2B']");
    EXPECT_EQ(edit.FindGroupOfObject(b->mSceneId, false), 0);
    EXPECT_EQ(edit.FindGroupOfObject(outside->mSceneId, false), -1);

    // The deleted member's id stays and counts, and is skipped.
    const int32_t bId = b->mSceneId;
    // The layer must let go of the object before the terrain deletes it. The id was copied
    // beforehand because b cannot be read afterwards.
    for (int32_t i = 0; i < mScene->terrain.mTOs.count; ++i)
        if (mScene->terrain.mTOs.data[i] == b)
        {
            ListsOf(mScene->core).mLayers.RemoveTO(b);
            mScene->terrain.DeleteTO(i);
        }
    EXPECT_EQ(Items(edit.GroupsGetInArray())[0], "(no name) (2,0,0,0)");
    EXPECT_EQ(edit.FindGroupOfObject(bId, false), 0);
    // The selection is made wrong both ways, a member off and an outsider on, so GroupsSelect has
    // to replace it and not just add to it.
    outside->mSelected = true;
    a->mSelected = false;
    EXPECT_FALSE(edit.IsGroupFullySelected(0));
    EXPECT_TRUE(edit.GroupsSelect(0, false));
    EXPECT_TRUE(a->mSelected);
    EXPECT_FALSE(outside->mSelected);
    // Still fully selected although the id of b remains in the group: an id without an object does
    // not count against it.
    EXPECT_TRUE(edit.IsGroupFullySelected(0));
    EXPECT_EQ(edit.FindGroupOfObject(a->mSceneId, true), -1);
    EXPECT_FALSE(edit.GroupHasNoObjects(0));

    for (int32_t i = 0; i < mScene->terrain.mTOs.count; ++i)
        if (mScene->terrain.mTOs.data[i] == a)
        {
            ListsOf(mScene->core).mLayers.RemoveTO(a);
            mScene->terrain.DeleteTO(i);
        }
    // Emptiness goes by objects that still exist, not by ids. Both ids are still listed, yet the
    // group counts as empty and is removed.
    EXPECT_TRUE(edit.GroupHasNoObjects(0));
    edit.RemoveEmptyGroups();
    EXPECT_EQ(mScene->terrain.mGroups.count, 0);

    // Bad indexes: neutral answers.
    EXPECT_FALSE(edit.GroupsSelect(3, false));
    EXPECT_TRUE(edit.IsGroupFullySelected(-1));
    EXPECT_TRUE(edit.GroupHasNoObjects(7));
    EXPECT_EQ(edit.GroupsGetName(), "");
    EXPECT_EQ(edit.GroupsGetSelectedIndex(), -1);
}

// Three groups with every kind of list, saved, read and saved again.
void FillGroups(DefaultMan<SceneGroup>& groups)
{
    // Group g gets g + 1 entries in each list, so group 2 has terrain objects 20, 21 and 22. The
    // empty middle name, the negative light ids and the one cleared include flag are values a
    // faulty save or load could lose.
    groups.DeleteAll();
    for (int32_t g = 0; g < 3; ++g)
    {
        SceneGroup* group = groups.AddNew();
        group->mName = g == 1 ? "" : "group " + std::to_string(g);
        for (int32_t i = 0; i <= g; ++i)
        {
            group->mTOs.Add(10 * g + i);
            group->mActivityEntries.Add(100 + i);
            group->mPSs.Add(200 + g);
            group->mLights.Add(-1 - i);
        }
        group->mIncludeWhenSceneIsImported = g == 2 ? 0 : 1;
    }
    groups.selected = 2;
}

// Goes through a real file and returns its exact bytes; reading in binary mode keeps line ends as
// written. The file is removed afterwards, so the same path can be used again.
std::string SaveText(File& file, const std::string& path)
{
    file.SaveFullPath(win::Utf8ToUtf16(path));
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(path);
    return text.str();
}

TEST_F(SceneLayersEditTest, GroupListRoundTripsByteForByte)
{
    // The process id in the name keeps test runs going on at the same time from sharing a file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("slv_groups_" + std::to_string(getpid()) + ".xml"))
                                 .string();
    for (bool xml : {false, true})
    {
        SCOPED_TRACE(xml ? "XML" : "binary");
        DefaultMan<SceneGroup>& groups = mScene->terrain.mGroups;
        FillGroups(groups);
        File out;
        if (xml)
            out.ClearXml();
        SaveSceneGroups(out, groups);
        const std::string first = xml ? SaveText(out, path) : out.GetBufferAsString();
        if (!xml)
        {
            // A version byte and the group count; for each group a version byte and four bytes
            // plus the characters of its name; then four list counts and the include flag per
            // group; 1 + 2 + 3 entries in each of four lists, four bytes apiece; and the selected
            // index. Together 185 bytes.
            EXPECT_EQ(first.size(), 1u + 4u + (1 + 4 + 7) + (1 + 4 + 0) + (1 + 4 + 7) + 3u * (16 + 1) +
                                        4u * 4u * (1 + 2 + 3) + 4u);
        }

        File in;
        if (xml)
        {
            // The stream is a temporary, closed at the end of this statement, so the file is
            // complete before it is loaded.
            std::ofstream(path, std::ios::binary) << first;
            in.ClearXml();
            ASSERT_TRUE(in.LoadFullPath(win::Utf8ToUtf16(path)));
            std::filesystem::remove(path);
        }
        else
        {
            in.SaveBytes(first.data(), int(first.size()));
            // Writing leaves the position at the end, so it goes back to the start before reading.
            in.Seek(0);
        }
        // Emptied so that what is checked below can only have come from the file.
        groups.DeleteAll();
        ASSERT_TRUE(LoadSceneGroups(in, groups));
        ASSERT_EQ(groups.count, 3);
        EXPECT_EQ(groups.selected, 2);
        EXPECT_EQ(groups.data[2]->mIncludeWhenSceneIsImported, 0);
        EXPECT_EQ(groups.data[1]->mLights.data[1], -2);
        File again;
        if (xml)
            again.ClearXml();
        SaveSceneGroups(again, groups);
        // Comparing the second save with the first covers fields that are not checked one by one
        // above.
        EXPECT_EQ(xml ? SaveText(again, path) : again.GetBufferAsString(), first);
    }
}

TEST_F(SceneLayersEditTest, DamagedGroupListsAreRefused)
{
    DefaultMan<SceneGroup>& groups = mScene->terrain.mGroups;
    // A version-0 group has no include flag: it reads as off. Its selected
    // index names no group: nothing is selected.
    File old;
    old.SaveUChar(0);
    old.SaveInt(1);
    old.SaveUChar(0);
    old.SaveString("old");
    for (int32_t list = 0; list < 4; ++list)
        old.SaveInt(0);
    // The selected index closes the list; 5 is out of range when there is one group.
    old.SaveInt(5);
    old.Seek(0);
    ASSERT_TRUE(LoadSceneGroups(old, groups));
    ASSERT_EQ(groups.count, 1);
    EXPECT_EQ(groups.data[0]->mIncludeWhenSceneIsImported, 0);
    EXPECT_EQ(groups.selected, -1);

    // Counts beyond the bytes that remain.
    for (int32_t field : {0, 1})
    {
        File bad;
        bad.SaveUChar(0);
        // Field 0 claims a million groups with nothing after the count. Field 1 has one valid
        // group header, then a first list claiming 2147483647 entries with only 32 bytes left. At
        // four bytes an entry that size does not fit in 32 bits, so the limit must hold without
        // the product wrapping round.
        bad.SaveInt(field == 0 ? 1000000 : 1);
        if (field == 1)
        {
            bad.SaveUChar(1);
            bad.SaveString("g");
            bad.SaveInt(0x7FFFFFFF);
            for (int32_t i = 0; i < 8; ++i)
                bad.SaveInt(0);
        }
        bad.Seek(0);
        EXPECT_FALSE(LoadSceneGroups(bad, groups));
    }
}

}  // namespace
}  // namespace SLV
