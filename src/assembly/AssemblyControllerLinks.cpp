/*
 * Defines the single shared link table, its camera entry null until filled.
 */
#include "assembly/AssemblyControllerLinks.h"

namespace SLV {

AssemblyControllerLinks gAssemblyControllerLinks;

}  // namespace SLV
