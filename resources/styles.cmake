# The style resources WIN7STYLE to WIN11STYLE, each file embedded under its name in capitals.
# kv_add_styles(<target>) embeds them into a program that does not link kv_resources (the UI tests,
# formshot); a program without them draws its controls with the framework's plain built-in style.
set(KV_STYLE_DIR ${CMAKE_CURRENT_LIST_DIR}/styles CACHE INTERNAL "")
function(kv_add_styles target)
  foreach(style win7style win8style win10style win11style)
    string(TOUPPER ${style} name)
    kv_add_resource(${target} NAME ${name} TYPE RT_RCDATA FILE ${KV_STYLE_DIR}/${style}.style)
  endforeach()
endfunction()

kv_add_styles(kv_resources)
