// The C++ library's configuration for the DOS program. The library's compiled part is not there
// (the program has its own small runtime), so its templates, std::string's among them, are
// instantiated in the program itself rather than taken from the library.
#include_next <bits/c++config.h>
#undef _GLIBCXX_EXTERN_TEMPLATE
#define _GLIBCXX_EXTERN_TEMPLATE 0
