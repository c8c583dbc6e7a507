# The Windows zip (cpack in the 64-bit Windows build directory): both Windows programs and the DOS
# one, each under the name DOS and Windows users know, the README as README.TXT with CR LF line ends,
# and the example board's FILES.RA. CPack takes each from the install rules of the build that makes
# it: the 32-bit program from the 32-bit Windows build, the DOS program from the DOS build, FILES.RA
# from the build for this machine, which makes it.
set(KESTREL_WINDOWS32_BUILD ${CMAKE_SOURCE_DIR}/build/windows32 CACHE PATH "The 32-bit Windows build, for the zip")
set(KESTREL_DOS_BUILD ${CMAKE_SOURCE_DIR}/build/dos CACHE PATH "The DOS build, for the zip")
set(KESTREL_BOARD_BUILD ${CMAKE_SOURCE_DIR}/build/release CACHE PATH "The build that makes the example board, for the zip")

install(PROGRAMS $<TARGET_FILE:kestrel> DESTINATION . RENAME KESTREL.EXE COMPONENT program)
configure_file(README.md ${CMAKE_BINARY_DIR}/README.TXT @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_BINARY_DIR}/README.TXT DESTINATION . COMPONENT documents EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME kestrel)
set(CPACK_PACKAGE_VERSION ${KESTREL_VERSION_TEXT})
set(CPACK_PACKAGE_FILE_NAME kestrel-${KESTREL_VERSION_TEXT}-windows)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_CMAKE_PROJECTS
    ${KESTREL_WINDOWS32_BUILD} kestrel program /32-bit
    ${CMAKE_BINARY_DIR} kestrel program /64-bit
    ${KESTREL_DOS_BUILD} kestrel program /DOS
    ${CMAKE_BINARY_DIR} kestrel documents /
    ${KESTREL_BOARD_BUILD} kestrel board /)
include(CPack)
