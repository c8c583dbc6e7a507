/* Makes the benchmark's board: 200 named areas whose names (10-30 characters) and directories (10-40
 * characters) vary in length and share no common start from one area to the next. */
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: make_board FILES.RA\n");
    return 2;
  }
  FILE* out = fopen(argv[1], "wb");
  if (out == NULL) return 1;
  for (int area = 0; area < 200; ++area) {
    unsigned char record[126];
    memset(record, 0, sizeof record);
    const int nameLength = 10 + (area * 7) % 21;
    const int pathLength = 10 + (area * 13) % 31;
    record[0] = (unsigned char)nameLength;
    for (int i = 0; i < nameLength; ++i)
      record[1 + i] = (unsigned char)(i % 6 == 5 ? ' ' : 'A' + (area * 5 + i * 3) % 26);
    record[32] = (unsigned char)pathLength;
    record[33] = (unsigned char)('C' + area % 4);
    record[34] = ':';
    for (int i = 2; i < pathLength; ++i)
      record[33 + i] = (unsigned char)(i % 8 == 2 ? '\\' : 'a' + (area * 11 + i * 7) % 26);
    record[33 + pathLength - 1] = '\\';
    const int security = (area * 37) % 400 - 50;
    record[114] = (unsigned char)(security & 0xFF);
    record[115] = (unsigned char)((security >> 8) & 0xFF);
    fwrite(record, 1, sizeof record, out);
  }
  return fclose(out) == 0 ? 0 : 1;
}
