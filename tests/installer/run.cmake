kv_add_gtest(test_installer_run LABEL installer
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/RunTestMachine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WizardPageTest.cpp
  LIBS kv_installer
  ENV QT_QPA_PLATFORM=offscreen)
