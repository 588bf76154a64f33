# mev_add_form(target file.dfm...): converts text forms to binary at build time with mevform
# and embeds each in the target as a form resource named after the upper-cased class name of
# its root (TADDINMODULE). mevform runs on the build machine: the one in MEV_HOST_TOOLS_DIR
# when set; in the source tree the project's own target natively, and in cross builds one
# built natively from the tree; from the installed package its mevform, through
# CMAKE_CROSSCOMPILING_EMULATOR in cross builds.
include_guard(GLOBAL)

function(_mev_form_tool out_cmd out_dep)
  if(MEV_HOST_TOOLS_DIR)
    set(${out_cmd} ${MEV_HOST_TOOLS_DIR}/mevform PARENT_SCOPE)
    set(${out_dep} "" PARENT_SCOPE)
  elseif(TARGET mevAddIn::mevform)
    # The installed package's tool.
    set(tool $<TARGET_FILE:mevAddIn::mevform>)
    if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
      set(${out_cmd} ${CMAKE_CROSSCOMPILING_EMULATOR} ${tool} PARENT_SCOPE)
    elseif(CMAKE_CROSSCOMPILING)
      message(FATAL_ERROR "mevAddIn: this cross build cannot run the package's mevform; set "
                          "MEV_HOST_TOOLS_DIR to the bin folder of a native mevAddIn SDK")
    else()
      set(${out_cmd} ${tool} PARENT_SCOPE)
    endif()
    set(${out_dep} "" PARENT_SCOPE)
  elseif(NOT CMAKE_CROSSCOMPILING)
    set(${out_cmd} $<TARGET_FILE:mevform> PARENT_SCOPE)
    set(${out_dep} mevform PARENT_SCOPE)
  else()
    set(dir ${PROJECT_BINARY_DIR}/host-tools)
    if(NOT TARGET mev_host_tools)
      include(ExternalProject)
      ExternalProject_Add(mev_host_tools
        SOURCE_DIR ${MEV_SOURCE_DIR}
        BINARY_DIR ${dir}
        CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DMEV_BUILD_TESTS=OFF -DMEV_BUILD_BENCH=OFF
        # Configured again at every build (quick with a cache), so that folders that join the
        # tree later reach the native build too.
        BUILD_COMMAND ${CMAKE_COMMAND} ${dir}
        COMMAND ${CMAKE_COMMAND} --build ${dir} --target mevform
        INSTALL_COMMAND ""
        BUILD_ALWAYS ON
        BUILD_BYPRODUCTS ${dir}/bin/mevform)
    endif()
    set(${out_cmd} ${dir}/bin/mevform PARENT_SCOPE)
    set(${out_dep} mev_host_tools PARENT_SCOPE)
  endif()
endfunction()

function(mev_add_form target)
  _mev_form_tool(tool tool_dep)
  foreach(dfm ${ARGN})
    get_filename_component(src ${dfm} ABSOLUTE)
    get_filename_component(base ${dfm} NAME_WE)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/forms/${target})
    set(bin ${out}/${base}.bin)
    set(cpp ${out}/${base}_form.cpp)
    add_custom_command(OUTPUT ${bin} ${cpp}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
      COMMAND ${tool} txt2bin ${src} ${bin}
      COMMAND ${tool} bin2cpp ${bin} ${cpp}
      DEPENDS ${src} ${tool_dep}
      COMMENT "Form ${dfm}"
      VERBATIM)
    target_sources(${target} PRIVATE ${cpp})
  endforeach()
endfunction()
