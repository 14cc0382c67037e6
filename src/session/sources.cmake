list(APPEND VEXO_CORE_SOURCES)
list(APPEND VEXO_GUI_SOURCES
  session/connection.cpp
  session/input_framing.cpp
  session/dispatcher.cpp
  session/completion.cpp
  session/lists.cpp
  session/input_line.cpp
  session/user_menu.cpp
  session/session_menu.cpp
  session/auto_login.cpp)
list(APPEND VEXO_CORE_SOURCES session/recent_names.cpp)
