// The scene body record: the scene's settings and saved world content. The
// writer always writes the current version; the reader takes every older one
// and fills what they lack. Counts read from a binary body are checked
// against the bytes left, so a damaged file cannot size a huge list.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "audio/SoundSet.h"
#include "foundation/File.h"
#include "foundation/PathText.h"
#include "foundation/SLVLogger.h"
#include "foundation/StringArray.h"
#include "foundation/Strings.h"
#include "gameplay/SceneServices.h"
#include "particles/PS.h"
#include "persistence/SceneFileIO.h"
#include "persistence/SceneRecords.h"
#include "persistence/SceneUndo.h"
#include "physics/materials/MaterialMan.h"
#include "world/Light.h"
#include "world/SceneDayLight.h"
#include "world/SceneDrawing.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneFields.h"
#include "world/SceneGameLinks.h"
#include "world/SceneIdentity.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneSetUp.h"
#include "world/SceneSounds.h"
#include "world/SceneStep.h"
#include "world/SceneTerrain.h"
#include "world/SceneTypes.h"
#include "world/SceneWorldCalls.h"
#include "world/SceneWorldLinks.h"
#include "world/TO.h"

namespace SLV {

namespace {

// Goes out as the first byte of the body, and ReadScene gates its fields on it. A new field needs
// a higher number here and a matching test of that number in ReadScene, or bodies already saved
// would be read out of step.
constexpr int8_t BodyVersion = 26;
// Bodies of a version below 3 carry 80 more bytes after the last field, which LoadTerrainEditState
// skips.
constexpr uint8_t TerrainEditVersion = 3;

void SaveIntArray(File& file, const BasicArray<int32_t>& values)
{
    file.SaveInt(values.count);
    for (int32_t i = 0; i < values.count; ++i)
        file.SaveInt(values.data[i]);
}

// Returns false on a negative or oversized count or a failed read. In the last case the list keeps
// the items read so far, so callers have to discard it themselves.
bool LoadIntArray(File& file, BasicArray<int32_t>& values)
{
    // Four bytes an item: a count of 10 needs 40 bytes left, so it is refused when 39 remain.
    int32_t count = 0;
    if (!file.LoadInt(count) || !CountFits(file, count, 4))
        return false;
    // An XML count has no size to be checked against: the list grows while
    // its items are there.
    values.SetSize(0, file.IsXmlMode() ? std::min(count, 64) : count);
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t value = 0;
        if (!file.LoadInt(value))
            return false;
        values.Add(value);
    }
    return true;
}

void SaveColor3(File& file, const ColorRGBA& color)
{
    file.SaveUChar(color.mRed);
    file.SaveUChar(color.mGreen);
    file.SaveUChar(color.mBlue);
}

// The record holds no alpha, so the colour comes back opaque whatever alpha it had when saved.
ColorRGBA LoadColor3(File& file)
{
    ColorRGBA color(0, 0, 0, 255);
    file.LoadByte(color.mRed);
    file.LoadByte(color.mGreen);
    file.LoadByte(color.mBlue);
    return color;
}

// The textures and sounds of a particle system and its descendants.
template <typename F>
void ForEachPSInTree(PS* ps, F&& f, int32_t depth = 0)
{
    // The root is depth 0, so at most 65 levels are visited. The limit also ends the walk if a
    // child list ever leads back to an ancestor. A parent is handled before its children.
    if (!ps || depth > 64)
        return;
    f(ps);
    for (int32_t i = 0; i < ps->mChildPSs.count; ++i)
        ForEachPSInTree(ps->mChildPSs.data[i], f, depth + 1);
}

// Order and count are kept, so an index found in one narrowed list still picks the partner in the
// other.
StringArray ToNarrow(const WStringArray& list)
{
    StringArray out;
    for (int32_t i = 0; i < list.count; ++i)
        out.Add(WStringToString(list.strings[size_t(i)]));
    return out;
}

}  // namespace

