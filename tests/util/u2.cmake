# Text helpers, wildcard matching and text-encoding detection; the memo loader needs the UI library.
if(TARGET kv_util)
  kv_add_gtest(test_util_text LABEL util
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/TextHelpersTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/WildcardMatchingTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/TextEncodingTest.cpp
    LIBS kv_util
    ENV QT_QPA_PLATFORM=offscreen LANG=en_US.UTF-8)
endif()
