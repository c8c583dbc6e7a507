// A real terminal for whole-program tests: a tmux server of the test's own with one pane, read back
// with capture-pane.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "conversion/conversion_run.h"
#include "test_support.h"

namespace kestrel::testing {

inline std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline std::string commandOutput(const std::string& command) {
  std::string output;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, got);
    ::pclose(pipe);
  }
  return output;
}

inline bool tmuxAvailable() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

// One cell of the captured picture: its text and the SGR foreground code it was drawn with (0: default).
struct ShownCell {
  std::string glyph = " ";
  int foreground = 0;
};
using ShownRow = std::vector<ShownCell>;

// Reads `capture-pane -e` output: lines of UTF-8 text with SGR sequences.
inline std::vector<ShownRow> parseCapture(const std::string& capture) {
  std::vector<ShownRow> rows(1);
  int foreground = 0;
  for (std::size_t at = 0; at < capture.size();) {
    const auto byte = static_cast<unsigned char>(capture[at]);
    if (byte == '\n') {
      rows.emplace_back();
      ++at;
    } else if (byte == 0x1B) {
      const std::size_t end = capture.find('m', at);
      std::string codes = capture.substr(at + 2, end - at - 2);
      for (std::size_t from = 0; from <= codes.size();) {
        const std::size_t semicolon = std::min(codes.find(';', from), codes.size());
        const int code = semicolon > from ? std::stoi(codes.substr(from, semicolon - from)) : 0;
        if (code == 0 || code == 39) foreground = 0;
        if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) foreground = code;
        from = semicolon + 1;
      }
      at = end + 1;
    } else {
      const std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
      rows.back().push_back(ShownCell{capture.substr(at, length), foreground});
      at += length;
    }
  }
  for (ShownRow& row : rows) row.resize(80);
  return rows;
}

// A tmux server of the test's own, with one 80 x 25 pane running `command`. When the command has
// ended its exit status is written to a file and the pane stays as the command left it.
class TmuxPane {
 public:
  explicit TmuxPane(const std::string& command, int columns = 80, int rows = 25) {
    // A server of each pane's own, even for panes one after the other in one test: a new one under the
    // name of one being ended could be taken by it.
    static int panes = 0;
    socket_ = "kestrel-test-" + std::to_string(::getpid()) + "-" + std::to_string(++panes);
    writeFile(config_.prefix() + "tmux.conf", "set -g status off\n");
    const std::string shell = command + "; echo $? > " + statusFile() + "; exec sleep 600";
    tmux("-f " + config_.prefix() + "tmux.conf new-session -d -x " + std::to_string(columns) + " -y " +
         std::to_string(rows) + " " + shellQuoted(shell));
  }
  ~TmuxPane() { tmux("kill-server"); }