// The size given is the least a record can take, so true means the count is plausible, not that
// the records are complete. Callers still check the reads that follow.
bool CountFits(File& file, int32_t count, int32_t bytesEach)
{
    if (count < 0)
        return false;
    // XML bodies are the engine's own snapshots, never files from outside.
    if (file.IsXmlMode())
        return true;
    // The product is taken in 64 bits: a count of 1,000,000,000 at 21 bytes each would wrap in 32
    // bits and could pass as small.
    return int64_t(count) * bytesEach <= int64_t(file.GetSize()) - file.GetPosition();
}

std::u16string RemapTextureName(const std::u16string& name, const WStringArray& stored,
                                const WStringArray& renamed, const std::u16string& folder)
{
    if (name.empty())
        return name;
    const std::u16string file = GetFileNamePartW(name);
    // A name without a dot is taken as no texture and comes back empty, not as a path made of the
    // bare folder.
    if (file.find(u'.') == std::u16string::npos)
        return std::u16string();
    const int32_t h = stored.Find(file, 0, stored.count);
    // A name that is not listed, or whose index has no partner in the renamed list, keeps its file
    // name and changes folder.
    if (h < 0 || h >= renamed.count)
        return folder + file;
    return folder + renamed.strings[size_t(h)];
}

// The fields have no tags, so their order here has to stay the same as in LoadTerrainEditState.
void SaveTerrainEditState(File& file, const SelectionInfo& state)
{
    file.SaveUChar(TerrainEditVersion);
    state.mBounds.Save(file);
    state.mFrameStartRect.Save(file);
    // This byte tells the reader that a frame follows, and the one inside the loop does the same
    // for an edge. The writer always stores both as 1.
    file.SaveUChar(1);
    for (int32_t edge = 0; edge < 4; ++edge)
    {
        file.SaveUChar(1);
        // The 16 points lie in one array, four to an edge: point 3 of edge 2 is at 2 * 4 + 3 = 11.
        for (int32_t p = 0; p < 4; ++p)
            state.mFrame.mPoints[edge * 4 + p].Save(file);
    }
    file.SaveInt(state.mFrame.mValues[0]);
    file.SaveInt(state.mFrame.mValues[1]);
    state.mFrameRect.Save(file);
    file.SaveBool(state.mFrameVisible);
    file.SaveInt(state.mTOCount);
    file.SaveInt(state.mFirstLayer);
    file.SaveInt(state.mLastLayer);
    file.SaveBool(state.mToolBarShown);
}

void LoadTerrainEditState(File& file, SelectionInfo& state)
{
    const uint8_t version = file.ReadByte();
    state.mBounds.Load(file);
    state.mFrameStartRect.Load(file);
    // A byte other than 1 means that no points follow, so nothing may be read for them. The same
    // holds for the byte of an edge.
    if (file.ReadByte() == 1)
    {
        for (int32_t edge = 0; edge < 4; ++edge)
            if (file.ReadByte() == 1)
                for (int32_t p = 0; p < 4; ++p)
                    state.mFrame.mPoints[edge * 4 + p].Load(file);
        state.mFrameValid = true;
    }
    state.mFrame.mValues[0] = file.ReadInt();
    state.mFrame.mValues[1] = file.ReadInt();
    state.mFrameRect.Load(file);
    file.LoadBool(state.mFrameVisible);
    state.mTOCount = file.ReadInt();
    state.mFirstLayer = file.ReadInt();
    state.mLastLayer = file.ReadInt();
    file.LoadBool(state.mToolBarShown);
    // Steps over the 80 bytes that older versions carry, so that the activity after them is read
    // from the right place. The target is capped at the end of the file, and an XML body has no
    // such bytes to skip.
    if (version < 3 && !file.IsXmlMode())
        file.Seek(std::min(file.GetPosition() + 80, file.GetSize()));
}

