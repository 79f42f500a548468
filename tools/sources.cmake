set(SOURCES
  make_icons.cpp
  make_font.cpp
  make_skin.cpp
  make_materials.cpp
  make_hud.cpp
  make_demo_scene.cpp
)
