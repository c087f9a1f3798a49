# Read by cpack before it makes a package. Without dpkg-shlibdeps CPack's DEB generator quietly
# makes a package with no Depends, one that installs without the libraries it needs: better no
# package at all. Without file it stops with a message that names no package.
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(TAVIX_DPKG_SHLIBDEPS dpkg-shlibdeps)
  find_program(TAVIX_FILE file)
  if(NOT TAVIX_DPKG_SHLIBDEPS OR NOT TAVIX_FILE)
    message(FATAL_ERROR "The Debian package needs dpkg-shlibdeps (package dpkg-dev) and file: "
                        "bash tools/install-dependencies.sh package")
  endif()
endif()
