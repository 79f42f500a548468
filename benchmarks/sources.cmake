# One benchmark program per file: bench_<what>.cpp
set(SOURCES
  bench_kernels.cpp
  bench_renderer.cpp
  bench_texture_paint.cpp
  bench_pictures.cpp
  bench_meshes.cpp
  bench_polygon.cpp
  bench_audio.cpp
  bench_sounds.cpp
  bench_lua.cpp
  bench_mo_step.cpp
  bench_grid.cpp
  bench_physics.cpp
  bench_scene.cpp
)
