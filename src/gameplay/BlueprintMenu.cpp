/*
 * Keeps a player's blueprint menu as categories of entries, with mCategoryNames running parallel
 * to mCategories: the same index means the same category in both. Adding, scanning and marking
 * change the entries, and Regroup then sorts them under Partial, Workshop or the first word of
 * their name. Update turns controller actions into selections and closing, UpdateAnimation eases
 * the slide and scroll towards these selections, and Layout builds the meshes from the eased
 * values. Without a controller the menu takes no input and lists no library blueprints.
 */
#include "gameplay/BlueprintMenu.h"

#include <cmath>
#include <cstdlib>

#include "assembly/Assembly.h"
#include "foundation/LibraryItem.h"
#include "foundation/Strings.h"
#include "gameplay/BlueprintLibraryLinks.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerActions.h"
#include "render/Texture.h"
#include "world/SceneWorldLinks.h"

namespace SLV {

namespace {

// Regroup creates these two categories ahead of the others, and Open relies on Partial being the
// first. A blueprint whose name starts with one of these words shares the category.
const char* const PartialName = "Partial";
const char* const WorkshopName = "Workshop";

// "Miner Mk2" goes under "Miner"; a name without a blank is a category of its own.
std::string FirstWord(const std::string& name)
{
    const size_t blank = name.find(' ');
    return blank == std::string::npos ? name : name.substr(0, blank);
}

// +1 or -1 from index, wrapping at both ends; -1 for an empty list.
int32_t Stepped(int32_t index, int32_t step, int32_t count)
{
    if (count <= 0)
        return -1;
    // With 5 items, 4 + 1 gives 0 and 0 - 1 gives 4. From -1, nothing selected, a step forward
    // gives 0 and a step back gives 4.
    int32_t i = index + step;
    if (i < 0)
        i = count - 1;
    else if (i >= count)
        i = 0;
    return i;
}

// Frame rectangles run from (left, top) to (right, bottom); edges count as inside.
bool Inside(const RectI& r, const int32_t p[2])
{
    // The menu's rectangles have the larger y first, as y runs up, so the corners are put in order
    // before the test.
    const int32_t x1 = std::min(r.mP1.mX, r.mP2.mX), x2 = std::max(r.mP1.mX, r.mP2.mX);
    const int32_t y1 = std::min(r.mP1.mY, r.mP2.mY), y2 = std::max(r.mP1.mY, r.mP2.mY);
    return x1 <= p[0] && p[0] <= x2 && y1 <= p[1] && p[1] <= y2;
}

// One quad of the mesh's texture (loaded by name the first time), centred,
// half-extents half the texture's pixel size times scale.
void CentredQuad(Mesh& mesh, const char* name, const VectorF& centre, float scale)
{
    if (!mesh.mTexture)
        mesh.SetTextureByName(name);
    VectorF half;
    // A side of 256 pixels at scale 0.5 reaches 64 pixels each way from the centre.
    if (mesh.mTexture)
        half = mesh.mTexture->GetSizeF() * (0.5f * scale);
    mesh.SetQuad(mesh.mTexture, RectF(centre - half, centre + half), OpaqueWhite, false, false);
}

// Slots for one more element, grown like a DefaultMan.
template <typename T>
bool Append(DefaultMan<T>& list, T* item)
{
    // When the list cannot grow, the item is not taken and still belongs to the caller; Regroup
    // deletes it in that case.
    if (list.count >= list.capacity &&
        !list.SetSize(list.count, detail::SlotsGrownCapacity(list.count, list.growStep)))
        return false;
    list.SetSize(list.count + 1, list.capacity);
    list.data[list.count - 1] = item;
    if (list.count == 1)
        list.selected = 0;
    return true;
}

}  // namespace

// The filled part of the scan bar, from 0 to 1. A mass of 0 means there is nothing to scan, so the
// bar is full.
float BlueprintMenuEntry::GetBarFraction() const
{
    if (mMass <= 0.0f)
        return 1.0f;
    float f = std::fmin(std::fmax(mScannedMass / mMass, 0.0f), 1.0f);
    if (f < 1.0f)
    {
        // The bar moves in 36 steps. With a mass of 100, 50 scanned gives 18/36; 99.5 would round
        // to 36/36 and is held at 35/36; 1 would round to 0 and is raised to 1/36.
        f = std::round(f * 36.0f) / 36.0f;
        // A bar never looks full or empty while the blueprint is partial.
        if (f >= 1.0f)
            f = 35.0f / 36.0f;
        else if (f <= 0.0f)
            f = 1.0f / 36.0f;
    }
    return f;
}

void BlueprintMenuEntry::Layout(const RectF& square, float scale)
{
    // The picture is looked up only while the mesh has no texture, so repeated layouts just move
    // the quad.
    if (!mThumbnailMesh.mTexture)
        mThumbnailMesh.SetTextureByName("..\\" + WStringToString(mFilePath));
    mThumbnailMesh.SetQuad(mThumbnailMesh.mTexture, square, OpaqueWhite, false, false);
    const VectorF c = square.GetCenter();
    CentredQuad(mStatusPartialMesh, "UI\\Blueprint\\BP Frame Status Partial.png", c, scale);
    CentredQuad(mStatusReadyMesh, "UI\\Blueprint\\BP Frame Status Ready.png", c, scale);
    CentredQuad(mStatusNewMesh, "UI\\Blueprint\\BP Frame Status New.png", c, scale);
    CentredQuad(mFrameMesh, "UI\\Blueprint\\BP Frame.png", c, scale);
    CentredQuad(mFrameRedMesh, "UI\\Blueprint\\BP Frame Red.png", c, scale);
    CentredQuad(mLightRedMesh, "UI\\Blueprint\\BP Frame Light Red.png", c, scale);
    CentredQuad(mLightGreenMesh, "UI\\Blueprint\\BP Frame Light Green.png", c, scale);
    CentredQuad(mNotEnoughResMesh, "UI\\Blueprint\\BP Not Enough Res.png", c, scale);
    CentredQuad(mBarMesh, "UI\\Blueprint\\BP Frame Bar.png", c, scale);
    CentredQuad(mBarAllBitsMesh, "UI\\Blueprint\\BP Frame Bar All Bits.png", c, scale);
    const float f = GetBarFraction();
    Mesh& bar = mBarAllBitsMesh;
    if (bar.mVertices.count == 4 && bar.mUVs.count == 4)
    {
        // Corners run (x1, y1), (x2, y1), (x2, y2), (x1, y2): the right edge moves in.
        const float x1 = bar.mVertices.data[0].mX;
        // Position and texture coordinate shrink by the same fraction, so the picture is cut off
        // and not squeezed. An edge from 100 to 300 with a fraction of 0.25 ends at 150, and a u
        // from 0 to 1 ends at 0.25.
        const float x = x1 + (bar.mVertices.data[1].mX - x1) * f;
        bar.mVertices.data[1].mX = bar.mVertices.data[2].mX = x;
        const float u1 = bar.mUVs.data[0].mX;
        const float u = u1 + (bar.mUVs.data[1].mX - u1) * f;
        bar.mUVs.data[1].mX = bar.mUVs.data[2].mX = u;
        // The corners moved after SetQuad, so the bounds have to be computed again.
        bar.ComputeBounds();
    }
}

// True when an entry was added or changed. An existing entry changes only with update set, and
// then only in path and mass: its scanned mass stays, and select has an effect on new entries
// alone.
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

bool BlueprintMenuCategory::HasNamePrefix(const std::string& text) const
{
    if (text.empty())
        return mEntries.count > 0;
    // Only the first text.size() characters are compared; a name shorter than the text does not
    // match.
    for (int32_t i = 0; i < mEntries.count; ++i)
        if (mEntries.data[i]->mName.compare(0, text.size(), text) == 0)
            return true;
    return false;
}

BlueprintMenu::BlueprintMenu() { Layout(); }

bool BlueprintMenu::HasBlueprint(const std::string& name) const
{
    for (int32_t i = mCategories.count - 1; i >= 0; --i)
        if (mCategories.data[i]->Find(name))
            return true;
    return false;
}

// Looks at every entry and does not stop at the first of that name, so a partial one cannot hide a
// complete one in another category.
bool BlueprintMenu::HasBlueprintFullyScanned(const std::string& name) const
{
    for (int32_t c = mCategories.count - 1; c >= 0; --c)
    {
        const DefaultMan<BlueprintMenuEntry>& entries = mCategories.data[c]->mEntries;
        for (int32_t e = 0; e < entries.count; ++e)
            if (entries.data[e]->mName == name && !entries.data[e]->IsPartial())
                return true;
    }
    return false;
}

// The first category that holds the name wins. The entry stays owned by the menu, so the pointer
// must not be kept past a call that clears the categories.
BlueprintMenuEntry* BlueprintMenu::FindEntry(const std::string& name) const
{
    for (int32_t i = 0; i < mCategories.count; ++i)
        if (BlueprintMenuEntry* entry = mCategories.data[i]->Find(name))
            return entry;
    return nullptr;
}

std::u16string BlueprintMenu::PicturePath(const std::string& name) const
{
    if (!mController)
        return StringToWString(name + ".png");
    std::u16string path;
    int32_t kind = -1;
    // The result of the lookup is not used: the caller gets the path as the lookup left it, which
    // may be empty.
    mController->FindBlueprintTexture(mController->mScene, name, path, kind, nullptr);
    return path;
}

BlueprintMenuCategory* BlueprintMenu::FindOrAddCategory(const std::string& word)
{
    const int index = mCategoryNames.Find(word, mCategoryNames.count);
    if (index >= 0 && index < mCategories.count)
        return mCategories.data[index];
    BlueprintMenuCategory* category = mCategories.AddNew();
    if (!category)
        return nullptr;
    // Both lists must keep the same length. If the name cannot be stored, the category just added,
    // the last one, is taken out again.
    if (!mCategoryNames.Add(word))
    {
        mCategories.Delete(mCategories.count - 1);
        return nullptr;
    }
    return category;
}

// Adds a blueprint to the menu or updates it, and returns whether anything changed. With select
// set it becomes the selected one; otherwise the earlier selection is restored by name, because
// Regroup may rebuild the categories and move the selection.
bool BlueprintMenu::AddBlueprint(const std::string& name, bool select, float mass)
{
    const std::u16string path = PicturePath(name);
    const std::string remembered = GetSelectedEntryName();
    BlueprintMenuCategory* category = nullptr;
    // All categories are searched first: a partial blueprint sits under Partial, and going by its
    // first word alone would add it a second time.
    for (int32_t i = 0; i < mCategories.count && !category; ++i)
        if (mCategories.data[i]->Find(name))
            category = mCategories.data[i];
    if (!category)
        category = FindOrAddCategory(FirstWord(name));
    if (!category)
        return false;
    // Only a mass of 0 updates an existing entry, which leaves it nothing to scan. A call with
    // another mass leaves a known blueprint as it is.
    const bool changed = category->AddOrUpdate(name, path, select, mass, mass == 0.0f);
    Regroup();
    if (select)
        SelectByName(name);
    else if (!remembered.empty())
        SelectByName(remembered);
    return changed;
}

// Returns the scanned share below 1, 2 in the one call that completes the blueprint, and 1 when it
// was complete before, is unknown or has no mass to scan. With a mass of 50 and 40 scanned, adding
// 5 returns 0.9, adding 10 more returns 2, and the next positive amount returns 1.
float BlueprintMenu::AddScanned(const std::string& name, float amount, bool fraction)
{
    BlueprintMenuEntry* entry = FindEntry(name);
    if (!entry || entry->mMass == 0.0f)
        return 1.0f;
    const float before = entry->mScannedMass;
    entry->mScannedMass += fraction ? entry->mMass * amount : amount;
    // Comparing with the amount before the addition makes this true only in the call that crosses
    // the full mass, so the entry is marked new once.
    if (entry->mMass > before && entry->mMass <= entry->mScannedMass)
    {
        entry->mNew = true;
        Regroup();
        SelectByName(name);
        return 2.0f;
    }
    if (entry->mMass < entry->mScannedMass)
        return 1.0f;
    return entry->mScannedMass / entry->mMass;
}

float BlueprintMenu::AddScannedFraction(const std::string& name, float fraction) { return AddScanned(name, fraction, true); }

float BlueprintMenu::AddScannedMass(const std::string& name, float mass) { return AddScanned(name, mass, false); }

void BlueprintMenu::SetNew(const std::string& name, bool value)
{
    BlueprintMenuEntry* entry = FindEntry(name);
    if (!entry)
        return;
    entry->mNew = value;
    Regroup();
}

void BlueprintMenu::AddAllLibraryBlueprints()
{
    // Names and categories are emptied together to keep their indices matched.
    mCategoryNames.SetSize(0, mCategoryNames.capacity);
    mCategories.Clear();
    StringArray names;
    ListLibraryBlueprintNames(mController ? mController->mLibraryLinks : nullptr, names);
    for (int32_t i = 0; i < names.count; ++i)
        AddLibraryBlueprint(names.strings[size_t(i)]);
    Regroup();
    // Regroup may leave the selection on the category it filled last, so the first category and
    // its first entry are selected here, or -1 when there are none.
    mCategoryNames.SetSelected(mCategories.count > 0 ? 0 : -1);
    if (mCategories.count > 0)
    {
        mCategories.selected = 0;
        BlueprintMenuCategory* first = mCategories.data[0];
        first->mEntries.selected = first->mEntries.count > 0 ? 0 : -1;
    }
    Layout();
}

// Leaves the regrouping to the caller, which does it once after the last name. A name found in
// several libraries gets one entry, as the second call finds the first one's.
void BlueprintMenu::AddLibraryBlueprint(const std::string& name)
{
    BlueprintMenuCategory* category = FindOrAddCategory(FirstWord(name));
    if (!category)
        return;
    BlueprintMenuEntry* entry = category->Find(name);
    if (!entry && (entry = category->mEntries.AddNew()) != nullptr)
        entry->mName = name;
    if (!entry)
        return;
    entry->mFilePath = PicturePath(name);
    // Library blueprints need no scanning.
    entry->mMass = 0.0f;
}

// Checks whether an entry sits in the wrong category and, only then, rebuilds them all. The
// entries themselves are moved, not made anew, so their scanned mass and marks survive; the
// categories are new objects. After a rebuild the selection is on the category of the last entry
// placed, so a caller that cares has to select again by name.
void BlueprintMenu::Regroup()
{
    mAllEntries.SetSize(0, mAllEntries.capacity);
    bool needed = false;
    bool anyPartial = false;
    bool anyWorkshop = false;
    for (int32_t c = 0; c < mCategories.count; ++c)
    {
        const bool inPartial = c < mCategoryNames.count && mCategoryNames.strings[size_t(c)] == PartialName;
        const bool inWorkshop = c < mCategoryNames.count && mCategoryNames.strings[size_t(c)] == WorkshopName;
        const DefaultMan<BlueprintMenuEntry>& entries = mCategories.data[c]->mEntries;
        for (int32_t e = 0; e < entries.count; ++e)
        {
            BlueprintMenuEntry* entry = entries.data[e];
            // The kind is looked up once for each entry: -1 means not asked yet, and -2 records
            // that nothing was found, so later calls do not ask again.
            if (entry->mLibraryKind == -1 && mController)
            {
                std::u16string path;
                int32_t kind = -1;
                entry->mLibraryKind =
                    mController->FindBlueprintTexture(mController->mScene, entry->mName, path, kind, nullptr) ? kind : -2;
            }
            // This list only borrows the pointers while the categories own the entries.
            mAllEntries.Add(entry);
            const bool partial = entry->IsPartial();
            const bool workshop = !partial && entry->IsWorkshop();
            anyPartial |= partial;
            anyWorkshop |= workshop;
            // An entry is misplaced when it is partial outside Partial, a workshop one outside
            // Workshop, or complete but still in Partial. A complete entry in Workshop is no
            // reason to rebuild, since its name may begin with that word.
            if ((partial && !inPartial) || (workshop && !inWorkshop) || (!partial && !workshop && inPartial))
                needed = true;
        }
    }
    // With nothing misplaced the categories keep their order, scroll and selection; only the
    // borrowed pointers are dropped.
    if (!needed)
    {
        mAllEntries.SetSize(0, mAllEntries.capacity);
        return;
    }
    // The entries outlive their categories: empty each list before deleting it.
    for (int32_t c = 0; c < mCategories.count; ++c)
        mCategories.data[c]->mEntries.SetSize(0, mCategories.data[c]->mEntries.capacity);
    mCategories.Clear();
    mCategoryNames.SetSize(0, mCategoryNames.capacity);
    // Made before the entries are placed, so that Partial comes first and Workshop after it,
    // whatever order the entries have.
    if (anyPartial)
        FindOrAddCategory(PartialName);
    if (anyWorkshop)
        FindOrAddCategory(WorkshopName);
    for (int32_t i = 0; i < mAllEntries.count; ++i)
    {
        BlueprintMenuEntry* entry = mAllEntries.data[i];
        const std::string word =
            entry->IsPartial() ? PartialName : entry->IsWorkshop() ? WorkshopName : FirstWord(entry->mName);
        BlueprintMenuCategory* category = FindOrAddCategory(word);
        // At this point no list owns the entry, so one that cannot be placed would leak if it were
        // only skipped.
        if (!category || !Append(category->mEntries, entry))
        {
            delete entry;  // no room left for it anywhere
            continue;
        }
        const int index = mCategoryNames.Find(word, mCategoryNames.count);
        mCategories.selected = index;
        mCategoryNames.selected = index;
    }
    mAllEntries.SetSize(0, mAllEntries.capacity);
}

// Moves the entry, category and name selections together, as they must agree. When no entry has
// the name, nothing changes and the result is false.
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

// Null when no category or entry is selected, or when an index no longer fits its list.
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
    if (mFirstOpen)
    {
        mFirstOpen = false;
        const int32_t selected = mCategories.selected;
        // The first opening does not start on half-scanned blueprints: it moves on to the first
        // category after Partial that has entries, and stays on Partial if there is none.
        if (selected >= 0 && selected < mCategoryNames.count && mCategoryNames.strings[size_t(selected)] == PartialName)
            for (int32_t c = 1; c < mCategories.count; ++c)
                if (mCategories.data[c]->mEntries.count > 0)
                {
                    SelectByName(mCategories.data[c]->mEntries.data[0]->mName);
                    break;
                }
    }
    // Restarting the timer makes IsAnimating true until its limit, and Update closes nothing
    // during that time.
    mOpenTimer.mTime = 0.0f;
}

