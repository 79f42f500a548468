#include "gameplay/BlueprintMenu.h"

#include "gameplay/BlueprintLibraryLinks.h"

namespace SLV {

namespace {

std::string FirstWord(const std::string& name)
{
    const size_t blank = name.find(' ');
    return blank == std::string::npos ? name : name.substr(0, blank);
}

std::u16string PathFor(const std::string& name)
{
    std::u16string path = GetLibraryBlueprintPath(name);
    if (path.empty())
        for (char c : name + ".png")
            path.push_back(char16_t(static_cast<unsigned char>(c)));
    return path;
}

}  // namespace

bool BlueprintMenuCategory::AddOrUpdate(const std::string& name, const std::u16string& path, bool select, float mass,
                                        bool update)
{
    if (BlueprintMenuEntry* entry = Find(name))
    {
        if (!update)
            return false;
        entry->mFilePath = path;
        entry->mMass = mass;
        return true;
    }
    BlueprintMenuEntry* entry = mEntries.AddNew();
    if (!entry)
        return false;
    entry->mName = name;
    entry->mFilePath = path;
    entry->mMass = mass;
    if (select)
        mEntries.selected = mEntries.count - 1;
    return true;
}

BlueprintMenuEntry* BlueprintMenuCategory::Find(const std::string& name) const
{
    for (int32_t i = 0; i < mEntries.count; ++i)
        if (mEntries.data[i]->mName == name)
            return mEntries.data[i];
    return nullptr;
}

bool BlueprintMenu::HasBlueprint(const std::string& name) const
{
    for (int32_t i = mCategories.count - 1; i >= 0; --i)
        if (mCategories.data[i]->Find(name))
            return true;
    return false;
}

BlueprintMenuEntry* BlueprintMenu::FindEntry(const std::string& name) const
{
    for (int32_t i = 0; i < mCategories.count; ++i)
        if (BlueprintMenuEntry* entry = mCategories.data[i]->Find(name))
            return entry;
    return nullptr;
}

BlueprintMenuCategory* BlueprintMenu::CategoryFor(const std::string& name)
{
    for (int32_t i = 0; i < mCategories.count; ++i)
        if (mCategories.data[i]->Find(name))
            return mCategories.data[i];
    const std::string word = FirstWord(name);
    const int index = mCategoryNames.Find(word, mCategoryNames.count);
    if (index >= 0 && index < mCategories.count)
        return mCategories.data[index];
    BlueprintMenuCategory* category = mCategories.AddNew();
    if (!category)
        return nullptr;
    if (!mCategoryNames.Add(word))
    {
        mCategories.Delete(mCategories.count - 1);
        return nullptr;
    }
    return category;
}

bool BlueprintMenu::AddBlueprint(const std::string& name, bool select, float mass)
{
    const std::string remembered = GetSelectedEntryName();
    BlueprintMenuCategory* category = CategoryFor(name);
    if (!category)
        return false;
    const bool changed = category->AddOrUpdate(name, PathFor(name), select, mass, mass == 0.0f);
    if (select)
        SelectByName(name);
    else if (!remembered.empty())
        SelectByName(remembered);
    return changed;
}

float BlueprintMenu::AddScanned(const std::string& name, float amount, bool fraction)
{
    BlueprintMenuEntry* entry = FindEntry(name);
    if (!entry || entry->mMass == 0.0f)
        return 1.0f;
    const float before = entry->mScannedMass;
    entry->mScannedMass += fraction ? entry->mMass * amount : amount;
    if (entry->mMass > before && entry->mMass <= entry->mScannedMass)
    {
        entry->mNew = true;
        SelectByName(name);
        return 2.0f;
    }
    if (entry->mMass < entry->mScannedMass)
        return 1.0f;
    return entry->mScannedMass / entry->mMass;
}

float BlueprintMenu::AddScannedFraction(const std::string& name, float fraction) { return AddScanned(name, fraction, true); }

float BlueprintMenu::AddScannedMass(const std::string& name, float mass) { return AddScanned(name, mass, false); }

void BlueprintMenu::AddAllLibraryBlueprints()
{
    mCategoryNames.SetSize(0, mCategoryNames.capacity);
    mCategories.Clear();
    StringArray names;
    ListLibraryBlueprintNames(names);
    for (int32_t i = 0; i < names.count; ++i)
        AddLibraryBlueprint(names.strings[size_t(i)]);
    mCategoryNames.SetSelected(mCategories.count > 0 ? 0 : -1);
    if (mCategories.count > 0)
    {
        mCategories.selected = 0;
        BlueprintMenuCategory* first = mCategories.data[0];
        first->mEntries.selected = first->mEntries.count > 0 ? 0 : -1;
    }
}

void BlueprintMenu::AddLibraryBlueprint(const std::string& name)
{
    const std::string word = FirstWord(name);
    const int index = mCategoryNames.Find(word, mCategoryNames.count);
    BlueprintMenuCategory* category = nullptr;
    if (index >= 0 && index < mCategories.count)
        category = mCategories.data[index];
    else if ((category = mCategories.AddNew()) != nullptr && !mCategoryNames.Add(word))
    {
        mCategories.Delete(mCategories.count - 1);
        category = nullptr;
    }
    if (!category)
        return;
    BlueprintMenuEntry* entry = category->Find(name);
    if (!entry && (entry = category->mEntries.AddNew()) != nullptr)
        entry->mName = name;
    if (!entry)
        return;
    entry->mFilePath = PathFor(name);
    entry->mMass = 0.0f;
}

bool BlueprintMenu::SelectByName(const std::string& name)
{
    for (int32_t c = 0; c < mCategories.count; ++c)
    {
        BlueprintMenuCategory& category = *mCategories.data[c];
        for (int32_t e = 0; e < category.mEntries.count; ++e)
            if (category.mEntries.data[e]->mName == name)
            {
                category.mEntries.selected = e;
                mCategories.selected = c;
                mCategoryNames.selected = c < mCategoryNames.count ? c : -1;
                return true;
            }
    }
    return false;
}

BlueprintMenuEntry* BlueprintMenu::GetSelectedEntry() const
{
    if (mCategories.selected < 0 || mCategories.selected >= mCategories.count)
        return nullptr;
    const BlueprintMenuCategory& category = *mCategories.data[mCategories.selected];
    const int32_t e = category.mEntries.selected;
    return e >= 0 && e < category.mEntries.count ? category.mEntries.data[e] : nullptr;
}

std::string BlueprintMenu::GetSelectedEntryName() const
{
    const BlueprintMenuEntry* entry = GetSelectedEntry();
    return entry ? entry->mName : std::string();
}

void BlueprintMenu::Open()
{
    mOpen = true;
    mFirstOpen = false;
    mOpenTimer.mTime = 0.0f;
}

void BlueprintMenu::OpenAt(float x, float y)
{
    mOpenX = x;
    mOpenY = y;
    Open();
}

void BlueprintMenu::SetNew(const std::string& name, bool on)
{
    if (BlueprintMenuEntry* entry = FindEntry(name))
        entry->mNew = on;
}

void BlueprintMenu::Close()
{
    mOpen = false;
    mCloseTimer.mTime = 0.0f;
}

bool BlueprintMenu::IsAnimating() const
{
    return (mOpenTimer.mTimeLimit > mOpenTimer.mTime && !mOpenTimer.mPaused) ||
           (mCloseTimer.mTimeLimit > mCloseTimer.mTime && !mCloseTimer.mPaused);
}

void BlueprintMenu::UpdateAnimation(float dt, int32_t, int32_t)
{
    if (mCloseTimer.mTimeLimit > mCloseTimer.mTime)
        mCloseTimer.Update(dt);
    if (mOpenTimer.mTimeLimit > mOpenTimer.mTime)
        mOpenTimer.Update(dt);
}

void BlueprintMenu::Update() {}

}  // namespace SLV
