# Shaders are authored as files under src/platform/render/shaders and compiled into the program
# as string constants, so the binary needs nothing beside it at run time.
#
# Configure time: baize_embed_shaders(target dir) regenerates the header whenever a shader changes.
# Build time (cmake -P this file with OUT and FILES): writes the header.
if(CMAKE_SCRIPT_MODE_FILE)
  set(text "// Generated from the shader files at build time; edit those, not this.\n#pragma once\n\nnamespace engine::shaders {\n")
  string(REPLACE "|" ";" FILES "${FILES}")
  foreach(f ${FILES})
    get_filename_component(name ${f} NAME)
    string(MAKE_C_IDENTIFIER ${name} id)
    file(READ ${f} body)
    string(FIND "${body}" ")glsl\"" clash)
    if(NOT clash EQUAL -1)
      message(FATAL_ERROR "${f} contains the raw string's closing mark")
    endif()
    string(APPEND text "inline constexpr const char ${id}[] = R\"glsl(${body})glsl\";\n")
  endforeach()
  string(APPEND text "}  // namespace engine::shaders\n")
  file(WRITE ${OUT}.tmp "${text}")
  file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
  file(REMOVE ${OUT}.tmp)
  return()
endif()

function(baize_embed_shaders target dir)
  file(GLOB files CONFIGURE_DEPENDS ${dir}/*.vert ${dir}/*.frag ${dir}/*.glsl)
  set(out_dir ${CMAKE_BINARY_DIR}/generated/${target})
  set(out ${out_dir}/ShaderSources.h)
  string(REPLACE ";" "|" file_arg "${files}")
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} "-DFILES=${file_arg}" -P ${CMAKE_SOURCE_DIR}/cmake/EmbedShaders.cmake
    DEPENDS ${files} ${CMAKE_SOURCE_DIR}/cmake/EmbedShaders.cmake
    COMMENT "Embedding shaders into ${target}" VERBATIM)
  target_sources(${target} PRIVATE ${out})
  target_include_directories(${target} PRIVATE ${out_dir})
endfunction()
