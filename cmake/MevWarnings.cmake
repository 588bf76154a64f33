# Warnings for every target of the project (not for GoogleTest built from source).
add_library(mev_warnings INTERFACE)
target_compile_options(mev_warnings INTERFACE -Wall -Wextra $<$<BOOL:${MEV_WERROR}>:-Werror>)
if(WIN32)
  # mingw-w64's COM headers use casts and unused parameters that are not ours to fix.
  target_compile_options(mev_warnings INTERFACE -Wno-cast-function-type)
endif()
