// The table of characters that a message writes out, against the Unicode Character Database that
// Debian's unicode-data ships: every code point of category Cf, and U+2028 and U+2029, and no other.
#include "app/format_characters.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kestrel {
namespace {

constexpr const char* kDatabase = "/usr/share/unicode/UnicodeData.txt";

TEST(FormatCharacters, AreTheDatabasesFormatCharactersAndSeparators) {
  std::ifstream database(kDatabase);
  if (!database) {
    if (std::getenv("CI") != nullptr) FAIL() << kDatabase << " is missing on CI, which installs unicode-data";
    GTEST_SKIP() << kDatabase << " is missing (Debian's unicode-data)";
  }
  std::vector<bool> expected(0x110000, false);
  std::string line;
  while (std::getline(database, line)) {
    std::istringstream fields(line);
    std::string point, name, category;
    std::getline(fields, point, ';');
    std::getline(fields, name, ';');
    std::getline(fields, category, ';');
    const unsigned long value = std::stoul(point, nullptr, 16);
    if (category == "Cf" || category == "Zl" || category == "Zp") expected[value] = true;
  }
  int mismatches = 0;
  for (char32_t point = 0; point < 0x110000 && mismatches < 10; ++point) {
    if (isFormatCharacter(point) != expected[point]) {
      ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned long>(point) << " is "
                    << (expected[point] ? "" : "not ") << "a format character in the database";
      ++mismatches;
    }
  }
}

}  // namespace
}  // namespace kestrel
