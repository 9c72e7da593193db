# Runs one end-to-end driver script against the simulated world:
#   cmake -DHALL=<vesk-hall> -DSCRIPT=<name>.vesk -DWORK=<dir> -P run_e2e.cmake
# Every run of a script starts from a fresh writable folder. A script that
# needs the client started more than once (a second start logging in with
# what the first saved) continues in <name>.2.vesk, <name>.3.vesk, ...,
# each run on the same folder after the one before it ended. The client runs
# in <dir>, so a script's screenshots (screenshot NAME.png) land there,
# beside its output, whatever the build folder is called. A line
# "# args: --seed N" in a script gives its client that seed (the only
# argument a script may add), so its deals are the same every run.
foreach(var HALL SCRIPT WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_e2e.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data")

string(REGEX REPLACE "\\.vesk$" "" stem "${SCRIPT}")
set(parts "${SCRIPT}")
foreach(n RANGE 2 9)
  if(EXISTS "${stem}.${n}.vesk")
    list(APPEND parts "${stem}.${n}.vesk")
  endif()
endforeach()

foreach(part IN LISTS parts)
  file(STRINGS "${part}" shots REGEX "^[ \t]*screenshot[ \t]+/|^[ \t]*screenshot[ \t]+build")
  if(shots)
    message(FATAL_ERROR "${part}: screenshot paths are relative to the test's work folder "
                        "(screenshot NAME.png), not to a build folder: ${shots}")
  endif()
endforeach()

set(run 0)
foreach(part IN LISTS parts)
  math(EXPR run "${run} + 1")
  set(extra)
  file(STRINGS "${part}" seed_lines REGEX "^# args:")
  foreach(line IN LISTS seed_lines)
    if(line MATCHES "^# args: --seed ([0-9]+)[ \t]*$")
      set(extra --seed "${CMAKE_MATCH_1}")
    else()
      message(FATAL_ERROR "${part}: only \"# args: --seed N\" may give the client arguments: ${line}")
    endif()
  endforeach()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
            "${HALL}" --headless --data-dir "${WORK}/data" ${extra} --script "${part}"
    WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE rc
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    TIMEOUT 240)
  file(WRITE "${WORK}/run${run}.out" "${out}")
  file(WRITE "${WORK}/run${run}.err" "${err}")
  if(NOT rc STREQUAL "0")
    # The failed commands first, then the whole answer and log.
    string(REGEX MATCHALL "[^\n]*\"ok\":false[^\n]*" failed "${out}")
    string(REPLACE ";" "\n" failed "${failed}")
    message("${part}: exit code ${rc}\nfailed commands:\n${failed}\n--- stdout ---\n${out}\n--- stderr ---\n${err}")
    message(FATAL_ERROR "${part} failed (exit code ${rc}); output kept in ${WORK}")
  endif()
  message(STATUS "${part}: passed")
endforeach()
