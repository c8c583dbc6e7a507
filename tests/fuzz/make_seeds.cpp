// Writes the fuzzer's first inputs: a few small boards, whole and cut, into the directory given.
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// Joins 126-byte records into boards and saves each board as one file for the fuzzer to start
// from. The record builder overwrites zeros in place, so a name must fit in 30 bytes and a path in
// 40 to stay clear of the next field. The directory must already exist, as fopen does not make it.
std::string record(const std::string& name, const std::string& path, int security) {
  std::string bytes(126, '\0');
  bytes[0] = static_cast<char>(name.size());
  bytes.replace(1, name.size(), name);
  bytes[32] = static_cast<char>(path.size());
  bytes.replace(33, path.size(), path);
  // Low byte first: -1 is stored as FF FF and 32767 as FF 7F.
  bytes[114] = static_cast<char>(security & 0xFF);
  bytes[115] = static_cast<char>((security >> 8) & 0xFF);
  return bytes;
}

void save(const std::string& directory, const std::string& name, const std::string& bytes) {
  if (std::FILE* out = std::fopen((directory + "/" + name).c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string directory = argv[1];
  const std::string board = record("New Uploads", "C:\\FILES\\UPLOAD\\", 10) + record("Sysop Only", "D:\\SYSOP", -1) +
                            record("A name of exactly thirty chars", std::string(40, 'p'), 32767);
  save(directory, "empty", "");
  save(directory, "board", board);
  // The cut falls 74 bytes into the second record: its name and path survive, but its security
  // bytes are gone.
  save(directory, "cut", board.substr(0, 200));
  // The nameless second record ends the board, so "After" must not be converted.
  save(directory, "gap", record("Before", "B:\\", 1) + record("", "E:\\", 2) + record("After", "A:\\", 3));
  std::string over = record("", "", -32768);
  over[0] = static_cast<char>(255);
  over[32] = static_cast<char>(255);
  save(directory, "over-width", over);
  std::string many;
  // Areas 0 to 200 make 201 records, one more than a conversion takes.
  for (int area = 0; area < 201; ++area) many += record("Area " + std::to_string(area), "\\\\", area);
  save(directory, "many", many);
  return 0;
}
