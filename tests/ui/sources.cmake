# Test sources of this folder. Keep one file per line.
set(SOURCES
  CoherentUIViewTest.cpp
  EditPageTrafficTest.cpp
  EditWindowTest.cpp
  EditWindowManTest.cpp
  EditWindowDrawTest.cpp
  EdyPagesTest.cpp
  EdyPanelPageTest.cpp
  MasterPanelPageTest.cpp
  LibraryPagesTest.cpp
  FileResourceHandlerTest.cpp
  UIInputTest.cpp
  UIViewRendererTest.cpp
)
# One headless browser at a time on the machine.
set(TEST_RESOURCE_LOCK browser)
