#include "platform/dos/dos_names.h"

#include <string>

#include <gtest/gtest.h>

namespace kestrel::dos {
namespace {

struct NameCase {
  const char* name;
  bool bad;
};

TEST(DosNameRules, WhatDosCannotHoldIsABadName) {
  const NameCase cases[] = {
      {"C:\\RA\\FILES.RA", false},
      {"FILES.RA", false},
      {"C:FILES.RA", false},
      {"\\RA\\FILES.RA", false},
      {"..\\RA\\FLSEARCH.CTL", false},
      {"C:/RA/FILES.RA", false},              // DOS takes either separator
      {"C:\\REMOTEACCESS\\FILES.RA", false},  // a long directory, which DOS cuts to 8.3
      {"C:\\RA\\AFILES.RA", false},           // a prefix that still fits 8.3
      {"C:\\RA\\\x80\xff.RA", false},         // bytes of the code page are names' own
      {"C:\\RA\\A?FILES.RA", true},           // wildcards
      {"C:\\RA\\*FILES.RA", true},
      {"C:\\RA+\\FILES.RA", true},  // characters names cannot hold
      {"C:\\R,A\\FILES.RA", true},
      {"C:\\R;A\\FILES.RA", true},
      {"C:\\R=A\\FILES.RA", true},
      {"C:\\[RA]\\FILES.RA", true},
      {"C:\\\"RA\\FILES.RA", true},
      {"C:\\RA\\<FILES.RA", true},
      {"C:\\RA\\|FILES.RA", true},
      {"C:\\RA\x01\\FILES.RA", true},  // a control character
      {"C:\\RA:\\FILES.RA", true},     // a colon but after the drive
      {"1:\\FILES.RA", true},
      {"C:\\RAFLSEARCH.CTL", true},      // RA=C:\RA, the closing backslash forgotten
      {"C:\\RA\\TEMP$$$$.CTL.X", true},  // two dots
      {"C:\\RA\\.RA", true},             // nothing before the dot
      {"C:\\RA\\FILES.RAXX", true},      // an extension longer than 3
      {"C:\\RA.B.C\\FILES.RA", true},    // two dots in a directory
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cannotHold(c.name), c.bad);
  }
}

TEST(DosNameRules, ANameLongerThanDosTakesIsBad) {
  const auto named = [](std::size_t length) {
    return "C:\\" + std::string(length - std::string_view("C:\\\\FILES.RA").size(), 'D') + "\\FILES.RA";
  };
  EXPECT_FALSE(cannotHold(named(kLongestName)));
  EXPECT_TRUE(cannotHold(named(kLongestName + 1)));
  EXPECT_TRUE(cannotHold("C:\\" + std::string(123, 'R') + "\\FILES.RA"));  // a 127-byte RA
}

}  // namespace
}  // namespace kestrel::dos
