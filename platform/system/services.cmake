target_sources(kv_system PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TRegistry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TResourceStream.cpp
)
