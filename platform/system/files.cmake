target_sources(kv_system PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/IOUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StrCompare.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SysUtilsFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TRegEx.cpp
)
