list(APPEND VEXO_CORE_SOURCES platform/codepage.cpp)
list(APPEND VEXO_GUI_SOURCES platform/icon.cpp)
list(APPEND VEXO_CORE_SOURCES platform/secret_store.cpp)
list(APPEND VEXO_GUI_SOURCES platform/browser.cpp)
