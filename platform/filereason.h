// Why a file could not be read or written, in the teacher's words. Every file routine of the
// program turns a failure into one of these problems; the message box shows its sentence as
// the reason line under the message's own first line.
#pragma once

#include <QFileDevice>
#include <QString>

namespace Platform {

enum class FileProblem {
    NotFound,       // the file (or the folder it should be in) does not exist
    NoPermission,   // the system refuses access
    DiskFull,       // no space left on the drive
    ReadOnly,       // the drive or medium can only be read
    FolderInTheWay, // a folder has the name of the file
    InvalidName,    // the name cannot name a file
    TooLarge,       // the file is larger than a file of its kind can be (or than allowed)
    NotARoster,     // present, but not a roster file
    NotRegularFile, // a device, a pipe or similar: not an ordinary file
    Damaged,        // the content cannot be read by the program's rules
    Interrupted,    // the write stopped part way for a reason the system did not name
    Other,          // any other failure: the system's own text is kept in brackets
};

// The sentence shown for a problem. For Other, the system's text is added in brackets.
QString ReasonText(FileProblem problem, const QString& systemText = QString());

// The problem behind an errno value (0: Other).
FileProblem ProblemFromErrno(int error);

// The problem behind a failed operation of a file device: found from the device's error text
// (which the system made from the errno of the failed call), or from the saved errno.
FileProblem ProblemOf(const QFileDevice& device, int savedErrno = 0);

// ReasonText(ProblemOf(device, savedErrno), device.errorString()).
QString ReasonOf(const QFileDevice& device, int savedErrno = 0);

} // namespace Platform
