kv_add_gtest(test_util_u3 LABEL util
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ColourConversionsTest.cpp
  LIBS kv_util_core)
