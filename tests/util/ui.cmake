if(TARGET kv_util)
  # A host program that the shell wrapper tests start through the shell stand-in.
  add_executable(util_argv_recorder ${CMAKE_CURRENT_LIST_DIR}/ArgvRecorder.cpp)

  kv_add_gtest(test_util_ui LABEL util
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/TMessageDialogTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/TShortcutMakerTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/ShellWrappersTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/TAboutBoxTest.cpp
    LIBS kv_util
    ENV QT_QPA_PLATFORM=offscreen LANG=en_US.UTF-8)
  add_dependencies(test_util_ui util_argv_recorder)
  target_compile_definitions(test_util_ui PRIVATE
    KV_ARGV_RECORDER="$<TARGET_FILE:util_argv_recorder>")
endif()

# The dialog wrappers show host dialogs; these tests answer them on a private X server.
if(TARGET kv_util AND EXISTS ${PROJECT_SOURCE_DIR}/tests/e2e/XDriver.cpp)
  pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
  add_executable(util_dialog_probe ${CMAKE_CURRENT_LIST_DIR}/DialogProbe.cpp)
  target_link_libraries(util_dialog_probe PRIVATE kv_util)
  set(kv_e2e_dir ${PROJECT_SOURCE_DIR}/tests/e2e)
  kv_add_gtest(test_util_dialogs LABEL util
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/DialogWrappersXTest.cpp
      ${kv_e2e_dir}/HostProcess.cpp
      ${kv_e2e_dir}/XvfbServer.cpp
      ${kv_e2e_dir}/XDriver.cpp
      ${kv_e2e_dir}/MachineFiles.cpp
    LIBS PkgConfig::X11 kv_util_core)
  target_include_directories(test_util_dialogs PRIVATE ${kv_e2e_dir})
  add_dependencies(test_util_dialogs util_dialog_probe util_argv_recorder)
  target_compile_definitions(test_util_dialogs PRIVATE
    KV_DIALOG_PROBE="$<TARGET_FILE:util_dialog_probe>"
    KV_ARGV_RECORDER="$<TARGET_FILE:util_argv_recorder>")
endif()