void BlueprintMenu::OpenAt(const VectorF& point)
{
    mOpenX = point.mX;
    mOpenY = point.mY;
    Open();
    // Centres the frame on the point sideways and puts its lower edge there. For a frame 800 by
    // 500 and the point (1000, 300), the left becomes 600 and the top 800, so the bottom is at
    // 300.
    mLeft += int32_t(std::trunc(point.mX - float(mWidth) * 0.5f - float(mLeft)));
    mTop += int32_t(std::trunc(point.mY + float(mHeight) - float(mTop)));
}

void BlueprintMenu::Close()
{
    // The menu counts as closed at once, so Update takes no more input; the timer only runs the
    // closing animation.
    mOpen = false;
    mCloseTimer.mTime = 0.0f;
}

bool BlueprintMenu::IsAnimating() const
{
    // A paused timer does not count, so it cannot block closing for good.
    return (mOpenTimer.mTimeLimit > mOpenTimer.mTime && !mOpenTimer.mPaused) ||
           (mCloseTimer.mTimeLimit > mCloseTimer.mTime && !mCloseTimer.mPaused);
}

// With y running up, the lower edge is the top minus the height.
RectI BlueprintMenu::GetFrameRect() const { return {mLeft, mTop, mLeft + mWidth, mTop - mHeight}; }

