# Sources of this folder, relative to it. Keep one file per line.
set(SOURCES
  BrowserMessages.cpp
  BrowserProcess.cpp
  BrowserProfile.cpp
  DomKeys.cpp
  FrameDecoder.cpp
  HtmlSystem.cpp
  HtmlView.cpp
  ResourceHandler.cpp
)
