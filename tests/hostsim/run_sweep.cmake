# Sweeps a scenario of the test add-in, made careless in one way, through mevhost on a fresh
# simulated machine, and fails unless the sweep answers with the expected exit code and says
# what is expected. With REPLAY, the first failing run's replay command is run as printed and
# must show the injected call. The test add-in is unregistered at the end, whatever became of
# the runs. Arguments: MEVHOST, MACHINE, CARELESS (the add-in's knob),
# ALWAYS (an `expect always` line, or empty), EXPECT (exit code), SAYS (a regular expression
# for the output), NOT_SAYS (one it must not match, or empty), FAKE_LEAK_CHECK (the add-in's
# FakeLeakCheckFailure knob, or empty), REPLAY, EMULATOR, JOBS (--jobs, or empty), AUTOMATION
# (the add-in registers itself as an Excel automation add-in with a type library). With MEVREG,
# the registry after the sweep must hold no trace of the test add-in, and a bystander add-in key
# (and with AUTOMATION a bystander in Excel's list) written before it must still be as it was.
file(REMOVE_RECURSE "${MACHINE}")
file(MAKE_DIRECTORY "${MACHINE}")
set(addins "HKCU\\Software\\Microsoft\\Office\\Excel\\Addins")
set(fake "")
if(FAKE_LEAK_CHECK)
  set(fake "set registry \"${addins}\\MevTest.Connect\" FakeLeakCheckFailure dword ${FAKE_LEAK_CHECK}\n")
endif()
set(automation "")
if(AUTOMATION)
  set(automation "set registry \"${addins}\\MevTest.Connect\" AutomationAddIn dword 1\n")
endif()
set(jobs "")
if(JOBS)
  set(jobs --jobs ${JOBS})
endif()
separate_arguments(emulator NATIVE_COMMAND "${EMULATOR}")
# Excel's list of automation add-ins, of the version that `host excel` starts.
set(options "HKCU\\Software\\Microsoft\\Office\\11.0\\Excel\\Options")
# Not loaded at start (LoadBehavior 0), so the host only lists it.
set(bystander "${addins}\\MevTest.Zuschauer")
if(MEVREG)
  foreach(value "LoadBehavior;REG_DWORD;0" "Größe;REG_SZ;groß")
    list(GET value 0 name)
    list(GET value 1 type)
    list(GET value 2 data)
    execute_process(
      COMMAND ${emulator} "${MEVREG}" --machine "${MACHINE}" add "${bystander}" /v "${name}"
        /t ${type} /d "${data}" /f
      RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
    if(NOT "${result}" STREQUAL "0")
      message(FATAL_ERROR "the bystander key could not be written: ${errors}")
    endif()
  endforeach()
  if(AUTOMATION)
    execute_process(
      COMMAND ${emulator} "${MEVREG}" --machine "${MACHINE}" add "${options}" /v OPEN
        /t REG_SZ /d "/A \"MevTest.Zuschauer\"" /f
      RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
    if(NOT "${result}" STREQUAL "0")
      message(FATAL_ERROR "the bystander in Excel's list could not be written: ${errors}")
    endif()
  endif()
endif()
set(scenario "${MACHINE}/careless.scenario")
file(WRITE "${scenario}" "host excel
${automation}register mev_hostsim_testaddin
set registry \"HKCU\\Software\\Microsoft\\Office\\Excel\\Addins\\MevTest.Connect\" Careless dword ${CARELESS}
${fake}start
expect loaded MevTest.Connect
${ALWAYS}
click Standard \"Test Button\"
expect message \"Clicked Test Button\"
quit
expect references 0
unregister mev_hostsim_testaddin
")
execute_process(
  COMMAND ${emulator} "${MEVHOST}" sweep "${scenario}" --machine "${MACHINE}" --timeout 2 ${jobs}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}${errors}")
set(failures "")
if(NOT "${result}" STREQUAL "${EXPECT}")
  string(APPEND failures "mevhost sweep answered ${result}, expected ${EXPECT}\n")
endif()
if(NOT output MATCHES "${SAYS}")
  string(APPEND failures "the sweep does not say \"${SAYS}\"\n")
endif()
if(NOT_SAYS AND output MATCHES "${NOT_SAYS}")
  string(APPEND failures "the sweep says \"${NOT_SAYS}\"\n")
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
if(MEVREG)
  # Runs that crashed after registering (the replay last) left their keys; the sweep put them
  # back.
  foreach(key "HKCR\\MevTest.Connect" "HKCR\\CLSID\\{6D657654-6573-7441-6464-496E00000001}"
      "${addins}\\MevTest.Connect" "HKCR\\TypeLib\\{6D657654-6573-7441-6464-496E00000002}"
      "HKCR\\Interface\\{6D657654-6573-7441-6464-496E00000003}")
    execute_process(COMMAND ${emulator} "${MEVREG}" --machine "${MACHINE}" query "${key}"
      RESULT_VARIABLE result OUTPUT_VARIABLE shown ERROR_QUIET)
    if(NOT "${result}" STREQUAL "1")
      string(APPEND failures "after the sweep the registry still has ${key}: ${shown}\n")
    endif()
  endforeach()
  execute_process(COMMAND ${emulator} "${MEVREG}" --machine "${MACHINE}" query "${bystander}"
    RESULT_VARIABLE result OUTPUT_VARIABLE shown ERROR_QUIET)
  if(NOT shown MATCHES "LoadBehavior +REG_DWORD +0x0" OR NOT shown MATCHES "Größe +REG_SZ +groß")
    string(APPEND failures "after the sweep the bystander key is not as it was: ${shown}\n")
  endif()
  execute_process(COMMAND ${emulator} "${MEVREG}" --machine "${MACHINE}" delete "${bystander}" /f
    OUTPUT_QUIET ERROR_QUIET)
  if(AUTOMATION)
    execute_process(COMMAND ${emulator} "${MEVREG}" --machine "${MACHINE}" query "${options}"
      RESULT_VARIABLE result OUTPUT_VARIABLE shown ERROR_QUIET)
    if(NOT shown MATCHES "OPEN +REG_SZ +/A \"MevTest.Zuschauer\"" OR shown MATCHES "MevTest.Connect")
      string(APPEND failures "after the sweep Excel's list is not as it was: ${shown}\n")
    endif()
    execute_process(COMMAND ${emulator} "${MEVREG}" --machine "${MACHINE}" delete "${options}"
      /v OPEN /f OUTPUT_QUIET ERROR_QUIET)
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
