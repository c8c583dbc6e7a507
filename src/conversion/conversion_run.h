// The program from start to end: the banner, the board's directory from RA, every configured file area
// of FILES.RA turned into a line of FLSEARCH.CTL while the screen shows it, and the completion message;
// or, at the first failing step, the failure report.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "console/text_console.h"
#include "conversion/area_file_reader.h"
#include "conversion/control_file_writer.h"
#include "conversion/exit_status.h"
#include "conversion/record_file.h"
#include "conversion/run_failure.h"
#include "ports/keyboard.h"
#include "ports/system_calls.h"

namespace kestrel {

// The banner: the title block, which also heads the control file, and the recommendation block.
struct BannerLines {
  // The title's second line, whose notice the program's version text also gives.
  static constexpr std::string_view kCopyrightLine =
      "                Copyright (c) 2026 The KESTREL developers, free to share";
  static constexpr std::string_view kCopyright = kCopyrightLine.substr(16);
  static const std::array<std::string_view, 3> kTitle;
  static const std::array<std::string_view, 2> kRecommendation;
};

class ConversionRun {
 public:
  static constexpr int kMaxAreas = AreaFileReader::kMaxAreas;
  static constexpr std::size_t kFieldWidth = 40;
  using DisplayField = FixedText<kFieldWidth>;

  ConversionRun(TextConsole& console, SystemCalls& calls, Keyboard& keyboard);

  // Runs once and gives the exit status.
  int run();

  // `text` left-justified in a display field: filled out with spaces or cut after 40 characters.
  static DisplayField displayField(std::string_view text);

 private:
  // The exit status of a run that ends without a failure, or the failure.
  Result<int, RunFailure> convert();
  void showArea(int areaNumber, std::string_view nameField, std::string_view pathField, std::string_view security);
  // The number text of `value`, one space, and a line end.
  void writeNumberLine(int value);
  // The length of the area lines the conversion is to write, as FILES.RA has them.
  std::size_t areaLines() const;
  RunFailure closeFiles();
  void reportFailure(const RunFailure& failure);
  bool fileExists(const std::string& name);

  TextConsole& console_;
  SystemCalls& calls_;
  Keyboard& keyboard_;
  RecordFile scratch_;
  ControlFileWriter writer_;
  AreaFileReader reader_;
};

}  // namespace kestrel
