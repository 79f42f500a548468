#include "world/SceneWorldLinks.h"

namespace SLV {

SceneWorldLinks gSceneWorldLinks;

}  // namespace SLV
