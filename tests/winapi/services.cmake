kv_add_gtest(test_winapi LABEL winapi
  SOURCES
    RegistryTest.cpp
    ResourcesTest.cpp
    ShellLinkTest.cpp
  LIBS kv_system)
kv_add_resource(test_winapi NAME Test_Hello TYPE RT_RCDATA FILE data/hello.txt)
kv_add_resource(test_winapi NAME Test_Icon TYPE RCICON FILE data/icon.bin)
kv_add_resource(test_winapi NAME Test_Empty TYPE RT_RCDATA FILE data/empty.bin)
