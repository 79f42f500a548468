// The tables through which particle systems ask the owners above them; each
// owner fills its own in.
#include "particles/PSLinks.h"

namespace SLV {

PSMOLinks gPSMOLinks;
PSAssemblyLinks gPSAssemblyLinks;
PSControllerLinks gPSControllerLinks;
PSSceneLinks gPSSceneLinks;

}  // namespace SLV