void SaveSceneGroups(File& file, const DefaultMan<SceneGroup>& groups)
{
    // The version of the list as a whole; the reader takes it and does not use it. The byte inside
    // the loop is the group's own version, and 1 there announces the import flag.
    file.SaveUChar(0);
    file.SaveInt(groups.count);
    for (int32_t i = 0; i < groups.count; ++i)
    {
        const SceneGroup& group = *groups.data[i];
        file.SaveUChar(1);
        file.SaveString(group.mName);
        SaveIntArray(file, group.mTOs);
        SaveIntArray(file, group.mActivityEntries);
        SaveIntArray(file, group.mPSs);
        SaveIntArray(file, group.mLights);
        file.SaveBool(group.mIncludeWhenSceneIsImported != 0);
    }
    file.SaveInt(groups.selected);
}

// On false the list may hold groups that were partly read; ReadScene then empties it.
bool LoadSceneGroups(File& file, DefaultMan<SceneGroup>& groups)
{
    groups.DeleteAll();
    file.ReadByte();
    // The least size is 1 + 4 + 4 * 4 = 21 bytes. The import flag is not counted, because a group
    // of version 0 lacks it.
    int32_t count = 0;
    // A group takes at least its version, name length and four counts.
    if (!file.LoadInt(count) || !CountFits(file, count, 21))
        return false;
    for (int32_t i = 0; i < count; ++i)
    {
        SceneGroup* group = groups.AddNew();
        if (!group)
            return false;
        const uint8_t version = file.ReadByte();
        // The operands run from left to right and stop at the first failure, so their order is the
        // order of the record.
        if (!file.LoadString(group->mName) || !LoadIntArray(file, group->mTOs) ||
            !LoadIntArray(file, group->mActivityEntries) || !LoadIntArray(file, group->mPSs) ||
            !LoadIntArray(file, group->mLights))
            return false;
        // Stays false for a group of version 0, which has no flag to read.
        bool include = false;
        if (version > 0)
            file.LoadBool(include);
        group->mIncludeWhenSceneIsImported = include ? 1 : 0;
    }
    const int32_t selected = file.ReadInt();
    // An index outside the groups just read becomes -1, so a stored 3 with three groups selects
    // none.
    groups.selected = selected >= 0 && selected < groups.count ? selected : -1;
    return true;
}

