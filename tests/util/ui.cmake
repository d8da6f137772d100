# A host program that the shell wrapper tests start through the shell stand-in.
add_executable(util_argv_recorder ${CMAKE_CURRENT_LIST_DIR}/ArgvRecorder.cpp)

kv_add_gtest(test_util_ui LABEL util
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/TMessageDialogTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TShortcutMakerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShellWrappersTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TAboutBoxTest.cpp
  LIBS kv_util kv_test_support_ui
  ENV QT_QPA_PLATFORM=offscreen LANG=en_US.UTF-8)
add_dependencies(test_util_ui util_argv_recorder)
target_compile_definitions(test_util_ui PRIVATE
  KV_ARGV_RECORDER="$<TARGET_FILE:util_argv_recorder>")

# The dialog wrappers show host dialogs; these tests answer them on a private X server.
add_executable(util_dialog_probe ${CMAKE_CURRENT_LIST_DIR}/DialogProbe.cpp)
target_link_libraries(util_dialog_probe PRIVATE kv_util)
kv_add_gtest(test_util_dialogs LABEL util
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DialogWrappersXTest.cpp
  LIBS kv_util_core kv_test_support)
add_dependencies(test_util_dialogs util_dialog_probe util_argv_recorder)
target_compile_definitions(test_util_dialogs PRIVATE
  KV_DIALOG_PROBE="$<TARGET_FILE:util_dialog_probe>"
  KV_ARGV_RECORDER="$<TARGET_FILE:util_argv_recorder>")
