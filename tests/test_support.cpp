/*
 * Builds the boards tests run against and reads back what a run left. The area builders return
 * bytes in memory for writeFile to store, and the only state kept is the path a TempDir owns. A
 * failed creation, write or read throws, while removal and the existence check swallow their
 * errors.
 */
#include "test_support.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace kestrel::testing {

TempDir::TempDir() {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto name = "kestrel-test-" + std::to_string(random());
    const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
    std::error_code error;
    // False without an error when the name is already taken, so a directory made by someone else
    // is never adopted and later deleted.
    if (std::filesystem::create_directory(path, error)) {
      // Forward slashes only, so that prefix() reads the same on every system.
      path_ = path.generic_string();
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary directory");
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// Strings are stored Pascal style, length byte first. The name must fit in 31 bytes and the path
// in 81, or they run into the next field.
std::string areaRecord(const std::string& name, const std::string& path, std::int16_t security) {
  std::string record(126, '\0');
  record[0] = static_cast<char>(name.size());
  record.replace(1, name.size(), name);
  record[32] = static_cast<char>(path.size());
  record.replace(33, path.size(), path);
  // Low byte first whatever the host: 300 (0x012C) is stored as 2C 01, and -1 as FF FF.
  const auto word = static_cast<std::uint16_t>(security);
  record[114] = static_cast<char>(word & 0xFFu);
  record[115] = static_cast<char>(word >> 8);
  return record;
}

std::string numberedAreas(int count) {
  std::string areas;
  for (int area = 1; area <= count; ++area) {
    areas += areaRecord("Area " + std::to_string(area), "C:\\FILES\\" + std::to_string(area) + "\\",
                        static_cast<std::int16_t>(area));
  }
  return areas;
}

void writeFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open also shows here.
  if (!out) throw std::runtime_error("cannot write " + name);
}

void writeScript(const std::string& name, const std::string& text) {
  writeFile(name, text);
  std::filesystem::permissions(name, std::filesystem::perms::owner_all);
}

std::string readFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + name);
  // Read through a string stream, not istreambuf_iterator: GCC 12 at -O2 warns falsely of a null
  // dereference inside the iterator (-Wnull-dereference).
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return std::move(bytes).str();
}

bool exists(const std::string& name) {
  std::error_code ignored;
  // The link itself is examined, so a dangling one counts as existing.
  return std::filesystem::exists(std::filesystem::symlink_status(name, ignored));
}

}  // namespace kestrel::testing
