/*
 * Runs a list of DOS batch lines in an emulator and reports whether it exited with status 0.
 * runDosBox writes the lines as RUN.BAT into drive C's folder, then an environment variable picks
 * the emulator. One runner describes the drives and machine in a config file, the other in a JSON
 * job; both files go into a temporary home, which also receives the emulator's log. That log is
 * printed when a run fails. withStatus builds lines for such a batch that save a command's exit
 * status to a file.
 */
#include "dos/dosbox.h"

#include <cstdlib>

#include <sys/wait.h>
#include <iostream>

#include "test_support.h"

namespace kestrel::testing {
namespace {

// A single quote cannot be escaped inside single quotes, so each one closes the string, adds an
// escaped quote and reopens it: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Escapes only quotes and backslashes, so C:\A becomes "C:\\A". Control characters pass through
// unchanged, so the text must hold none.
std::string jsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The machine's own setting wins over the environment; a variable that is set but empty counts as
// unset.
std::string cpuOf(const DosMachine& machine) {
  if (!machine.cpu.empty()) return machine.cpu;
  const char* chosen = std::getenv("KESTREL_DOSBOX_CPU");
  return chosen != nullptr && *chosen != '\0' ? chosen : "auto";
}

// The command that runs the emulator, as the unprivileged user when asked.
std::string asUser(const DosMachine& machine, const std::vector<DosDrive>& drives, const TempDir& home,
                   const std::string& command) {
  if (!machine.asUser) return command;
  // The chown runs at once, while the returned command runs later. Callers must therefore have
  // written their files into the home first, so that the recursive change covers them.
  std::string owned = "chown -R 65534:65534 " + shellQuoted(home.path());
  for (const DosDrive& drive : drives) owned += " " + shellQuoted(drive.image.empty() ? drive.folder : drive.image);
  std::system(owned.c_str());
  return "setpriv --reuid=65534 --regid=65534 --clear-groups " + command;
}

bool runClassicDosBox(const std::vector<DosDrive>& drives, const DosMachine& machine, const TempDir& home) {
  std::string config =
      "[sdl]\noutput=surface\n"
      "[dosbox]\nmachine=" +
      machine.machine +
      "\nmemsize=4\n"
      "[cpu]\ncore=normal\ncputype=" +
      cpuOf(machine) + "\ncycles=" + machine.cycles +
      "\n"
      "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n"
      "[autoexec]\n";
  for (const DosDrive& drive : drives) {
    if (!drive.image.empty()) {
      const bool floppy = drive.letter == 'A' || drive.letter == 'B';
      config +=
          std::string("imgmount ") + drive.letter + " \"" + drive.image + "\" -t " + (floppy ? "floppy" : "hdd") + "\n";
    } else {
      config +=
          std::string("mount ") + drive.letter + " \"" + drive.folder + "\"" + (drive.cdrom ? " -t cdrom" : "") + "\n";
    }
  }
  // CALL brings control back here after RUN.BAT ends, so EXIT is reached and closes the emulator.
  // Without it the session would last until the timeout.
  config += "c:\ncall RUN.BAT\nexit\n";
  writeFile(home.prefix() + "dosbox.conf", config);
  const std::string command = "env HOME=" + home.path() +
                              " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 dosbox -conf " + home.prefix() +
                              "dosbox.conf -noconsole";
  // A timeout gives a nonzero status too, so it counts as a failed run.
  return std::system((asUser(machine, drives, home, command) + " >" + home.prefix() + "dosbox.log 2>&1").c_str()) == 0;
}

bool runDosBoxX(const std::vector<DosDrive>& drives, const DosMachine& machine, const TempDir& home) {
  std::string job = "{\"drives\": [";
  for (std::size_t at = 0; at < drives.size(); ++at) {
    const DosDrive& drive = drives[at];
    job += std::string(at > 0 ? ", " : "") + "{\"letter\": \"" + drive.letter +
           "\", \"folder\": " + jsonString(drive.folder) + ", \"cdrom\": " + (drive.cdrom ? "true" : "false") +
           ", \"image\": " + jsonString(drive.image) + "}";
  }
  job += "], \"cpu\": " + jsonString(cpuOf(machine)) + ", \"cycles\": " + jsonString(machine.cycles) +
         ", \"machine\": " + jsonString(machine.machine) + "}";
  writeFile(home.prefix() + "job.json", job);
  const std::string command = "env HOME=" + home.path() + " timeout 120 " KESTREL_NODE " " KESTREL_DOSBOX_X_RUNNER " " +
                              home.prefix() + "job.json";
  // A session the emulator crashed in (status 3: a WebAssembly trap of its own, before anything of the
  // session was written back) is run again from the same files, at most four times more: on a loaded
  // machine such traps were seen three times in a row.
  for (int attempt = 1;; ++attempt) {
    // Appending keeps the output of every attempt in one log.
    const int status =
        std::system((asUser(machine, drives, home, command) + " >>" + home.prefix() + "dosbox-x.log 2>&1").c_str());
    // WEXITSTATUS means something only after a normal exit, hence the order of the tests. Status 3
    // on attempts 1 to 4 loops again; on attempt 5 it returns false.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 3 || attempt == 5) return status == 0;
  }
}

}  // namespace

std::string dosEmulator() {
  const char* chosen = std::getenv("KESTREL_DOS_EMULATOR");
  // Any value other than "dosbox-x", or none, selects the classic emulator.
  return chosen != nullptr && std::string(chosen) == "dosbox-x" ? "dosbox-x" : "dosbox";
}

bool onDosBoxX() { return dosEmulator() == "dosbox-x"; }

bool runDosBox(const std::vector<DosDrive>& drives, const std::vector<std::string>& batch, const DosMachine& machine) {
  TempDir home;
  std::string lines;
  for (const std::string& line : batch) lines += line + "\r\n";
  for (const DosDrive& drive : drives) {
    // The runners mount an image in place of a folder, so C: must be a folder drive for RUN.BAT to
    // be found there.
    if (drive.letter == 'C') writeFile(drive.folder + "/RUN.BAT", "@ECHO OFF\r\n" + lines);
  }
  const bool ran = onDosBoxX() ? runDosBoxX(drives, machine, home) : runClassicDosBox(drives, machine, home);
  if (!ran) {
    const std::string log = home.prefix() + (onDosBoxX() ? "dosbox-x.log" : "dosbox.log");
    std::cerr << "--- " << log << "\n" << (exists(log) ? readFile(log) : std::string("(none)")) << "\n";
  }
  return ran;
}

std::vector<std::string> withStatus(const std::string& command, const std::string& statusFile) {
  // IF ERRORLEVEL n holds for n and above, so the last that holds sets the status.
  std::vector<std::string> lines = {command, "SET KSTATUS=0"};
  // The tests must ascend: with exit status 2, the lines for 1 and 2 both hold and the line for 3
  // does not, which leaves 2.
  for (int status = 1; status <= kHighestStatus; ++status) {
    lines.push_back("IF ERRORLEVEL " + std::to_string(status) + " SET KSTATUS=" + std::to_string(status));
  }
  lines.push_back("IF ERRORLEVEL " + std::to_string(kHighestStatus + 1) + " SET KSTATUS=more");
  // A space before the ">" would end up in the file after the status.
  lines.push_back("ECHO %KSTATUS%> " + statusFile);
  lines.push_back("SET KSTATUS=");
  return lines;
}

}  // namespace kestrel::testing
