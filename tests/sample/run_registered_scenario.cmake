# On a fresh simulated machine: installs a host (mevhost with a scenario of its one "host"
# line), registers an add-in library with a registration tool, runs one scenario through
# mevhost, and unregisters the library again, as a user would from the command line. Fails
# unless every step succeeds. Arguments: MEVHOST, HOST, REGSVR (the tool, "regsvr32" for
# Windows' own), LIBRARY, SCENARIO, MACHINE, EMULATOR (how to start a program of the target
# platform), MODE (mevhost's verb, default run), EXPECT (its exit code, default 0).
if(NOT DEFINED MODE)
  set(MODE run)
endif()
if(NOT DEFINED EXPECT)
  set(EXPECT 0)
endif()
file(REMOVE_RECURSE "${MACHINE}")
file(MAKE_DIRECTORY "${MACHINE}")
set(ENV{MEV_MACHINE} "${MACHINE}")
separate_arguments(emulator NATIVE_COMMAND "${EMULATOR}")
set(quiet "")
if(REGSVR STREQUAL "regsvr32")
  set(quiet /s)
endif()

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
                  ERROR_VARIABLE errors)
  message("${output}${errors}")
  if(NOT "${result}" STREQUAL "0")
    message(FATAL_ERROR "${what} answered ${result}")
  endif()
endfunction()

file(WRITE "${MACHINE}/install.scenario" "host ${HOST}\n")
run("installation of ${HOST}" ${emulator} "${MEVHOST}" run "${MACHINE}/install.scenario"
    --machine "${MACHINE}")
run("registration" ${emulator} "${REGSVR}" ${quiet} "${LIBRARY}")
execute_process(
  COMMAND ${emulator} "${MEVHOST}" ${MODE} "${SCENARIO}" --machine "${MACHINE}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}${errors}")
run("unregistration" ${emulator} "${REGSVR}" ${quiet} /u "${LIBRARY}")
if(NOT "${result}" STREQUAL "${EXPECT}")
  message(FATAL_ERROR "mevhost answered ${result}, expected ${EXPECT}")
endif()
file(REMOVE_RECURSE "${MACHINE}")
