/*
 * Checks AreaFileReader at two levels: decode and readLengthPrefixed on bytes in memory, then
 * open, load, area and close on a real FILES.RA in a temporary directory. The file tests go
 * through ScriptedCalls, which passes calls on, logs them as text and can be told to fail chosen
 * ones. A reader is opened first, then loaded, and areas are asked for by number, from 1, out of
 * what the load took in.
 */
#include "conversion/area_file_reader.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>

#include <gtest/gtest.h>

#include "conversion/run_failure.h"
#include "scripted_calls.h"
#include "test_support.h"

namespace kestrel {
namespace {

using testing::areaRecord;
using testing::ScriptedCalls;
using testing::TempDir;

// Opens and loads the file, neither of which must fail.
void openOk(AreaFileReader& reader, const std::string& prefix) {
  // A RunFailure converts to true when something went wrong. EXPECT rather than ASSERT lets the
  // test go on, so a failed open is reported together with what the load then makes of it.
  const RunFailure opened = reader.open(prefix);
  EXPECT_FALSE(opened) << opened.message();
  const RunFailure loaded = reader.load();
  EXPECT_FALSE(loaded) << loaded.message();
}

// Copies a fixed kRecordSize bytes without looking at the string's length, so callers pass a whole
// record.
std::array<std::byte, AreaFileReader::kRecordSize> bytesOf(const std::string& record) {
  std::array<std::byte, AreaFileReader::kRecordSize> bytes{};
  std::memcpy(bytes.data(), record.data(), bytes.size());
  return bytes;
}

// One record spelled out byte by byte, with every byte the reader skips set to something.
std::string spelledOutRecord() {
  std::string record(126, '\xEE');  // the skipped bytes: 31, 73-113, 116-125
  record[0] = 5;                    // name length
  // The text runs on past the five bytes the length names, so a decoder that took the whole field
  // would be caught.
  record.replace(1, 30, "Games and some trailing junk!!");
  record[32] = 9;  // path length
  record.replace(33, 40, "C:\\GAMES\\ and bytes past the length....");
  // 0x2C is 44 and 0x01 counts 256, which makes 300.
  record[114] = '\x2C';  // security 300, low byte first
  record[115] = '\x01';
  return record;
}

TEST(AreaFileReaderDecode, TakesNamePathAndSecurityFromTheirOffsets) {
  const AreaRecord area = AreaFileReader::decode(bytesOf(spelledOutRecord()));
  EXPECT_EQ(area.name, "Games");
  EXPECT_EQ(area.path, "C:\\GAMES\\");
  EXPECT_EQ(area.security, 300);
}

TEST(AreaFileReaderDecode, SkippedBytesNeverChangeTheResult) {
  const std::string record = spelledOutRecord();
  for (std::size_t offset = 0; offset < record.size(); ++offset) {
    // These ranges must agree with the offsets spelledOutRecord fills; a byte that is decoded
    // would rightly change the result.
    const bool skipped = offset == 31 || (offset >= 73 && offset <= 113) || offset >= 116;
    if (!skipped) continue;
    // Three values that differ from the filler: a zero, a space and all bits set, the last
    // negative where char is signed.
    for (const char value : {'\0', '\x20', '\xFF'}) {
      std::string changed = record;
      changed[offset] = value;
      const AreaRecord area = AreaFileReader::decode(bytesOf(changed));
      SCOPED_TRACE(offset);
      EXPECT_EQ(area.name, "Games");
      EXPECT_EQ(area.path, "C:\\GAMES\\");
      EXPECT_EQ(area.security, 300);
    }
  }
}

// The length is an int here so that a case can name values up to 255 plainly; it becomes a byte
// only at the call.
struct LengthCase {
  int lengthByte;
  std::size_t expectedLength;
};

std::ostream& operator<<(std::ostream& out, const LengthCase& c) {
  return out << "length byte " << c.lengthByte << " gives " << c.expectedLength;
}

class ReadLengthPrefixed : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ReadLengthPrefixed, TakesTheFirstLengthBytesOfTheField) {
  const std::string field = "ABCDEFGHIJ KLMNOPQRSTUVWXYZ 0123456789";  // 38 bytes; only 30 are offered
  // The text goes on beyond the 30 bytes of the span, so a length of 31 taken at its word would
  // bring in one more character and fail the comparison.
  const auto bytes = std::as_bytes(std::span(field.data(), 30));
  const std::string text(AreaFileReader::readLengthPrefixed(std::byte(GetParam().lengthByte), bytes));
  EXPECT_EQ(text, field.substr(0, GetParam().expectedLength));
}

// 30 and 31 stand on either side of the clamp. 255 would come out as -1 if the length byte were
// read as signed.
INSTANTIATE_TEST_SUITE_P(Lengths, ReadLengthPrefixed,
                         ::testing::Values(LengthCase{0, 0},                      // empty, whatever the field holds
                                           LengthCase{1, 1}, LengthCase{11, 11},  // a space inside is kept
                                           LengthCase{30, 30},                    // exactly the width
                                           LengthCase{31, 30},                    // one over: the whole field
                                           LengthCase{255, 30}));

// Both fields are checked because their widths differ: 31 is just over the name's 30, and 200 is
// far over the path's 40. The fillers n and p show whether one field runs into the other.
TEST(AreaFileReaderDecode, LengthOverTheWidthGivesTheWholeField) {
  std::string record = areaRecord("", "", 0);
  record[0] = 31;
  record.replace(1, 30, std::string(30, 'n'));
  record[32] = static_cast<char>(200);
  record.replace(33, 40, std::string(40, 'p'));
  const AreaRecord area = AreaFileReader::decode(bytesOf(record));
  EXPECT_EQ(area.name, std::string(30, 'n'));
  EXPECT_EQ(area.path, std::string(40, 'p'));
}

struct SecurityCase {
  unsigned char low, high;
  int expected;
};

std::ostream& operator<<(std::ostream& out, const SecurityCase& c) {
  // The casts make the stream print numbers; an unsigned char would go out as a character.
  return out << "bytes " << static_cast<int>(c.low) << " " << static_cast<int>(c.high) << " read " << c.expected;
}

class SecurityWord : public ::testing::TestWithParam<SecurityCase> {};

TEST_P(SecurityWord, IsSignedLittleEndian) {
  std::string record = areaRecord("A", "", 0);
  record[114] = static_cast<char>(GetParam().low);
  record[115] = static_cast<char>(GetParam().high);
  EXPECT_EQ(AreaFileReader::decode(bytesOf(record)).security, GetParam().expected);
}

// Bytes 00 80 make 0x8000, which is 32768 unsigned and -32768 as a signed word. Bytes 00 01 give
// 256, where the opposite byte order would give 1.
INSTANTIATE_TEST_SUITE_P(Words, SecurityWord,
                         ::testing::Values(SecurityCase{0x0A, 0x00, 10}, SecurityCase{0xFF, 0xFF, -1},
                                           SecurityCase{0x00, 0x80, -32768}, SecurityCase{0xFF, 0x7F, 32767},
                                           SecurityCase{0x00, 0x01, 256}));

class AreaFileReaderFile : public ::testing::Test {
 protected:
  AreaRecord readArea(int areaNumber) const { return reader_.area(areaNumber); }
  void openWith(const std::string& contents) {
    testing::writeFile(dir_.prefix() + "FILES.RA", contents);
    openOk(reader_, dir_.prefix());
  }

