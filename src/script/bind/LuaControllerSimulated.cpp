// The simulated buttons and the schedule of "Controller", generated from the
// action table in the order of its simulated ranks.
#include <string>
#include <utility>

#include "script/bind/detail/LuaControllerParts.h"
#include "script/handles/ControllerCalls.h"

namespace SLV {

namespace ctlcall {
namespace {

template <size_t Rank>
void DefSimulated(ControllerClass& c)
{
    constexpr size_t index = RowOfSimRank(int32_t(Rank));
    // A rank that no row holds gives an index outside the table. The bound is tested first, so
    // kActions is not read there, and a row with a negative mSimBit gets no methods.
    if constexpr (index < kActionCount && kActions[index].mSimBit >= 0)
    {
        constexpr ActionRow row = kActions[index];
        const std::string base = std::string("SimBtn_") + row.mName;
        c.def(KeptMethodName(base + "_Press"), &SimBtn<row.mSimBit, true>)
            .def(KeptMethodName(base + "_Release"), &SimBtn<row.mSimBit, false>);
    }
}

template <size_t Rank>
void DefScheduled(ControllerClass& c)
{
    // Scheduled buttons follow the same ranks as the simulated ones but depend on their own bit,
    // so an action can have SimBtn_ methods and no SchedBtn_ methods.
    constexpr size_t index = RowOfSimRank(int32_t(Rank));
    if constexpr (index < kActionCount && kActions[index].mSchedBit >= 0)
    {
        constexpr ActionRow row = kActions[index];
        const std::string base = std::string("SchedBtn_") + row.mName;
        c.def(KeptMethodName(base + "_Press"), &SchedBtn<row.mSchedBit, Sched::Press>)
            .def(KeptMethodName(base + "_Release"), &SchedBtn<row.mSchedBit, Sched::Release>)
            .def(KeptMethodName(base + "_Click"), &SchedBtn<row.mSchedBit, Sched::Click>);
    }
}

template <size_t... Rank>
void DefAll(ControllerClass& c, std::index_sequence<Rank...>)
{
    (DefSimulated<Rank>(c), ...);
    // The comma fold above runs from left to right, rank 0 first, and is finished before this
    // statement. The fixed methods therefore stand between the simulated and the scheduled
    // buttons.
    c.def("SimBtn_ReleaseAllPressed", &SimBtnReleaseAllPressed)
        .def("SchedWait", &SchedWait)
        .def("SchedClear", &SchedClear)
        .def("SchedIsEmpty", &SchedIsEmpty);
    (DefScheduled<Rank>(c), ...);
}

}  // namespace
}  // namespace ctlcall

void RegisterControllerSimulated(ControllerClass& c)
{
    ctlcall::DefAll(c, std::make_index_sequence<ctlcall::kActionCount>());
}

}  // namespace SLV
