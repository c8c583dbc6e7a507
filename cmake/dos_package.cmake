# Makes KESTREL.ZIP, the DOS package, laid out as FreeDOS packages are, every name 8.3 and every text
# in CR LF lines of at most 79 columns:
#   APPINFO\KESTREL.LSM          the package's LSM record
#   BIN\KESTREL.EXE              the program
#   DOC\KESTREL\KESTREL.TXT      the operator's manual
#   DOC\KESTREL\LICENSE.TXT      the licence
#   DOC\KESTREL\EXAMPLE\...      the example board (never at the root, where it would overwrite a
#                                board's own FILES.RA when unzipped in C:\RA)
#   FILE_ID.DIZ                  the description BBS file lists show
# Run by the DOS build's dos_package target: cmake -DSOURCE=<source tree> -DBUILD=<DOS build>
# -DBOARD=<the example board's FILES.RA> -DVERSION=<1.00> -DDATE=<YYYY-MM-DD> -P dos_package.cmake.
# Every file gets DATE as its time, so that one commit always gives the same package.
set(KESTREL_VERSION_TEXT ${VERSION})
set(KESTREL_ENTERED_DATE ${DATE})
set(stage ${BUILD}/dos-package)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage}/APPINFO ${stage}/BIN ${stage}/DOC/KESTREL/EXAMPLE)
configure_file(${SOURCE}/packaging/dos/KESTREL.LSM.in ${stage}/APPINFO/KESTREL.LSM @ONLY NEWLINE_STYLE CRLF)
configure_file(${SOURCE}/packaging/dos/FILE_ID.DIZ.in ${stage}/FILE_ID.DIZ @ONLY NEWLINE_STYLE CRLF)
include(${SOURCE}/cmake/failure_table.cmake)
kestrel_failure_table(text KESTREL_FAILURES_TEXT ${SOURCE})
configure_file(${SOURCE}/doc/kestrel.txt.in ${stage}/DOC/KESTREL/KESTREL.TXT @ONLY NEWLINE_STYLE CRLF)
configure_file(${SOURCE}/packaging/LICENSE.TXT.in ${stage}/DOC/KESTREL/LICENSE.TXT @ONLY NEWLINE_STYLE CRLF)
configure_file(${SOURCE}/examples/board/areas.txt ${stage}/DOC/KESTREL/EXAMPLE/AREAS.TXT @ONLY NEWLINE_STYLE CRLF)
file(COPY_FILE ${BUILD}/KESTREL.EXE ${stage}/BIN/KESTREL.EXE)
file(COPY_FILE ${BOARD} ${stage}/DOC/KESTREL/EXAMPLE/FILES.RA)
set(files APPINFO/KESTREL.LSM BIN/KESTREL.EXE DOC/KESTREL/EXAMPLE/AREAS.TXT DOC/KESTREL/EXAMPLE/FILES.RA
    DOC/KESTREL/KESTREL.TXT DOC/KESTREL/LICENSE.TXT FILE_ID.DIZ)
file(REMOVE ${BUILD}/KESTREL.ZIP)
find_program(python3 python3 REQUIRED)
execute_process(COMMAND ${python3} ${SOURCE}/cmake/deterministic_zip.py ${BUILD}/KESTREL.ZIP ${DATE} ${stage} ${files}
                COMMAND_ERROR_IS_FATAL ANY)
