/*
 * Holds one process-wide hooks pointer that starts at a do-nothing object and is never null.
 */
#include "world/SceneEditorHooks.h"

namespace SLV {

namespace {

SceneEditorHooks gNoEditor;
SceneEditorHooks* gHooks = &gNoEditor;

}  // namespace

SceneEditorHooks& GetSceneEditorHooks() { return *gHooks; }

void SetSceneEditorHooks(SceneEditorHooks* hooks) { gHooks = hooks ? hooks : &gNoEditor; }

}  // namespace SLV
