#include "platform/dos/environment_block.h"

#include <string>

#include <gtest/gtest.h>

#include "ports/system_calls.h"

namespace kestrel::dos {
namespace {

// `block` with the NULs between its entries written as "|".
std::string blockOf(std::string text) {
  for (char& c : text) c = c == '|' ? '\0' : c;
  return text;
}

std::optional<std::string> valueIn(const std::string& block, std::string_view name) {
  const auto found = findVariable([&](std::uint16_t at) { return static_cast<std::uint8_t>(block.at(at)); },
                                  static_cast<std::uint16_t>(block.size()), name);
  if (!found) return std::nullopt;
  return block.substr(found->offset, found->length);
}

TEST(EnvironmentBlock, FindsTheVariableByItsWholeNameAndCase) {
  const std::string block = blockOf("PATH=C:\\DOS|RAX=wrong|ra=lower|RA=C:\\RA\\|R=short|COMSPEC=C:\\COMMAND.COM||");
  EXPECT_EQ(valueIn(block, "RA"), "C:\\RA\\");
  EXPECT_EQ(valueIn(block, "COMSPEC"), "C:\\COMMAND.COM");
  EXPECT_EQ(valueIn(block, "R"), "short");
  EXPECT_EQ(valueIn(block, "ComSpec"), std::nullopt);
  EXPECT_EQ(valueIn(block, "PAT"), std::nullopt);
}

// The same rule as every system's (entryValue): the name is the part before the entry's first "=", so
// a name that holds "=" names no variable.
TEST(EnvironmentBlock, ANameWithAnEqualsSignIsNoVariable) {
  const std::string block = blockOf("A=B=C||");
  EXPECT_EQ(valueIn(block, "A"), "B=C");
  EXPECT_EQ(valueIn(block, "A=B"), std::nullopt);
  EXPECT_EQ(entryValue("A=B=C", "A=B"), std::nullopt);
}

TEST(EnvironmentBlock, ValueIsEverythingAfterTheFirstEquals) {
  const std::string block = blockOf("A==x=y|EMPTY=|NOEQUALS|B=2||");
  EXPECT_EQ(valueIn(block, "A"), "=x=y");
  EXPECT_EQ(valueIn(block, "EMPTY"), "");
  EXPECT_EQ(valueIn(block, "NOEQUALS"), std::nullopt);
  EXPECT_EQ(valueIn(block, "B"), "2");
}

// A block of 32 KiB with one variable of nearly all of it: found in place, and nothing past the block
// (or past the empty entry that ends it) is read.
TEST(EnvironmentBlock, VariableAsLargeAsTheBlock) {
  const std::string path(32000, 'P');
  const std::string block = blockOf("PATH=" + path + "|RA=C:\\RA\\||" + "GONE=after the end|");
  EXPECT_EQ(valueIn(block, "PATH"), path);
  EXPECT_EQ(valueIn(block, "RA"), "C:\\RA\\");
  EXPECT_EQ(valueIn(block, "GONE"), std::nullopt);
  // A block cut off without its last NUL ends where its size says.
  const std::string cut = "RA=C:\\RA\\";
  EXPECT_EQ(valueIn(cut, "RA"), "C:\\RA\\");
  EXPECT_EQ(valueIn(std::string(), "RA"), std::nullopt);
}

}  // namespace
}  // namespace kestrel::dos
