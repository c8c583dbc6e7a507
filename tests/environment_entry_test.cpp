// The one rule by which every system's environment is searched: the name is the part of an entry
// before its first "=", matched byte for byte, and the value everything after that "=", other "="
// signs included.
#include <gtest/gtest.h>

#include "ports/system_calls.h"

namespace kestrel {
namespace {

TEST(EnvironmentEntry, NameBeforeTheFirstEqualsValueAfterIt) {
  const struct {
    const char* entry;
    const char* name;
    const char* value;  // nullptr: the entry is not the variable
  } cases[] = {
      {"RA=C:\\RA\\", "RA", "C:\\RA\\"},
      {"RA=/srv/a=b/", "RA", "/srv/a=b/"},  // a directory whose name holds "="
      {"RA==", "RA", "="},
      {"RA=", "RA", ""},
      {"RA= ", "RA", " "},  // the value as it stands, trailing blank included
      {"RAX=1", "RA", nullptr},
      {"ra=1", "RA", nullptr},  // byte for byte: no case folding
      {"RA", "RA", nullptr},    // no "=": no value
      {"A=B=C", "A=B", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const auto value = entryValue(c.entry, c.name);
    if (c.value == nullptr) {
      EXPECT_FALSE(value.has_value());
    } else {
      ASSERT_TRUE(value.has_value());
      EXPECT_EQ(*value, c.value);
    }
  }
}

}  // namespace
}  // namespace kestrel
