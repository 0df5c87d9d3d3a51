// Whole files read and written by the tests.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace TestFiles {

// The path of the named file in the test's fresh working folder.
QString inWork(const QString& name);

// What readBytes gives for a file that cannot be opened: never equal to an empty file.
inline const QByteArray kUnreadable = QByteArrayLiteral("<unreadable>");

// The file's bytes, or kUnreadable.
QByteArray readBytes(const QString& path);

// Writes the bytes over the file; a file that cannot be opened, or takes fewer bytes, fails
// the test.
void writeBytes(const QString& path, const QByteArray& bytes);

// The lines in code page 932, each ended by CR LF.
QByteArray cp932Lines(const QStringList& lines);

} // namespace TestFiles
