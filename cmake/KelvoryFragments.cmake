# kv_include_fragments(): include every *.cmake file of the current source folder, in name order, so that
# several units of one folder can each keep their own build list.
macro(kv_include_fragments)
  file(GLOB _kv_fragments CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  list(SORT _kv_fragments)
  foreach(_kv_fragment IN LISTS _kv_fragments)
    include(${_kv_fragment})
  endforeach()
endmacro()
