// The one luabind name the registration headers need, without luabind: a
// registration hands back its class as a scope for the caller to chain.
#pragma once

namespace luabind {
struct scope;
}  // namespace luabind
