/*
 * Builds paths in the working folder made by the last reset and moves whole files as raw bytes, so
 * a test decides the exact line ends and encoding.
 */
#include "support/testfiles.h"

#include "platform/textfile.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace TestFiles {

QString inWork(const QString& name)
{
    return QDir(TestEnv::workFolder()).filePath(name);
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : kUnreadable;
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // On failure the macro returns from writeBytes alone; the calling test runs on.
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray cp932Lines(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines)
        out += *Platform::EncodeCp932(line) + "\r\n";
    return out;
}

} // namespace TestFiles
