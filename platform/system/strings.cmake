target_sources(kv_system PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/UnicodeString.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TEncoding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TMemoryStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TFileStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TStrings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TStreamReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SysUtils.cpp
)
