// The edited and the drop assembly a set-up scene holds, kept by the shared
// fixtures' resets: a case that deleted one, or left the scene pointing at an
// assembly of its own, hands the next case a fresh empty one as after set up.
#pragma once

namespace SLV {
class Scene;
}

namespace SLV::test {

void KeepOwnOffWorldAssemblies(Scene& scene);

}  // namespace SLV::test