// The list column is 150 pixels wide. GetCarouselRect starts at the same offset and Layout uses it
// to place an icon, so the three change together.
RectI BlueprintMenu::GetListRect() const { return {mLeft, mTop, mLeft + 150, mTop - mHeight}; }

RectI BlueprintMenu::GetCarouselRect() const { return {mLeft + 150, mTop, mLeft + mWidth, mTop - mHeight}; }

void BlueprintMenu::ClampToScreen(int32_t screenWidth, int32_t screenHeight)
{
    int32_t dx = mLeft <= 2 ? 2 - mLeft : 0;
    // The right edge is tested after the left and overrides it when the menu is too wide. With a
    // screen of 1920, a width of 800 and a left of 1200, dx is -82: the left becomes 1118 and the
    // right edge 1918.
    if (mLeft + dx + mWidth >= screenWidth - 2)
        dx = screenWidth - mWidth - mLeft - 2;
    int32_t dy = mTop - mHeight <= 2 ? mHeight - mTop + 2 : 0;
    // The top is tested last and wins: a menu taller than the screen runs out at the bottom.
    if (screenHeight < mTop + dy)
        dy = screenHeight - mTop;
    mLeft += dx;
    mTop += dy;
}

void BlueprintMenu::UpdateAnimation(float dt, int32_t screenWidth, int32_t screenHeight)
{
    // Both timers run before the test for an open menu, because the closing animation plays while
    // the menu is already closed.
    if (mCloseTimer.mTimeLimit > mCloseTimer.mTime)
        mCloseTimer.Update(dt);
    if (mOpenTimer.mTimeLimit > mOpenTimer.mTime)
        mOpenTimer.Update(dt);
    if (!mOpen)
        return;
    ClampToScreen(screenWidth, screenHeight);
    AnimateCategories(dt);
}

