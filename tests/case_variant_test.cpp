// Which directory entry stands for a fixed name where names differ by case.
#include "platform/case_variant.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

// The comparison covers the whole name, so a single extra or different byte after the prefix rules
// an entry out. The last check appends the two bytes of a UTF-8 letter.
TEST(CaseVariant, TheFixedPartInAnyCaseThePrefixExactly) {
  const CaseVariantPicker variants("Board-", "FILES.RA");
  EXPECT_TRUE(variants.matches("Board-files.ra"));
  EXPECT_TRUE(variants.matches("Board-FiLeS.rA"));
  EXPECT_FALSE(variants.matches("board-files.ra"));   // the prefix is RA's, taken exactly
  EXPECT_FALSE(variants.matches("Board-files.ra~"));  // no more, no less
  EXPECT_FALSE(variants.matches("Board-files_ra"));
  EXPECT_FALSE(variants.matches("Board-FILES.RA\xC3\xA9"));
}

// The entries are offered in the order listed. In the first case byte order reverses it: 'F' (46h)
// sorts before 'f' (66h), and 'I' before 'i', so FILES.ra wins though it comes last.
TEST(CaseVariant, AFileWinsThenTheFirstInByteOrder) {
  struct Entry {
    const char* name;
    bool isFile;
  };
  const struct {
    const char* title;
    std::initializer_list<Entry> entries;
    const char* picked;
  } cases[] = {
      {"the first in byte order", {{"files.ra", true}, {"Files.ra", true}, {"FILES.ra", true}}, "FILES.ra"},
      {"a file before a FIFO that comes first", {{"FILES.ra", false}, {"files.ra", true}}, "files.ra"},
      {"a FIFO when nothing else is there", {{"files.ra", false}}, "files.ra"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // A picker remembers what it was offered, so each case needs its own.
    CaseVariantPicker variants("", "FILES.RA");
    for (const Entry& entry : c.entries) variants.offer(entry.name, entry.isFile);
    ASSERT_TRUE(variants.picked().has_value());
    EXPECT_EQ(*variants.picked(), c.picked);
  }
  // With nothing offered there is no pick.
  EXPECT_FALSE(CaseVariantPicker("", "FILES.RA").picked().has_value());
}

}  // namespace
}  // namespace kestrel