// Writes the fields in the one order that ReadScene expects. Nothing in the body marks where a
// field starts, so a change of order or type here needs a version step there.
void SceneFileIO::WriteScene(File& file)
{
    // Has to come before the name is saved, so that the file gets the cleaned name.
    CleanName(mNames.mName);
    file.SaveChar(BodyVersion);
    file.SaveName(mNames.mName);
    mPeers.identity.mTags.Save(file);
    file.SaveString(mPeers.identity.mDescription);
    file.SaveString(mPeers.identity.mGoal);
    mPeers.fields.mGravity.Save(file);
    file.SaveBool(mPeers.fields.mRadialGravity);
    mPeers.fields.mGravityCenter.Save(file);
    file.SaveFloat(mPeers.fields.mGravityStrength);
    mPivot.Save(file);
    file.SaveFloat(mPivotAngle);
    file.SaveFloat(mPeers.services.mZoomFadeInnerLimit);
    file.SaveFloat(mPeers.services.mZoomFadeOuterLimit);
    file.SaveString(mPeers.undo.mUndoLabel);
    mColor.Save(file);
    mPeers.sounds.mSoundSets.Save(file);
    mLists.mLayers.Save(file);
    mLists.mLights.Save(file);
    const ColorRGBAF& ambient = mPeers.drawing.mAmbientLightColor;
    for (float channel : {ambient.mRed, ambient.mGreen, ambient.mBlue, ambient.mAlpha})
        file.SaveFloat(channel);
    // Night goes before day, and the reader takes them in that order.
    SaveColor3(file, mPeers.dayLight.mDayLight.GetSurfaceAmbientColorNight());
    SaveColor3(file, mPeers.dayLight.mDayLight.GetSurfaceAmbientColorDay());
    file.SaveFloat(mPeers.dayLight.mDayLight.mSpeed);
    file.SaveFloat(mPeers.dayLight.mDayLight.mOrientationOnStart);
    file.SaveFloat(mPeers.fields.mAmbientTemperatureChangeSpeed);
    file.SaveFloat(mPeers.fields.mLightHeatingSpeed);
    file.SaveFloat(mPeers.fields.mAmbientTemperatureMax);
    file.SaveFloat(mPeers.fields.mAmbientTemperatureMin);

    // The objects are stored layer by layer but counted as one list, so the total has to be known
    // before the first is written.
    int32_t count = 0;
    for (int32_t i = 0; i < mLists.mLayers.mLayers.count; ++i)
        count += mLists.mLayers.mLayers.data[i]->mTOs.count;
    file.SaveInt(count);
    for (int32_t i = 0; i < mLists.mLayers.mLayers.count; ++i)
    {
        const Layer& layer = *mLists.mLayers.mLayers.data[i];
        for (int32_t k = 0; k < layer.mTOs.count; ++k)
            layer.mTOs.data[k]->Save(file);
    }
    // The reader takes this number as the selected object. The count is one past the last index,
    // so with 5 objects the test 5 < 5 fails and no selection is restored.
    file.SaveInt(count);

    // Counting and writing have to use the same test, or the reader would take the wrong number of
    // records.
    int32_t psCount = 0;
    for (int32_t i = 0; i < mLists.mPSs.mPSs.count; ++i)
        psCount += mLists.mPSs.mPSs.data[i]->mIncludeInScene ? 1 : 0;
    file.SaveInt(psCount);
    for (int32_t i = 0; i < mLists.mPSs.mPSs.count; ++i)
        if (mLists.mPSs.mPSs.data[i]->mIncludeInScene)
            mLists.mPSs.mPSs.data[i]->Save(file);

    SaveTerrainEditState(file, mPeers.editorState.mSelection);
    WriteSceneActivity(mRuntime, file);
    SaveSceneGroups(file, mPeers.terrain.mGroups);
}

