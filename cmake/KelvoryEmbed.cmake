# kv_add_resource(<target> NAME <name> TYPE <type> FILE <path>)
# Embeds a file into <target> with the assembler's .incbin and records it in the resource table that
# Resources.cpp walks (the linker section kv_resource_table, bounded by __start_/__stop_ symbols). TYPE is
# RT_RCDATA, a number, or a named type such as RCICON. Link the resources into the final program or into
# an OBJECT library so the linker keeps them.
function(kv_add_resource target)
  cmake_parse_arguments(ARG "" "NAME;TYPE;FILE" "" ${ARGN})
  if(NOT ARG_NAME MATCHES "^[A-Za-z0-9_.-]+$")
    message(FATAL_ERROR "kv_add_resource: resource name '${ARG_NAME}' must be letters, digits, _ . -")
  endif()
  if(ARG_TYPE STREQUAL "RT_RCDATA")
    set(KV_RES_TYPE_ID 10)
    set(KV_RES_TYPE_NAME "")
  elseif(ARG_TYPE MATCHES "^[0-9]+$")
    set(KV_RES_TYPE_ID ${ARG_TYPE})
    set(KV_RES_TYPE_NAME "")
  elseif(ARG_TYPE MATCHES "^[A-Za-z0-9_]+$")
    set(KV_RES_TYPE_ID 0)
    set(KV_RES_TYPE_NAME "${ARG_TYPE}")
  else()
    message(FATAL_ERROR "kv_add_resource: resource type '${ARG_TYPE}' is not RT_RCDATA, a number or a name")
  endif()
  get_filename_component(file "${ARG_FILE}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  if(file MATCHES "[\"\\\\\n]")
    message(FATAL_ERROR "kv_add_resource: the path '${file}' cannot be named in an .incbin directive")
  endif()
  string(MAKE_C_IDENTIFIER "${target}_${ARG_TYPE}_${ARG_NAME}" KV_RES_ID)
  set(KV_RES_NAME "${ARG_NAME}")
  set(KV_RES_FILE "${file}")
  set(asm "${CMAKE_CURRENT_BINARY_DIR}/kv_resources/${KV_RES_ID}.S")
  # The payload starts and ends on page boundaries so that the pages it occupies hold nothing else: the
  # extraction releases them with madvise once written.
  file(CONFIGURE OUTPUT "${asm}" @ONLY CONTENT [=[
  .section .rodata.kv_res.@KV_RES_ID@,"a",@progbits
  .balign 4096
kv_res_@KV_RES_ID@_begin:
  .incbin "@KV_RES_FILE@"
kv_res_@KV_RES_ID@_end:
  .balign 4096

  .section .rodata.kv_res_names,"a",@progbits
kv_res_@KV_RES_ID@_name:
  .asciz "@KV_RES_NAME@"
kv_res_@KV_RES_ID@_type:
  .asciz "@KV_RES_TYPE_NAME@"

  .section kv_resource_table,"aw",@progbits
  .balign 8
  .quad kv_res_@KV_RES_ID@_name
  .quad @KV_RES_TYPE_ID@
  .quad kv_res_@KV_RES_ID@_type
  .quad kv_res_@KV_RES_ID@_begin
  .quad kv_res_@KV_RES_ID@_end

  .section .note.GNU-stack,"",@progbits
]=])
  set_source_files_properties("${asm}" PROPERTIES OBJECT_DEPENDS "${file}")
  # Listing the payload as a source too makes a payload generated in this folder exist before assembly.
  target_sources(${target} PRIVATE "${asm}" "${file}")
endfunction()

# kv_add_styles(<target>): embeds the style resources WIN7STYLE to WIN11STYLE (resources/styles). A
# program without them draws its controls with the framework's plain built-in style.
function(kv_add_styles target)
  foreach(style win7style win8style win10style win11style)
    string(TOUPPER ${style} name)
    kv_add_resource(${target} NAME ${name} TYPE RT_RCDATA FILE ${PROJECT_SOURCE_DIR}/resources/styles/${style}.style)
  endforeach()
endfunction()

# kv_add_picture(<target> NAME <name> FILE <file>): embeds one of the pictures drawn at build time
# (resources/pictures) as RT_RCDATA.
function(kv_add_picture target)
  cmake_parse_arguments(ARG "" "NAME;FILE" "" ${ARGN})
  kv_add_resource(${target} NAME ${ARG_NAME} TYPE RT_RCDATA FILE ${PROJECT_BINARY_DIR}/resources/pictures/${ARG_FILE})
  add_dependencies(${target} kv_pictures)
endfunction()

# kv_add_product_icon(<target>): embeds the product icon drawn at build time (resources/pictures) as
# ICON_1, the icon of the program's windows.
function(kv_add_product_icon target)
  kv_add_resource(${target} NAME ICON_1 TYPE RCICON FILE ${PROJECT_BINARY_DIR}/resources/pictures/kelvory.ico)
  add_dependencies(${target} kv_pictures)
endfunction()

# kv_ship_program(<target> <file name>): after every link, the program as the setup program ships it:
# stripped of symbols and debugging data, at ${PROJECT_BINARY_DIR}/payloads/<file name>. Whatever the
# preset, an installation then writes only what runs.
function(kv_ship_program target name)
  set(shipped ${PROJECT_BINARY_DIR}/payloads/${name})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/payloads
    COMMAND ${CMAKE_STRIP} --strip-all -o ${shipped} $<TARGET_FILE:${target}>
    BYPRODUCTS ${shipped}
    VERBATIM)
endfunction()

# kv_add_machine_programs(<target>): embeds the programs a machine's layout places (the command
# interpreter, as C:\Windows\System32\cmd.exe), for a program that lays out machines of its own: the
# setup program, the uninstaller, and the tests that start a batch on a machine the program laid out.
function(kv_add_machine_programs target)
  kv_add_resource(${target} NAME KV_CMD_EXE TYPE RT_RCDATA FILE ${PROJECT_BINARY_DIR}/payloads/cmd.exe)
  add_dependencies(${target} kv_cmd)
endfunction()
