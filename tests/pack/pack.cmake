kv_add_gtest(test_pack LABEL pack
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PackTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StyleTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TzkButtonTest.cpp
  LIBS kv_pack
  ENV QT_QPA_PLATFORM=offscreen)
