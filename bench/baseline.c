/* The same file work done the simple way, as the yardstick for KESTREL's cost: read the area records
 * with stdio, write the control file's header, one line per area and the trailer, and print the
 * status lines of each area to standard output. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void field(char* out, const unsigned char* record, int at, int width) {
  int length = record[at];
  if (length > width) length = width;
  memcpy(out, record + at + 1, (size_t)length);
  out[length] = '\0';
}

int main(void) {
  const char* prefix = getenv("RA");
  char name[512];
  if (prefix == NULL) prefix = "";
  snprintf(name, sizeof name, "%sFILES.RA", prefix);
  FILE* areas = fopen(name, "rb");
  snprintf(name, sizeof name, "%sFLSEARCH.CTL", prefix);
  FILE* control = fopen(name, "wb");
  if (areas == NULL || control == NULL) return 1;

  fputs(
      ";\r\n; KESTREL v1.00 : File area control file maker for RemoteAccess boards\r\n"
      ";                 Copyright (c) 2026 The KESTREL developers, free to share\r\n"
      ";                 With thanks to every sysop who keeps a board running\r\n;\r\n",
      control);
  printf("Converting files...\r\n");
  unsigned char record[126];
  for (int area = 1; area <= 200; ++area) {
    memset(record, 0, sizeof record);
    if (fread(record, 1, sizeof record, areas) == 0 && record[0] == 0) break;
    char areaName[31], path[41];
    field(areaName, record, 0, 30);
    field(path, record, 32, 40);
    if (areaName[0] == '\0') break;
    size_t pathLength = strlen(path);
    if (pathLength > 0 && path[pathLength - 1] == '\\') path[--pathLength] = '\0';
    for (char* c = areaName; *c != '\0'; ++c) {
      if (*c == ' ') *c = '_';
    }
    const int security = (short)(record[114] | (record[115] << 8));
    char number[8];
    snprintf(number, sizeof number, "%c%d", security < 0 ? '-' : ' ', abs(security));
    fprintf(control, "%-22s%-10s%s\r\n", path, number, areaName);
    printf("\r\nArea # %d \r\nName : %-40s\r\nSecurity :%s\r\nPath : %-40s\r\n", area, areaName, number, path);
  }
  fputs("; End of Conversion\r\n", control);
  fclose(control);
  fclose(areas);
  printf("\r\nConversion complete...\r\n");
  return 0;
}
