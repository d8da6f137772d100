# Text helpers and wildcard matching (no user interface); the text-encoding unit fills a memo, so it
# joins the UI library, which ui.cmake defines before this fragment.
target_sources(kv_util_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TextHelpers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WildcardMatching.cpp)
if(TARGET kv_util)
  target_sources(kv_util PRIVATE ${CMAKE_CURRENT_LIST_DIR}/TextEncoding.cpp)
endif()
