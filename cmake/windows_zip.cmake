# The Windows package (cpack in the 64-bit Windows build directory): one folder for each Windows,
# WIN32\ and WIN64\, each with its KESTREL.EXE, the operator's manual for Windows KESTREL.TXT
# (doc/kestrel-windows.txt.in) and LICENSE.TXT, in
# CR LF lines. CPack takes the 32-bit program from the install rules of the 32-bit Windows build.
set(KESTREL_WINDOWS32_BUILD ${CMAKE_SOURCE_DIR}/build/windows32 CACHE PATH "The 32-bit Windows build, for the zip")

install(PROGRAMS $<TARGET_FILE:kestrel> DESTINATION . RENAME KESTREL.EXE COMPONENT program)
include(${CMAKE_SOURCE_DIR}/cmake/failure_table.cmake)
kestrel_failure_table(text KESTREL_FAILURES_TEXT ${CMAKE_SOURCE_DIR})
foreach(text kestrel.txt LICENSE.TXT)
  string(TOUPPER ${text} name)
  if(text STREQUAL kestrel.txt)
    configure_file(doc/kestrel-windows.txt.in ${CMAKE_BINARY_DIR}/texts/${name} @ONLY NEWLINE_STYLE CRLF)
  else()
    configure_file(packaging/LICENSE.TXT.in ${CMAKE_BINARY_DIR}/texts/${name} @ONLY NEWLINE_STYLE CRLF)
  endif()
  install(FILES ${CMAKE_BINARY_DIR}/texts/${name} DESTINATION . COMPONENT documents EXCLUDE_FROM_ALL)
endforeach()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME kestrel)
set(CPACK_PACKAGE_VERSION ${KESTREL_VERSION_TEXT})
set(CPACK_PACKAGE_FILE_NAME kestrel-${KESTREL_VERSION_TEXT}-windows)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_INSTALL_CMAKE_PROJECTS
    ${KESTREL_WINDOWS32_BUILD} kestrel program /WIN32
    ${CMAKE_BINARY_DIR} kestrel documents /WIN32
    ${CMAKE_BINARY_DIR} kestrel program /WIN64
    ${CMAKE_BINARY_DIR} kestrel documents /WIN64)
include(CPack)
