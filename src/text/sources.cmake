list(APPEND VEXO_CORE_SOURCES
  text/account_key.cpp)
