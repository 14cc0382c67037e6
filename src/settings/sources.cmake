# The settings file's format engine: pure, no window.
list(APPEND VEXO_CORE_SOURCES
  settings/settings_store.cpp
  settings/settings_store_lines.cpp
  settings/settings_escapes.cpp
  settings/settings_reading_index.cpp)
