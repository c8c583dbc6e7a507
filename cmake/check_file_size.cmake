# Fails the build when FILE is larger than LIMIT bytes: run after the link, for a size the program
# promises its users (KESTREL.EXE within 30 KiB, so that it fits where it always has).
file(SIZE "${FILE}" size)
if(size GREATER LIMIT)
  message(FATAL_ERROR "${FILE} is ${size} bytes, more than its ${LIMIT}")
endif()
