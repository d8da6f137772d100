# The form files of the installing and finish pages.
kv_add_resource(kv_resources NAME TFORM7 TYPE RT_RCDATA FILE ${CMAKE_CURRENT_LIST_DIR}/forms/TFORM7.fmx)
kv_add_resource(kv_resources NAME TFORM8 TYPE RT_RCDATA FILE ${CMAKE_CURRENT_LIST_DIR}/forms/TFORM8.fmx)
