# The Debian package, made by CPack's DEB generator ("cpack -G DEB" in the
# build folder; scripts/package.sh does the whole build). It holds what
# cmake/Install.cmake installs, under /usr. dpkg-shlibdeps (package
# dpkg-dev) works out the libraries it depends on; the fonts and fontconfig
# are named here, since nothing links them: the default font "Courier New"
# resolves to Liberation Mono through fontconfig.

set(CORVENA_PACKAGE_MAINTAINER "Corvena developers <corvena@users.noreply.github.com>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "corvena")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Corvena developers")
set(CPACK_PACKAGE_CONTACT "${CORVENA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
# Debian strips programs further: cmake/DebianStrip.cmake.
set(CPACK_CORVENA_STRIP "${CMAKE_STRIP}")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/DebianStrip.cmake")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})

set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "print source code with its comments in bold")
set(CPACK_PACKAGE_DESCRIPTION
    "Corvena prints program source code, and text from the clipboard, on a
printer or into PDF files: the code in one font, every comment it
recognises in a second, bold font, with the file name, page number and
date in the headers and footers. It knows the comments of C, C++,
Pascal, assembler, Basic, Clipper, Cobol, Fortran, Lisp and POV-Ray.

Besides its window it prints from the command line (corvena print), shows
how a source splits into code and comments (corvena scan) and lists the
printers (corvena printers). PDF files are written with their fonts
embedded.")

# The version is the project's, with no Debian revision: the package is made
# here, from this source tree, so it is a native one (its changelog is
# share/doc/corvena/changelog.gz).
set(CPACK_DEBIAN_PACKAGE_NAME "corvena")
set(CPACK_DEBIAN_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CORVENA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "text")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fontconfig, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE "xz")

include(CPack)
