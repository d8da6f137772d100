kv_add_gtest(test_fmx LABEL fmx
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ComponentTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ControlTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FormTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FormFileTest.cpp
  LIBS kv_fmx Qt6::Widgets
  ENV QT_QPA_PLATFORM=offscreen)
target_include_directories(test_fmx PRIVATE ${PROJECT_SOURCE_DIR}/platform/fmx)
kv_add_styles(test_fmx)
