// The player's blueprint menu, its tools and constructs, and its UI bars.
#include <algorithm>
#include <cmath>

#include "assembly/Assembly.h"
#include "assembly/Construct.h"
#include "foundation/StringArray.h"
#include "gameplay/UIBar.h"
#include "script/handles/ControllerCalls.h"
#include "world/SceneLists.h"
#include "world/scene/SceneOwners.h"

namespace SLV::ctlcall {

namespace {

// Stands in for the position in the forms that take none; each of those calls also passes false as
// its last argument.
const VectorF kNoPosition;

// The array's count, not the size of its strings, says how many names are valid, so only that many
// are copied.
std::vector<std::string> ToVector(const StringArray& names)
{
    return std::vector<std::string>(names.strings.begin(), names.strings.begin() + names.count);
}

// A slot number from a script: whole, not negative and finite.
bool SlotOf(double id, int32_t& slot)
{
    // The negated comparison also refuses NaN, and the upper bound, the largest int32_t, refuses
    // infinity and keeps the cast below defined. So 7.0 gives slot 7, while 7.5 and -1 fail and
    // leave slot untouched.
    if (!(id >= 0.0) || id > 2147483647.0 || std::floor(id) != id)
        return false;
    slot = int32_t(id);
    return true;
}

}  // namespace

// The plain form: a scan fraction of 1.0 with the effect on. The forms below vary these last two
// arguments of the same call.
bool AddBlueprintToMenu(const ControllerWrap& h, const std::string& name, const VectorF& position, bool select)
{
    Controller* c = Get(h);
    return c && c->AddBlueprintToMenu(name, position, select, 1.0f, true);
}

bool AddBlueprintToMenuPartlyScanned(const ControllerWrap& h, const std::string& name, const VectorF& position,
                                     bool select, float fraction)
{
    Controller* c = Get(h);
    return c && c->AddBlueprintToMenu(name, position, select, fraction, true);
}

bool AddBlueprintToMenuPartlyScanned(const ControllerWrap& h, const std::string& name, const VectorF& position,
                                     bool select, float fraction, bool effect)
{
    Controller* c = Get(h);
    return c && c->AddBlueprintToMenu(name, position, select, fraction, effect);
}

// The select argument of this form has never selected.
bool AddBlueprintToMenuNoEffect(const ControllerWrap& h, const std::string& name, bool)
{
    Controller* c = Get(h);
    return c && c->AddBlueprintToMenu(name, kNoPosition, false, 1.0f, false);
}

// A number as the last argument chooses this overload over the one taking a flag; here, unlike
// there, select is passed on.
bool AddBlueprintToMenuNoEffect(const ControllerWrap& h, const std::string& name, bool select, float fraction)
{
    Controller* c = Get(h);
    return c && c->AddBlueprintToMenu(name, kNoPosition, select, fraction, false);
}

bool AddBlueprintToMenuNoEffect(const ControllerWrap& h, const std::string& name, bool, bool mark)
{
    Controller* c = Get(h);
    if (!c)
        return false;
    const bool added = c->AddBlueprintToMenu(name, kNoPosition, false, 1.0f, false);
    // The mark comes after the add so that an entry just added is there to be found by its name.
    // It is also set when the add answered false, and the result tells of the add alone.
    c->mBlueprintMenu.SetNew(name, mark);
    return added;
}

// Mass has its own path in the player, apart from the fraction forms. Without a position the last
// argument is false; the overload below passes its position with true.
void AddMassScannedToBPInMenu(const ControllerWrap& h, const std::string& name, float amount)
{
    if (Controller* c = Get(h))
        c->AddMassScannedToBPInMenu(name, kNoPosition, amount, false);
}

void AddMassScannedToBPInMenu(const ControllerWrap& h, const std::string& name, float amount, const VectorF& position)
{
    if (Controller* c = Get(h))
        c->AddMassScannedToBPInMenu(name, position, amount, true);
}

// A scanned share goes in through the same call as a new blueprint, with the fraction in place of
// 1.0, so 0.25 adds a quarter. It never selects, and the call's answer is dropped.
void AddPercScannedToBPInMenu(const ControllerWrap& h, const std::string& name, float fraction)
{
    if (Controller* c = Get(h))
        c->AddBlueprintToMenu(name, kNoPosition, false, fraction, false);
}

void AddPercScannedToBPInMenu(const ControllerWrap& h, const std::string& name, float fraction,
                              const VectorF& position)
{
    if (Controller* c = Get(h))
        c->AddBlueprintToMenu(name, position, false, fraction, true);
}

bool HasBlueprint(const ControllerWrap& h, const std::string& name)
{
    const Controller* c = Get(h);
    return c && c->mBlueprintMenu.HasBlueprint(name);
}

bool HasBlueprintFullyScanned(const ControllerWrap& h, const std::string& name)
{
    const Controller* c = Get(h);
    return c && c->mBlueprintMenu.HasBlueprintFullyScanned(name);
}

bool HasAnyBlueprint(const ControllerWrap& h, const std::string& prefix)
{
    const Controller* c = Get(h);
    return c && c->HasAnyBlueprint(prefix);
}

// No list means a gone player; a live player without blueprints gives an empty list.
std::optional<std::vector<std::string>> GetBlueprints(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    if (!c)
        return std::nullopt;
    StringArray names;
    c->GetBlueprints(names);
    return ToVector(names);
}

std::optional<std::vector<std::pair<std::string, float>>> GetPartialBlueprints(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    if (!c)
        return std::nullopt;
    StringArray names;
    BasicArray<float> fractions;
    // Fills two parallel arrays: the name and the fraction at one index belong together, and the
    // count of names bounds the reading of both.
    c->GetPartialBlueprints(names, fractions);
    std::vector<std::pair<std::string, float>> out;
    for (int32_t i = 0; i < names.count; ++i)
        out.emplace_back(names.strings[size_t(i)], fractions.data[i]);
    return out;
}

std::optional<std::vector<std::string>> GetBlueprintsWithTag(const ControllerWrap& h, const std::string& tag)
{
    const Controller* c = Get(h);
    if (!c)
        return std::nullopt;
    StringArray names;
    c->GetBlueprintsWithTag(tag, names);
    return ToVector(names);
}

// Intersects the lists tag by tag. If the first tag gives A, B, C and the second B, C, D, then A
// is erased and the answer is 2. The order of the tags and a repeated tag do not change the count.
int32_t GetBlueprintsWithTags(const ControllerWrap& h, const std::vector<std::string>& tags)
{
    const Controller* c = Get(h);
    // No tags count as no match, not as every blueprint; the test also guards the read of tags[0]
    // below.
    if (!c || tags.empty())
        return 0;
    StringArray first;
    c->GetBlueprintsWithTag(tags[0], first);
    std::vector<std::string> names = ToVector(first);
    for (size_t t = 1; t < tags.size(); ++t)
    {
        StringArray tagged;
        c->GetBlueprintsWithTag(tags[t], tagged);
        const std::vector<std::string> also = ToVector(tagged);
        std::erase_if(names, [&](const std::string& n) { return std::find(also.begin(), also.end(), n) == also.end(); });
    }
    return int32_t(names.size());
}

bool GetMenuVisible(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    return c && c->GetMenuVisible();
}

// Gives the player's own pointer, not a handle, and null both for a gone player and for one
// placing nothing. The caller does not own the construct.
const Construct* GetPlacingConstruct(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    return c ? c->mPlacingConstruct : nullptr;
}

const Construct* GetAimingAtConstruct(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    return c ? c->mAimingAtConstruct : nullptr;
}

AssemblyWrap GetAssemblingAssembly(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    // All of these must hold: a linked assembly, its assembling time still above zero, and a
    // construct being aimed at. The linked assembly only proves that work is going on; it is not
    // the one returned.
    if (!c || !c->mAssemblyLinked || !(c->mAssemblyLinked->mAssemblingTime > 0.0f) || !c->mAimingAtConstruct)
        return AssemblyWrap();
    const Construct& k = *c->mAimingAtConstruct;
    // The construct names its assembly by id, which is looked up in the construct's own scene. A
    // construct without a scene gives a handle of nothing.
    return k.mScene ? HandleOfAssembly(ListsOf(CoreOf(k.mScene))->mAssemblies.GetByID(k.mAssemblyID)) : AssemblyWrap();
}

std::optional<std::array<float, 4>> GetAtomizedResources(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    if (!c || !c->mScene)
        return std::nullopt;
    const float* r = c->mAtomizedResources;
    // Copied by value, so a result already handed out does not follow later changes of the
    // player's stock.
    return std::array<float, 4>{r[0], r[1], r[2], r[3]};
}

// A gone player gives -1, so that the answer cannot be taken for index 0.
int32_t AddConstruct(const ControllerWrap& h, const VectorF& position, const std::string& name)
{
    Controller* c = Get(h);
    return c ? c->AddConstruct(position, name) : -1;
}

bool Assemble(const ControllerWrap& h, Construct* construct)
{
    Controller* c = Get(h);
    return c && c->Assemble(construct);
}

UIBarWrap AddUIBar(const ControllerWrap& h)
{
    Controller* c = Get(h);
    // The handle is made with the player as well as the bar, because it carries its controller,
    // which DeleteUIBar compares later.
    return c ? HandleOfUIBar(*c, c->AddUIBar()) : UIBarWrap();
}

UIBarWrap GetUIBarByID(const ControllerWrap& h, double id)
{
    const Controller* c = Get(h);
    int32_t slot = -1;
    // SlotOf must stand before the lookup: slot is only set when it succeeds, so the starting -1
    // never reaches GetUIBarByID.
    return c && SlotOf(id, slot) ? HandleOfUIBar(*c, c->GetUIBarByID(slot)) : UIBarWrap();
}

bool DeleteUIBar(const ControllerWrap& h, const UIBarWrap* bar)
{
    Controller* c = Get(h);
    // The owner is compared before the bar itself is resolved, so another player's bar is turned
    // away here. Find is used, not Get, so that a bar whose player has died gives false without a
    // report; its null can't equal c, which is live by now.
    if (!c || !bar || Find(bar->mController) != c)
        return false;
    // The player still lives, but the bar may have been deleted already; then this is null and
    // nothing is deleted twice.
    UIBar* found = Get(*bar);
    return found && c->DeleteUIBar(found);
}

bool DeleteUIBarByID(const ControllerWrap& h, double id)
{
    Controller* c = Get(h);
    int32_t slot = -1;
    // Each step runs only if the one before held, so a fractional, negative or oversized id ends
    // in false without touching the bars.
    return c && SlotOf(id, slot) && c->DeleteUIBarByID(slot);
}

void DeleteAllUIBars(const ControllerWrap& h)
{
    if (Controller* c = Get(h))
        c->DeleteAllUIBars();
}

std::optional<std::vector<UIBarWrap>> GetAllUIBars(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    if (!c || !c->mScene)
        return std::nullopt;
    std::vector<UIBarWrap> out;
    const DefaultMan<UIBar>& bars = c->mUIBars.mBars;
    // The array can have empty places, which are skipped: with a bar, a gap and a bar, the list
    // has two handles, so a position in it need not match the place in the array.
    for (int32_t i = 0; i < bars.count; ++i)
        if (bars.data[i])
            out.push_back(HandleOfUIBar(*c, bars.data[i]));
    return out;
}

}  // namespace SLV::ctlcall
