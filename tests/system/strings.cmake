kv_add_gtest(test_system LABEL system
  SOURCES
    UnicodeStringTest.cpp
    CrtTest.cpp
    SysUtilsTest.cpp
    EncodingTest.cpp
    StreamTest.cpp
    TStringsTest.cpp
  LIBS kv_system kv_test_support)
