# mevdoctor from the command line on a fresh simulated machine: a scenario breaks the test
# add-in's registration, the doctor finds the problems (exit 1), --fix repairs the safe ones
# (exit 0), the host then loads the add-in, and a ProgID no host knows is refused (exit 2).
# Arguments: MEVHOST, MEVDOCTOR, FOLDER (the scenarios), MACHINE, EMULATOR.
file(REMOVE_RECURSE "${MACHINE}")
file(MAKE_DIRECTORY "${MACHINE}")
separate_arguments(emulator NATIVE_COMMAND "${EMULATOR}")

function(run expect says what)
  execute_process(COMMAND ${emulator} ${ARGN} --machine "${MACHINE}" RESULT_VARIABLE result
                  OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  message("${output}${errors}")
  if(NOT "${result}" STREQUAL "${expect}")
    message(FATAL_ERROR "${what} answered ${result}, expected ${expect}")
  endif()
  if(NOT says STREQUAL "" AND NOT "${output}${errors}" MATCHES "${says}")
    message(FATAL_ERROR "${what} did not say ${says}")
  endif()
endfunction()

run(0 "" "the breaking scenario" "${MEVHOST}" run "${FOLDER}/doctor_break.scenario")
run(1 "hard-disabled in Excel 12" "mevdoctor" "${MEVDOCTOR}")
run(0 "fixed: Excel MevTest.Connect: LoadBehavior" "mevdoctor --fix" "${MEVDOCTOR}"
    MevTest.Connect --fix)
run(0 "no problems found" "mevdoctor after the fix" "${MEVDOCTOR}" MevTest.Connect)
run(0 "" "the scenario after the fix" "${MEVHOST}" run "${FOLDER}/doctor_after_fix.scenario")
run(2 "no host has an add-in" "mevdoctor of an unknown ProgID" "${MEVDOCTOR}" Nobody.Here)
file(REMOVE_RECURSE "${MACHINE}")
