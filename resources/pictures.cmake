# The pages' pictures and the product icon, drawn at build time by our own tool. The icon's path,
# KV_PRODUCT_ICON, is set in payloads.cmake, which is included first.
add_executable(kv-draw-pictures ${CMAKE_CURRENT_LIST_DIR}/pictures/DrawPictures.cpp)
target_link_libraries(kv-draw-pictures PRIVATE Qt6::Gui)
set_target_properties(kv-draw-pictures PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/tools)

set(KV_PICTURES_DIR ${CMAKE_CURRENT_BINARY_DIR}/pictures)
# Resource name and file of each picture; the pages load them by these names.
set(KV_PICTURES
  PICTURE_INSTALLER_ICON installer-icon-32.png
  PICTURE_ALL_USERS all-users-256.png
  PICTURE_ME_ONLY me-only-128.png
  PICTURE_ABOUT about-128.png
  PICTURE_FINISH finish-128.png
  PICTURE_UNINSTALL uninstall-128.png)
set(KV_PICTURE_FILES "")
foreach(index RANGE 1 11 2)
  list(GET KV_PICTURES ${index} picture)
  list(APPEND KV_PICTURE_FILES ${KV_PICTURES_DIR}/${picture})
endforeach()

# The tool runs in the sanitizer build too; Qt's caches are not leaks of ours.
add_custom_command(
  OUTPUT ${KV_PICTURE_FILES} ${KV_PRODUCT_ICON}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KV_PICTURES_DIR} ${CMAKE_CURRENT_BINARY_DIR}/payloads
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:kv-draw-pictures> ${KV_PICTURES_DIR} ${KV_PRODUCT_ICON}
  DEPENDS kv-draw-pictures
  COMMENT "Drawing the pictures and the product icon"
  VERBATIM)

foreach(index RANGE 0 10 2)
  math(EXPR file_index "${index} + 1")
  list(GET KV_PICTURES ${index} name)
  list(GET KV_PICTURES ${file_index} picture)
  kv_add_resource(kv_resources NAME ${name} TYPE RT_RCDATA FILE ${KV_PICTURES_DIR}/${picture})
endforeach()

# The uninstaller is a program of its own and carries the picture of its question itself.
kv_add_resource(kelvory-uninstall NAME PICTURE_UNINSTALL TYPE RT_RCDATA FILE ${KV_PICTURES_DIR}/uninstall-128.png)
