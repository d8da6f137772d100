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
