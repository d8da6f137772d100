include(GoogleTest)

# kv_add_gtest(<name> LABEL <label> SOURCES ... [LIBS ...] [ENV VAR=value ...])
# One GoogleTest program per layer; every test case becomes a CTest test carrying the layer's label. Every
# source sees tests/support/TextPrinters.h first, so a failing comparison of texts prints the texts.
function(kv_add_gtest name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main ${ARG_LIBS})
  target_compile_options(${name} PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:-include ${PROJECT_SOURCE_DIR}/tests/support/TextPrinters.h>)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT "${ARG_ENV}" TIMEOUT 300)
endfunction()

# kv_add_bench(<name> SOURCES ... [LIBS ...]): a Google Benchmark program in build/bin.
function(kv_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_LIBS})
endfunction()
