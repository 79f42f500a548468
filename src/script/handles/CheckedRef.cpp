/*
 * Puts the dead-object message for a class name on the given scene's dead path.
 */
#include "script/handles/CheckedRef.h"

#include "script/handles/Handles.h"

namespace SLV {

void ReportDeadReference(Scene* scene, const char* className)
{
    TakeDeadPath(scene, DeadObjectMessage(className));
}

}  // namespace SLV
