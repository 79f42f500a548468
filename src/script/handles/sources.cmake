# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  CheckedRef.cpp
  ControllerWrapInput.cpp
  ControllerWrapLinks.cpp
  ControllerWrapMenu.cpp
  ControllerWrapState.cpp
  ControllerWrapStocks.cpp
  Handles.cpp
  MOsSetRef.cpp
  PSEmissionCalls.cpp
  PSEmitterCalls.cpp
  PSGlowTrailCalls.cpp
  PSLooksCalls.cpp
  PSMotionCalls.cpp
  PSSoundCalls.cpp
  PSTreeCalls.cpp
)
