# What a Debian package must carry beside the program, for CPack's DEB generator: the licence as a
# machine-readable copyright file, the changelog of this native package and the man page, both
# compressed the way Debian wants (gzip -9, no name or time stamp inside).
set(TAVIX_MAINTAINER "The TAVIX project <tavix@localhost>"
    CACHE STRING "The package's maintainer, \"Name <address>\": whoever builds the package")
set(tavix_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${PROJECT_NAME})
set(tavix_package_dir ${PROJECT_BINARY_DIR}/package)
find_program(TAVIX_GZIP gzip REQUIRED)

# The copyright file in the machine-readable format, from LICENSE: its copyright line, then its
# text as the licence's body (a blank line is written " .").
function(tavix_write_copyright_file licence output)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${licence})
  file(STRINGS ${licence} lines)
  set(holders "")
  set(body "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^Copyright \\(c\\) (.+)$")
      set(holders "${CMAKE_MATCH_1}")
    elseif(holders AND line STREQUAL "")
      string(APPEND body " .\n")
    elseif(holders)
      string(APPEND body " ${line}\n")
    endif()
  endforeach()
  if(NOT holders)
    message(FATAL_ERROR "${licence} has no \"Copyright (c) ...\" line")
  endif()
  string(REGEX REPLACE "^ \\.\n" "" body "${body}")  # the blank line after the copyright line
  file(WRITE ${output}
       "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
       "Upstream-Name: ${PROJECT_NAME}\n"
       "\n"
       "Files: *\n"
       "Copyright: ${holders}\n"
       "License: Expat\n"
       "${body}")
endfunction()

# This version's changelog entry; the date is the build's, or SOURCE_DATE_EPOCH's when set.
function(tavix_write_changelog output)
  string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
  file(WRITE ${output}
       "${PROJECT_NAME} (${PROJECT_VERSION}) unstable; urgency=medium\n"
       "\n"
       "  * TAVIX ${PROJECT_VERSION}: menus and master list for the EZROM CD-ROM door.\n"
       "\n"
       " -- ${TAVIX_MAINTAINER}  ${date}\n")
endfunction()

# Compressed at configure time, so whatever target was built the install finds it; an edited
# source configures again.
function(tavix_gzip source name)
  set(copy ${tavix_package_dir}/${name})
  file(COPY_FILE ${source} ${copy})
  execute_process(COMMAND ${TAVIX_GZIP} -9nf ${copy} COMMAND_ERROR_IS_FATAL ANY)
  if(source MATCHES "^${PROJECT_SOURCE_DIR}/")
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  endif()
endfunction()

tavix_write_copyright_file(${PROJECT_SOURCE_DIR}/LICENSE ${tavix_package_dir}/copyright)
tavix_write_changelog(${tavix_package_dir}/changelog.in)
tavix_gzip(${PROJECT_SOURCE_DIR}/man/tavix.1 tavix.1)
tavix_gzip(${tavix_package_dir}/changelog.in changelog)

install(FILES ${tavix_package_dir}/tavix.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${tavix_package_dir}/copyright ${tavix_package_dir}/changelog.gz
              ${PROJECT_SOURCE_DIR}/README.1ST
        DESTINATION ${tavix_doc_dir})
# Checked by cpack itself, when the package is made: the programs its DEB generator needs.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/debian-package-tools.cmake)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TAVIX_MAINTAINER}")
