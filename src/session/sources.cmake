list(APPEND VEXO_CORE_SOURCES
  session/records.cpp
  session/framing.cpp
  session/login_reply.cpp
  session/server_line.cpp)
list(APPEND VEXO_GUI_SOURCES
  session/connection.cpp
  session/input_framing.cpp
  session/dispatcher.cpp
  session/completion.cpp
  session/lists.cpp
  session/kept_selection.cpp
  session/input_line.cpp
  session/user_menu.cpp
  session/session_menu.cpp
  session/auto_login.cpp)
list(APPEND VEXO_CORE_SOURCES session/recent_names.cpp)
list(APPEND VEXO_CORE_SOURCES session/typed_commands.cpp session/account_settings.cpp)
list(APPEND VEXO_CORE_SOURCES session/chat_templates.cpp session/dispatch_rules.cpp)
