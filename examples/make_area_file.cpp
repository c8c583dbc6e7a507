// Turns a readable list of file areas into a FILES.RA of 126-byte area records.
//
// Each line of the list is "security | directory | name"; blank lines and lines starting with "#"
// are skipped. Everything in a record besides the name, the directory and the security level is zero.
#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

namespace {

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

void putText(std::array<char, 126>& record, std::size_t at, std::size_t width, const std::string& text) {
  const std::size_t length = text.size() < width ? text.size() : width;
  record[at] = static_cast<char>(length);
  text.copy(record.data() + at + 1, length);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_area_file LIST FILES.RA\n";
    return 2;
  }
  std::ifstream list(argv[1]);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  if (!list || !out) {
    std::cerr << "make_area_file: cannot open " << (list ? argv[2] : argv[1]) << "\n";
    return 1;
  }
  std::string line;
  while (std::getline(list, line)) {
    line = trimmed(line);
    if (line.empty() || line[0] == '#') continue;
    const auto bar1 = line.find('|');
    const auto bar2 = line.find('|', bar1 + 1);
    if (bar1 == std::string::npos || bar2 == std::string::npos) {
      std::cerr << "make_area_file: not 'security | directory | name': " << line << "\n";
      return 1;
    }
    std::array<char, 126> record{};
    putText(record, 0, 30, trimmed(line.substr(bar2 + 1)));
    putText(record, 32, 40, trimmed(line.substr(bar1 + 1, bar2 - bar1 - 1)));
    const auto security = static_cast<unsigned>(std::stoi(trimmed(line.substr(0, bar1))));
    record[114] = static_cast<char>(security & 0xFFu);
    record[115] = static_cast<char>((security >> 8) & 0xFFu);
    out.write(record.data(), record.size());
  }
  return out ? 0 : 1;
}