void BlueprintMenu::AnimateCategories(float dt)
{
    // The slide shrinks by a tenth on each call whatever dt is: 1, 0.9, 0.81 and so on, below 0.01
    // after 44 calls. The call after that sets it to 0 and forgets the previous category, so
    // Layout stops drawing it.
    if (std::fabs(mSlide) >= 0.01f)
        mSlide *= 0.9f;
    else
    {
        mSlide = 0.0f;
        mPreviousCategory = mCategories.selected;
    }
    for (int32_t c = mCategories.count - 1; c >= 0; --c)
    {
        BlueprintMenuCategory& category = *mCategories.data[c];
        const float selected = float(category.mEntries.selected);
        // The scroll covers a tenth of the remaining way on each call and snaps to the selection
        // at the end: from 0 towards 1 it goes 0.1, then 0.19.
        if (std::fabs(selected - category.mScroll) >= 0.01f)
            category.mScroll += (selected - category.mScroll) * 0.1f;
        else
            category.mScroll = selected;
        for (int32_t e = 0; e < category.mEntries.count; ++e)
        {
            float& flash = category.mEntries.data[e]->mFlash;
            if (flash > 0.0f)
                flash = std::fmax(flash - dt, 0.0f);
        }
    }
}

void BlueprintMenu::PlaySound(const char* setName) const
{
    if (mController && mController->mAssemblyLinked)
        mController->mAssemblyLinked->PlaySound(setName);
}

