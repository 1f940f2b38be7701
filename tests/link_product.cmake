# qx_link_product(PRODUCT FOLDER): FOLDER becomes a product folder of links
# to PRODUCT's files, without the font list file and its backups, so that a
# script run with it (QALAMIX_PRODUCT) writes a font list file of its own.
function(qx_link_product product folder)
  file(MAKE_DIRECTORY ${folder})
  file(GLOB product_files ${product}/*)
  foreach(f ${product_files})
    get_filename_component(base ${f} NAME)
    if(NOT base MATCHES "^QALAMIX\\.(INI|OLD|TMP)$")
      file(CREATE_LINK ${f} ${folder}/${base} SYMBOLIC)
    endif()
  endforeach()
endfunction()
