# The list of string pairs (with its debug window) and the tree-view helpers; named to follow ui.cmake,
# which makes kv_util.
target_sources(kv_util PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TNqTwoStringList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TreeViewHelpers.cpp)
