list(APPEND VEXO_GUI_SOURCES
  mainwindow/MainFrame.cpp
  mainwindow/config.cpp
  mainwindow/menus.cpp
  mainwindow/chat_writer.cpp
  mainwindow/chat_history.cpp
  mainwindow/waiting_lines.cpp
  mainwindow/chat_colour.cpp
  mainwindow/settings_menu.cpp
  mainwindow/language.cpp
  mainwindow/help_menu.cpp)
list(APPEND VEXO_CORE_SOURCES mainwindow/chat_export.cpp mainwindow/path_proposal.cpp
  mainwindow/manual_colour.cpp)
