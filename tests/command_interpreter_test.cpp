/*
 * Checks how a command is carried out: handed with /C to the program the environment names, or,
 * when none is named, done by a built-in DEL. The table cases run against ScriptedCalls, which
 * supplies the environment, fails the start of a program and logs the calls. The last test works
 * on a real temporary directory.
 */
#include "conversion/command_interpreter.h"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "scripted_calls.h"
#include "test_support.h"

namespace kestrel {
namespace {

struct InterpreterCase {
  const char* title;
  // The map's keys are case-sensitive, so COMSPEC and ComSpec can stand side by side in one case.
  std::map<std::string, std::string> environment;
  std::string command;
  // The whole log, in order; an empty list means that nothing may be logged, as for "COPY A B".
  std::vector<std::string> expectedCalls;
};

std::ostream& operator<<(std::ostream& out, const InterpreterCase& c) { return out << c.title; }

class InterpreterChoice : public ::testing::TestWithParam<InterpreterCase> {};

TEST_P(InterpreterChoice, StartsTheNamedProgramOrDeletesItself) {
  testing::ScriptedCalls calls;
  for (const auto& [name, value] : GetParam().environment) calls.setEnvironment(name, value);
  // A call whose text starts with "run" fails with missingFile. The COMSPEC cases still expect one
  // entry, so a failed start must not fall back to the built-in delete.
  calls.failWith(
      [](const std::string& call) { return call.rfind("run", 0) == 0 ? ErrorClass::missingFile : ErrorClass::none; });
  (void)CommandInterpreter(calls).run(GetParam().command);
  EXPECT_EQ(calls.log(), GetParam().expectedCalls);
}

// The titles become test names, so each must be unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Environments, InterpreterChoice,
    ::testing::Values(
        InterpreterCase{"Comspec", {{"COMSPEC", "/bin/cmd"}}, "DEL TEMP$$$$", {"run /bin/cmd [/C] [DEL TEMP$$$$]"}},
        // Windows names the variable ComSpec; COMSPEC, when there is one, comes first.
        InterpreterCase{"WindowsName", {{"ComSpec", "C:\\cmd.exe"}}, "DEL X", {"run C:\\cmd.exe [/C] [DEL X]"}},
        InterpreterCase{"BothNames", {{"COMSPEC", "A"}, {"ComSpec", "B"}}, "DEL X", {"run A [/C] [DEL X]"}},
        // A quoted path names the program without its quotes.
        InterpreterCase{"QuotedPath",
                        {{"COMSPEC", "\"C:\\Program Files\\cmd.exe\""}},
                        "DEL X",
                        {"run C:\\Program Files\\cmd.exe [/C] [DEL X]"}},
        InterpreterCase{"OtherCaseIsNotTheVariable", {{"comspec", "/bin/cmd"}}, "DEL TEMP$$$$", {"remove TEMP$$$$"}},
        InterpreterCase{"BuiltInDelete", {}, "DEL TEMP$$$$", {"remove TEMP$$$$"}},
        InterpreterCase{"BuiltInIgnoresCaseAndSpaces", {}, "  del   NAME.EXT  ", {"remove NAME.EXT"}},
        InterpreterCase{"BuiltInKnowsNothingElse", {}, "COPY A B", {}},
        InterpreterCase{"BuiltInNeedsAName", {}, "DEL", {}}),
    [](const ::testing::TestParamInfo<InterpreterCase>& param) { return std::string(param.param.title); });

TEST(CommandInterpreter, ReportsAnInterpreterThatCannotStart) {
  testing::ScriptedCalls calls;
  calls.setEnvironment("COMSPEC", "/no/such/interpreter");
  // No failure is scripted here, and the error is read from run's result, which the table cases
  // discard.
  EXPECT_EQ(CommandInterpreter(calls).run("DEL X").error(), ErrorClass::missingFile);
}

// Deleting a file that is gone already leaves the directory exactly as it was: nothing is made in
// its place, nothing else goes, and the run has nothing to report.
TEST(CommandInterpreter, BuiltInDeleteOfAMissingFileChangesNothing) {
  testing::TempDir dir;
  testing::writeFile(dir.prefix() + "FLSEARCH.CTL", "kept");
  // Sorted, because directory_iterator gives entries in no specified order and two listings are
  // compared.
  const auto listing = [&dir] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> before = listing();
  testing::ScriptedCalls calls;
  // With no COMSPEC set, this takes the built-in path.
  EXPECT_FALSE(CommandInterpreter(calls).run("DEL " + dir.prefix() + "TEMP$$$$").failed());
  EXPECT_EQ(listing(), before);
  // The listing holds names only, so the content is checked separately.
  EXPECT_EQ(testing::readFile(dir.prefix() + "FLSEARCH.CTL"), "kept");
}

}  // namespace
}  // namespace kestrel