  std::string tmux(const std::string& arguments) {
    return commandOutput("tmux -L " + socket_ + " " + arguments + " 2>/dev/null");
  }
  std::string display(const std::string& format) {
    std::string value = tmux("display-message -p " + shellQuoted(format));
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }
  // Waits until the screen shows `text` somewhere; false after ten seconds.
  bool waitFor(const std::string& text) {
    for (int tries = 0; tries < 200; ++tries) {
      if (tmux("capture-pane -p").find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  bool waitForExit() {
    for (int tries = 0; tries < 200; ++tries) {
      if (testing::exists(statusFile()) && !readFile(statusFile()).empty()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // Waits until the program `name` in the pane (of the pane's session) waits for a key: it reads its
  // standard input (read, on descriptor 0, as /proc tells), as the key wait does once its pause is
  // over. So a key sent next is the answer, never one of those the pause discards, however slow the
  // machine. False after ten seconds.
  bool waitForKeyWait(const std::string& name = "kestrel") {
    return waitUntil(name, [](const std::string& pid) {
      return procFile(pid, "syscall").rfind("0 0x0 ", 0) == 0;  // read(0, ...) on x86-64
    });
  }
  // Waits until the program `name` in the pane is stopped (by a signal, or by its terminal). False
  // after ten seconds.
  bool waitForStopped(const std::string& name = "kestrel") {
    return waitUntil(name, [](const std::string& pid) {
      const std::string stat = procFile(pid, "stat");
      const std::size_t end = stat.rfind(") ");
      return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] == 'T';
    });
  }
  // The process of the program `name` in the pane's session, or "" while there is none or several.
  std::string programPid(const std::string& name = "kestrel") {
    std::string pid = commandOutput("pgrep -s " + display("#{pane_pid}") + " -x " + name + " 2>/dev/null");
    while (!pid.empty() && pid.back() == '\n') pid.pop_back();
    return pid.find('\n') == std::string::npos ? pid : "";
  }
  // Whether the process `pid` sleeps now (nanosleep or clock_nanosleep, on x86-64), as the key wait
  // does in the pause before it reads a key. Read from /proc alone, so that it takes no time to ask.
  static bool sleeps(const std::string& pid) {
    const std::string syscall = procFile(pid, "syscall");
    return syscall.rfind("35 ", 0) == 0 || syscall.rfind("230 ", 0) == 0;
  }
  std::string exitStatus() { return readFile(statusFile()); }
  std::string statusFile() const { return config_.prefix() + "status"; }
  std::vector<ShownRow> picture() { return parseCapture(tmux("capture-pane -p -e")); }
  // "visible column row", counted from 1.
  std::string cursor() {
    const std::string flag = display("#{cursor_flag}");
    const int x = std::atoi(display("#{cursor_x}").c_str()) + 1;
    const int y = std::atoi(display("#{cursor_y}").c_str()) + 1;
    return (flag == "1" ? "visible " : "hidden ") + std::to_string(x) + " " + std::to_string(y);
  }

 private:
  // A file of the process in /proc, or "" when there is no such process (it ended meanwhile).
  static std::string procFile(const std::string& pid, const std::string& file) {
    if (pid.empty()) return "";
    try {
      return readFile("/proc/" + pid + "/" + file);
    } catch (...) {
      return "";
    }
  }
  // Waits until `holds` is true of the program `name`'s process; false after ten seconds.
  template <typename Holds>
  bool waitUntil(const std::string& name, Holds holds) {
    for (int tries = 0; tries < 400; ++tries) {
      if (holds(programPid(name))) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
  }

  TempDir config_;
  std::string socket_;
};

inline std::string textAt(const std::vector<ShownRow>& rows, int row, int column, std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i)
    text += rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1) + i].glyph;
  return text;
}

// Every cell of the stretch was drawn in `foreground`.
inline void expectColour(const std::vector<ShownRow>& rows, int row, int column, std::size_t length, int foreground) {
  for (std::size_t i = 0; i < length; ++i) {
    const ShownCell& cell = rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1) + i];
    EXPECT_EQ(cell.foreground, foreground) << "row " << row << " column " << column + static_cast<int>(i);
  }
}

// What the picture of a finished conversion shows whatever the board: the banner on rows 1 to 8, the
// colours of the status block on rows 10 and 11 (for a name and a path of the lengths given, and a
// one-digit area number and security level), and the completion on row 13.
inline void expectConversionPicture(const std::vector<ShownRow>& rows, std::size_t nameLength, std::size_t pathLength) {
  for (int row = 1; row <= 3; ++row) {
    const std::string_view line = BannerLines::kTitle[static_cast<std::size_t>(row - 1)];
    EXPECT_EQ(textAt(rows, row, 1, line.size()), line);
    expectColour(rows, row, 1, line.size(), 32);
  }
  EXPECT_EQ(textAt(rows, 4, 1, 80), std::string(80, ' '));
  for (int row = 5; row <= 6; ++row) {
    const std::string_view line = BannerLines::kRecommendation[static_cast<std::size_t>(row - 5)];
    EXPECT_EQ(textAt(rows, row, 1, line.size()), line);
    expectColour(rows, row, 17, line.size() - 16, 96);
  }
  EXPECT_EQ(textAt(rows, 8, 1, 19), "Converting files...");
  expectColour(rows, 8, 1, 19, 93);

  expectColour(rows, 10, 1, 6, 95);
  expectColour(rows, 10, 7, 3, 91);
  expectColour(rows, 10, 17, 7, 95);
  expectColour(rows, 10, 24, nameLength, 91);
  expectColour(rows, 10, 60, 10, 95);
  expectColour(rows, 10, 70, 2, 91);
  expectColour(rows, 11, 17, 7, 95);
  expectColour(rows, 11, 24, pathLength, 91);

  EXPECT_EQ(textAt(rows, 12, 1, 80), std::string(80, ' '));
  EXPECT_EQ(textAt(rows, 13, 1, 22), "Conversion complete...");
  expectColour(rows, 13, 1, 22, 93);
}

// The advice when there is no board: two light-red lines on rows 8 and 9.
inline void expectAdvicePicture(const std::vector<ShownRow>& rows) {
  const std::string first = "Be sure to set your enviromental variable for the RemoteAccess main directory.";
  EXPECT_EQ(textAt(rows, 8, 1, first.size()), first);
  EXPECT_EQ(textAt(rows, 9, 1, 26), "Example : C> SET RA=C:\\RA\\");
  expectColour(rows, 8, 1, first.size(), 91);
  expectColour(rows, 9, 1, 26, 91);
}

}  // namespace kestrel::testing
