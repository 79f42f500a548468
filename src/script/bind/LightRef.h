// The value scripts hold of a light: a checked reference that reports a use
// after the light's deletion to the light's scene.
#pragma once

#include "script/handles/CheckedRef.h"

namespace SLV {

// A reference of no light for null.
CheckedRef<Light> LightRef(Light* light);

}  // namespace SLV
