kv_add_gtest(test_util LABEL util
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/XorStringsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextTestsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PathHelpersTest.cpp
  LIBS kv_util_core
  ENV LANG=en_US.UTF-8)
