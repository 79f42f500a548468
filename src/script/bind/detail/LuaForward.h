// The luabind names the registration headers need, without luabind: a
// registration hands back its class as a scope for the caller to chain, and
// a binding that builds a Lua value hands back an object.
#pragma once

namespace luabind {
struct scope;
namespace adl {
class object;
}  // namespace adl
using adl::object;
}  // namespace luabind
