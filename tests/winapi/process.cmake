kv_add_gtest(test_winapi_process LABEL winapi
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CreateProcessTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BatchScriptTest.cpp
    ${PROJECT_SOURCE_DIR}/platform/winapi/programs/BatchScript.cpp
  LIBS kv_system kv_test_support)
add_dependencies(test_winapi_process kv_cmd)
target_compile_definitions(test_winapi_process PRIVATE KV_CMD_PROGRAM="$<TARGET_FILE:kv_cmd>")
