# Every tool as a new user first tries it: --help on standard output with exit 0, --version,
# a wrong command line on standard error with exit 2 (mevregsvr: 1, as regsvr32); and
# mevhost's shell fed from a pipe, as a script drives it. Arguments: MEVHOST, MEVFORM,
# MEVREG, MEVREGSVR, PELLORN (the sample add-in), SOURCE (the source tree), WORK, EMULATOR.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
separate_arguments(emulator NATIVE_COMMAND "${EMULATOR}")
# The usage must not pass this folder off as the default.
set(ENV{MEV_MACHINE} "${WORK}/machine-from-the-environment")
set(failures "")

# expect(NAME CODE OUT ERR [INPUT file] ARGS ...): OUT and ERR are regular expressions that
# standard output and standard error must match ("^$" for nothing at all).
function(expect name code out err)
  cmake_parse_arguments(C "" "INPUT" "ARGS" ${ARGN})
  set(input "")
  if(C_INPUT)
    set(input INPUT_FILE "${C_INPUT}")
  endif()
  execute_process(COMMAND ${emulator} ${C_ARGS} ${input} WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  string(REPLACE "\r" "" stdout "${stdout}")
  string(REPLACE "\r" "" stderr "${stderr}")
  set(why "")
  if(NOT "${rc}" STREQUAL "${code}")
    string(APPEND why " exit ${rc}, expected ${code};")
  endif()
  if(NOT stdout MATCHES "${out}")
    string(APPEND why " standard output does not match '${out}';")
  endif()
  if(NOT stderr MATCHES "${err}")
    string(APPEND why " standard error does not match '${err}';")
  endif()
  if(stdout MATCHES "machine-from-the-environment" OR stderr MATCHES "machine-from-the-environment")
    string(APPEND why " the usage shows MEV_MACHINE's value;")
  endif()
  if(NOT why STREQUAL "")
    set(failures "${failures}\n${name}:${why}\n  out: ${stdout}\n  err: ${stderr}" PARENT_SCOPE)
  endif()
endfunction()

foreach(tool mevhost mevform mevreg mevregsvr)
  string(TOUPPER ${tool} var)
  expect("${tool} --help" 0 "^usage: ${tool} " "^$" ARGS "${${var}}" --help)
  expect("${tool} -h" 0 "^usage: ${tool} " "^$" ARGS "${${var}}" -h)
  expect("${tool} --version" 0 "^${tool} [0-9]+\\.[0-9]+\\.[0-9]+ \\((posix|win32)\\)\n$" "^$"
    ARGS "${${var}}" --version)
endforeach()
expect("mevhost alone" 2 "^$" "^usage: mevhost" ARGS "${MEVHOST}")
expect("mevhost, unknown subcommand" 2 "^$" "unknown subcommand fly\nusage: mevhost"
  ARGS "${MEVHOST}" fly)
expect("mevhost run, two files" 2 "^$" "^usage: mevhost" ARGS "${MEVHOST}" run a b)
expect("mevhost show without --svg" 2 "^$" "^usage: mevhost" ARGS "${MEVHOST}" show x y z)
expect("mevform alone" 2 "^$" "^usage: mevform" ARGS "${MEVFORM}")
expect("mevreg alone" 2 "^$" "^usage: mevreg" ARGS "${MEVREG}")
expect("mevregsvr alone" 1 "^$" "usage: mevregsvr" ARGS "${MEVREGSVR}")
# A file's error names the file and the line, its control characters escaped.
string(ASCII 1 ctrl_a)
string(ASCII 27 esc)
file(WRITE "${WORK}/bad.dfm" "object A: TA\n  X = ${ctrl_a}\nend\n")
expect("mevform, a bad form" 1 "^$" "bad.dfm: .* on line 2\n$" ARGS "${MEVFORM}" txt2bin bad.dfm out.bin)
file(WRITE "${WORK}/bad.scenario" "host excel\nstart\nfly \"${esc}[2J\"\n")
expect("mevhost, a bad scenario" 2 "^$" "bad.scenario: malformed scenario, line 3: unknown action"
  ARGS "${MEVHOST}" run bad.scenario --machine "${WORK}/machine")
file(WRITE "${WORK}/failing.scenario" "host excel\nstart\nexpect bar \"${esc}[2J\"\n")
expect("mevhost, a failing line" 1 "FAILED line 3: [^${esc}]*\\\\x1B\\[2J" "failing.scenario: line 3: .*\\\\x1B\\[2J"
  ARGS "${MEVHOST}" run failing.scenario --machine "${WORK}/machine")

# The shell from a pipe: no prompts, help, every line run, exit and the end of input both
# shut the host down; a line that failed makes the exit code 1.
file(WRITE "${WORK}/shell.txt" "host excel\nhelp\nstart\nexpect bar Standard visible\nexit\nstart\n")
expect("shell, help and exit" 0
  "Actions:\n.*  click BAR CONTROL...\n.*e\\.g\\. click Standard .*Expectations:\n.*Excel 11 starts\n.*Excel has quit\n$"
  "^$" INPUT "${WORK}/shell.txt" ARGS "${MEVHOST}" shell --machine "${WORK}/machine")
file(WRITE "${WORK}/shell-eof.txt" "host excel\nstart\nexpect bar Standard hidden\nexpect bar Standard visible\n")
expect("shell, end of input" 1 "FAILED line 3.*Excel has quit\n$" "^$"
  INPUT "${WORK}/shell-eof.txt" ARGS "${MEVHOST}" shell --machine "${WORK}/machine")
file(WRITE "${WORK}/shell-quit.txt" "host excel\nstart\nquit\n")
expect("shell, quit" 0 "Excel has quit\n$" "^$"
  INPUT "${WORK}/shell-quit.txt" ARGS "${MEVHOST}" shell --machine "${WORK}/machine")
expect("shell, words after it" 2 "^$" "^usage: mevhost" ARGS "${MEVHOST}" shell extra)

# The README's picture: Outlook installed, the sample registered, the inspector's bars drawn
# with its buttons, as scripts/bars-picture.sh draws them.
set(ENV{MEV_MACHINE} "${WORK}/machine")
file(WRITE "${WORK}/install.scenario" "host outlook\n")
expect("install Outlook" 0 "all expectations held" "^$" ARGS "${MEVHOST}" run install.scenario)
expect("register the sample" 0 "succeeded" "^$" ARGS "${MEVREGSVR}" "${PELLORN}")
expect("draw the inspector" 0 "bars.svg\n$" "^$"
  ARGS "${MEVHOST}" show --svg bars.svg "${SOURCE}/examples/outlook_inspector_bars.scenario")
file(READ "${WORK}/bars.svg" svg)
foreach(part "<title>Custom 2</title>" ">Button1</text>" ">Button2</text>" "Quarterly report")
  string(FIND "${svg}" "${part}" at)
  if(at EQUAL -1)
    set(failures "${failures}\nthe inspector's picture lacks ${part}")
  endif()
endforeach()
expect("unregister the sample" 0 "succeeded" "^$" ARGS "${MEVREGSVR}" /u "${PELLORN}")

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
file(REMOVE_RECURSE "${WORK}")
