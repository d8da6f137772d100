target_sources(kv_system PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CreateProcess.cpp
)
# The emulated machine's command interpreter; a machine gets it as C:\Windows\System32\cmd.exe.
add_executable(kv_cmd
  ${CMAKE_CURRENT_LIST_DIR}/programs/CommandInterpreter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/programs/BatchScript.cpp)
target_link_libraries(kv_cmd PRIVATE kv_system)
