kv_add_gtest(test_util_u3 LABEL util
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ColourConversionsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SelfDeleteBatchTest.cpp
  LIBS kv_util_core)
# A program of the emulated machine that calls the self-deleting batch; the tests install it with the
# machine's command interpreter.
add_executable(selfdelete_probe ${CMAKE_CURRENT_LIST_DIR}/SelfDeleteProbe.cpp)
target_link_libraries(selfdelete_probe PRIVATE kv_util_core)
add_dependencies(test_util_u3 selfdelete_probe kv_cmd)
target_compile_definitions(test_util_u3 PRIVATE
  KV_SELFDELETE_PROBE="$<TARGET_FILE:selfdelete_probe>"
  KV_CMD_PROGRAM="$<TARGET_FILE:kv_cmd>")
