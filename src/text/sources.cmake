list(APPEND VEXO_CORE_SOURCES
  text/account_key.cpp
  text/colour.cpp
  text/chat_line.cpp
  text/log_utf8.cpp
  text/word_breaks.cpp
  text/stored_password.cpp)
list(APPEND VEXO_GUI_SOURCES
  text/colour_wx.cpp)
