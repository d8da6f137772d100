# The utility library's units with a user interface or a shell call: message boxes, the shortcut writer,
# the shell and dialog wrappers, the contact data and the about box.
add_library(kv_util STATIC
  ${CMAKE_CURRENT_LIST_DIR}/TMessageDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TShortcutMaker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShellWrappers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TAuthorInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TAboutBox.cpp)
target_include_directories(kv_util PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(kv_util PUBLIC kv_util_core kv_pack)