// Replaces the scene's content with that of the body. The texture and sound lists give stored
// names and their new names; with all four null, the names stay as loaded. Remapping and the
// post-load stages wait until the whole body has been read.
void SceneFileIO::ReadScene(File& file, const WStringArray* storedTextures, const WStringArray* newTextures,
                            const WStringArray* storedSounds, const WStringArray* newSounds,
                            const std::u16string& textureFolder, const std::u16string& soundFolder)
{
    // Runs from the end because deleting an entry shifts those after it. Systems not marked as
    // part of the scene are kept.
    for (int32_t i = mLists.mPSs.mPSs.count - 1; i >= 0; --i)
    {
        PS* ps = mLists.mPSs.mPSs.data[i];
        if (!ps->mIncludeInScene)
            continue;
        // The system is taken out of its links and layers while it still exists, and deleted last.
        PS::Unlink(ps);
        if (mLists.mLayers.RemovePS(ps))
            mLists.mLayers.RemoveChildPSs(ps);
        mLists.mPSs.DeletePS(i);
    }
    const bool remap = storedTextures || newTextures || storedSounds || newSounds;

    // The cast matches the signed byte that WriteScene saves.
    const int8_t v = int8_t(file.ReadByte());
    if (v >= 17)
        file.LoadName(mNames.mName);
    if (v >= 22)
        mPeers.identity.mTags.Load(file);
    // Cleared for bodies of all versions, so that one below 26 does not keep the texts of the
    // scene loaded before.
    mPeers.identity.mDescription.clear();
    mPeers.identity.mGoal.clear();
    if (v >= 26)
    {
        file.LoadString(mPeers.identity.mDescription);
        file.LoadString(mPeers.identity.mGoal);
    }
    // Sound sets in bodies up to version 19 are loaded with the author folder as a prefix; later
    // ones get none.
    const std::string soundPrefix = v <= 19 ? mPeers.identity.GetAuthorFolder() : std::string();
    // The remapping joins folder and file name without a separator, so both folders must end in
    // one.
    const std::u16string textures = AddTrailingBackslash(textureFolder);
    const std::u16string sounds = AddTrailingBackslash(soundFolder);

    if (v >= 12)
    {
        mPeers.fields.mGravity.Load(file);
        file.LoadBool(mPeers.fields.mRadialGravity);
        mPeers.fields.mGravityCenter.Load(file);
        file.LoadFloat(mPeers.fields.mGravityStrength);
    }
    if (v >= 23)
    {
        mPivot.Load(file);
        file.LoadFloat(mPivotAngle);
    }
    else
    {
        // Bodies below 23 have no pivot, and the reset keeps the former scene's pivot from staying
        // in place.
        mPivot = VectorF(0.0f, 0.0f);
        mPivotAngle = 0.0f;
    }
    if (v >= 13)
    {
        file.LoadFloat(mPeers.services.mZoomFadeInnerLimit);
        file.LoadFloat(mPeers.services.mZoomFadeOuterLimit);
    }
    if (v >= 5)
        file.LoadString(mPeers.undo.mUndoLabel);
    if (v >= 19)
        mColor.Load(file);

    // Bodies below 15 store no sound sets, so those of the former scene are removed here, from the
    // last one back.
    if (v >= 15)
        mPeers.sounds.mSoundSets.Load(file, soundPrefix);
    else
        while (mPeers.sounds.mSoundSets.count > 0)
            mPeers.sounds.mSoundSets.DeleteAt(mPeers.sounds.mSoundSets.count - 1);
    if (v >= 4)
        mLists.mLayers.Load(file);
    if (v >= 7)
        mLists.mLights.Load(file, mNames);
    if (v >= 8)
    {
        ColorRGBAF& ambient = mPeers.drawing.mAmbientLightColor;
        for (float* channel : {&ambient.mRed, &ambient.mGreen, &ambient.mBlue, &ambient.mAlpha})
            file.LoadFloat(*channel);
    }
    if (v >= 9)
    {
        mPeers.dayLight.mDayLight.SetSurfaceAmbientColorNight(LoadColor3(file));
        mPeers.dayLight.mDayLight.SetSurfaceAmbientColorDay(LoadColor3(file));
    }
    if (v >= 10)
    {
        // Versions 10 to 13 hold a length, which becomes an angular speed by dividing a full turn
        // by it: a length of 60 gives about 0.105 radians per unit of time.
        const float f = file.ReadFloat();
        // Older bodies stored the length of a day.
        mPeers.dayLight.mDayLight.mSpeed = v >= 14 ? f : 6.2831855f / f;
    }
    if (v >= 16)
    {
        // The clock is set at once to the stored start orientation, so the loaded scene begins at
        // that time of day.
        mPeers.dayLight.mDayLight.mOrientationOnStart = file.ReadFloat();
        mPeers.dayLight.mDayLight.SetTime(mPeers.dayLight.mDayLight.mOrientationOnStart);
    }
    if (v >= 25)
    {
        file.LoadFloat(mPeers.fields.mAmbientTemperatureChangeSpeed);
        file.LoadFloat(mPeers.fields.mLightHeatingSpeed);
        file.LoadFloat(mPeers.fields.mAmbientTemperatureMax);
        file.LoadFloat(mPeers.fields.mAmbientTemperatureMin);
    }
    else if (v >= 18)
    {
        // These stored the light heating first and the shadow cooling as a positive speed.
        file.LoadFloat(mPeers.fields.mLightHeatingSpeed);
        // The sign is turned to suit the current field: a stored cooling of 0.5 becomes a change
        // speed of -0.5.
        mPeers.fields.mAmbientTemperatureChangeSpeed = -file.ReadFloat();
        file.LoadFloat(mPeers.fields.mAmbientTemperatureMax);
        file.LoadFloat(mPeers.fields.mAmbientTemperatureMin);
    }
    // Not stored in the body but worked out from the two speeds, and for all versions, so it has
    // to follow both branches above.
    mPeers.fields.mLightHeatingOrCoolingON =
        mPeers.fields.mLightHeatingSpeed != 0.0f || mPeers.fields.mAmbientTemperatureChangeSpeed != 0.0f;

    ShowLoadingStage(mGameLinks, "Loading terrain");
    int32_t count = file.ReadInt();
    DefaultMan<TO>& tos = mPeers.terrain.mTOs;
    while (tos.count > 0)
        mPeers.terrain.DeleteTO(tos.count - 1);
    // Object records vary in length, so the check assumes just one byte each. It stops absurd
    // counts and does not prove that the records are whole.
    if (!CountFits(file, count, 1))
    {
        SLVLogger::Error("Scene body: terrain object count past the end of the data");
        count = 0;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        TO* to = mPeers.terrain.AddTO();
        if (!to)
            break;
        // The object is tied to this scene before its record is loaded.
        PutInScene(*to, mNames);
        to->Load(file);
        // The material pointer is looked up from the name the object holds after Load, so this
        // cannot move ahead of it.
        if (gMaterialMan)
            to->mPhysicsMaterial = gMaterialMan->GetByName(to->mPhysicsMaterialName);
    }
    // WriteScene puts the object count here, which fails the range test when all objects were
    // loaded. A body that holds a real index gets its selection back.
    int32_t selection = 0;
    if (file.LoadInt(selection) && selection >= 0 && selection < tos.count)
        tos.selected = selection;

    if (v >= 21)
    {
        int32_t psCount = file.ReadInt();
        if (!CountFits(file, psCount, 1))
        {
            SLVLogger::Error("Scene body: particle system count past the end of the data");
            psCount = 0;
        }
        for (int32_t i = 0; i < psCount; ++i)
        {
            PS* ps = mLists.mPSs.AddPS();
            if (!ps)
            {
                // A full list still consumes the record.
                PS scratch;
                scratch.Load(file, false, false);
                continue;
            }
            ps->mScene = mNames.mScene;
            ps->mSceneID = mMode.mNextEditId++;
            ps->SetName(std::string());
            ps->SetTimeStep(mStep.mDt);
            ps->SetSceneGravity(mPeers.fields.mGravity);
            // Drawing a number moves the scene's generator on, so that successive systems get
            // different seeds.
            mStep.mRandom.GetRandom();
            // Halving before abs keeps the lowest 32-bit value in range: -2147483648 gives
            // 1073741824. States of 1, 0 and -1 all halve to zero, which the next step turns into
            // 1.
            const int32_t seed = std::abs(mStep.mRandom.GetState() / 2);
            // A zero seed would stall the generator.
            ps->mRandomGenerator.SetSeed(seed == 0 ? 1 : seed);
            ps->SetTexture(std::string());
            ps->mLayer = 0;
            mLists.mLayers.AddPSTree(ps);
            ps->Load(file, false, true);
            // If the flag is unset after Load, the system is still made part of the scene. It
            // keeps its id if that is not negative and no other system uses it, and otherwise
            // takes the next free one.
            if (!ps->mIncludeInScene)
            {
                if (ps->mScene && (ps->mSceneID < 0 || !CallsOf(mNames).IsEditIdUniqueInScene(mNames.mScene, ps->mSceneID, ps)))
                    ps->mSceneID = mMode.mNextEditId++;
                ps->mIncludeInScene = true;
            }
        }
    }

    LoadTerrainEditState(file, mPeers.editorState.mSelection);
    mPeers.editorState.mSelection.mSelectionChanged = true;

    // Versions 3 to 10 hold the activity directly. From 11 on a signed byte comes first, and the
    // activity is read if it is above zero. That byte is consumed either way, so the groups after
    // it stay in step.
    if (v >= 3 && v <= 10)
        ReadSceneActivity(mRuntime, file);
    else if (v >= 11 && int8_t(file.ReadByte()) > 0)
        ReadSceneActivity(mRuntime, file);

    if (v >= 24)
    {
        // The groups are the last part of the body, so a damaged list can be dropped without
        // upsetting any later read.
        if (!LoadSceneGroups(file, mPeers.terrain.mGroups))
        {
            SLVLogger::Error("Scene body: the group list is damaged and was left out");
            mPeers.terrain.mGroups.DeleteAll();
            mPeers.terrain.mGroups.selected = -1;
        }
    }
    else
    {
        // Bodies below 24 have no groups, and those of the former scene must not stay, since they
        // refer to objects by number.
        mPeers.terrain.mGroups.DeleteAll();
        mPeers.terrain.mGroups.selected = -1;
    }

    ShowLoadingStage(mGameLinks, "Updating textures and sounds");
    if (remap)
    {
        // Names are paired by index, so lists of different length are not used and the textures
        // keep their loaded names.
        if (storedTextures && newTextures && storedTextures->count == newTextures->count)
        {
            for (int32_t i = 0; i < tos.count; ++i)
            {
                TO* to = tos.data[i];
                to->SetTextureFileName(RemapTextureName(to->GetTexturePath(), *storedTextures, *newTextures, textures),
                                       true);
                if (!to->mParalTexFileName.empty())
                    to->SetParalTexFileName(WStringToString(RemapTextureName(
                        StringToWString(to->mParalTexFileName), *storedTextures, *newTextures, textures)));
            }
            // Lights take narrow strings, so the lists are converted once here and not for each
            // light.
            const StringArray oldNames = ToNarrow(*storedTextures);
            const StringArray newNames = ToNarrow(*newTextures);
            for (int32_t i = 0; i < mLists.mLights.GetCount(); ++i)
                mLists.mLights.GetAt(i)->RemapTextureName(oldNames, newNames, WStringToString(textures));
            // The flag leaves out systems that were kept from before the load; their textures do
            // not belong to this body.
            for (int32_t i = 0; i < mLists.mPSs.mPSs.count; ++i)
                if (mLists.mPSs.mPSs.data[i]->mIncludeInScene)
                    ForEachPSInTree(mLists.mPSs.mPSs.data[i], [&](PS* ps) {
                        if (!ps->mTextureName.empty())
                            ps->SetTexture(WStringToString(RemapTextureName(StringToWString(ps->mTextureName),
                                                                            *storedTextures, *newTextures, textures)));
                    });
        }
        // A missing list is passed on as an empty one. Unlike the textures, the counts are not
        // compared here.
        const StringArray oldSounds = storedSounds ? ToNarrow(*storedSounds) : StringArray();
        const StringArray newSoundNames = newSounds ? ToNarrow(*newSounds) : StringArray();
        const std::string soundPath = WStringToString(sounds);
        mPeers.sounds.mSoundSets.RemapFileNames(oldSounds, newSoundNames, soundPath);
        for (int32_t i = 0; i < mLists.mLights.GetCount(); ++i)
            mLists.mLights.GetAt(i)->mSoundSets.RemapFileNames(oldSounds, newSoundNames, soundPath);
        for (int32_t i = 0; i < mLists.mPSs.mPSs.count; ++i)
            if (mLists.mPSs.mPSs.data[i]->mIncludeInScene)
                ForEachPSInTree(mLists.mPSs.mPSs.data[i],
                                [&](PS* ps) { ps->mSoundSets.RemapFileNames(oldSounds, newSoundNames, soundPath); });
    }

    // Runs after the remapping, so that the stages see the final texture and sound names.
    mPeers.setUp.RunPostLoadStages();
    ShowLoadingStage(mGameLinks, "");
    MarkSelectedAssembly(mLists);
}

}  // namespace SLV
