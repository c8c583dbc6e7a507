// The failure report's messages, row by row as the program's table of failures gives them, one case for
// each side of every "sharing or lock conflict, otherwise" split.
#include "conversion/failure_messages.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

struct MessageCase {
  Step step;
  ErrorClass error;
  const char* message;
};

using enum ErrorClass;

constexpr MessageCase kCases[] = {
    // Any open: the directory part of the name does not exist.
    {Step::openScratchFile, missingPath, "Path not found"},
    {Step::openControlFile, missingPath, "Path not found"},
    {Step::createAreaFile, missingFile, "Path not found"},  // created, yet missing: its directory is
    // Any open: a name that file names cannot hold.
    {Step::openAreaFile, badName, "Bad file name"},
    {Step::openControlFile, badName, "Bad file name"},
    // Opening the scratch file or FILES.RA: access refused even for reading only.
    {Step::openAreaFile, sharingConflict, "Permission denied"},
    {Step::openScratchFile, accessRefused, "Path/File access error"},
    // Opening the control file: writing refused.
    {Step::openControlFile, sharingConflict, "Permission denied"},
    {Step::openControlFile, accessRefused, "Path/File access error"},
    // Any open of a missing file: it cannot be created.
    {Step::createScratchFile, noRoomForEntry, "Too many files"},
    {Step::openControlFile, noRoomForEntry, "Too many files"},
    {Step::createAreaFile, other, "Path/File access error"},
    {Step::createScratchFile, tooManyOpenFiles, "Path/File access error"},  // no handle: an other refusal
    // Opening the control file: any other refusal.
    {Step::openControlFile, other, "Too many files"},
    {Step::openControlFile, outOfMemory, "Too many files"},
    {Step::openControlFile, tooManyOpenFiles, "Too many files"},
    // Opening the scratch file or FILES.RA: any other refusal.
    {Step::openAreaFile, other, "Path/File access error"},
    {Step::openScratchFile, outOfMemory, "Path/File access error"},
    {Step::openAreaFile, tooManyOpenFiles, "Path/File access error"},
    {Step::openScratchFile, tooManyOpenFiles, "Path/File access error"},
    // Reading an area, writing the control file: the system refuses.
    {Step::readArea, sharingConflict, "Permission denied"},
    {Step::readArea, accessRefused, "Path/File access error"},
    {Step::writeArea, sharingConflict, "Permission denied"},
    {Step::writeHeader, other, "Path/File access error"},
    // Writing the control file: the disk takes fewer bytes than written.
    {Step::writeArea, diskFull, "Disk full"},
    {Step::writeTrailer, shortWrite, "Disk full"},
    {Step::closeControlFile, diskFull, "Disk full"},  // the close writes out the buffer
    // Any disk access: the device.
    {Step::openControlFile, writeProtected, "Permission denied"},
    {Step::writeArea, writeProtected, "Permission denied"},
    {Step::readArea, notReady, "Disk not ready"},
    {Step::openAreaFile, badMedium, "Disk-media error"},
    {Step::writeHeader, writeFault, "Device fault"},
    {Step::openControlFile, noDevice, "Device unavailable"},
    {Step::readArea, noDevice, "Device unavailable"},
    {Step::closeAreaFile, deviceError, "Device I/O error"},
    // Starting the command interpreter.
    {Step::startInterpreter, outOfMemory, "Out of memory"},
    {Step::startInterpreter, missingFile, "Illegal function call"},
    {Step::startInterpreter, accessRefused, "Illegal function call"},
};

TEST(FailureMessages, EveryRowOfTheTable) {
  for (const MessageCase& row : kCases) {
    SCOPED_TRACE(testing::Message() << "step " << std::hex << static_cast<unsigned>(row.step) << ", class " << std::dec
                                    << static_cast<int>(row.error));
    EXPECT_STREQ(failureMessage(row.step, row.error), row.message);
  }
}

}  // namespace
}  // namespace kestrel
