# qx_compare_transcript(OUT EXPECTED WORK): fails with a diff when the
# transcript OUT is not the one kept in the file EXPECTED (the actual one
# goes to WORK/actual.out).
function(qx_compare_transcript out expected work)
  file(READ ${expected} kept)
  if(NOT out STREQUAL kept)
    file(WRITE ${work}/actual.out "${out}")
    execute_process(COMMAND diff -u ${expected} ${work}/actual.out OUTPUT_VARIABLE d)
    message(FATAL_ERROR "transcript differs from ${expected}:\n${d}")
  endif()
endfunction()
