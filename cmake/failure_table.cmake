# The failure table of doc/failures.txt as one of its readers has it (text for the manuals, in CR LF
# lines, since configure_file converts the lines of its input but not what it puts into them; man for
# the manual page; markdown for the README), written by doc/failure_table.py into `variable`.
function(kestrel_failure_table form variable source)
  find_program(KESTREL_PYTHON3 python3 REQUIRED)
  execute_process(COMMAND ${KESTREL_PYTHON3} ${source}/doc/failure_table.py ${form}
                  OUTPUT_VARIABLE table OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  if(form STREQUAL "text")
    string(REPLACE "\n" "\r\n" table "${table}")
  endif()
  set(${variable} "${table}" PARENT_SCOPE)
  if(CMAKE_SCRIPT_MODE_FILE STREQUAL "")
    set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 ${source}/doc/failures.txt ${source}/doc/failure_table.py)
  endif()
endfunction()
