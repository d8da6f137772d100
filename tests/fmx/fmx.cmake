find_package(Qt6 REQUIRED COMPONENTS Test)
kv_add_gtest(test_fmx LABEL fmx
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AccessKeyTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ComponentTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ControlTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FormTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FormFileTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FormResourceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TApplicationTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TBitmapTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TDialogServiceSyncTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TPlatformServicesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TStyleManagerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextSettingsTest.cpp
  LIBS kv_fmx Qt6::Widgets Qt6::Test
  ENV QT_QPA_PLATFORM=offscreen)
target_include_directories(test_fmx PRIVATE ${PROJECT_SOURCE_DIR}/platform/fmx)
# The style resources and a small form file, embedded as a program embeds them.
kv_add_styles(test_fmx)
kv_add_resource(test_fmx NAME TFMXTESTFORM TYPE RT_RCDATA FILE ${CMAKE_CURRENT_LIST_DIR}/forms/TFMXTESTFORM.fmx)
