// Whole runs of the built program with arguments, as a shell passes them: the help and the version
// print and touch nothing, standard output that refuses them is no success, and an argument not
// understood is named on one line with nothing in it that acts on a terminal.
#include <filesystem>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "test_support.h"
#include "tmux_pane.h"

namespace kestrel {
namespace {

using testing::readFile;
using testing::shell;
using testing::shellQuoted;
using testing::TempDir;

struct ArgumentCase {
  const char* title;
  const char* arguments;  // as a shell writes them
  int exitStatus;
  const char* outputStart;  // standard output begins with it
  const char* error;        // standard error, exactly
};

std::ostream& operator<<(std::ostream& out, const ArgumentCase& c) { return out << c.title; }

class Arguments : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(Arguments, PrintAndTouchNothing) {
  TempDir dir;
  TempDir errors;
  const testing::ProgramResult result =
      shell("exec \"$0\" " + std::string(GetParam().arguments) + " 2>" + shellQuoted(errors.prefix() + "err"),
            dir.path(), {{"RA", dir.prefix()}});
  EXPECT_EQ(result.exitStatus, GetParam().exitStatus);
  EXPECT_EQ(result.output.substr(0, std::string(GetParam().outputStart).size()), GetParam().outputStart);
  EXPECT_EQ(readFile(errors.prefix() + "err"), GetParam().error);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));  // no FILES.RA, FLSEARCH.CTL or TEMP$$$$
  EXPECT_EQ(result.output.find('\x1b'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, Arguments,
    ::testing::Values(
        ArgumentCase{"Help", "--help", 0, "Usage: kestrel [--help | -h | /? | --version]\n", ""},
        ArgumentCase{"ShortHelp", "-h", 0, "Usage: kestrel", ""},
        ArgumentCase{"DosHelp", "'/?'", 0, "Usage: kestrel", ""},
        ArgumentCase{"Version", "--version", 0, "kestrel " KESTREL_VERSION "\n", ""},
        // What could not be shown is no success.
        ArgumentCase{"HelpOnAFullDisk", "--help >/dev/full", 1, "", "kestrel: cannot write to standard output\n"},
        ArgumentCase{"VersionOnAFullDisk", "--version >/dev/full", 1, "", "kestrel: cannot write to standard output\n"},
        // Named on one line, with nothing in it that acts on a terminal.
        ArgumentCase{"ControlBytes", "\"$(printf 'a\\033]0;x\\007\\nb\\001\\\\')\"", 2, "",
                     "kestrel: unknown argument 'a\\033]0;x\\a\\nb\\x01\\\\'; see 'kestrel --help'\n"},
        // 0x9B starts a control sequence on an 8-bit terminal, U+009B on a UTF-8 one; a cut
        // or overlong sequence is no text either. Printable UTF-8 stays as it is.
        ArgumentCase{"EightBitControls", "\"$(printf 'a\\233[2Jb\\302\\233c\\303\\251d\\303e\\300\\257')\"", 2, "",
                     "kestrel: unknown argument 'a\\x9b[2Jb\\xc2\\x9bc\xc3\xa9"
                     "d\\xc3"
                     "e\\xc0\\xaf'; "
                     "see 'kestrel --help'\n"},
        // Invisible characters that change how the line shows: U+202E would make the rest of it read
        // backwards. Each is written as the bytes it is; the line and paragraph separators too.
        ArgumentCase{"FormatCharacters",
                     "\"$(printf 'a\\342\\200\\256b\\342\\200\\213c\\342\\200\\250d\\342\\200\\251e\\342\\201\\246f"
                     "\\342\\201\\251g\\357\\273\\277h')\"",
                     2, "",
                     "kestrel: unknown argument 'a\\xe2\\x80\\xaeb\\xe2\\x80\\x8bc\\xe2\\x80\\xa8"
                     "d\\xe2\\x80\\xa9e\\xe2\\x81\\xa6f\\xe2\\x81\\xa9g\\xef\\xbb\\xbfh'; see 'kestrel --help'\n"},
        // The edges of C1 as characters (U+0080, U+009F), and cut sequences whose later bytes are
        // lead bytes: E2 C2 9B is a stray E2 and then U+009B, which is CSI.
        ArgumentCase{"EdgesOfTheControls",
                     "\"$(printf 'a\\302\\200b\\302\\237c\\342\\302\\233d\\360\\342\\202\\254')\"", 2, "",
                     "kestrel: unknown argument 'a\\xc2\\x80b\\xc2\\x9fc\\xe2\\xc2\\x9bd\\xf0\xe2\x82\xac'; see "
                     "'kestrel --help'\n"},
        ArgumentCase{"Unknown", "--board", 2, "", "kestrel: unknown argument '--board'; see 'kestrel --help'\n"},
        ArgumentCase{"HelpAndMore", "--help extra", 2, "", "kestrel: unknown argument 'extra'; see 'kestrel --help'\n"},
        ArgumentCase{"Empty", "''", 2, "", "kestrel: unknown argument ''; see 'kestrel --help'\n"}),
    [](const auto& param) { return std::string(param.param.title); });

// The usage text names what an operator needs.
TEST(Arguments, HelpNamesTheSettingsFilesAndStatuses) {
  TempDir dir;
  const std::string help = shell("exec \"$0\" --help", dir.path(), {}).output;
  for (const char* word : {"RA", "COMSPEC", "FILES.RA", "FLSEARCH.CTL", "TEMP$$$$", "Exit status", "  2  "}) {
    EXPECT_NE(help.find(word), std::string::npos) << word;
  }
}
}  // namespace
}  // namespace kestrel
