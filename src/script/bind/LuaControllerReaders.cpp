// The button readers of "Controller", one per action and form of the action
// table, in its order, and the summary readers after them.
#include <set>
#include <utility>

#include "script/bind/detail/LuaControllerParts.h"
#include "script/handles/ControllerCalls.h"

namespace SLV {

// Gives a name built at run time storage that lasts as long as the program, because def takes a
// bare pointer and the class is registered later. The nodes of a std::set do not move, so earlier
// pointers stay valid as names are added, and a repeated name gets the pointer already stored.
const char* KeptMethodName(std::string name)
{
    static std::set<std::string> names;
    return names.insert(std::move(name)).first->c_str();
}

namespace ctlcall {
namespace {

template <size_t Row, size_t Form>
void DefReader(ControllerClass& c)
{
    constexpr ActionRow row = kActions[Row];
    // Each row is tried with all kMaxReaderForms positions. A row with two readers uses forms 0
    // and 1, and for the rest the body is discarded at compile time, so ReaderAt is not asked
    // beyond the row's count.
    if constexpr (Form < ReaderCount(row.mReaders))
    {
        constexpr Reader reader = ReaderAt(row.mReaders, Form);
        c.def(KeptMethodName(std::string("Btn_") + row.mName + ReaderSuffix(reader)), &Btn<row.mReadBit, reader>);
    }
}

template <size_t Row, size_t... Form>
void DefReaders(ControllerClass& c, std::index_sequence<Form...>)
{
    (DefReader<Row, Form>(c), ...);
}

template <size_t... Row>
void DefAllReaders(ControllerClass& c, std::index_sequence<Row...>)
{
    (DefReaders<Row>(c, std::make_index_sequence<kMaxReaderForms>()), ...);
}

}  // namespace
}  // namespace ctlcall

void RegisterControllerReaders(ControllerClass& c)
{
    ctlcall::DefAllReaders(c, std::make_index_sequence<ctlcall::kActionCount>());
    c.def("AnyButtonPressed", &ctlcall::AnyButtonPressed)
        .def("AnyButtonPressedExceptMovement", &ctlcall::AnyButtonPressedExceptMovement)
        .def("AnyButtonHeld", &ctlcall::AnyButtonHeld)
        .def("AnyButtonHeldExceptMovement", &ctlcall::AnyButtonHeldExceptMovement)
        .def("AimPoint", &ctlcall::AimPoint)
        .def("MoveVector", &ctlcall::MoveVector)
        .def("AnyDeviceButtonPressed", &ctlcall::AnyDeviceButtonPressed);
}

}  // namespace SLV
