add_executable(kv_record_args RecordArgs.cpp)

kv_add_gtest(test_winapi LABEL winapi
  SOURCES
    RegistryTest.cpp
    ResourcesTest.cpp
    ShellExecuteTest.cpp
    ShellLinkTest.cpp
  LIBS kv_system kv_test_support)
target_compile_definitions(test_winapi PRIVATE KV_RECORD_ARGS="$<TARGET_FILE:kv_record_args>")
add_dependencies(test_winapi kv_record_args)
kv_add_resource(test_winapi NAME Test_Hello TYPE RT_RCDATA FILE data/hello.txt)
kv_add_resource(test_winapi NAME Test_Icon TYPE RCICON FILE data/icon.bin)
kv_add_resource(test_winapi NAME Test_Empty TYPE RT_RCDATA FILE data/empty.bin)
