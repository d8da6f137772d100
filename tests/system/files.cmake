# Started by the Params tests with known arguments.
add_executable(system_params_child ${CMAKE_CURRENT_LIST_DIR}/ParamsChild.cpp)
target_link_libraries(system_params_child PRIVATE kv_system)

kv_add_gtest(test_system_files LABEL system
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/FilesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/IOUtilsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RegExTest.cpp
  LIBS kv_system kv_test_support)
add_dependencies(test_system_files system_params_child)
target_compile_definitions(test_system_files PRIVATE KV_PARAMS_CHILD="$<TARGET_FILE:system_params_child>")
