# End-to-end runs of the built setup program on a private X server (Xvfb), driven by key presses through
# xdotool.
kv_add_gtest(test_e2e LABEL e2e
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/WizardE2e.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WizardE2eTest.cpp
  LIBS kv_util_core kv_test_support)
add_dependencies(test_e2e kelvory-setup)
target_compile_definitions(test_e2e PRIVATE
  KV_SETUP_PROGRAM="$<TARGET_FILE:kelvory-setup>"
  KV_E2E_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/e2e-screenshots"
  KV_LICENCE_EN="${PROJECT_SOURCE_DIR}/resources/payloads/licence-en.txt"
  KV_LICENCE_ES="${PROJECT_SOURCE_DIR}/resources/payloads/licence-es.txt")
