// A second process for the Wine tests: opens the file it is given with no sharing at all (or, with a
// third argument "writer", for writing as a program that shares it with everyone), then makes the
// marker file it is given, and keeps the file open until its standard input ends.
#include <cstdio>
#include <cstring>

#include <windows.h>

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) return 2;
  const bool writer = argc == 4 && std::strcmp(argv[3], "writer") == 0;
  const HANDLE file = ::CreateFileA(argv[1], writer ? GENERIC_WRITE : GENERIC_READ | GENERIC_WRITE,
                                    writer ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  const HANDLE marker =
      ::CreateFileA(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ::CloseHandle(marker);
  while (std::fgetc(stdin) != EOF) {
  }
  ::CloseHandle(file);
  return 0;
}
