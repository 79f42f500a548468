# Test sources of this folder. Keep one file per line.
set(SOURCES
  BrowserMessagesTest.cpp
  FallbackViewTest.cpp
  PageRequestsTest.cpp
)
