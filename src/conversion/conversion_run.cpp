#include "conversion/conversion_run.h"

#include "conversion/command_interpreter.h"
#include "conversion/number_text.h"

namespace kestrel {

const std::array<std::string_view, 3> BannerLines::kTitle = {
    "KESTREL v1.00 : File area control file maker for RemoteAccess boards",
    "                Copyright (c) 2026 The KESTREL developers, free to share",
    "                With thanks to every sysop who keeps a board running",
};

const std::array<std::string_view, 2> BannerLines::kRecommendation = {
    "                From the same workshop: HARRIER, the file-list generator",
    "                that writes ready-to-send lists of all your file areas",
};

namespace {

// The scratch file the run keeps open in the current directory from start to end.
constexpr const char* kScratchName = "TEMP$$$$";
constexpr const char* kDeleteScratch = "DEL TEMP$$$$";

}  // namespace

ConversionRun::ConversionRun(TextConsole& console, SystemCalls& calls, Keyboard& keyboard)
    : console_(console),
      calls_(calls),
      keyboard_(keyboard),
      // The scratch file is opened and closed but never read or written.
      scratch_(calls, {Step::openScratchFile, Step::createScratchFile, std::nullopt, Step::closeScratchFile}),
      writer_(calls),
      reader_(calls) {}

int ConversionRun::run() {
  int status = kExitFailed;
  try {
    status = convert();
  } catch (const RunFailure& failure) {
    reportFailure(failure);
  }
  console_.flush();
  return status;
}

int ConversionRun::convert() {
  console_.clear();
  console_.setColour(colour::kGreen, colour::kBlack);
  for (const std::string_view line : BannerLines::kTitle) console_.writeLine(line);
  console_.writeLine("");
  console_.setColour(colour::kLightCyan, colour::kBlack);
  for (const std::string_view line : BannerLines::kRecommendation) console_.writeLine(line);
  console_.writeLine("");

  const std::string prefix = calls_.environmentValue("RA");
  if (prefix.empty() && !fileExists("FILES.RA")) {
    console_.setColour(colour::kLightRed, colour::kBlack);
    console_.writeLine("Be sure to set your enviromental variable for the RemoteAccess main directory.");
    console_.writeLine("Example : C> SET RA=C:\\RA\\");
    return kExitNoBoard;
  }

  scratch_.open("", kScratchName);
  console_.setColour(colour::kYellow, colour::kBlack);
  console_.writeLine("Converting files...");
  writer_.open(prefix);
  writer_.writeHeader(BannerLines::kTitle);
  reader_.open(prefix);

  for (int areaNumber = 1; areaNumber <= kMaxAreas; ++areaNumber) {
    const AreaRecord area = reader_.read(areaNumber);
    if (area.name.empty()) break;
    const NumberText security = numberText(area.security);
    const std::string_view path = ControlFileWriter::normalisePath(area.path);
    const FixedText<30> name = ControlFileWriter::normaliseName(area.name);
    console_.writeLine("");
    writer_.writeArea(path, area.security, name);
    showArea(areaNumber, displayField(name), displayField(path), security);
  }

  writer_.writeTrailer();
  closeFiles();
  console_.writeLine("");
  console_.setColour(colour::kYellow, colour::kBlack);
  console_.writeLine("Conversion complete...");

  console_.flush();  // what the interpreter prints comes after the run's own text
  if (const ErrorClass error = CommandInterpreter(calls_).run(kDeleteScratch);
      error != ErrorClass::none) {
    failAt(Step::startInterpreter, error);
  }
  return kExitConverted;
}

void ConversionRun::showArea(int areaNumber, std::string_view nameField, std::string_view pathField,
                             std::string_view security) {
  const auto label = [this](int row, int column, std::string_view text) {
    console_.moveTo(row, column);
    console_.setColour(colour::kLightMagenta, colour::kBlack);
    console_.write(text);
    console_.setColour(colour::kLightRed, colour::kBlack);
  };
  label(10, 1, "Area #");
  writeNumberLine(areaNumber);
  label(10, 17, "Name : ");
  console_.writeLine(nameField);
  label(10, 60, "Security :");
  // A shorter level than the last area's would leave that one's last digits standing beside it.
  console_.write(security);
  console_.eraseToEndOfLine();
  console_.writeLine("");
  label(11, 17, "Path : ");
  console_.writeLine(pathField);
}

void ConversionRun::writeNumberLine(int value) {
  NumberText text = numberText(value);
  console_.write(text);
  console_.writeLine(" ");
}

void ConversionRun::closeFiles() {
  reader_.close();
  writer_.close();
  scratch_.close();
}

void ConversionRun::reportFailure(const RunFailure& failure) {
  std::string report = failure.what();
  report.append(" in module KESTREL  at address ");
  report.append(failure.location());
  console_.writeLine("");
  console_.writeLine(report);
  reader_.closeQuietly();
  writer_.closeQuietly();
  scratch_.closeQuietly();
  if (keyboard_.canAwaitKey()) {
    console_.writeLine("");
    console_.write("Hit any key to return to system");
    console_.flush();
    keyboard_.awaitKey([this] { console_.flush(); });
    console_.writeLine("");
  }
}

bool ConversionRun::fileExists(const std::string& name) {
  const CallResult opened = calls_.open(calls_.fixedName("", name), OpenMode::readOnly);
  if (opened.failed()) return false;
  calls_.close(static_cast<FileHandle>(opened.value));
  return true;
}

ConversionRun::DisplayField ConversionRun::displayField(std::string_view text) {
  DisplayField field(text);
  field.padTo(kFieldWidth, ' ');
  return field;
}

}  // namespace kestrel
