// The DOS the DOS program's tests run in, headless: DOSBox 0.74, or DOSBox-X built for WebAssembly and
// run by node (KESTREL_DOS_EMULATOR=dosbox-x), each with host folders (or FAT images) as drives, one
// batch file run from C:, and the emulator ended. DOSBox's shell cannot redirect standard error, and
// an IF ERRORLEVEL line's redirection makes its file whether or not the test holds, so the batch lines
// below take an exit status with SET, where the test runner (RUNNER.EXE) cannot report it.
#pragma once

#include <string>
#include <vector>

namespace kestrel::testing {

struct DosDrive {
  char letter;
  std::string folder;  // the host folder itself is mounted, so its long name does not matter
  bool cdrom = false;  // read-only, as a CD-ROM
  std::string image;   // a FAT image file to mount in place of the folder (A: and B: as floppies)
};

struct DosMachine {
  // DOSBox's machine: svga_s3 (a VGA), or hercules (a monochrome adapter, text mode 7).
  std::string machine = "svga_s3";
  // The processor: DOSBox's cputype, or empty for KESTREL_DOSBOX_CPU (386 for a plain 386) or the
  // emulator's own default. DOSBox-X alone emulates an 8086 or a 286 when asked.
  std::string cpu;
  // DOSBox's cycles: "max", or a fixed count for a run slow enough to be interrupted.
  std::string cycles = "max";
  // Runs the emulator as an unprivileged user (uid 65534), for whom the host files' modes hold; the
  // drives' folders are made that user's.
  bool asUser = false;
};

// "dosbox" or "dosbox-x".
std::string dosEmulator();
bool onDosBoxX();

// Runs `batch` (DOS lines, without line ends) from drive C: with the drives mounted; true when the
// emulator ran and ended by itself.
bool runDosBox(const std::vector<DosDrive>& drives, const std::vector<std::string>& batch,
               const DosMachine& machine = {});

// Batch lines that run `command` and write its exit status as text to `statusFile`: 0 to 3, the
// statuses KESTREL.EXE ends with, or "more", for a program that RUNNER.EXE cannot start (on a
// processor older than the 386 it needs).
inline constexpr int kHighestStatus = 3;
std::vector<std::string> withStatus(const std::string& command, const std::string& statusFile);

}  // namespace kestrel::testing
