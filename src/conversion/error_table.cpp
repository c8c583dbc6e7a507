#include "conversion/error_table.h"

#include <cerrno>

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

// The first row that names the step's kind and the error gives the message.
constexpr Row kRows[] = {
    // Starting the command interpreter.
    {kInterpreter, ENOMEM, "Out of memory"},
    {kInterpreter, EAGAIN, "Out of memory"},  // no room for another process
    {kInterpreter, E2BIG, "Out of memory"},   // no room for the environment it inherits

    // The name itself.
    {kOpen, ENOENT, "Path not found"},  // a missing file is created, so this is a missing directory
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
  return error == EACCES || error == EPERM || error == EROFS || error == EISDIR || error == ETXTBSY;
}

}  // namespace kestrel
