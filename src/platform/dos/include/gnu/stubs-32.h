/* The C library's list of functions it lacks, for the 32-bit target its headers take a DOS build for:
   the DOS program uses none of the C library, so there is nothing to list. */
