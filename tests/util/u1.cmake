# The list of string pairs and the tree-view helpers.
kv_add_gtest(test_util_pairs_trees LABEL util
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/TNqTwoStringListTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TreeViewHelpersTest.cpp
  LIBS kv_util kv_test_support_ui
  ENV QT_QPA_PLATFORM=offscreen LANG=en_US.UTF-8)
