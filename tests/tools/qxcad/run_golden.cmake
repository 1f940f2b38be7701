# Runs qxcad on a script and compares its transcript with the expected one
# kept beside the script (NAME.out).  A script may begin with comment lines
#   ::# args: --numshape 2 --no-app
#   ::# status: 1
# giving qxcad's arguments (default --no-app; @HERE@ stands for the script's
# folder) and the exit status expected (default 0).  With QX_UPDATE_GOLDEN
# set in the environment the transcript is written as the new expectation
# instead.
file(STRINGS ${SCRIPT} header LIMIT_COUNT 5)
set(args --no-app)
set(status 0)
foreach(line ${header})
  if(line MATCHES "^::# args:(.*)$")
    get_filename_component(here ${SCRIPT} DIRECTORY)
    string(REPLACE "@HERE@" "${here}" line_args "${CMAKE_MATCH_1}")
    separate_arguments(args UNIX_COMMAND "${line_args}")
  elseif(line MATCHES "^::# status: *([0-9]+)")
    set(status ${CMAKE_MATCH_1})
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${QXCAD} ${args} --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(DEFINED ENV{QX_UPDATE_GOLDEN})
  file(WRITE ${EXPECTED} "${out}")
  return()
endif()
if(NOT rc EQUAL status)
  message(FATAL_ERROR "qxcad exited with ${rc}, expected ${status}\n${err}\n${out}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/../../compare_transcript.cmake)
qx_compare_transcript("${out}" ${EXPECTED} ${WORK})
