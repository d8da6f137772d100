# The payloads the setup program installs, and the licence texts.
#
# By default the build embeds samples it makes itself: the sample Kelvory program and the uninstaller
# built here, sample INI defaults and help, and the icon drawn by kv-draw-pictures (pictures.cmake).
# With KELVORY_PAYLOAD_DIR set, the real product's files are taken from that folder instead:
#   kelvory.exe    RESOURCE_1  the product's executable
#   kelvory.ini    RESOURCE_2  its INI defaults
#   kelvory.chm    RESOURCE_3  its compiled help
#   uninstall.exe  RESOURCE_4  its uninstaller
#   kelvory.ico    ICON_1      its icon (type RCICON)
set(KV_PAYLOADS_SOURCE ${CMAKE_CURRENT_LIST_DIR}/payloads)
# The sample program and the uninstaller land here (they are built whatever the payload folder says).
set(KV_PAYLOAD_PROGRAMS ${CMAKE_BINARY_DIR}/bin)
# Drawn by kv-draw-pictures (pictures.cmake).
set(KV_PRODUCT_ICON ${CMAKE_CURRENT_BINARY_DIR}/payloads/kelvory.ico)

if(KELVORY_PAYLOAD_DIR)
  foreach(payload kelvory.exe kelvory.ini kelvory.chm uninstall.exe kelvory.ico)
    if(NOT EXISTS ${KELVORY_PAYLOAD_DIR}/${payload})
      message(FATAL_ERROR "KELVORY_PAYLOAD_DIR: ${KELVORY_PAYLOAD_DIR}/${payload} is missing")
    endif()
  endforeach()
  kv_add_resource(kv_resources NAME RESOURCE_1 TYPE RT_RCDATA FILE ${KELVORY_PAYLOAD_DIR}/kelvory.exe)
  kv_add_resource(kv_resources NAME RESOURCE_2 TYPE RT_RCDATA FILE ${KELVORY_PAYLOAD_DIR}/kelvory.ini)
  kv_add_resource(kv_resources NAME RESOURCE_3 TYPE RT_RCDATA FILE ${KELVORY_PAYLOAD_DIR}/kelvory.chm)
  kv_add_resource(kv_resources NAME RESOURCE_4 TYPE RT_RCDATA FILE ${KELVORY_PAYLOAD_DIR}/uninstall.exe)
  kv_add_resource(kv_resources NAME ICON_1 TYPE RCICON FILE ${KELVORY_PAYLOAD_DIR}/kelvory.ico)
else()
  # The programs are embedded from their built files, so the resource follows every rebuild of them.
  foreach(program kelvory-sample kelvory-uninstall)
    set_source_files_properties(${KV_PAYLOAD_PROGRAMS}/${program} PROPERTIES GENERATED TRUE)
  endforeach()
  kv_add_resource(kv_resources NAME RESOURCE_1 TYPE RT_RCDATA FILE ${KV_PAYLOAD_PROGRAMS}/kelvory-sample)
  kv_add_resource(kv_resources NAME RESOURCE_2 TYPE RT_RCDATA FILE ${KV_PAYLOADS_SOURCE}/kelvory-sample.ini)
  kv_add_resource(kv_resources NAME RESOURCE_3 TYPE RT_RCDATA FILE ${KV_PAYLOADS_SOURCE}/kelvory-help-sample.chm)
  kv_add_resource(kv_resources NAME RESOURCE_4 TYPE RT_RCDATA FILE ${KV_PAYLOAD_PROGRAMS}/kelvory-uninstall)
  kv_add_resource(kv_resources NAME ICON_1 TYPE RCICON FILE ${KV_PRODUCT_ICON})
  add_dependencies(kv_resources kelvory-sample kelvory-uninstall)
endif()

# UTF-8 without a byte-order mark, CR LF line ends (kept so by .gitattributes).
kv_add_resource(kv_resources NAME RESOURCE_100 TYPE RT_RCDATA FILE ${KV_PAYLOADS_SOURCE}/licence-en.txt)
kv_add_resource(kv_resources NAME RESOURCE_101 TYPE RT_RCDATA FILE ${KV_PAYLOADS_SOURCE}/licence-es.txt)

# The uninstaller's core: the run without the dialog, so the tests can drive it.
add_library(kv_uninstall_core STATIC
  ${KV_PAYLOADS_SOURCE}/uninstaller/TRemovalScope.cpp
  ${KV_PAYLOADS_SOURCE}/uninstaller/TUninstaller.cpp)
target_include_directories(kv_uninstall_core PUBLIC ${KV_PAYLOADS_SOURCE}/uninstaller)
target_link_libraries(kv_uninstall_core PUBLIC kv_util_core kv_system)

# The sample Kelvory program (RESOURCE_1).
add_executable(kelvory-sample ${KV_PAYLOADS_SOURCE}/sample/KelvorySample.cpp)
target_link_libraries(kelvory-sample PRIVATE kv_fmx)
set_target_properties(kelvory-sample PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KV_PAYLOAD_PROGRAMS})

# The uninstaller (RESOURCE_4); its picture is embedded in pictures.cmake.
add_executable(kelvory-uninstall ${KV_PAYLOADS_SOURCE}/uninstaller/main.cpp)
target_link_libraries(kelvory-uninstall PRIVATE kv_uninstall_core kv_util kv_fmx)
set_target_properties(kelvory-uninstall PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KV_PAYLOAD_PROGRAMS})

# Both payload programs draw with the same style resources as the setup program. kv_add_styles comes
# from styles.cmake, which is included after this fragment: the calls wait for the end of the folder.
cmake_language(DEFER CALL kv_add_styles kelvory-sample)
cmake_language(DEFER CALL kv_add_styles kelvory-uninstall)
