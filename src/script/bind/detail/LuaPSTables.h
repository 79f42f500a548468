// The Lua class "PS" is long: its registration is split by family over the
// LuaPS*.cpp files, each a table of rows. A row names a setting once; the
// macros below make its getter and setter from the field templates of
// script/handles/PSCalls.h, on the one luabind class that LuaPS.cpp passes
// to each family's Add function.
#pragma once

#include "script/handles/PSCalls.h"

// Name: the Lua name after "Get"/"Set"; field: the PS member.
#define SLV_PS_FIELD(Name, field) \
    .def("Get" #Name, &::SLV::pscall::Read<&::SLV::PS::field>) \
    .def("Set" #Name, &::SLV::pscall::Write<&::SLV::PS::field>)
// The same, the setter re-applying what the setting feeds.
#define SLV_PS_FIELD_THEN(Name, field, then) \
    .def("Get" #Name, &::SLV::pscall::Read<&::SLV::PS::field>) \
    .def("Set" #Name, &::SLV::pscall::WriteThen<&::SLV::PS::field, &::SLV::pscall::then>)
// Two ends of one setting as an IntervalF (IntervalI for whole numbers).
#define SLV_PS_PAIR(Name, min, max) \
    .def("Get" #Name, &::SLV::pscall::ReadPair<&::SLV::PS::min, &::SLV::PS::max>) \
    .def("Set" #Name, &::SLV::pscall::WritePair<&::SLV::PS::min, &::SLV::PS::max>)
#define SLV_PS_PAIR_THEN(Name, min, max, then) \
    .def("Get" #Name, &::SLV::pscall::ReadPair<&::SLV::PS::min, &::SLV::PS::max>) \
    .def("Set" #Name, &::SLV::pscall::WritePairThen<&::SLV::PS::min, &::SLV::PS::max, &::SLV::pscall::then>)
// A plain getter whose setter is a callback of its own (same Lua name).
#define SLV_PS_GET(Name, field) .def("Get" #Name, &::SLV::pscall::Read<&::SLV::PS::field>)
#define SLV_PS_GET_PAIR(Name, min, max) .def("Get" #Name, &::SLV::pscall::ReadPair<&::SLV::PS::min, &::SLV::PS::max>)
#define SLV_PS_CALL(Name) .def(#Name, &::SLV::pscall::Name)
