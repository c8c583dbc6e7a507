#include "console/stream_console.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kestrel {
namespace {

struct RecordingSink final : ByteSink {
  void put(std::string_view bytes) override { writes.emplace_back(bytes); }
  std::string all() const {
    std::string joined;
    for (const std::string& write : writes) joined += write;
    return joined;
  }
  std::vector<std::string> writes;
};

TEST(StreamConsole, SendsTheTextInOneWriteAtEachFlush) {
  RecordingSink sink;
  std::array<char, 64> buffer;
  StreamConsole console(sink, buffer);
  console.clear();
  console.moveTo(10, 17);
  console.write("Area #");
  console.writeLine(" 1 ");
  console.writeLine("");
  EXPECT_TRUE(sink.writes.empty());
  console.flush();
  EXPECT_EQ(sink.writes, std::vector<std::string>{"Area # 1 \r\n\r\n"});
  console.flush();
  EXPECT_EQ(sink.writes.size(), 1u);
}

// A buffer that fills goes out first; a piece larger than the whole buffer goes out as it is. No byte
// is lost or sent out of order.
TEST(StreamConsole, FullBufferGoesOutBeforeMoreTextAndNothingIsLost) {
  RecordingSink sink;
  std::array<char, 16> buffer;
  std::string expected;
  {
    StreamConsole console(sink, buffer);
    for (const std::string& piece : std::vector<std::string>{"0123456789", "abcdefghij", std::string(40, 'x'), "end"}) {
      console.writeLine(piece);
      expected += piece + "\r\n";
    }
  }  // closing flushes the rest
  EXPECT_EQ(sink.all(), expected);
  EXPECT_EQ(sink.writes,
            (std::vector<std::string>{"0123456789\r\n", "abcdefghij\r\n", std::string(40, 'x'), "\r\nend\r\n"}));
}

}  // namespace
}  // namespace kestrel
