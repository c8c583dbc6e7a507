#include "conversion/command_interpreter.h"

#include <gtest/gtest.h>

#include "scripted_calls.h"
#include "test_support.h"

namespace kestrel {
namespace {

struct InterpreterCase {
  const char* title;
  std::map<std::string, std::string> environment;
  std::string command;
  std::vector<std::string> expectedCalls;
};

std::ostream& operator<<(std::ostream& out, const InterpreterCase& c) { return out << c.title; }

class InterpreterChoice : public ::testing::TestWithParam<InterpreterCase> {};

TEST_P(InterpreterChoice, StartsTheNamedProgramOrDeletesItself) {
  testing::ScriptedCalls calls;
  for (const auto& [name, value] : GetParam().environment) calls.setEnvironment(name, value);
  calls.failWith([](const std::string& call) { return call.rfind("run", 0) == 0 ? ErrorClass::missingFile : ErrorClass::none; });
  CommandInterpreter(calls).run(GetParam().command);
  EXPECT_EQ(calls.log(), GetParam().expectedCalls);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, InterpreterChoice,
    ::testing::Values(
        InterpreterCase{"Comspec", {{"COMSPEC", "/bin/cmd"}}, "DEL TEMP$$$$", {"run /bin/cmd [/C] [DEL TEMP$$$$]"}},
        // Windows names the variable ComSpec; COMSPEC, when there is one, comes first.
        InterpreterCase{"WindowsName", {{"ComSpec", "C:\\cmd.exe"}}, "DEL X", {"run C:\\cmd.exe [/C] [DEL X]"}},
        InterpreterCase{"BothNames", {{"COMSPEC", "A"}, {"ComSpec", "B"}}, "DEL X", {"run A [/C] [DEL X]"}},
        // A quoted path names the program without its quotes.
        InterpreterCase{"QuotedPath", {{"COMSPEC", "\"C:\\Program Files\\cmd.exe\""}}, "DEL X",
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
  EXPECT_EQ(CommandInterpreter(calls).run("DEL X"), ErrorClass::missingFile);
}

TEST(CommandInterpreter, BuiltInDeleteOfAMissingFileIsQuiet) {
  testing::TempDir dir;
  testing::ScriptedCalls calls;
  EXPECT_EQ(CommandInterpreter(calls).run("DEL " + dir.prefix() + "missing"), ErrorClass::none);
}

}  // namespace
}  // namespace kestrel
