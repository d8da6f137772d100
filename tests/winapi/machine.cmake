kv_add_gtest(test_winapi_machine LABEL winapi
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DriveMapTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EnvironmentTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CompareStringTest.cpp
  LIBS kv_system kv_test_support)
