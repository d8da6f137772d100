# The first six wizard pages, the start-up and the setup program itself.
target_link_libraries(kv_installer PUBLIC kv_util kv_pack)
target_sources(kv_installer PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Unit1.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit3.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit4.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit5.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KelvorySetup.cpp
)

# Every resource (payloads, licences, pictures, form files) is linked into the program.
add_executable(kelvory-setup ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(kelvory-setup PRIVATE kv_installer kv_resources)