// The sign of the step sets where the new category slides in from. The old index is kept so Layout
// can draw both during the slide, and has to be saved before the selection changes.
void BlueprintMenu::StepCategory(int32_t step)
{
    mSlide = float(step);
    mPreviousCategory = mCategories.selected;
    mCategories.selected = Stepped(mCategories.selected, step, mCategories.count);
    mCategoryNames.selected = mCategories.selected < mCategoryNames.count ? mCategories.selected : -1;
}

// Handles one update of input: closing comes first and ends the update, then category steps, then
// the entries of the selected category. Presses and releases are changes between mActions and
// mActionsPrevious, so a held button acts once.
void BlueprintMenu::Update()
{
    // A click is reported for one update only; it is cleared even when there is no controller.
    mClicked = false;
    if (!mController)
        return;
    const Controller& input = *mController->GetInputController();
    auto held = [&](int32_t bit, uint32_t word) { return (word >> bit & 1u) != 0; };
    auto pressed = [&](int32_t bit) { return held(bit, input.mActions) && !held(bit, input.mActionsPrevious); };
    auto released = [&](int32_t bit) { return !held(bit, input.mActions) && held(bit, input.mActionsPrevious); };
    // The mouse position and the keyboard flag come from the menu's own controller, while the
    // actions come from its input controller.
    const int32_t* mouse = mController->mMousePixel;
    const bool keyboardMouse = mController->mHasKeyboardMouse;
    auto close = [&] {
        PlaySound("Close BP Menu");
        Close();
    };

    if (mOpen && !IsAnimating())
    {
        bool closing = false;
        // With keyboard and mouse, a secondary release closes the menu only outside the frame. It
        // also takes the place of the back action in that update.
        if (keyboardMouse && released(Action::PointerSecondary))
            closing = !Inside(GetFrameRect(), mouse);
        else
            closing = released(Action::MenuBack);
        if (closing)
        {
            close();
            return;
        }
    }
    if (released(Action::PointerPrimary))
    {
        if (!mOpen)
            return;
        // During an animation a release outside does not close the menu, so the click that opened
        // it cannot shut it again.
        if (!IsAnimating() && !Inside(GetFrameRect(), mouse))
        {
            close();
            return;
        }
    }
    if (!mOpen)
        return;

    bool changed = false;
    if (pressed(Action::MenuUp))
    {
        StepCategory(-1);
        changed = true;
    }
    else if (pressed(Action::MenuDown))
    {
        StepCategory(1);
        changed = true;
    }

    // Over the list column, left and right step through the categories; elsewhere they step
    // through the entries. The same flag guards both places, so one press never does both.
    const bool inColumn = keyboardMouse && Inside(GetListRect(), mouse);
    if (inColumn)
    {
        if (pressed(Action::MenuLeft))
        {
            StepCategory(-1);
            changed = true;
        }
        else if (pressed(Action::MenuRight))
        {
            StepCategory(1);
            changed = true;
        }
        if (pressed(Action::PointerPrimary) || pressed(Action::PointerSecondary))
        {
            const int32_t old = mCategories.selected;
            const int32_t first = GetFirstVisibleCategory();
            const int32_t d = mTop - mouse[1];
            // Rows are 12 pixels high and start 2 below the top. With the first row selected, a d
            // of 28 gives 26 / 12 = 2, corrected below to 22 / 12 = 1. The correction may land on
            // the selected row itself, which then changes nothing.
            int32_t row = first + (d - 2) / 12;
            // The selected row is drawn 4 pixels taller.
            if (row > old && old >= 0 && old < mCategories.count)
                row = first + (d - 6) / 12;
            if (row >= 0 && row < mCategories.count && row != old)
            {
                // Only the direction counts: a jump over several rows slides as far as a single
                // step.
                mSlide = row > old ? 1.0f : -1.0f;
                mPreviousCategory = old;
                mCategories.selected = row;
                mCategoryNames.selected = row < mCategoryNames.count ? row : -1;
            }
            changed = true;
        }
    }

    bool click = false;
    if (mCategories.selected >= 0 && mCategories.selected < mCategories.count)
    {
        DefaultMan<BlueprintMenuEntry>& entries = mCategories.data[mCategories.selected]->mEntries;
        const RectI carousel = GetCarouselRect();
        if (Inside(carousel, mouse))
        {
            const int32_t dx = mouse[0] - (carousel.mP1.mX + carousel.mP2.mX) / 2;
            // The focused picture is 256 pixels wide, so 128 each way from the middle is a click
            // on it, counted on release. Farther out, a press steps towards that side.
            if (std::abs(dx) <= 128)
            {
                if (released(Action::PointerPrimary) || released(Action::PointerSecondary))
                    mClicked = true;
            }
            else if (pressed(Action::PointerPrimary) || (keyboardMouse && pressed(Action::PointerSecondary)))
            {
                const int32_t step = dx < 0 ? -1 : 1;
                if (entries.count > 0)
                    entries.selected = Stepped(entries.selected, step, entries.count);
                changed = true;
            }
        }
        if (!inColumn)
        {
            if (pressed(Action::MenuLeft) || pressed(Action::MenuRight))
            {
                const int32_t step = pressed(Action::MenuLeft) ? -1 : 1;
                if (entries.count > 0)
                    entries.selected = Stepped(entries.selected, step, entries.count);
                click = true;
            }
        }
    }
    // However many steps an update made, the sound plays once.
    if (changed || click)
        PlaySound("BP Menu Clicks");
}

