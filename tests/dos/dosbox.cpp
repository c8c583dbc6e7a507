#include "dos/dosbox.h"

#include <cstdlib>

#include "test_support.h"

namespace kestrel::testing {

bool runDosBox(const std::vector<DosDrive>& drives, const std::vector<std::string>& batch, const std::string& machine) {
  TempDir home;
  const char* chosen = std::getenv("KESTREL_DOSBOX_CPU");
  const std::string cpu = chosen != nullptr && *chosen != '\0' ? chosen : "auto";
  std::string lines;
  for (const std::string& line : batch) lines += line + "\r\n";
  std::string c;
  for (const DosDrive& drive : drives) {
    if (drive.letter == 'C') c = drive.folder;
  }
  writeFile(c + "/RUN.BAT", "@ECHO OFF\r\n" + lines);
  std::string config =
      "[sdl]\noutput=surface\n"
      "[dosbox]\nmachine=" + machine + "\nmemsize=4\n"
      "[cpu]\ncore=normal\ncputype=" + cpu + "\ncycles=max\n"
      "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n"
      "[autoexec]\n";
  for (const DosDrive& drive : drives) {
    config += std::string("mount ") + drive.letter + " \"" + drive.folder + "\"" + (drive.cdrom ? " -t cdrom" : "") +
              "\n";
  }
  config += "c:\ncall RUN.BAT\nexit\n";
  writeFile(home.prefix() + "dosbox.conf", config);
  const std::string command = "HOME=" + home.path() + " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 dosbox -conf " +
                              home.prefix() + "dosbox.conf -noconsole >" + home.prefix() + "dosbox.log 2>&1";
  return std::system(command.c_str()) == 0;
}

std::vector<std::string> withStatus(const std::string& command, const std::string& statusFile) {
  // IF ERRORLEVEL n holds for n and above: test from the top, one label for each status, the labels
  // of each call their own.
  static int calls = 0;
  const std::string tag = "S" + std::to_string(++calls) + "_";
  std::vector<std::string> lines = {command};
  for (int status = 255; status >= 0; --status) {
    lines.push_back("IF ERRORLEVEL " + std::to_string(status) + " GOTO " + tag + std::to_string(status));
  }
  for (int status = 255; status >= 0; --status) {
    lines.push_back(":" + tag + std::to_string(status));
    lines.push_back("ECHO " + std::to_string(status) + "> " + statusFile);
    lines.push_back("GOTO " + tag + "DONE");
  }
  lines.push_back(":" + tag + "DONE");
  return lines;
}

}  // namespace kestrel::testing
