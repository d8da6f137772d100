kv_add_gtest(test_payloads LABEL installer
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PayloadResourcesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TRemovalScopeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TUninstallerTest.cpp
  LIBS kv_uninstall_core kv_installer kv_resources kv_util kv_system kv_test_support
  ENV QT_QPA_PLATFORM=offscreen)
# The build embeds its own samples unless the real product's files are given.
if(NOT KELVORY_PAYLOAD_DIR)
  target_compile_definitions(test_payloads PRIVATE KELVORY_SAMPLE_PAYLOADS)
endif()
