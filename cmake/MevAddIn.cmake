# mev_add_addin(NAME SOURCES src... [FORMS form.dfm...] [LIBS lib...] [VERSION x.y.z]
#               [DESCRIPTION text]): an add-in, an in-process COM server library whose only
# exports are the four entry points (MEV_ADDIN or MEV_COM_SERVER_ENTRY_POINTS in one of its
# sources). It links the framework, which brings its headers and C++20; its forms are embedded
# as form resources. On Windows the DLL carries a version resource with VERSION (by default
# the calling project's version) and DESCRIPTION.
#
# The same file serves the source tree and the installed package: it finds the framework as
# mevAddIn::framework and the form tool through MevForms.cmake beside it.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/MevForms.cmake)

set(_MEV_ADDIN_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

function(_mev_addin_version_resource name version description)
  string(REGEX MATCHALL "[0-9]+" parts "${version}")
  list(APPEND parts 0 0 0 0)
  list(GET parts 0 mev_v1)
  list(GET parts 1 mev_v2)
  list(GET parts 2 mev_v3)
  list(GET parts 3 mev_v4)
  set(mev_version "${version}")
  set(mev_name "${name}")
  set(mev_description "${description}")
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${name}_version.rc)
  configure_file(${_MEV_ADDIN_CMAKE_DIR}/addin_version.rc.in ${rc} @ONLY)
  target_sources(${name} PRIVATE ${rc})
endfunction()

function(mev_add_addin name)
  cmake_parse_arguments(A "" "VERSION;DESCRIPTION" "SOURCES;FORMS;LIBS" ${ARGN})
  add_library(${name} SHARED ${A_SOURCES} ${A_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE mevAddIn::framework ${A_LIBS})
  if(TARGET mev_warnings)
    # The source tree's own add-ins get its warnings.
    target_link_libraries(${name} PRIVATE mev_warnings)
  endif()
  set_target_properties(${name} PROPERTIES
    PREFIX "" CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(A_FORMS)
    mev_add_form(${name} ${A_FORMS})
  endif()
  if(NOT MSVC)
    # Release DLLs without symbols (a debug build of an add-in is some 50 MB).
    target_link_options(${name} PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
  endif()
  if(WIN32)
    if(MSVC)
      # Undecorated entry point names, also on 32-bit Windows.
      target_sources(${name} PRIVATE ${_MEV_ADDIN_CMAKE_DIR}/addin_exports.def)
    elseif(CMAKE_SIZEOF_VOID_P EQUAL 4)
      target_link_options(${name} PRIVATE -Wl,--kill-at)
    endif()
    if(NOT A_VERSION)
      set(A_VERSION "${PROJECT_VERSION}")
    endif()
    if(NOT A_VERSION)
      set(A_VERSION 0.0.0)
    endif()
    if(NOT A_DESCRIPTION)
      set(A_DESCRIPTION "${name} Office add-in")
    endif()
    _mev_addin_version_resource(${name} "${A_VERSION}" "${A_DESCRIPTION}")
  elseif(NOT APPLE)
    # Only the entry points leave the library, also of the static libraries linked into it.
    set(map ${_MEV_ADDIN_CMAKE_DIR}/addin_exports.map)
    target_link_options(${name} PRIVATE -Wl,-Bsymbolic -Wl,--version-script=${map})
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${map})
  endif()
endfunction()

# The older name of mev_add_addin, for the build files that still use it.
function(mev_add_addin_library name)
  mev_add_addin(${name} ${ARGN})
endfunction()
