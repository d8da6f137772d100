target_sources(kv_system PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CompareString.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DriveMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Environment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MachineFolders.cpp
)