// The list shows 29 rows and keeps the selected one in the middle where it can. Of 50 categories,
// 20 selected starts at row 6, and 40 selected starts at 21 so that the last row is 49. With 29 or
// fewer the start is 0.
int32_t BlueprintMenu::GetFirstVisibleCategory() const
{
    const int32_t selected = mCategories.selected;
    if (selected < 15)
        return 0;
    if (mCategories.count - 15 >= selected)
        return std::max(0, selected - 14);
    return std::max(0, mCategories.count - 29);
}

void BlueprintMenu::Layout()
{
    const RectF frame = GetFrameRectF();
    const float a = frame.mP1.mX, b = frame.mP1.mY, c = frame.mP2.mX, d = frame.mP2.mY;
    // The background reaches 16 pixels past the frame on each side; the top grows by adding, as y
    // runs up.
    const RectF outer(a - 16.0f, b + 16.0f, c + 16.0f, d - 16.0f);
    const std::pair<Mesh*, const char*> backgrounds[] = {{&mBackgroundMesh, "UI\\Blueprint\\Menu Frame BG.png"},
                                                         {&mBackground2Mesh, "UI\\Blueprint\\Menu Frame BG2.png"},
                                                         {&mFrameMesh, "UI\\Blueprint\\Menu Frame.png"}};
    for (const auto& [mesh, name] : backgrounds)
    {
        if (!mesh->mTexture)
            mesh->SetTextureByName(name);
        mesh->SetQuad(mesh->mTexture, outer, OpaqueWhite, false, false);
    }

    mTextMesh.UseDefaultFont();
    const int32_t first = GetFirstVisibleCategory();
    float baseline = b - 14.0f;
    for (int32_t row = first; row < first + 29 && row < mCategoryNames.count; ++row)
    {
        const std::string& name = mCategoryNames.strings[size_t(row)];
        if (row == mCategories.selected)
        {
            // The selected row takes 4 extra pixels for its larger text. Update finds the clicked
            // row from this and the 12-pixel step, so a change here must be made there too.
            baseline -= 4.0f;
            VectorF pen(a + 8.0f, baseline);
            mTextMesh.AddOutlinedText(name, pen, 12.0f, OpaqueWhite, ColorRGBA{56, 93, 140, 255});
        }
        else
        {
            VectorF pen(a + 8.0f, baseline);
            mTextMesh.AddOutlinedText(name, pen, 8.0f, ColorRGBA{200, 200, 200, 255}, ColorRGBA{0, 0, 0, 255});
        }
        baseline -= 12.0f;
    }

    const int32_t selected = mCategories.selected;
    // After a step down the slide runs from 1 to 0: the new category rises from -1 to 0 while the
    // old one leaves from 0 to 1. A step up mirrors this.
    LayoutCarousel(selected, -mSlide);
    if (mPreviousCategory != selected)
        LayoutCarousel(mPreviousCategory, mPreviousCategory < selected ? 1.0f - mSlide : -mSlide - 1.0f);

    // The first part is the middle of the carousel, as the 150 pixels of the list column are left
    // out.
    CentredQuad(mCancelIconMesh, "UI\\Blueprint\\controller_cancel.png", {(a + c + 150.0f) / 2.0f + 330.0f, d + 28.0f},
                0.5f);
    CentredQuad(mBackIconMesh, "UI\\Blueprint\\controller_B.png", {c - 28.0f, d + 28.0f}, 0.5f);
    CentredQuad(mArrowUpMesh, "UI\\Blueprint\\ArrowUp.png", {a + 600.0f, b + 18.0f}, 0.5f);
    CentredQuad(mArrowDownMesh, "UI\\Blueprint\\ArrowDown.png", {a + 600.0f, d - 18.0f}, 0.5f);
}

