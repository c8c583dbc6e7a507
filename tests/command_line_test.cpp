// The arguments as every system's program reads them: the help fits one 80 x 25 screen in the
// system's own words, and an argument not understood is named with nothing in it that acts on a
// terminal.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include "platform/help_words.h"
#include "platform/line_end.h"
#include "ports/system_calls.h"

namespace kestrel {
namespace {

CommandLine read(std::initializer_list<const char*> words) {
  return readCommandLine(std::span<const char* const>(words.begin(), words.size()));
}

// "Usage:" first, and no line wider than 79 columns or more than 23 lines, so that nothing wraps and
// nothing scrolls off an 80 x 25 screen above the prompt that follows it.
TEST(CommandLine, HelpFitsOneScreen) {
  for (const char* asked : {"--help", "-h", "/?"}) {
    SCOPED_TRACE(asked);
    const CommandLine help = read({asked});
    ASSERT_EQ(help.action, CommandLine::Action::help);
    EXPECT_EQ(help.text.rfind("Usage: kestrel", 0), 0u);
    const std::string_view end = textLineEnd();
    std::size_t lines = 0;
    for (std::size_t start = 0; start < help.text.size(); ++lines) {
      const std::size_t stop = help.text.find(end, start);
      ASSERT_NE(stop, std::string::npos) << "a line without its line end";
      EXPECT_LE(stop - start, 79u) << help.text.substr(start, stop - start);
      start = stop + end.size();
    }
    EXPECT_LE(lines, 23u);
    const std::string fallback = fallbackInterpreter() + std::string(interpreterFallbackWords());
    for (const std::string_view word : {settingExample(), std::string_view(fallback)}) {
      EXPECT_NE(help.text.find(word), std::string::npos) << word;
    }
  }
}

// Each of these reaches the terminal written out, never as itself.
struct EscapeCase {
  const char* title;
  const char* argument;
  const char* named;
};

constexpr EscapeCase kEscapes[] = {
    {"the first C1 control as a character, U+0080", "a\xC2\x80z", "a\\xc2\\x80z"},
    {"the last, U+009F", "a\xC2\x9Fz", "a\\xc2\\x9fz"},
    {"a cut sequence whose next byte leads U+009B, CSI", "a\xE2\xC2\x9Bz", "a\\xe2\\xc2\\x9bz"},
    {"the right-to-left override, U+202E", "a\xE2\x80\xAEz", "a\\xe2\\x80\\xaez"},
    {"a zero-width space, U+200B", "a\xE2\x80\x8Bz", "a\\xe2\\x80\\x8bz"},
    {"the line separator, U+2028", "a\xE2\x80\xA8z", "a\\xe2\\x80\\xa8z"},
    {"a first-strong isolate, U+2068", "a\xE2\x81\xA8z", "a\\xe2\\x81\\xa8z"},
    {"the byte-order mark, U+FEFF", "a\xEF\xBB\xBFz", "a\\xef\\xbb\\xbfz"},
    {"the soft hyphen, U+00AD", "a\xC2\xADz", "a\\xc2\\xadz"},
    {"an Arabic number sign, U+0600", "a\xD8\x80z", "a\\xd8\\x80z"},
    {"the Mongolian vowel separator, U+180E", "a\xE1\xA0\x8Ez", "a\\xe1\\xa0\\x8ez"},
    {"an interlinear annotation anchor, U+FFF9", "a\xEF\xBF\xB9z", "a\\xef\\xbf\\xb9z"},
    {"a tag character, U+E0041", "a\xF3\xA0\x81\x81z", "a\\xf3\\xa0\\x81\\x81z"},
    {"a surrogate's form, U+D800", "a\xED\xA0\x80z", "a\\xed\\xa0\\x80z"},
    {"past U+10FFFF", "a\xF4\x90\x80\x80z", "a\\xf4\\x90\\x80\\x80z"},
    {"printable UTF-8 as it is, U+00A0 and U+20AC", "a\xC2\xA0\xE2\x82\xACz", "a\xC2\xA0\xE2\x82\xACz"},
    {"letters as they are: \xC3\xA9, \xE6\x97\xA5\xE6\x9C\xAC, U+1F600",
     "\xC3\xA9\xE6\x97\xA5\xE6\x9C\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE6\x97\xA5\xE6\x9C\xAC\xF0\x9F\x98\x80"},
};

TEST(CommandLine, UnknownArgumentIsNamedWrittenOutWithThisSystemsHelp) {
  for (const EscapeCase& c : kEscapes) {
    SCOPED_TRACE(c.title);
    const CommandLine wrong = read({c.argument});
    EXPECT_EQ(wrong.action, CommandLine::Action::usageError);
    EXPECT_EQ(wrong.exitStatus, 2);
    EXPECT_EQ(wrong.text, "kestrel: unknown argument '" + std::string(c.named) + "'; see '" +
                              std::string(helpCommand()) + "'" + std::string(textLineEnd()));
  }
}

}  // namespace
}  // namespace kestrel
