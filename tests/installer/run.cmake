# The installer's own units are compiled into the test program, so a page that another unit is half-way
# through does not stop these tests.
set(kv_installer_run_units
  ${PROJECT_SOURCE_DIR}/installer/TWizardPage.cpp
  ${PROJECT_SOURCE_DIR}/installer/ProcessItem.cpp
  ${PROJECT_SOURCE_DIR}/installer/Unit6.cpp
  ${PROJECT_SOURCE_DIR}/installer/Unit7.cpp)
if(TARGET kv_util)
kv_add_gtest(test_installer_run LABEL installer
  SOURCES
    ${kv_installer_run_units}
    ${CMAKE_CURRENT_LIST_DIR}/RunTestMachine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WizardPageTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProcessItemTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InstallRunTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FinishPageTest.cpp
  LIBS kv_installer_core kv_util kv_pack kv_resources
  ENV QT_QPA_PLATFORM=offscreen)
target_include_directories(test_installer_run PRIVATE ${PROJECT_SOURCE_DIR}/installer)
# Stands in for the installed product when the finish page starts it.
add_executable(installer_launch_probe ${CMAKE_CURRENT_LIST_DIR}/LaunchProbe.cpp)
add_dependencies(test_installer_run installer_launch_probe)
target_compile_definitions(test_installer_run PRIVATE KV_LAUNCH_PROBE="$<TARGET_FILE:installer_launch_probe>")
endif()
