# Test sources of this folder. Keep one file per line.
set(SOURCES
  BrowserMessagesTest.cpp
  BrowserProfileTest.cpp
  DomKeysTest.cpp
  FallbackViewTest.cpp
  FrameDecoderTest.cpp
  PageRequestsTest.cpp
)
