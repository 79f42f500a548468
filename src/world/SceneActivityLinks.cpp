/*
 * Defines the program-wide activity hook table; its hooks start null.
 */
#include "world/SceneActivityLinks.h"

namespace SLV {

SceneActivityLinks gSceneActivityLinks;

}  // namespace SLV
