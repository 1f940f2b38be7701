# Runs qxcad with the application on a script in a fresh folder (with an
# out/ folder for the drawings it saves) and compares the transcript with
# the one expected (EXPECTED); with CHECK set, runs that Python check on the
# drawing DRAWING the script saved, with the arguments CHECK_ARGS after it.
# A dictionary in the folder, found before the product's: TERMS made into
# one with QXDICT, or DICTIONARY_FROM a folder's copied.  QX_UPDATE_GOLDEN
# in the environment writes the transcript as the new expectation instead.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/out)
if(TERMS)
  execute_process(COMMAND ${QXDICT} import --strict ${WORK}/QXDICT.DBF ${TERMS}
                  OUTPUT_QUIET RESULT_VARIABLE dict_rc)
  if(NOT dict_rc EQUAL 0)
    message(FATAL_ERROR "qxdict could not make the dictionary of ${TERMS}")
  endif()
endif()
if(DICTIONARY_FROM)
  file(COPY ${DICTIONARY_FROM}/QXDICT.DBF ${DICTIONARY_FROM}/QXDICT.CDX DESTINATION ${WORK})
endif()
# PRODUCT: the product folder the script runs with, as links in a folder of
# its own, so that the font list file it writes is its own.
set(environment "")
if(PRODUCT)
  include(${CMAKE_CURRENT_LIST_DIR}/../link_product.cmake)
  qx_link_product(${PRODUCT} ${WORK}/product)
  set(environment QALAMIX_PRODUCT=${WORK}/product)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} ${QXCAD} --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(DEFINED ENV{QX_UPDATE_GOLDEN})
  file(WRITE ${EXPECTED} "${out}")
  return()
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "qxcad exited with ${rc}\n${err}\n${out}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/../compare_transcript.cmake)
qx_compare_transcript("${out}" ${EXPECTED} ${WORK})
if(CHECK)
  execute_process(COMMAND /usr/bin/python3 ${CHECK} ${WORK}/${DRAWING} ${CHECK_ARGS}
                  OUTPUT_VARIABLE check_out ERROR_VARIABLE check_err RESULT_VARIABLE check_rc)
  if(NOT check_rc EQUAL 0)
    message(FATAL_ERROR "${CHECK} failed on ${DRAWING}:\n${check_out}${check_err}")
  endif()
endif()
