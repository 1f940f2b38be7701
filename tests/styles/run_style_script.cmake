# Runs qxcad with the application on a style script in a fresh folder and
# compares what it shows with the transcript kept beside the script
# (NAME.out).  The folder gets a product folder of its own (links to the
# built product, so that the font list file the script writes is its own),
# the test fonts on the support path (fonts/, also reachable by that
# relative name) and out/ for the drawings it saves.  NAME.ini, when there
# is one, is the font list file the product folder starts with.  Header
# lines of the script:
#   ::# files: QALAMIX.INI QALAMIX.OLD   product files shown after the transcript
#   ::# check: out/NAME.dxf              NAME.py run on that drawing
# The folder's path is shown as <work>.  QX_UPDATE_GOLDEN in the
# environment writes the transcript as the new expectation instead.
get_filename_component(name ${SCRIPT} NAME_WE)
get_filename_component(dir ${SCRIPT} DIRECTORY)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/out)
include(${CMAKE_CURRENT_LIST_DIR}/../link_product.cmake)
qx_link_product(${PRODUCT} ${WORK}/product)
if(EXISTS ${dir}/${name}.ini)
  configure_file(${dir}/${name}.ini ${WORK}/product/QALAMIX.INI COPYONLY)
endif()
execute_process(COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/make_test_fonts.sh ${WORK}/fonts RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "make_test_fonts.sh failed")
endif()

set(shown_files "")
set(check "")
file(STRINGS ${SCRIPT} header LIMIT_COUNT 6)
foreach(line ${header})
  if(line MATCHES "^::# files:(.*)$")
    separate_arguments(shown_files UNIX_COMMAND "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^::# check: *([^ ]+)")
    set(check ${CMAKE_MATCH_1})
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E env QALAMIX_PRODUCT=${WORK}/product
                        ${QXCAD} --support ${WORK}/fonts --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "qxcad exited with ${rc}\n${err}\n${out}")
endif()
foreach(f ${shown_files})
  if(EXISTS ${WORK}/product/${f})
    file(READ ${WORK}/product/${f} contents)
    string(APPEND out "==== ${f}\n${contents}")
  else()
    string(APPEND out "==== ${f} (none)\n")
  endif()
endforeach()
string(REPLACE "${WORK}" "<work>" out "${out}")

if(DEFINED ENV{QX_UPDATE_GOLDEN})
  file(WRITE ${EXPECTED} "${out}")
else()
  include(${CMAKE_CURRENT_LIST_DIR}/../compare_transcript.cmake)
  qx_compare_transcript("${out}" ${EXPECTED} ${WORK})
endif()
if(check)
  execute_process(COMMAND /usr/bin/python3 ${dir}/${name}.py ${WORK}/${check}
                  OUTPUT_VARIABLE check_out ERROR_VARIABLE check_err RESULT_VARIABLE check_rc)
  if(NOT check_rc EQUAL 0)
    message(FATAL_ERROR "${name}.py failed on ${check}:\n${check_out}${check_err}")
  endif()
endif()
