target_sources(kv_system PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Process.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegistryHive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Resources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShellExecute.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShellLink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WinError.cpp
)
