# Sweeps a scenario of the test add-in, made careless in one way, through mevhost on a fresh
# simulated machine, and fails unless the sweep answers with the expected exit code and says
# what is expected. With REPLAY, the first failing run's replay command is run as printed and
# must show the injected call. The test add-in is unregistered at the end, whatever became of
# the runs. Arguments: MEVHOST, MACHINE, CARELESS (the add-in's knob),
# ALWAYS (an `expect always` line, or empty), EXPECT (exit code), SAYS (a regular expression
# for the output), REPLAY, EMULATOR.
file(REMOVE_RECURSE "${MACHINE}")
file(MAKE_DIRECTORY "${MACHINE}")
set(scenario "${MACHINE}/careless.scenario")
file(WRITE "${scenario}" "host excel
register mev_hostsim_testaddin
set registry \"HKCU\\Software\\Microsoft\\Office\\Excel\\Addins\\MevTest.Connect\" Careless dword ${CARELESS}
start
expect loaded MevTest.Connect
${ALWAYS}
click Standard \"Test Button\"
expect message \"Clicked Test Button\"
quit
expect references 0
unregister mev_hostsim_testaddin
")
separate_arguments(emulator NATIVE_COMMAND "${EMULATOR}")
execute_process(
  COMMAND ${emulator} "${MEVHOST}" sweep "${scenario}" --machine "${MACHINE}" --timeout 2
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}${errors}")
set(failures "")
if(NOT "${result}" STREQUAL "${EXPECT}")
  string(APPEND failures "mevhost sweep answered ${result}, expected ${EXPECT}\n")
endif()
if(NOT output MATCHES "${SAYS}")
  string(APPEND failures "the sweep does not say \"${SAYS}\"\n")
endif()
if(REPLAY)
  if(output MATCHES "replay: mevhost (sweep [^\n]*)")
    separate_arguments(replay NATIVE_COMMAND "${CMAKE_MATCH_1}")
    execute_process(
      COMMAND ${emulator} "${MEVHOST}" ${replay} --timeout 2
      RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    message("${output}${errors}")
    if(NOT "${result}" STREQUAL "1" OR NOT output MATCHES "\\(injected\\)")
      string(APPEND failures "the replay answered ${result} without the injected call\n")
    endif()
  else()
    string(APPEND failures "no replay command\n")
  endif()
endif()
# A run that crashes or hangs ends before the scenario's `unregister` line. The simulated
# registry goes with the machine folder; under Windows the registry is the system's, where
# the test add-in would stay registered and load into every later program's Excel.
set(cleanup "${MACHINE}/unregister.scenario")
file(WRITE "${cleanup}" "host excel\nunregister mev_hostsim_testaddin\n")
execute_process(
  COMMAND ${emulator} "${MEVHOST}" run "${cleanup}" --machine "${MACHINE}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT "${result}" STREQUAL "0")
  string(APPEND failures "unregistering the test add-in answered ${result}: ${output}${errors}\n")
endif()
file(REMOVE_RECURSE "${MACHINE}")
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
