#include "conversion/error_table.h"

#include <algorithm>
#include <cerrno>
#include <iterator>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kestrel {
namespace {

// The kinds of step that the rows below tell apart.
enum Kind : unsigned {
  kRecordOpen = 1u << 0,   // opening the scratch file or the area file
  kCreate = 1u << 1,       // creating a missing scratch or area file
  kControlOpen = 1u << 2,  // opening the control file, which creates or empties it
  kRead = 1u << 3,
  kWrite = 1u << 4,  // every write of the control file, including the one its close makes
  kClose = 1u << 5,
  kInterpreter = 1u << 6,
};
constexpr unsigned kOpen = kRecordOpen | kCreate | kControlOpen;
constexpr unsigned kDisk = kOpen | kRead | kWrite | kClose;

Kind kindOf(Step step) {
  switch (step) {
    case Step::openScratchFile:
    case Step::openAreaFile: return kRecordOpen;
    case Step::createScratchFile:
    case Step::createAreaFile: return kCreate;
    case Step::openControlFile: return kControlOpen;
    case Step::readArea: return kRead;
    case Step::writeHeader:
    case Step::writeArea:
    case Step::writeTrailer:
    case Step::closeControlFile: return kWrite;
    case Step::closeAreaFile:
    case Step::closeScratchFile: return kClose;
    case Step::startInterpreter: return kInterpreter;
  }
  return kClose;
}

struct Row {
  unsigned kinds;
  int error;
  const char* message;
};

// The first row that names the step's kind and the error gives the message. The rows are the native
// system's: errno values on POSIX systems, GetLastError() values on Windows.
#ifdef _WIN32
constexpr Row kRows[] = {
    // Starting the command interpreter.
    {kInterpreter, ERROR_NOT_ENOUGH_MEMORY, "Out of memory"},
    {kInterpreter, ERROR_OUTOFMEMORY, "Out of memory"},
    {kInterpreter, ERROR_COMMITMENT_LIMIT, "Out of memory"},

    // The name itself.
    {kOpen, ERROR_PATH_NOT_FOUND, "Path not found"},
    {kOpen, ERROR_FILE_NOT_FOUND, "Path not found"},  // a missing file is created, so this is the directory
    {kOpen, ERROR_BAD_PATHNAME, "Path not found"},
    {kOpen, ERROR_DIRECTORY, "Path not found"},
    {kOpen, ERROR_INVALID_NAME, "Bad file name"},
    {kOpen, ERROR_FILENAME_EXCED_RANGE, "Bad file name"},

    // Another process holds the file: the sharing and lock conflicts.
    {kDisk, ERROR_SHARING_VIOLATION, "Permission denied"},
    {kDisk, ERROR_LOCK_VIOLATION, "Permission denied"},
    {kDisk, ERROR_ACCESS_DENIED, "Path/File access error"},

    // No room: for a new file that is the directory having no free entry, for a write the disk.
    {kCreate | kControlOpen, ERROR_CANNOT_MAKE, "Too many files"},
    {kOpen, ERROR_DISK_FULL, "Too many files"},
    {kOpen, ERROR_TOO_MANY_OPEN_FILES, "Too many files"},
    {kWrite, ERROR_DISK_FULL, "Disk full"},
    {kWrite, ERROR_HANDLE_DISK_FULL, "Disk full"},
    {kWrite, kShortWrite, "Disk full"},

    // The device.
    {kDisk, ERROR_WRITE_PROTECT, "Permission denied"},
    {kDisk, ERROR_NOT_READY, "Disk not ready"},
    {kDisk, ERROR_CRC, "Disk-media error"},
    {kDisk, ERROR_SECTOR_NOT_FOUND, "Disk-media error"},
    {kDisk, ERROR_NOT_DOS_DISK, "Disk-media error"},
    {kDisk, ERROR_SEEK, "Disk-media error"},
    {kDisk, ERROR_WRITE_FAULT, "Device fault"},
    {kDisk, ERROR_INVALID_DRIVE, "Device unavailable"},
    {kDisk, ERROR_BAD_UNIT, "Device unavailable"},
    {kDisk, ERROR_DEV_NOT_EXIST, "Device unavailable"},
    {kDisk, ERROR_BAD_NETPATH, "Device unavailable"},
    {kDisk, ERROR_NETNAME_DELETED, "Device unavailable"},
    {kDisk, ERROR_READ_FAULT, "Device I/O error"},
    {kDisk, ERROR_GEN_FAILURE, "Device I/O error"},
    {kDisk, ERROR_IO_DEVICE, "Device I/O error"},
};

// The answers to one way of opening a file that make opening for record access try the next way.
constexpr int kAccessRefusals[] = {ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION, ERROR_LOCK_VIOLATION,
                                   ERROR_WRITE_PROTECT};
constexpr int kMissingFile = ERROR_FILE_NOT_FOUND;
#else
constexpr Row kRows[] = {
    // Starting the command interpreter.
    {kInterpreter, ENOMEM, "Out of memory"},
    {kInterpreter, EAGAIN, "Out of memory"},  // no room for another process
    {kInterpreter, E2BIG, "Out of memory"},   // no room for the environment it inherits

    // The name itself.
    {kOpen, ENOENT, "Path not found"},   // a missing file is created, so this is a missing directory
    {kOpen, ENOTDIR, "Path not found"},  // a regular file where a directory should be
    {kOpen, ELOOP, "Path not found"},    // symbolic links that lead nowhere
    {kOpen, ENAMETOOLONG, "Bad file name"},
    {kOpen, EILSEQ, "Bad file name"},  // bytes the file system cannot hold in a name
    {kOpen, EINVAL, "Bad file name"},

    // Another process holds the file: the sharing and lock conflicts.
    {kDisk, ETXTBSY, "Permission denied"},
    {kDisk, EBUSY, "Permission denied"},
    {kDisk, EAGAIN, "Permission denied"},
    {kDisk, EDEADLK, "Permission denied"},

    // Plain refusals; a directory stands where a file should be, which it cannot be used as.
    {kDisk, EACCES, "Path/File access error"},
    {kDisk, EPERM, "Path/File access error"},
    {kDisk, EISDIR, "Path/File access error"},

    // No room: for a new file that is the directory having no free entry, for a write the disk.
    {kOpen, ENOSPC, "Too many files"},
    {kOpen, EDQUOT, "Too many files"},
    {kOpen, EMFILE, "Too many files"},
    {kOpen, ENFILE, "Too many files"},
    {kWrite, ENOSPC, "Disk full"},
    {kWrite, EDQUOT, "Disk full"},
    {kWrite, EFBIG, "Disk full"},
    {kWrite, kShortWrite, "Disk full"},

    // The device.
    {kDisk, EROFS, "Permission denied"},  // write-protected
    {kDisk, ENOMEDIUM, "Disk not ready"},
    {kDisk, EMEDIUMTYPE, "Disk-media error"},
    {kDisk, ENXIO, "Device unavailable"},
    {kDisk, ENODEV, "Device unavailable"},
    {kDisk, ESTALE, "Device unavailable"},  // a network share gone from under the run
    {kDisk, EIO, "Device I/O error"},
};

constexpr int kAccessRefusals[] = {EACCES, EPERM, EROFS, EISDIR, ETXTBSY};
constexpr int kMissingFile = ENOENT;
#endif

}  // namespace

const char* failureMessage(Step step, int error) {
  const Kind kind = kindOf(step);
  for (const Row& row : kRows) {
    if ((row.kinds & kind) != 0 && row.error == error) return row.message;
  }
  switch (kind) {
    case kControlOpen: return "Too many files";
    case kInterpreter: return "Illegal function call";
    default: return "Path/File access error";
  }
}

bool isAccessRefusal(int error) {
  return std::find(std::begin(kAccessRefusals), std::end(kAccessRefusals), error) != std::end(kAccessRefusals);
}

bool isMissingFile(int error) { return error == kMissingFile; }

}  // namespace kestrel
