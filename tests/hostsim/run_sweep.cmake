# Sweeps a scenario of the test add-in, made careless in one way, through mevhost on a fresh
# simulated machine, and fails unless the sweep answers with the expected exit code and says
# what is expected. With REPLAY, the first failing run's replay command is run as printed and
# must show the injected call. Arguments: MEVHOST, MACHINE, CARELESS (the add-in's knob),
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
if(NOT "${result}" STREQUAL "${EXPECT}")
  message(FATAL_ERROR "mevhost sweep answered ${result}, expected ${EXPECT}")
endif()
if(NOT output MATCHES "${SAYS}")
  message(FATAL_ERROR "the sweep does not say \"${SAYS}\"")
endif()
if(REPLAY)
  if(NOT output MATCHES "replay: mevhost (sweep [^\n]*)")
    message(FATAL_ERROR "no replay command")
  endif()
  separate_arguments(replay NATIVE_COMMAND "${CMAKE_MATCH_1}")
  execute_process(
    COMMAND ${emulator} "${MEVHOST}" ${replay} --timeout 2
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  message("${output}${errors}")
  if(NOT "${result}" STREQUAL "1" OR NOT output MATCHES "\\(injected\\)")
    message(FATAL_ERROR "the replay answered ${result} without the injected call")
  endif()
endif()
file(REMOVE_RECURSE "${MACHINE}")
