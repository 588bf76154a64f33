# Warnings for every target of the project (not for GoogleTest built from source), by
# compiler. Build-tree only: the installed package passes none of them to an add-in.
add_library(mev_warnings INTERFACE)
if(MSVC)
  target_compile_options(mev_warnings INTERFACE
    $<BUILD_INTERFACE:/W4 /permissive- /utf-8 $<$<BOOL:${MEV_WERROR}>:/WX>>)
else()
  target_compile_options(mev_warnings INTERFACE
    $<BUILD_INTERFACE:-Wall -Wextra -Wshadow $<$<BOOL:${MEV_WERROR}>:-Werror>>)
endif()
if(WIN32 AND NOT MSVC)
  # mingw-w64's COM headers use casts and unused parameters that are not ours to fix.
  target_compile_options(mev_warnings INTERFACE $<BUILD_INTERFACE:-Wno-cast-function-type>)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 reports overlapping copies inside std::string's own operator+ once it inlines it in
  # optimised builds (a false positive of the compiler, fixed in GCC 13).
  target_compile_options(mev_warnings INTERFACE
    $<BUILD_INTERFACE:$<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>>)
endif()