// Places one category's pictures. s is the vertical shift in units of 260 pixels, 0 being the
// resting place; an index outside the list, such as -1 for no selection, draws nothing.
void BlueprintMenu::LayoutCarousel(int32_t category, float s)
{
    if (category < 0 || category >= mCategories.count)
        return;
    const VectorF centre = GetCarouselRectF().GetCenter();
    BlueprintMenuCategory& cat = *mCategories.data[category];
    // Up to one unit away, a category fades with its distance. Beyond that only the fraction
    // counts: wrapping from the last category to the first takes the old one from -2 to -1, so
    // -1.9 gives 0.9 and -1.5 gives 0.5.
    float alpha;
    if (s >= 0.0f && s <= 1.0f)
        alpha = 1.0f - s;
    else if (s >= -1.0f && s < 0.0f)
        alpha = s + 1.0f;
    else if (s > 1.0f)
        alpha = s - std::floor(s);
    else
        alpha = -(s - std::trunc(s));
    for (int32_t i = 0; i < cat.mEntries.count; ++i)
    {
        BlueprintMenuEntry& entry = *cat.mEntries.data[i];
        const float diff = float(i) - cat.mScroll;
        entry.mFocus = std::fabs(diff) <= 1.0f ? 1.0f - std::fabs(diff) : 0.0f;
        // The entry in the middle has full size and its neighbours 0.4 of it. Halfway between, the
        // focus of 0.5 gives 0.7, so half a side is 89.6 pixels.
        const float t = entry.mFocus * 0.6f + 0.4f;
        entry.mAlpha = alpha;
        // Pulls the neighbours in from the even spacing of 260. Together with the second shift
        // below, the entries to the right stand at 250, 360 and 470 from the middle, and those to
        // the left at -210, -320 and -430.
        float o;
        if (std::fabs(diff) <= 1.0f)
            o = -70.0f * diff;
        else if (diff > 1.0f)
            o = -150.0f * (diff - 1.0f) - 70.0f;
        else
            o = -80.0f - 150.0f * diff;
        // Inside one step the extra shift grows with diff, so an entry does not jump as it scrolls
        // out of the middle.
        if (diff <= -1.0f)
            o -= 20.0f;
        else if (diff >= 1.0f)
            o += 60.0f;
        else if (diff > 0.0f)
            o += 60.0f * diff;
        else
            o += 20.0f * diff;
        const VectorF c(centre.mX + 260.0f * diff + o, centre.mY - 20.0f + 260.0f * s);
        const float half = 128.0f * t;
        entry.Layout(RectF(c.mX - half, c.mY - half, c.mX + half, c.mY + half), t);
        if (mController)
        {
            std::u16string path;
            int32_t kind = -1;
            LibraryItem* item = nullptr;
            // Set anew in each layout, since the stocks change. It stays true when the lookup
            // finds no library item.
            entry.mAffordable = true;
            if (mController->FindBlueprintTexture(mController->mScene, entry.mName, path, kind, &item) && item)
            {
                // The order has to match that of the item's totals. A stock equal to the total is
                // enough.
                const float stocks[4] = {mController->mResMetals, mController->mResCarbon, mController->mResWater,
                                         mController->mResSilicon};
                for (int r = 0; r < 4; ++r)
                    if (item->totals[r] > stocks[r])
                        entry.mAffordable = false;
            }
        }
    }
}

}  // namespace SLV
