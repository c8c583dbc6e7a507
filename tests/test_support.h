// Fixtures shared by the tests: temporary directories, area records, and whole runs of the program.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace kestrel::testing {

// A fresh directory, removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // The directory with a closing "/", ready to be a file-name prefix.
  std::string prefix() const { return path_ + "/"; }

 private:
  std::string path_;
};

// One 126-byte area record with the given fields and every other byte zero.
std::string areaRecord(const std::string& name, const std::string& path, std::int16_t security);
// `count` areas numbered from 1: "Area N" in C:\FILES\N\, security level N.
std::string numberedAreas(int count);

void writeFile(const std::string& name, const std::string& bytes);
// A script the owner may run, as a stand-in command interpreter.
void writeScript(const std::string& name, const std::string& text);
std::string readFile(const std::string& name);
bool exists(const std::string& name);

// A program built for another system and what runs it here (Wine, qemu-user), named for the test.
struct EmulatedProgram {
  const char* name;
  const char* emulator;
  const char* program;

  friend std::ostream& operator<<(std::ostream& out, const EmulatedProgram& p) { return out << p.name; }
};

struct ProgramResult {
  int exitStatus = -1;
  std::string output;  // standard output, byte for byte
};

// Runs the built program in `directory` with standard input from /dev/null, standard output captured
// and an environment of PATH plus `environment`.
ProgramResult runProgram(const std::string& directory, const std::map<std::string, std::string>& environment);

// Runs `command` (its program named with its path) the same way.
ProgramResult runCommand(const std::vector<std::string>& command, const std::string& directory,
                         const std::map<std::string, std::string>& environment);

// `script` run by sh in `directory` the same way, with "$0" the built program.
ProgramResult shell(const std::string& script, const std::string& directory,
                    const std::map<std::string, std::string>& environment);

// The control file a plain run of the built program makes of a board of `areas`, for comparison.
std::string referenceControlFile(const std::string& areas);

// The last line of a run's output (the failure report's, after a failed run), with its line end.
std::string lastLine(const std::string& output);

// The built program with standard input and output a pseudo-terminal of 80 x 25 that is the program's
// controlling terminal; `output` is everything the program sent to it.
ProgramResult runProgramInTerminal(const std::string& directory, const std::map<std::string, std::string>& environment);
// Runs `command` the same way.
ProgramResult runCommandInTerminal(const std::vector<std::string>& command, const std::string& directory,
                                   const std::map<std::string, std::string>& environment);

}  // namespace kestrel::testing
