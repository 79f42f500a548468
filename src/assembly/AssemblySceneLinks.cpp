/*
 * Defines a global table of scene calls, each null at first.
 */
#include "assembly/AssemblySceneLinks.h"

namespace SLV {

AssemblySceneLinks gAssemblySceneLinks;

}  // namespace SLV
