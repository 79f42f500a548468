# Test sources of this folder. Keep one file per line.
set(SOURCES
  ScriptEditingMethodsTest.cpp
  EngineFileWatchersTest.cpp
  BootFileTest.cpp
  FrameClockTest.cpp
  SLVGameTest.cpp
  GameSoundsTest.cpp
  GameLoopTest.cpp
  GameObjectTest.cpp
  SceneScriptListsTest.cpp
  SceneEditorScriptsTest.cpp
  SceneScriptObjectTest.cpp
  EditModePagesTest.cpp
  EditModePageBindingsTest.cpp
  SceneHTMLElementsTest.cpp
  SceneSwitchingTest.cpp
  GameSceneFilesTest.cpp
  GameVideoTest.cpp
  GameMusicTest.cpp
  EditWindowFramesTest.cpp
  GameKeysTest.cpp
  EditHUDTest.cpp
  PendingActionsTest.cpp
  SceneFragmentsTest.cpp
  NavigationBarTest.cpp
  WindowDetachTest.cpp
  EditModeSwitchTest.cpp
  MaterialEditingTest.cpp
  EditorClipboardsTest.cpp
  DragDropTest.cpp
  LibraryReloadSchedulerTest.cpp
  BlueprintEditorLoadsTest.cpp
  ExtractAllTest.cpp
  WorkshopPublishingTest.cpp
)
# The shared game object holds set-up scenes: its programs run one at a time.
set(TEST_RESOURCE_LOCK game-object)
