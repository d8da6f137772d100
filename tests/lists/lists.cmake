kv_add_gtest(test_lists LABEL lists
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/TLinkedListTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TLinkedListModelTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TInstallItemListTest.cpp
  LIBS kv_util_core
  ENV LANG=en_US.UTF-8)
