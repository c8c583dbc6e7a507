// Whole runs of a program: in a fresh session, with standard output a pipe or a pseudo-terminal.
#include <cstdlib>
#include <stdexcept>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "test_support.h"

namespace kestrel::testing {

namespace {

// Runs the program with `input` and `output` as its standard input and output (the read end of
// `output` is closed in the child), and reads `output` until the program closes it.
ProgramResult runWith(std::vector<std::string> command, const std::string& directory,
                      const std::map<std::string, std::string>& environment, bool inTerminal) {
  std::vector<std::string> entries = {std::string("PATH=") + (std::getenv("PATH") ? std::getenv("PATH") : "")};
  for (const auto& [name, value] : environment) entries.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<char*> argv;
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);

  int readEnd = -1;
  int writeEnd = -1;
  std::string terminalName;
  if (inTerminal) {
    readEnd = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (readEnd < 0 || ::grantpt(readEnd) != 0 || ::unlockpt(readEnd) != 0) throw std::runtime_error("no pty");
    terminalName = ::ptsname(readEnd);
  } else {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
    readEnd = pipeEnds[0];
    writeEnd = pipeEnds[1];
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::setsid();  // no controlling terminal but the one given here, never that of whoever runs the tests
    int input;
    int output;
    if (inTerminal) {
      output = input = ::open(terminalName.c_str(), O_RDWR);  // becomes the controlling terminal
      winsize size{};
      size.ws_row = 25;
      size.ws_col = 80;
      ::ioctl(output, TIOCSWINSZ, &size);
    } else {
      input = ::open("/dev/null", O_RDONLY);
      output = writeEnd;
    }
    ::dup2(input, STDIN_FILENO);
    ::dup2(output, STDOUT_FILENO);
    ::close(readEnd);
    if (::chdir(directory.c_str()) != 0) ::_exit(126);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  if (writeEnd >= 0) ::close(writeEnd);
  ProgramResult result;
  char chunk[4096];
  // A pseudo-terminal answers EIO once the program has closed its side.
  for (ssize_t got; (got = ::read(readEnd, chunk, sizeof chunk)) > 0;) {
    result.output.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(readEnd);
  int status = 0;
  ::waitpid(child, &status, 0);
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace

ProgramResult runProgram(const std::string& directory, const std::map<std::string, std::string>& environment) {
  return runWith({KESTREL_BINARY}, directory, environment, false);
}

ProgramResult runCommand(const std::vector<std::string>& command, const std::string& directory,
                         const std::map<std::string, std::string>& environment) {
  return runWith(command, directory, environment, false);
}

ProgramResult shell(const std::string& script, const std::string& directory,
                    const std::map<std::string, std::string>& environment) {
  return runWith({"/bin/sh", "-c", script, KESTREL_BINARY}, directory, environment, false);
}

std::string referenceControlFile(const std::string& areas) {
  TempDir reference;
  writeFile(reference.prefix() + "FILES.RA", areas);
  runProgram(reference.path(), {{"RA", reference.prefix()}});
  return readFile(reference.prefix() + "FLSEARCH.CTL");
}

std::string lastLine(const std::string& output) {
  const std::size_t start = output.rfind("\r\n", output.size() >= 3 ? output.size() - 3 : 0);
  return start == std::string::npos ? output : output.substr(start + 2);
}

ProgramResult runProgramInTerminal(const std::string& directory,
                                   const std::map<std::string, std::string>& environment) {
  return runWith({KESTREL_BINARY}, directory, environment, true);
}

ProgramResult runCommandInTerminal(const std::vector<std::string>& command, const std::string& directory,
                                   const std::map<std::string, std::string>& environment) {
  return runWith(command, directory, environment, true);
}

}  // namespace kestrel::testing
