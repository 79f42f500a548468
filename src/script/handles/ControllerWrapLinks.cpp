// The player's linked assembly and its remote-control links.
#include <cmath>

#include "gameplay/ScenePlayers.h"
#include "script/handles/ControllerCalls.h"
#include "world/scene/SceneOwners.h"

namespace SLV::ctlcall {

namespace {

// Links are kept as player ids, not pointers, so each read looks the id up again in the player's
// own scene. The result can be null, and callers must allow for it.
Controller* ByID(const Controller& c, int32_t id)
{
    return c.mScene ? OwnerOf<ScenePlayers>(c.mScene)->GetControllerByID(id) : nullptr;
}

}  // namespace

AssemblyWrap GetAssemblyLinked(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    return c ? HandleOfAssembly(c->mAssemblyLinked) : AssemblyWrap();
}

bool LinkAssembly(const ControllerWrap& h, const AssemblyWrap* assembly)
{
    Controller* c = Get(h);
    if (!c)
        return false;
    // The call is made even when there is no assembly to pass, so the result for null is the
    // player's own to decide.
    return c->LinkAssembly(assembly ? Get(*assembly) : nullptr);
}

bool UnlinkAssembly(const ControllerWrap& h)
{
    Controller* c = Get(h);
    return c && c->UnlinkAssembly();
}

VectorF GetLinkedMOsAuriumChargeAndCapacity(const ControllerWrap& h)
{
    Controller* c = Get(h);
    if (!c)
        return VectorF();
    float charge = 0.0f;
    float capacity = 0.0f;
    // The player fills both numbers by reference; they travel back as one vector, so a charge of
    // 30 with a capacity of 100 reads as (30, 100).
    c->GetLinkedMOsAuriumChargeAndCapacity(charge, capacity);
    return VectorF(charge, capacity);
}

ControllerWrap GetRemoteController(const ControllerWrap& h)
{
    Controller* c = Get(h);
    return HandleOfController(c ? c->GetRemoteController() : nullptr);
}

ControllerWrap GetDirectRemoteController(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    // A negative id stands for no direct controller and is not looked up.
    if (!c || c->mDirectRemoteController < 0)
        return ControllerWrap();
    const Controller* direct = ByID(*c, c->mDirectRemoteController);
    // An id that leads back to the player itself counts as no controller, so a script never gets
    // the player as its own remote.
    return HandleOfController(direct != c ? direct : nullptr);
}

std::optional<std::vector<ControllerWrap>> GetRemoteControllingControllers(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    // Without a scene no id can be resolved, so the answer is no list, as opposed to the empty
    // list of a player that controls nobody.
    if (!c || !c->mScene)
        return std::nullopt;
    std::vector<ControllerWrap> out;
    // Ids that find no player are left out, so positions can shift: with ids 3, 5, 7 and 5 gone,
    // the list holds two players, while the count stays 3 and GetRemoteControlling(2) still gives
    // player 7.
    for (int32_t i = 0; i < c->mRemoteControlling.count; ++i)
        if (const Controller* other = ByID(*c, c->mRemoteControlling.data[i]))
            out.push_back(HandleOfController(other));
    return out;
}

int32_t GetRemoteControllingCount(const ControllerWrap& h)
{
    const Controller* c = Get(h);
    return c ? c->mRemoteControlling.count : 0;
}

// The index starts at zero and runs over the stored ids: with three ids, 0 to 2 pass, 3 and 1.5 do
// not. The test is written as !(index >= 0.0) because comparisons with NaN are false, so NaN is
// refused too. These checks must come before the cast to int32_t.
ControllerWrap GetRemoteControlling(const ControllerWrap& h, double index)
{
    const Controller* c = Get(h);
    // A fractional or non-finite index names no position.
    if (!c || !(index >= 0.0) || index >= double(c->mRemoteControlling.count) || std::floor(index) != index)
        return ControllerWrap();
    return HandleOfController(ByID(*c, c->mRemoteControlling.data[int32_t(index)]));
}

// Counts stored ids, so it is also true when none of them finds a player any more.
bool GetIsRemoteControlling(const ControllerWrap& h) { return GetRemoteControllingCount(h) > 0; }

bool GetIsRemoteControlled(const ControllerWrap& h)
{
    Controller* c = Get(h);
    // Asks the player's GetRemoteController, as the handle form above does, not the stored direct
    // id.
    return c && c->GetRemoteController();
}

bool RemoteControlConnect(const ControllerWrap& h, const ControllerWrap* other)
{
    Controller* c = Get(h);
    // A nil or stale other reaches the player as null; the handle of this player is checked first,
    // so a gone player never looks at the other one.
    return c && c->RemoteControlConnect(other ? Get(*other) : nullptr);
}

bool RemoteControlDisconnect(const ControllerWrap& h, const ControllerWrap* other)
{
    Controller* c = Get(h);
    return c && c->RemoteControlDisconnect(other ? Get(*other) : nullptr);
}

bool RemoteControlDisconnectAll(const ControllerWrap& h)
{
    Controller* c = Get(h);
    return c && c->mScene && c->RemoteControlDisconnectAll();
}

}  // namespace SLV::ctlcall
