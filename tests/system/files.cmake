kv_add_gtest(test_system_files LABEL system
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/FilesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/IOUtilsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RegExTest.cpp
  LIBS kv_system)
