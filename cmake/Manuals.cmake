# Manual pages, the package's changelog and its lintian overrides:
#   share/man/man1/horone.1.gz, horone-convert.1.gz
#   share/doc/horone/changelog.gz
#   share/lintian/overrides/horone

# horone_gzip(IN OUT): OUT is IN compressed as Debian wants it (no name or
# time stamp inside, so that builds repeat).
function(horone_gzip in out)
  add_custom_command(OUTPUT ${out}
    COMMAND sh -c "gzip -9 -n -c \"$1\" > \"$2\"" sh ${in} ${out}
    DEPENDS ${in}
    VERBATIM)
endfunction()

set(HORONE_DOC_FILES)
set(manuals cli/horone-convert.1)
if(TARGET horone)
  list(APPEND manuals ui/horone.1)
endif()
foreach(manual ${manuals})
  get_filename_component(name ${manual} NAME)
  configure_file(${PROJECT_SOURCE_DIR}/${manual} ${PROJECT_BINARY_DIR}/man/${name} @ONLY)
  horone_gzip(${PROJECT_BINARY_DIR}/man/${name} ${PROJECT_BINARY_DIR}/man/${name}.gz)
  list(APPEND HORONE_DOC_FILES ${PROJECT_BINARY_DIR}/man/${name}.gz)
  install(FILES ${PROJECT_BINARY_DIR}/man/${name}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

execute_process(COMMAND date -u -R -d "${HORONE_RELEASE_DATE} 12:00:00"
                OUTPUT_VARIABLE HORONE_CHANGELOG_DATE OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${PROJECT_BINARY_DIR}/changelog @ONLY)
horone_gzip(${PROJECT_BINARY_DIR}/changelog ${PROJECT_BINARY_DIR}/changelog.gz)
list(APPEND HORONE_DOC_FILES ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

add_custom_target(horone-docs ALL DEPENDS ${HORONE_DOC_FILES})

install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME horone)
