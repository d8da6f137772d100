# The form files of the first six wizard pages, embedded under the class name in capitals.
foreach(form TFORM1 TFORM2 TFORM3 TFORM4 TFORM5 TFORM6)
  kv_add_resource(kv_resources NAME ${form} TYPE RT_RCDATA FILE ${CMAKE_CURRENT_LIST_DIR}/forms/${form}.fmx)
endforeach()
