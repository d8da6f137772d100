# The installer's pages and install run: the page chain's common base, the item processor, the installing
# and finish pages. The other pages join this library from their own fragment.
add_library(kv_installer STATIC)
target_include_directories(kv_installer PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(kv_installer PUBLIC kv_installer_core kv_fmx)
target_sources(kv_installer PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TWizardPage.cpp
)
# The item processor and the two last pages are made of the pack's controls and the library's dialogs.
target_link_libraries(kv_installer PUBLIC kv_util kv_pack)
target_sources(kv_installer PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ProcessItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit6.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit7.cpp
)
