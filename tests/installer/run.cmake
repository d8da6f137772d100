kv_add_gtest(test_installer_run LABEL installer
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/RunTestMachine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WizardPageTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProcessItemTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InstallRunTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FinishPageTest.cpp
  LIBS kv_installer kv_resources kv_test_support
  ENV QT_QPA_PLATFORM=offscreen)
# Stands in for the installed product when the finish page starts it.
add_executable(installer_launch_probe ${CMAKE_CURRENT_LIST_DIR}/LaunchProbe.cpp)
add_dependencies(test_installer_run installer_launch_probe)
target_compile_definitions(test_installer_run PRIVATE KV_LAUNCH_PROBE="$<TARGET_FILE:installer_launch_probe>")
