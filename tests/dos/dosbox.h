// DOSBox, headless, as the DOS program's tests run it: host folders mounted as drives, one batch
// file run, and DOSBox ended. Its shell cannot redirect standard error, and IF ERRORLEVEL cannot
// write a file only when it holds, so the batch files below take exit statuses with GOTO.
#pragma once

#include <string>
#include <vector>

namespace kestrel::testing {

struct DosDrive {
  char letter;
  std::string folder;  // the host folder itself is mounted, so its long name does not matter
  bool cdrom = false;  // read-only, as a CD-ROM
};

// Runs `batch` (DOS lines, without line ends) from drive C: with the drives mounted; true when
// DOSBox ran and ended by itself. DOSBox emulates the processor KESTREL_DOSBOX_CPU names (its
// cputype: 386 for a plain 386), or its own default.
// `machine` is DOSBox's: svga_s3 (a VGA), or hercules (a monochrome adapter, text mode 7).
bool runDosBox(const std::vector<DosDrive>& drives, const std::vector<std::string>& batch,
               const std::string& machine = "svga_s3");

// Batch lines that run `command` and write its exit status (0 to 255) as text to `statusFile`.
std::vector<std::string> withStatus(const std::string& command, const std::string& statusFile);

}  // namespace kestrel::testing
