list(APPEND VEXO_CORE_SOURCES
  profile/whois_tokens.cpp)
list(APPEND VEXO_GUI_SOURCES
  profile/WhoisDialog.cpp)
