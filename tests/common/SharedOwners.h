// The shared set-up scene of tests/common/SharedScene.h, handed out owner by
// owner: a case that needs the set-up scene but works with only some of its
// owners includes this header and those owners' headers, not the holder's,
// so a change to the holder rebuilds SharedOwners.cpp and not the case.
#pragma once

namespace SLV {
struct SceneCore;
}

namespace SLV::test {

// Resets the shared scene as SharedScene() does and returns its core.
SceneCore& SharedCore();

// One owner of the shared scene, as it stands (no reset): Shared<SceneFields>().
template <class Owner>
Owner& Shared();

}  // namespace SLV::test
