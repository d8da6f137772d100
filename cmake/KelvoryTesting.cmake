include(GoogleTest)

# kv_add_gtest(<name> LABEL <label> SOURCES ... [LIBS ...] [ENV VAR=value ...])
# One GoogleTest program per layer; every test case becomes a CTest test carrying the layer's label. Every
# source sees tests/support/TextPrinters.h first, so a failing comparison of texts prints the texts.
# A test file is mostly the GoogleTest and Qt headers it includes, so the files are compiled a few at a
# time as one (a unity build): that more than halves the time the tests take to build. Files of a batch
# share their anonymous namespace, so a helper name two of them define fails to compile rather than mix;
# GCC's warning that a fixture's base type then comes from an included file is off, as it says nothing
# here.
#
# Every program also gets tests/support/TestMachineRoot.cpp: a machine folder of its own unless SETUP_ROOT
# names one, so that no test touches the host's or the user's machine.
#
# With AS_ORDINARY_USER the whole program also runs as one more CTest test as an ordinary user, when the
# tests run as root: the file functions behave differently with root's rights, and both ways are tested.
function(kv_add_gtest name)
  cmake_parse_arguments(ARG "AS_ORDINARY_USER" "LABEL" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/TestMachineRoot.cpp)
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6)
  set_source_files_properties(${PROJECT_SOURCE_DIR}/tests/support/TestMachineRoot.cpp
    TARGET_DIRECTORY ${name} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main ${ARG_LIBS})
  target_compile_options(${name} PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:-include ${PROJECT_SOURCE_DIR}/tests/support/TextPrinters.h>)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT "${ARG_ENV}" TIMEOUT 300)
  if(ARG_AS_ORDINARY_USER)
    add_test(NAME ${name}.AsOrdinaryUser
      COMMAND bash ${PROJECT_SOURCE_DIR}/tests/support/as-ordinary-user.sh $<TARGET_FILE:${name}>)
    set_tests_properties(${name}.AsOrdinaryUser PROPERTIES
      LABELS ${ARG_LABEL} ENVIRONMENT "${ARG_ENV}" TIMEOUT 600 SKIP_RETURN_CODE 77)
  endif()
endfunction()

# kv_add_bench(<name> SOURCES ... [LIBS ...]): a Google Benchmark program in build/bin.
function(kv_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_LIBS})
endfunction()
