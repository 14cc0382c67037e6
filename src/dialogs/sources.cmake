list(APPEND VEXO_GUI_SOURCES
  dialogs/InfoDialog.cpp
  dialogs/InputDialog.cpp
  dialogs/refit_when_shown.cpp)
