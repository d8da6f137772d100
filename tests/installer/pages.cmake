kv_add_gtest(test_installer_pages LABEL installer
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/RunTestMachine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PagesTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PagesTestMain.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Unit1Test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Unit2Test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Unit3Test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Unit4Test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Unit5Test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KelvorySetupTest.cpp
  LIBS kv_installer kv_resources kv_test_support
  ENV QT_QPA_PLATFORM=offscreen LC_ALL=en_US.UTF-8)
