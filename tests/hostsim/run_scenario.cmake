# Runs one scenario through the mevhost program on a fresh simulated machine and fails unless
# mevhost answers with the expected exit code. Arguments: MEVHOST, SCENARIO, MACHINE,
# EXPECT (exit code, default 0), EMULATOR (how to start a program of the target platform).
if(NOT DEFINED EXPECT)
  set(EXPECT 0)
endif()
file(REMOVE_RECURSE "${MACHINE}")
file(MAKE_DIRECTORY "${MACHINE}")
separate_arguments(emulator NATIVE_COMMAND "${EMULATOR}")
execute_process(
  COMMAND ${emulator} "${MEVHOST}" run "${SCENARIO}" --machine "${MACHINE}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT "${result}" STREQUAL "${EXPECT}")
  message(FATAL_ERROR "mevhost answered ${result}, expected ${EXPECT}")
endif()
file(REMOVE_RECURSE "${MACHINE}")
