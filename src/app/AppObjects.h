// The application objects: created in a fixed order, each announced in the
// engine log, and destroyed in the shut-down order (not the reverse of
// creation). Every object is reached through its global instance pointer.
#pragma once

namespace SLV {

void CreateAppObjects();
// Stops the folder watchers, deletes every object (each announced in the
// engine log), stops the thread pools last and quits SDL.
void DestroyAppObjects();
// Logs one line when scripts still hold particle-system handles; true then.
bool ReportLeakedScriptHandles();

}  // namespace SLV
