# Installs the build into a fresh prefix and starts the installed client from
# a folder without resources: it must find its own, beside itself.
#   cmake -DBUILD_DIR=<build> -DPREFIX=<empty folder to use> -P install_test.cmake
foreach(var BUILD_DIR PREFIX)
  if(NOT ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE install_err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}): ${install_err}")
endif()
set(exe ${PREFIX}/bin/vesk-hall)
foreach(f ${exe} ${PREFIX}/share/vesk-hall/res/config/config.ini)
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

file(MAKE_DIRECTORY ${PREFIX}/elsewhere)
file(WRITE ${PREFIX}/script "dump\n")
execute_process(COMMAND ${exe} --headless --data-dir ${PREFIX}/data --script ${PREFIX}/script
  WORKING_DIRECTORY ${PREFIX}/elsewhere
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed client failed (${rc}):\n${out}\n${err}")
endif()
file(REAL_PATH ${PREFIX}/share/vesk-hall/res res)
string(FIND "${err}" "\"resDir\":\"${res}/\"" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the installed client did not use its installed resources ${res}/:\n${err}")
endif()
string(FIND "${out}" "\"cmd\":\"dump\"" at)
if(at EQUAL -1)
  message(FATAL_ERROR "no answer to dump:\n${out}")
endif()
file(REMOVE_RECURSE ${PREFIX})
