kv_add_gtest(test_payloads LABEL installer
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/TRemovalScopeTest.cpp
  LIBS kv_uninstall_core kv_resources kv_system
  ENV QT_QPA_PLATFORM=offscreen)
