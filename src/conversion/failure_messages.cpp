// The messages of the failure report, as one table: a row names the kinds of step it holds for, the
// error classes it holds for, and the message. The rows stand in the order of the program's own
// table of failures, one row for each side of a "sharing or lock conflict, otherwise" split.
//
// A row that names its classes wins over a row "for any other class" (kAnyOther); within each group
// the first row that names the step's kind and the class gives the message. Every kind of step has
// one row for any other class, so every failure has a message.
#include "conversion/failure_messages.h"

#include <initializer_list>

namespace kestrel {
namespace {

// The kinds of step that the rows tell apart.
enum Kind : unsigned {
  kRecordOpen = 1u << 0,   // opening the scratch file or the area file, which exists
  kCreate = 1u << 1,       // creating the scratch file or the area file, which was missing
  kControlOpen = 1u << 2,  // opening the control file, which creates or empties it
  kRead = 1u << 3,         // reading an area
  kWrite = 1u << 4,        // every write of the control file, the one its close makes included
  kClose = 1u << 5,        // closing the scratch file or the area file
  kInterpreter = 1u << 6,  // starting the command interpreter
};
constexpr unsigned kAnyOpen = kRecordOpen | kCreate | kControlOpen;
constexpr unsigned kDiskAccess = kAnyOpen | kRead | kWrite | kClose;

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
    case Step::none: break;
  }
  return kClose;
}

// A set of error classes; empty stands for any class that no other row of the kind names.
class Classes {
 public:
  constexpr Classes(std::initializer_list<ErrorClass> classes) {
    for (const ErrorClass error : classes) bits_ |= bit(error);
  }
  constexpr bool anyOther() const { return bits_ == 0; }
  constexpr bool holds(ErrorClass error) const { return (bits_ & bit(error)) != 0; }

 private:
  static constexpr unsigned bit(ErrorClass error) { return 1u << static_cast<unsigned>(error); }
  unsigned bits_ = 0;
};
constexpr Classes kAnyOther{};

struct Row {
  unsigned kinds;
  Classes classes;
  const char* message;
};

using enum ErrorClass;

constexpr Row kRows[] = {
    // Any open: the directory part of the name does not exist. A missing file is created first, so a
    // file still missing when it is opened means a missing directory.
    {kAnyOpen, {missingPath, missingFile}, "Path not found"},
    // Any open: a character that file names cannot hold, or a part of the name too long.
    {kAnyOpen, {badName}, "Bad file name"},
    // Opening the scratch file or FILES.RA: access refused even for reading only.
    {kRecordOpen | kCreate, {sharingConflict}, "Permission denied"},
    {kRecordOpen | kCreate, {accessRefused}, "Path/File access error"},
    // Opening the control file: writing refused.
    {kControlOpen, {sharingConflict}, "Permission denied"},
    {kControlOpen, {accessRefused}, "Path/File access error"},
    // Any open of a missing file: the file cannot be created, because the directory has no free entry
    // (or the disk no room for one). No free handle is an "other refusal", of the rows below.
    {kAnyOpen, {noRoomForEntry, diskFull}, "Too many files"},
    {kCreate, kAnyOther, "Path/File access error"},
    // Opening the control file: any other refusal by the system.
    {kControlOpen, kAnyOther, "Too many files"},
    // Opening the scratch file or FILES.RA: any other refusal by the system.
    {kRecordOpen, kAnyOther, "Path/File access error"},
    // Reading an area, writing the control file: the system refuses the read or the write.
    {kRead | kWrite | kClose, {sharingConflict}, "Permission denied"},
    {kRead | kWrite | kClose, kAnyOther, "Path/File access error"},
    // Writing the control file: the disk takes fewer bytes than written.
    {kWrite, {diskFull, shortWrite}, "Disk full"},
    // Any disk access: the device.
    {kDiskAccess, {writeProtected}, "Permission denied"},
    {kDiskAccess, {notReady}, "Disk not ready"},
    {kDiskAccess, {badMedium}, "Disk-media error"},
    {kDiskAccess, {writeFault}, "Device fault"},
    {kDiskAccess, {noDevice}, "Device unavailable"},
    {kDiskAccess, {deviceError}, "Device I/O error"},
    // Starting the command interpreter that deletes the scratch file.
    {kInterpreter, {outOfMemory}, "Out of memory"},
    {kInterpreter, kAnyOther, "Illegal function call"},
};

}  // namespace

const char* failureMessage(Step step, ErrorClass error) {
  const Kind kind = kindOf(step);
  for (const bool anyOther : {false, true}) {
    for (const Row& row : kRows) {
      if ((row.kinds & kind) == 0 || row.classes.anyOther() != anyOther) continue;
      if (anyOther || row.classes.holds(error)) return row.message;
    }
  }
  return "Path/File access error";  // not reached: every kind has a row for any other class
}

}  // namespace kestrel
