# Installing on Debian and Raspberry Pi OS, and the Debian package (cpack -G DEB in a build directory)
# for this machine's or the toolchain's architecture: the program, its manual page, and beside the
# README the example board, as its readable list and as a ready FILES.RA. The manual page, the README
# and the changelog carry the project's version and go in compressed, as Debian keeps them. Every
# file's time is the last commit's (SOURCE_DATE_EPOCH, which scripts/package.sh sets for cpack), so
# that one commit gives the same packages on every machine.
install(TARGETS kestrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(kestrel_documents ${CMAKE_BINARY_DIR}/documents)
include(${CMAKE_SOURCE_DIR}/cmake/failure_table.cmake)
kestrel_failure_table(man KESTREL_FAILURES_MAN ${CMAKE_SOURCE_DIR})
configure_file(doc/kestrel.1.in ${kestrel_documents}/kestrel.1 @ONLY)
configure_file(packaging/changelog.in ${kestrel_documents}/changelog.Debian @ONLY)
configure_file(README.md ${kestrel_documents}/README.md COPYONLY)
set(compressed ${kestrel_documents}/kestrel.1.gz ${kestrel_documents}/changelog.Debian.gz
    ${kestrel_documents}/README.md.gz)
add_custom_command(
  OUTPUT ${compressed}
  COMMAND gzip -9nkf ${kestrel_documents}/kestrel.1 ${kestrel_documents}/changelog.Debian ${kestrel_documents}/README.md
  DEPENDS ${kestrel_documents}/kestrel.1 ${kestrel_documents}/changelog.Debian ${kestrel_documents}/README.md
  COMMENT "Compressing the manual page, the changelog and the README")
add_custom_target(compressed_docs ALL DEPENDS ${compressed})
install(FILES ${kestrel_documents}/kestrel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${kestrel_documents}/README.md.gz packaging/copyright ${kestrel_documents}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The example board's FILES.RA is made by the build for this machine; a cross build takes that one.
if(CMAKE_CROSSCOMPILING)
  set(KESTREL_BOARD_BUILD ${CMAKE_SOURCE_DIR}/build/release CACHE PATH "The build that makes the example board")
  set(example_area_file ${KESTREL_BOARD_BUILD}/example-board/FILES.RA)
else()
  set(example_area_file ${CMAKE_BINARY_DIR}/example-board/FILES.RA)
endif()
install(FILES examples/board/areas.txt ${example_area_file} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
# Lintian's overrides belong to the package alone: cmake --install leaves them out.
install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
        RENAME kestrel COMPONENT debian EXCLUDE_FROM_ALL)
set(CPACK_INSTALL_CMAKE_PROJECTS ${CMAKE_BINARY_DIR} kestrel ALL / ${CMAKE_BINARY_DIR} kestrel debian /)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrel)
set(CPACK_PACKAGE_VERSION ${KESTREL_VERSION_TEXT})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)  # the Debian revision: 1.00-1
set(CPACK_PACKAGE_CONTACT "The KESTREL developers <developers@kestrel.invalid>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The KESTREL developers <developers@kestrel.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "file-area control file maker for RemoteAccess boards")
set(CPACK_PACKAGE_DESCRIPTION "KESTREL reads the file-area configuration of a RemoteAccess bulletin board
(FILES.RA) and writes FLSEARCH.CTL, a plain-text control file with one line
per file area: its directory, its security level and its name. It paints its
progress on an 80x25 screen and reports any failure precisely, and it runs as
well by hand as from a nightly maintenance script.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)  # linked statically: it needs no library
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR OFF)
if(NOT CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^arm")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE armhf)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
  endif()
endif()
include(CPack)
