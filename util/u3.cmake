target_sources(kv_util_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ColourConversions.cpp
)
target_sources(kv_util_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SelfDeleteBatch.cpp
)
