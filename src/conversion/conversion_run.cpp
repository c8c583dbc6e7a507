/*
 * Drives one conversion from the banner to the exit status. convert() is a straight sequence that
 * stops at the first failing step and hands the failure to run(), which has it reported. Area
 * records go from reader_, normalised on the way, to writer_ and then to the screen. The order of
 * steps protects an old control file: the header is only buffered, then the area file is loaded,
 * and only after that may the old contents go. Files left open by an early return are closed in
 * reportFailure().
 */
#include "conversion/conversion_run.h"

#include "conversion/command_interpreter.h"
#include "conversion/number_text.h"

namespace kestrel {

using namespace std::string_view_literals;

// These lines also head the control file, where writeHeader() takes exactly three and puts "; "
// before each, so a line end inside one would start a line without that mark.
const std::array<std::string_view, 3> BannerLines::kTitle = {
    "KESTREL v1.00 : File area control file maker for RemoteAccess boards",
    BannerLines::kCopyrightLine,
    "                With thanks to every sysop who keeps a board running",
};

const std::array<std::string_view, 2> BannerLines::kRecommendation = {
    "                From the same workshop: HARRIER, the file-list generator",
    "                that writes ready-to-send lists of all your file areas",
};

namespace {

// The scratch file the run keeps open in the current directory from start to end.
constexpr const char* kScratchName = "TEMP$$$$";

}  // namespace

ConversionRun::ConversionRun(TextConsole& console, SystemCalls& calls, Keyboard& keyboard)
    : console_(console),
      calls_(calls),
      keyboard_(keyboard),
      // The scratch file is opened and closed but never read or written.
      scratch_(calls_, {Step::openScratchFile, Step::createScratchFile, Step::none, Step::closeScratchFile}),
      writer_(calls_),
      reader_(calls_) {}

int ConversionRun::run() {
  const Result<int, RunFailure> converted = convert();
  if (converted.failed()) reportFailure(converted.error());
  console_.flush();
  return converted.failed() ? kExitFailed : converted.value();
}

Result<int, RunFailure> ConversionRun::convert() {
  console_.clear();
  console_.setColour(colour::kGreen, colour::kBlack);
  for (const std::string_view line : BannerLines::kTitle) console_.writeLine(line);
  console_.writeLine("");
  console_.setColour(colour::kLightCyan, colour::kBlack);
  for (const std::string_view line : BannerLines::kRecommendation) console_.writeLine(line);
  console_.writeLine("");
  console_.frameDone();

  const std::string prefix = calls_.environmentValue("RA");
  if (prefix.empty() && !fileExists("FILES.RA")) {
    console_.setColour(colour::kLightRed, colour::kBlack);
    console_.writeLine("Be sure to set your enviromental variable for the RemoteAccess main directory.");
    console_.writeLine("Example : C> SET RA=C:\\RA\\");
    return kExitNoBoard;
  }

  if (const RunFailure failure = scratch_.open("", kScratchName)) return failure;
  console_.setColour(colour::kYellow, colour::kBlack);
  console_.writeLine("Converting files...");
  console_.frameDone();
  if (const RunFailure failure = writer_.open(prefix)) return failure;
  // The header is well under the writer's 512-byte buffer, so nothing reaches the disk here and a
  // failure to open or load the area file still finds the old control file uncut.
  if (const RunFailure failure = writer_.writeHeader(BannerLines::kTitle)) return failure;
  if (const RunFailure failure = reader_.open(prefix)) return failure;
  if (const RunFailure failure = reader_.load()) return failure;
  // Must stand after load() and before the first writeArea(): the length given here is what the
  // file is set to when the first full buffer goes out.
  writer_.replaceOldFile(areaLines());  // FILES.RA has been read: the old control file goes, whatever follows

  for (int areaNumber = 1; areaNumber <= kMaxAreas; ++areaNumber) {
    const AreaRecord area = reader_.area(areaNumber);
    // The first empty name ends the list, even if later records have names; areaLines() stops by
    // the same rule.
    if (area.name.empty()) break;
    const NumberText security = numberText(area.security);
    const std::string_view path = ControlFileWriter::normalisePath(area.path);
    const AreaName name = ControlFileWriter::normaliseName(area.name);
    console_.writeLine(""sv);
    // A failure may concern earlier areas, since the bytes reach the disk only when the buffer
    // fills.
    if (const RunFailure failure = writer_.writeArea(path, area.security, name)) return failure;
    showArea(areaNumber, displayField(name), displayField(path), security);
    console_.frameDone();  // never inside a status block, so no frame shows two areas at once
  }

  if (const RunFailure failure = writer_.writeTrailer()) return failure;
  if (const RunFailure failure = closeFiles()) return failure;
  console_.writeLine(""sv);
  console_.setColour(colour::kYellow, colour::kBlack);
  console_.writeLine("Conversion complete..."sv);

  console_.flush();  // what the interpreter prints comes after the run's own text
  // The file the run opened, by the name it was found under: "DEL TEMP$$$$" but where the directory
  // holds it in another case.
  if (const RunFailure failure =
          RunFailure::ifFailed(Step::startInterpreter, CommandInterpreter(calls_).run("DEL " + scratch_.name()))) {
    return failure;
  }
  return kExitConverted;
}

// The order of the fields matters. The name starts at column 24 and its 40 characters run to
// column 63, over the security label at column 60, so the label is drawn afterwards. Only padding
// is lost, as a name has at most 30 bytes.
void ConversionRun::showArea(int areaNumber, std::string_view nameField, std::string_view pathField,
                             std::string_view security) {
  const auto label = [this](int row, int column, std::string_view text) {
    console_.moveTo(row, column);
    console_.setColour(colour::kLightMagenta, colour::kBlack);
    console_.write(text);
    console_.setColour(colour::kLightRed, colour::kBlack);
  };
  label(10, 1, "Area #"sv);
  writeNumberLine(areaNumber);
  label(10, 17, "Name : "sv);
  console_.writeLine(nameField);
  label(10, 60, "Security :"sv);
  // A shorter level than the last area's would leave that one's last digits standing beside it.
  console_.write(security);
  console_.eraseToEndOfLine();
  console_.writeLine(""sv);
  label(11, 17, "Path : "sv);
  console_.writeLine(pathField);
}

// Area numbers only grow during a run, so a new number covers all digits of the one before.
void ConversionRun::writeNumberLine(int value) {
  NumberText text = numberText(value);
  console_.write(text);
  console_.writeLine(" "sv);
}

std::size_t ConversionRun::areaLines() const {
  std::size_t length = 0;
  for (int areaNumber = 1; areaNumber <= kMaxAreas; ++areaNumber) {
    const std::string_view name = reader_.nameOf(areaNumber);
    if (name.empty()) break;
    // A 10-character path and a 5-character name give 22 + 10 + 5 + 2 = 39 bytes. The raw name's
    // length will do, because normalising swaps characters one for one.
    length +=
        ControlFileWriter::areaLineLength(ControlFileWriter::normalisePath(reader_.pathOf(areaNumber)), name.size());
  }
  return length;
}

// The writer's close sends out the last buffer, so it can still fail the run. The scratch file is
// closed before convert() has it deleted.
RunFailure ConversionRun::closeFiles() {
  if (const RunFailure failure = reader_.close()) return failure;
  if (const RunFailure failure = writer_.close()) return failure;
  return scratch_.close();
}

void ConversionRun::reportFailure(const RunFailure& failure) {
  console_.writeLine("");
  console_.write(failure.message());
  console_.write(" in module KESTREL  at address ");
  console_.writeLine(failure.location());
  // Closed before the wait for a key, so that no file stays held while the prompt stands.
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

// A file that exists but cannot be opened for reading counts as missing.
bool ConversionRun::fileExists(const std::string& name) {
  const Result<std::string> found = calls_.fixedName("", name);
  if (found.failed()) return false;
  const Result<FileHandle> opened = calls_.open(found.value(), OpenMode::readOnly);
  if (opened.failed()) return false;
  (void)calls_.close(opened.value());  // the probe reports nothing
  return true;
}

ConversionRun::DisplayField ConversionRun::displayField(std::string_view text) {
  DisplayField field(text);
  field.padTo(kFieldWidth, ' ');
  return field;
}

}  // namespace kestrel
