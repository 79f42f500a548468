// The application objects: created in a fixed order, each announced in the
// engine log, and destroyed in the shut-down order (not the reverse of
// creation). Every object is reached through its global instance pointer.
#pragma once

namespace SLV {

void CreateAppObjects();
void DestroyAppObjects();

}  // namespace SLV
