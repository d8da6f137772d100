kv_add_gtest(test_installer_settings LABEL installer
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/SetupSettingsTest.cpp
  LIBS kv_installer_core)
