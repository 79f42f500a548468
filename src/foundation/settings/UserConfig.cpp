/*
 * Converts the user configuration to and from its versioned binary record and keeps the per-scene
 * lists in step. Scene data lies in parallel lists whose master is mSceneNames: an index found
 * there addresses flags, bounds, hash and tags alike. Writing first evens out those lists and then
 * stores the fields in a fixed order, which reading follows with a version test for each field
 * added later. Reading runs twice, first into a spare object and then into the real one, because
 * the field reader changes its object as it goes. The edit counters and texts at the end are
 * run-time state outside the record.
 */
#include "foundation/settings/UserConfig.h"

#include <algorithm>

#include "foundation/File.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"

namespace SLV {

UserConfig* gUserConfig = nullptr;

namespace {

float Clamp01(float value)
{
    // NaN fails both tests and ends at 0.
    return value > 1.0f ? 1.0f : (value > 0.0f ? value : 0.0f);
}

// A StringArray record read whole: every string it announced arrived.
bool LoadList(File& archive, StringArray& list)
{
    // An empty list, 0 of 0, would pass the count test on its own, so the position must also have
    // moved.
    int before = archive.GetPosition();
    list.Load(archive);
    return archive.GetPosition() > before && list.count == list.capacity;
}

// int32 count, then count raw elements; false when the count does not fit the archive.
template <typename T>
bool LoadRawArray(File& archive, BasicArray<T>& array)
{
    int32_t count = 0;
    // The product is taken in 64 bits: 300,000,000 bounds records of 16 bytes make 4,800,000,000,
    // which would overflow an int and could slip past the size test.
    if (!archive.LoadInt(count) || count < 0 ||
        int64_t(count) * int64_t(sizeof(T)) > int64_t(archive.GetSize() - archive.GetPosition()))
        return false;
    if (!array.SetSize(count, count))
        return false;
    // The size test above already bounds this product by the bytes left in the archive.
    return count == 0 || archive.LoadBytes(array.data, count * int(sizeof(T)));
}

template <typename T>
void SaveRawArray(File& archive, const BasicArray<T>& array)
{
    archive.SaveInt(array.count);
    if (array.count > 0)
        archive.SaveBytes(array.data, array.count * int(sizeof(T)));
}

// Cuts or pads (with fill) an array to count elements.
template <typename T>
void FitArray(BasicArray<T>& array, int count, const T& fill)
{
    int old = array.count;
    // Capacity is raised with the old count still in place, and only then does the count change.
    // Going from 2 to 5 fills entries 2, 3 and 4; going from 5 to 3 fills nothing, as the loop
    // starts at 5.
    if (count > array.capacity)
        array.SetSize(old, count);
    array.SetSize(count, array.capacity);
    for (int i = old; i < count; ++i)
        array.data[i] = fill;
}

void FitList(StringArray& list, int count)
{
    // Cutting from the end leaves the indexes of the remaining strings unchanged.
    while (list.count > count)
        list.RemoveAt(list.count - 1);
    while (list.count < count)
        list.Add(std::string());
}

void FitTagLists(DefaultMan<StringArray>& lists, int count)
{
    while (lists.count > count)
        lists.Delete(lists.count - 1);
    // When a list cannot be made this stops short, so callers must not assume that the count was
    // reached.
    while (lists.count < count)
        if (!lists.AddNew())
            return;
}

}  // namespace

// The delegated constructor leaves the global pointer alone; only this public one publishes the
// object.
UserConfig::UserConfig() : UserConfig(DetachedTag{}) { gUserConfig = this; }

UserConfig::UserConfig(DetachedTag)
{
    SetInt("BP Edit Window BG", 20);
}

UserConfig::~UserConfig()
{
    mSceneTagKeys.DeleteAll();
    mSceneTagValues.DeleteAll();
    // The test matters for the spare objects of ReadChecked: their end must not clear the pointer
    // to the real configuration.
    if (gUserConfig == this)
        gUserConfig = nullptr;
}

std::u16string UserConfig::GetConfigPath(const std::string& name)
{
    return u"DATA:Editor\\Config." + StringToWString(name) + u".slv";
}

void UserConfig::FitSceneLists()
{
    // Scenes without an entry get zero bounds, both flags off, an empty hash and no tags.
    int n = mSceneNames.count;
    FitArray(mSceneAvailable, n, uint8_t(0));
    FitArray(mSceneBounds, n, SceneBoundsRecord{});
    FitArray(mSceneMappable, n, uint8_t(0));
    FitList(mSceneContentSHA1, n);
    FitTagLists(mSceneTagKeys, n);
    FitTagLists(mSceneTagValues, n);
    for (int i = 0; i < mSceneTagKeys.count && i < mSceneTagValues.count; ++i)
        FitList(*mSceneTagValues.data[i], mSceneTagKeys.data[i]->count);
}

void UserConfig::Serialize(File& archive)
{
    // ReadFields rejects tag keys and values of unequal count, so the lists are evened out before
    // anything is written. This changes the object, not just the archive.
    FitSceneLists();
    archive.Clear();
    // Fields have no names in the record, only their order. A new field needs a higher FileVersion
    // and a matching version test at the same place in ReadFields.
    archive.SaveUChar(FileVersion);
    archive.SaveFloat(mFXVolume);
    archive.SaveFloat(mMusicVolume);
    archive.SaveFloat(mVoiceVolume);
    archive.SaveString(mLoadSceneOnNextGameStart);
    archive.SaveString(mLastSceneFile);
    archive.SaveString(mLastBlueprint);
    archive.SaveInt(mLastEditMode);
    archive.SaveFloat(mGammaCorrection);
    archive.SaveString(mStandardKelvanPicture);
    archive.SaveBool(mEulaAccepted);
    archive.SaveString(gSLVOptions ? gSLVOptions->mBuildLabel : std::string());
    mSceneNames.Save(archive);
    SaveRawArray(archive, mSceneBounds);
    SaveRawArray(archive, mSceneAvailable);
    SaveRawArray(archive, mSceneMappable);
    mSceneContentSHA1.Save(archive);
    // One pair per scene even if a tag list could not be made.
    const StringArray none;
    for (int i = 0; i < mSceneNames.count; ++i)
    {
        (i < mSceneTagKeys.count ? *mSceneTagKeys.data[i] : none).Save(archive);
        (i < mSceneTagValues.count ? *mSceneTagValues.data[i] : none).Save(archive);
    }
    mStringKeys.Save(archive);
    mStringValues.Save(archive);
    mIntKeys.Save(archive);
    SaveRawArray(archive, mIntValues);
    mFloatKeys.Save(archive);
    SaveRawArray(archive, mFloatValues);
    mBoolKeys.Save(archive);
    SaveRawArray(archive, mBoolValues);
}

// Reads straight into this object, so a failure part way leaves earlier fields already changed.
// Call it through ReadChecked, which tries the record on a spare object first.
bool UserConfig::ReadFields(File& archive)
{
    uint8_t v = 0;
    if (!archive.LoadByte(v) || v == 0 || v > FileVersion)
        return false;
    bool ok = true;

    float fx = mFXVolume, music = mMusicVolume, voice = mVoiceVolume;
    // The load stands before "&& ok" in these lines, so it runs even after an earlier failure; the
    // result is judged once, before the scene lists.
    ok = archive.LoadFloat(fx) && archive.LoadFloat(music) && ok;
    if (v >= 17)
        ok = archive.LoadFloat(voice) && ok;
    // The stored effects volume is still read above to move past it, then replaced by full volume
    // for versions up to 13.
    if (v <= 13)
        fx = 1.0f;
    // Versions up to 15 have music capped: 0.7 becomes 0.2, while 0.1 stays.
    if (v <= 15)
        music = std::min(music, 0.2f);
    mFXVolume = Clamp01(fx);
    mMusicVolume = Clamp01(music);
    mVoiceVolume = Clamp01(voice);

    // Records before version 15 lack this name, so it is cleared first and no earlier value
    // survives the load.
    mLoadSceneOnNextGameStart.clear();
    if (v >= 15)
        ok = archive.LoadString(mLoadSceneOnNextGameStart) && ok;
    ok = archive.LoadString(mLastSceneFile) && ok;
    ok = archive.LoadString(mLastBlueprint) && ok;
    ok = archive.LoadInt(mLastEditMode) && ok;
    if (v >= 7)
        ok = archive.LoadFloat(mGammaCorrection) && ok;
    if (v >= 3)
        ok = archive.LoadString(mStandardKelvanPicture) && ok;
    mEulaAccepted = false;
    if (v >= 4)
        ok = archive.LoadBool(mEulaAccepted) && ok;
    if (v >= 9)
        ok = archive.LoadString(mSavedByBuildLabel) && ok;
    mFreshSceneList = false;
    if (!ok)
        return false;

    if (v >= 5 && !(LoadList(archive, mSceneNames) && LoadRawArray(archive, mSceneBounds)))
        return false;
    int n = mSceneNames.count;
    FitArray(mSceneBounds, n, SceneBoundsRecord{});

    // Emptying the list first makes FitArray fill every entry when the record has no such list:
    // all scenes unavailable before version 6 and, below, all mappable before version 13.
    mSceneAvailable.SetSize(0, mSceneAvailable.capacity);
    if (v >= 6 && !LoadRawArray(archive, mSceneAvailable))
        return false;
    FitArray(mSceneAvailable, n, uint8_t(0));

    mSceneMappable.SetSize(0, mSceneMappable.capacity);
    if (v >= 13 && !LoadRawArray(archive, mSceneMappable))
        return false;
    FitArray(mSceneMappable, n, uint8_t(1));

    mSceneContentSHA1.Clear();
    if (v >= 8 && !LoadList(archive, mSceneContentSHA1))
        return false;
    FitList(mSceneContentSHA1, n);

    mSceneTagKeys.DeleteAll();
    mSceneTagValues.DeleteAll();
    FitTagLists(mSceneTagKeys, n);
    FitTagLists(mSceneTagValues, n);
    // Catches tag lists that could not be made, since the loop below indexes both up to n.
    if (mSceneTagKeys.count != n || mSceneTagValues.count != n)
        return false;
    if (v >= 10)
        for (int i = 0; i < n; ++i)
        {
            StringArray& keys = *mSceneTagKeys.data[i];
            StringArray& values = *mSceneTagValues.data[i];
            // Lookups index the values by the key's position.
            if (!LoadList(archive, keys) || !LoadList(archive, values) || keys.count != values.count)
                return false;
        }

    if (v >= 11 && !(LoadList(archive, mStringKeys) && LoadList(archive, mStringValues) &&
                     mStringKeys.count == mStringValues.count))
        return false;
    if (v >= 12 &&
        !(LoadList(archive, mIntKeys) && LoadRawArray(archive, mIntValues) && mIntKeys.count == mIntValues.count &&
          LoadList(archive, mFloatKeys) && LoadRawArray(archive, mFloatValues) &&
          mFloatKeys.count == mFloatValues.count && LoadList(archive, mBoolKeys) &&
          LoadRawArray(archive, mBoolValues) && mBoolKeys.count == mBoolValues.count))
        return false;

    mNewMappableScenes.Clear();
    mRemovedMappableScenes.Clear();
    mUpdatedMappableScenes.Clear();
    // Our writer leaves nothing behind the last list; leftovers mean the
    // record was cut or mixed with something else.
    return archive.GetPosition() == archive.GetSize();
}

UserConfig::ReadResult UserConfig::ReadChecked(File& archive)
{
    int start = archive.GetPosition();
    uint8_t version = 0;
    if (archive.LoadByte(version) && version > FileVersion)
    {
        // Only a record that starts as ours do is a newer one: a version not
        // far ahead, then the three volumes. Anything else is damaged.
        float volumes[3] = {};
        // With FileVersion 17, versions 18 to 49 can count as newer; 50 and above are damaged.
        bool ours = version <= FileVersion + 32;
        // A NaN fails both comparisons, so it also marks the record as damaged.
        for (float& volume : volumes)
            ours = ours && archive.LoadFloat(volume) && volume >= 0.0f && volume <= 1.0f;
        archive.Seek(start);
        return ours ? ReadResult::Newer : ReadResult::Damaged;
    }
    archive.Seek(start);

    // A trial read into a spare object first, so a bad record changes nothing here.
    UserConfig trial{DetachedTag{}};
    if (!trial.ReadFields(archive))
    {
        archive.Seek(start);
        return ReadResult::Damaged;
    }
    // The spare object took these same bytes to the end, so they are now read again from the start
    // into this one. On success the position stays behind the record.
    archive.Seek(start);
    ReadFields(archive);
    return ReadResult::Accepted;
}

bool UserConfig::Deserialize(File& archive)
{
    // Newer and damaged records both give false here; only ReadChecked tells them apart.
    return ReadChecked(archive) == ReadResult::Accepted;
}

int UserConfig::FindScene(const std::string& sceneName) const
{
    return mSceneNames.Find(sceneName, mSceneNames.count);
}

std::string UserConfig::GetSceneTag(int sceneIndex, const std::string& key) const
{
    if (key.empty() || sceneIndex < 0 || sceneIndex >= mSceneTagKeys.count || sceneIndex >= mSceneTagValues.count)
        return {};
    const StringArray& keys = *mSceneTagKeys.data[sceneIndex];
    const StringArray& values = *mSceneTagValues.data[sceneIndex];
    int index = keys.Find(key, keys.count);
    return index >= 0 && index < values.count ? values.strings[size_t(index)] : std::string();
}

bool UserConfig::SetSceneTag(int sceneIndex, const std::string& key, const std::string& value)
{
    if (key.empty() || sceneIndex < 0 || sceneIndex >= mSceneTagKeys.count || sceneIndex >= mSceneTagValues.count)
        return false;
    StringArray& keys = *mSceneTagKeys.data[sceneIndex];
    StringArray& values = *mSceneTagValues.data[sceneIndex];
    // Values are first matched to the keys, so that the Add calls below put a new key and its
    // value at the same index.
    FitList(values, keys.count);
    int index = keys.Find(key, keys.count);
    if (value.empty())
    {
        if (index < 0)
            return false;
        // Both removals use the same index, or every later key would pair with the wrong value.
        keys.RemoveAt(index);
        values.RemoveAt(index);
    }
    else if (index >= 0)
        values.strings[size_t(index)] = value;
    else
    {
        keys.Add(key);
        values.Add(value);
    }
    // Reached even when the new value equals the old one; removing an absent key has already
    // returned without it.
    mChanged = true;
    return true;
}

void UserConfig::RecordBlueprintEdit(const std::string& text)
{
    mBlueprintEditTexts.Add(text);
    ++mBlueprintEditCount;
}

void UserConfig::RecordSceneEdit(const std::string& kind)
{
    // The match is exact, so "Terrain" counts as a scene edit. Unlike the other recorders, this
    // one keeps no text.
    if (kind == "terrain")
        ++mTerrainEditCount;
    else if (kind == "activity")
        ++mActivityEditCount;
    else
        ++mSceneEditCount;
}

void UserConfig::CountMaterialEdit(const std::string& category)
{
    mMaterialEditTexts.Add(category);
    ++mMaterialEditCount;
}

void UserConfig::RecordEditorAction(const std::string& text)
{
    mEditorActionTexts.Add(text);
    ++mEditorActionCount;
}

}  // namespace SLV
