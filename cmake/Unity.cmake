# Unity sources for the check builds (ThreadSanitizer, fuzzing): a few big
# translation units parse the common headers once instead of once per file.
# The generated files include the sources by their path below the source root
# (found through -I<root>), so their text is the same in every clone and the
# compiler cache still hits in a clone in another folder.
#
# slv_unity_sources(<out-var> <batch-size> <name> <source paths relative to the root>...)

# Sources that keep a file of their own: each shares a file-local name (in an
# anonymous namespace) with another source, which in one unity file would
# clash; and files that define a library's implementation macros. One of each
# clashing pair is enough; a name here that no longer
# exists is harmless. A check build that fails with "redefinition of
# '...{anonymous}::...'" names the next file to add.
set(SLV_UNITY_ALONE
  Controller.cpp
  SceneHolograms.cpp
  BlueprintUndo.cpp
  LuaSound.cpp
  Radar.cpp
  SceneDayLight.cpp
  ActivityBlueprint.cpp
  ActivityBlueprintDisplay.cpp
  ActivityBlueprintRecord.cpp
  ActivityRecord.cpp
  ActivityScript.cpp
  SceneDisplayOffsets.cpp
  AssemblyMounting.cpp
  AssemblyPhysics.cpp
  AssemblyQueries.cpp
  AssemblyServices.cpp
  AssemblyTargets.cpp
  LuaAssembly.cpp
  LuaAssemblyParts.cpp
  LuaHandles.cpp
  LuaController.cpp
  Vector.cpp
  PolygonBreak.cpp
  LayerList.cpp
  LuaScene.cpp
  SceneUpdate.cpp
  VectorStreamSSE2.cpp
  SteamController.cpp
  GLRenderComMesh.cpp
  GLRenderComTexture.cpp
  MeshPanels.cpp
  MeshPolygon.cpp
  MeshQuads.cpp
  TextureMan.cpp
  StbImpl.cpp
  File.cpp
  PolygonDeform.cpp
  PolygonQueries.cpp
  PolygonTables.cpp
  MOContactStages.cpp
  MOMotion.cpp
  MOPairsAndMeshes.cpp
  Joint.cpp
  JointSolve.cpp
  MOIslands.cpp
  MOStep.cpp
  MOResponse.cpp
  MOState.cpp
  Light.cpp
  LightRays.cpp
  DayLightAnim.cpp
  LightRecord.cpp
  PSVertices.cpp
  TOQuad.cpp
  PictureShape.cpp
  TextureMaskCache.cpp
  TO.cpp
  TORecord.cpp
  TOGeometry.cpp
  Water.cpp
  Camera.cpp
  SceneFields.cpp
  LayerDraw.cpp
  LightDraw.cpp
  LightEditing.cpp
  ControllerInput.cpp
  ScenePlayersInput.cpp
  SceneServices.cpp
  DrawHelpers.cpp
  WorldDraw.cpp
  LoadingScreen.cpp
)

function(slv_unity_sources out batch name)
  set(result "")
  set(content "")
  set(count 0)
  set(index 0)
  foreach(src ${ARGN})
    get_filename_component(base ${src} NAME)
    if(base IN_LIST SLV_UNITY_ALONE)
      list(APPEND result ${src})
      continue()
    endif()
    string(APPEND content "#include \"${src}\"\n")
    math(EXPR count "${count} + 1")
    if(count EQUAL batch)
      set(file ${CMAKE_BINARY_DIR}/unity/${name}_${index}.cpp)
      file(CONFIGURE OUTPUT ${file} CONTENT "${content}" @ONLY)
      list(APPEND result ${file})
      set(content "")
      set(count 0)
      math(EXPR index "${index} + 1")
    endif()
  endforeach()
  if(count GREATER 0)
    set(file ${CMAKE_BINARY_DIR}/unity/${name}_${index}.cpp)
    file(CONFIGURE OUTPUT ${file} CONTENT "${content}" @ONLY)
    list(APPEND result ${file})
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()
