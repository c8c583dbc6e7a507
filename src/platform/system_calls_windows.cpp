#include "ports/system_calls.h"

#include <cstring>

#include <windows.h>

#include "platform/dos_interpreter.h"

namespace kestrel {
namespace {

HANDLE handleOf(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

ErrorClass failure(DWORD error) { return errorClassOf(static_cast<int>(error)); }
ErrorClass lastError() { return failure(::GetLastError()); }

// CreateFile answers a drive letter that does not exist as a missing path or, for a file in its root
// (Q:\FLSEARCH.CTL, under Wine at least), a missing file; the drive's root tells.
bool onMissingDrive(const std::string& name) {
  if (name.size() < 2 || name[1] != ':') return false;
  const char root[] = {name[0], ':', '\\', '\0'};
  return ::GetDriveTypeA(root) == DRIVE_NO_ROOT_DIR;
}

HANDLE createFile(const std::string& name, DWORD access, DWORD sharing, DWORD disposition) {
  return ::CreateFileA(name.c_str(), access, sharing, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

class WindowsCalls final : public SystemCalls {
 public:
  // The file system itself takes names without their case.
  Result<std::string> fixedName(std::string_view prefix, std::string_view fixedName) override {
    std::string name = std::string(prefix) + std::string(fixedName);
    if (holdsWildcardOrControl(name)) return ErrorClass::badName;
    return name;
  }

  Result<FileHandle> open(const std::string& name, OpenMode mode) override {
    if (holdsWildcardOrControl(name)) return ErrorClass::badName;
    DWORD access = GENERIC_READ | GENERIC_WRITE;
    DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE;
    DWORD disposition = OPEN_EXISTING;
    switch (mode) {
      case OpenMode::readWrite: break;
      case OpenMode::writeOnly: access = GENERIC_WRITE; break;
      case OpenMode::readOnly: access = GENERIC_READ; break;
      case OpenMode::writeHeld:
        sharing = FILE_SHARE_READ;  // no other writer while the file is open
        [[fallthrough]];
      case OpenMode::create:
        // An existing file is opened where it stands, keeping its attributes: CREATE_ALWAYS with
        // normal attributes would refuse a hidden or system file.
        access = GENERIC_WRITE;
        disposition = OPEN_ALWAYS;
        break;
    }
    const HANDLE file = createFile(name, access, sharing, disposition);
    if (file == INVALID_HANDLE_VALUE) {
      const DWORD error = ::GetLastError();  // before the drive's root is asked, which sets it anew
      if ((error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND) && onMissingDrive(name)) {
        return ErrorClass::noDevice;
      }
      return failure(error);
    }
    return reinterpret_cast<FileHandle>(file);
  }

  Result<std::size_t> readAt(FileHandle file, std::uint64_t offset, std::span<std::byte> buffer) override {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
      OVERLAPPED at{};
      const std::uint64_t position = offset + filled;
      at.Offset = static_cast<DWORD>(position & 0xFFFFFFFFu);
      at.OffsetHigh = static_cast<DWORD>(position >> 32);
      DWORD got = 0;
      if (!::ReadFile(handleOf(file), buffer.data() + filled, static_cast<DWORD>(buffer.size() - filled), &got, &at)) {
        if (::GetLastError() == ERROR_HANDLE_EOF) break;
        return lastError();
      }
      if (got == 0) break;
      filled += got;
    }
    return filled;
  }

  Result<std::size_t> write(FileHandle file, std::span<const std::byte> bytes) override {
    DWORD put = 0;
    if (!::WriteFile(handleOf(file), bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr)) {
      return lastError();
    }
    return std::size_t{put};
  }

  Result<void> truncate(FileHandle file, std::size_t) override {
    if (::GetFileType(handleOf(file)) != FILE_TYPE_DISK) return {};  // a device has no length
    if (::SetFilePointer(handleOf(file), 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
        !::SetEndOfFile(handleOf(file))) {
      return lastError();
    }
    return {};
  }

  Result<std::uint64_t> size(FileHandle file) override {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(handleOf(file), &size)) return lastError();
    return static_cast<std::uint64_t>(size.QuadPart);
  }

  Result<void> close(FileHandle file) override {
    if (!::CloseHandle(handleOf(file))) return lastError();
    return {};
  }

  Result<void> remove(const std::string& name) override {
    if (!::DeleteFileA(name.c_str())) return lastError();
    return {};
  }

  // A Windows console program is never stopped and continued, and its window's size is read at each
  // frame, so the wait has nothing to wake for.
  Result<void> runProgram(const std::string& program, std::span<const std::string_view> arguments,
                          FunctionRef<void()>) override {
    // The interpreter reads its command tail itself, so the arguments are joined as they stand.
    std::string commandLine = "\"" + program + "\"";
    for (const std::string_view argument : arguments) (commandLine += ' ') += argument;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // Started without a console of its own (by Task Scheduler, a service wrapper), the program must
    // not flash one up for the interpreter.
    const DWORD flags = ::GetConsoleWindow() == nullptr ? CREATE_NO_WINDOW : 0;
    if (!::CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr,
                          &startup, &process)) {
      return lastError();
    }
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return {};
  }

  std::string environmentValue(std::string_view name) override {
    // The C runtime's getenv ignores the case of names; the block is matched byte for byte instead.
    std::string value;
    char* block = ::GetEnvironmentStringsA();
    if (block == nullptr) return value;
    for (const char* entry = block; *entry != '\0'; entry += std::strlen(entry) + 1) {
      if (const auto found = entryValue(entry, name)) {
        value = std::string(*found);
        break;
      }
    }
    ::FreeEnvironmentStringsA(block);
    return value;
  }
};

}  // namespace

SystemCalls& platformCalls() {
  static WindowsCalls calls;
  return calls;
}

Result<void> writeAll(FileHandle file, std::span<const std::byte> bytes) {
  while (!bytes.empty()) {
    DWORD put = 0;
    if (!::WriteFile(handleOf(file), bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr)) {
      return errorClassOf(static_cast<int>(::GetLastError()));
    }
    if (put == 0) return ErrorClass::shortWrite;
    bytes = bytes.subspan(put);
  }
  return {};
}

// In the root of the current drive, as the system's own fall-back has always been.
std::string fallbackInterpreter() { return std::string(kDosInterpreter); }

}  // namespace kestrel
