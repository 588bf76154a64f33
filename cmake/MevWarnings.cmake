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
  # GCC 12 reports overlapping copies, reads and copies past an object and bounds overflows
  # inside std::string's own operator+ once it inlines it in optimised builds (false positives
  # of the compiler, fixed in GCC 13): the release build of the tests meets each of them.
  target_compile_options(mev_warnings INTERFACE
    $<BUILD_INTERFACE:$<$<NOT:$<CONFIG:Debug>>:-Wno-restrict -Wno-stringop-overflow
                     -Wno-stringop-overread -Wno-array-bounds>>)
endif()