  // The order matters: reader_ is built on calls_, so calls_ must be constructed before it and
  // destroyed after it.
  TempDir dir_;
  ScriptedCalls calls_;
  AreaFileReader reader_{calls_};
};

TEST_F(AreaFileReaderFile, ReadsEachAreaFromItsRecordAndNothingPastTheEnd) {
  // The areas are read back as 3, 1, 2, so a result cannot depend on going through the file in
  // order.
  openWith(areaRecord("One", "C:\\ONE\\", 1) + areaRecord("Two", "C:\\TWO\\", 2) + areaRecord("Three", "", 3));
  EXPECT_EQ(readArea(3).name, "Three");
  EXPECT_EQ(readArea(1).path, "C:\\ONE\\");
  EXPECT_EQ(readArea(2).security, 2);
  const AreaRecord past = readArea(4);  // after a full record: nothing of it survives
  EXPECT_EQ(past.name, "");
  EXPECT_EQ(past.path, "");
  EXPECT_EQ(past.security, 0);
}

TEST_F(AreaFileReaderFile, PartialLastRecordIsFilledWithZeros) {
  // 200 bytes: area 2 has its first 74 bytes, so its name and path exist and its security does not.
  const std::string second = areaRecord("Second", "D:\\SECOND\\", -1);
  // A record is 126 bytes, so 74 more make 200. The path field ends at offset 72 and security
  // starts at 114; it was written as -1, so the 0 expected below can only come from the filling.
  openWith(areaRecord("First", "D:\\FIRST\\", 5) + second.substr(0, 74));
  EXPECT_EQ(readArea(1).name, "First");
  const AreaRecord partial = readArea(2);
  EXPECT_EQ(partial.name, "Second");
  EXPECT_EQ(partial.path, "D:\\SECOND\\");
  EXPECT_EQ(partial.security, 0);
}

TEST_F(AreaFileReaderFile, ReadsEveryCutOfAValidFileWithoutFailing) {
  const std::string whole = areaRecord("Alpha", "A:\\", 10) + areaRecord("Beta", "B:\\", 20);
  for (std::size_t length = 0; length <= whole.size(); ++length) {
    SCOPED_TRACE(length);
    // A new reader for each cut, so nothing loaded from a shorter file can pass for this one's.
    AreaFileReader reader(calls_);
    testing::writeFile(dir_.prefix() + "FILES.RA", whole.substr(0, length));
    openOk(reader, dir_.prefix());
    // The length byte says 5 once it exists; name bytes cut off read as zeros.
    std::string expected;
    if (length > 0) {
      // At length 3 the file holds the length byte and "Al", so the name is "Al" and three zeros.
      // From length 6 on it is all of "Alpha".
      expected = std::string("Alpha").substr(0, length - 1);
      expected.resize(5, '\0');
    }
    EXPECT_EQ(reader.area(1).name, expected);
    EXPECT_EQ(reader.area(3).name, "");
  }
}

TEST_F(AreaFileReaderFile, MissingFileIsCreatedEmptyAndHoldsNoArea) {
  openOk(reader_, dir_.prefix());
  EXPECT_EQ(readArea(1).name, "");
  EXPECT_EQ(std::filesystem::file_size(dir_.prefix() + "FILES.RA"), 0u);
  // The first open finds no file, the second creates it, and the reader then opens it again in the
  // mode it wanted at first.
  EXPECT_EQ(calls_.log()[0], "open FILES.RA readWrite");
  EXPECT_EQ(calls_.log()[1], "open FILES.RA create");
  EXPECT_EQ(calls_.log()[3], "open FILES.RA readWrite");
}

TEST_F(AreaFileReaderFile, RefusedAccessFallsBackToWriteOnlyThenReadOnly) {
  testing::writeFile(dir_.prefix() + "FILES.RA", areaRecord("Only", "", 1));
  // The function sees each call's text and returns the error to give it; none lets the call
  // through. Only the third mode succeeds here.
  calls_.failWith([](const std::string& call) {
    return call == "open FILES.RA readWrite" || call == "open FILES.RA writeOnly" ? ErrorClass::accessRefused
                                                                                  : ErrorClass::none;
  });
  openOk(reader_, dir_.prefix());
  EXPECT_EQ(readArea(1).name, "Only");
  const std::vector<std::string> opens(calls_.log().begin(), calls_.log().begin() + 3);
  EXPECT_EQ(opens,
            (std::vector<std::string>{"open FILES.RA readWrite", "open FILES.RA writeOnly", "open FILES.RA readOnly"}));
}

TEST_F(AreaFileReaderFile, NeverWritesTheFile) {
  const std::string contents = areaRecord("Kept", "K:\\", 7);
  openWith(contents);
  // Areas 2 and 3 lie past the end of the file, and asking for them must not extend it.
  for (int area = 1; area <= 3; ++area) readArea(area);
  EXPECT_FALSE(reader_.close());
  // rfind with position 0 matches only at the start, so an open in writeOnly mode is not taken for
  // a write. The contents are compared as well, since a file can be changed by other calls.
  for (const std::string& call : calls_.log()) EXPECT_NE(call.rfind("write", 0), 0u) << call;
  EXPECT_EQ(testing::readFile(dir_.prefix() + "FILES.RA"), contents);
}

// The areas come from one snapshot of the file: a single read of the first 200 records, whatever
// the file's length, and nothing after it.
TEST_F(AreaFileReaderFile, ReadsTheFirst200RecordsOnce) {
  // A short file, one of exactly the limit and one a record over it.
  for (const int records : {3, 200, 201}) {
    SCOPED_TRACE(records);
    std::string contents;
    for (int area = 1; area <= records; ++area) contents += areaRecord("Area " + std::to_string(area), "", 1);
    // Assigned in place, so reader_ still refers to the same object while the log starts empty for
    // this round.
    calls_ = ScriptedCalls();
    openWith(contents);
    EXPECT_EQ(readArea(1).name, "Area 1");
    EXPECT_EQ(readArea(3).name, "Area 3");
    EXPECT_EQ(readArea(200).name, records >= 200 ? "Area 200" : "");
    std::vector<std::string> reads;
    for (const std::string& call : calls_.log()) {
      if (call.rfind("read", 0) == 0) reads.push_back(call);
    }
    EXPECT_EQ(reads, std::vector<std::string>{"read 0"});
    // The same reader is opened again in the next round, so it is closed first.
    EXPECT_FALSE(reader_.close());
  }
}

// A failing read fails the load, the one read of the file, as reading an area.
TEST_F(AreaFileReaderFile, FailingReadIsReportedAtTheLoad) {
  openWith(areaRecord("One", "", 1) + areaRecord("Two", "", 2));
  // Set after openWith, whose own load must succeed. The second load has to go back to the file to
  // meet the error, not answer from the first snapshot.
  calls_.failWith(
      [](const std::string& call) { return call.rfind("read", 0) == 0 ? ErrorClass::deviceError : ErrorClass::none; });
  const RunFailure failure = reader_.load();
  EXPECT_STREQ(failure.message(), "Device I/O error");
  EXPECT_EQ(failure.location(), "0009:0001");
}

TEST_F(AreaFileReaderFile, MissingDirectoryIsPathNotFound) {
  // Only a missing file is created, not a missing directory. The prefix is put directly before the
  // file name, hence the closing slash.
  EXPECT_STREQ(reader_.open(dir_.prefix() + "missing/").message(), "Path not found");
}

TEST_F(AreaFileReaderFile, DirectoryInPlaceOfTheFileIsRefusedAtTheOpen) {
  std::filesystem::create_directory(dir_.prefix() + "FILES.RA");
  const RunFailure failure = reader_.open(dir_.prefix());  // a directory would open for reading only, but is no file
  EXPECT_STREQ(failure.message(), "Path/File access error");
  // The step tells that the open itself refused it, before any load.
  EXPECT_EQ(failure.step(), Step::openAreaFile);
}

}  // namespace
}  // namespace kestrel
