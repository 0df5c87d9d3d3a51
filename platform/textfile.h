// Text files of the program: code page 932 (Shift_JIS), one value per line, CR LF line ends.
// The field reader implements the reading rules shared by roster files, result files and the
// history list: a comma or a line end ends a field; a field in double quotes may hold commas
// and loses its quotes (two double quotes in a row inside it stand for one); blanks before an
// unquoted field are skipped.
#pragma once

#include "platform/filereason.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QFile;
class QIODevice;

namespace Platform {

// --- code page 932 ---------------------------------------------------------------------

// Decodes a complete text; a truncated last character becomes U+FFFD, never dropped.
QString DecodeCp932(const QByteArray& bytes);

// The first character (a whole code point, so a surrogate pair stays together) that code
// page 932 cannot hold, or nullopt when the text encodes cleanly.
std::optional<QString> FindUnencodable(const QString& text);

// Encodes a text; returns nullopt when any character cannot be held.
std::optional<QByteArray> EncodeCp932(const QString& text);

// True when bytes without a byte-order mark are taken for UTF-8: all of them form valid UTF-8
// and they hold at least one three-byte sequence, as every kana and kanji in UTF-8 is. Code
// page 932 text of half-width katakana alone ("ﾘｶ" is D8 B6) can be valid two-byte UTF-8, so
// valid UTF-8 without such a sequence is code page 932.
bool LooksLikeUtf8(QByteArrayView bytes);

// --- the field reader --------------------------------------------------------------------

class FieldReader {
public:
    struct Limits {
        int maxFieldBytes = 4096;       // a longer field fails the read
        qint64 maxTotalBytes = 1 << 20; // reading further than this fails the read
    };

    enum class Status { Field, End, Error };

    explicit FieldReader(QIODevice* device);
    FieldReader(QIODevice* device, Limits limits);

    // For the files the program itself writes in code page 932 (result files, the history
    // list): read as code page 932 whatever their bytes look like. Call before next().
    void readAsCp932Only() { m_cp932Only = true; }

    // Reads the next field into *field. End: no more fields. Error: a read error or a limit.
    Status next(QString* field);

    // Why the read failed, as a sentence for the user, and its kind.
    QString errorString() const { return m_error; }
    FileProblem problem() const { return m_problem; }
    // True when the file is read as UTF-8: it began with a UTF-8 byte-order mark, or its bytes
    // look like UTF-8 (LooksLikeUtf8). Any other file is read as code page 932.
    // A file that ends in Ctrl-Z (0x1A, as old editors write) ends there.
    bool isUtf8() const { return m_utf8; }

private:
    int peekByte();
    int takeByte();
    bool fill();
    bool readChunk(bool append);
    void endAtTrailingCtrlZ();
    void chooseEncoding();
    Status fail(FileProblem why);

    QIODevice* m_device;
    Limits m_limits;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qint64 m_consumed = 0;
    bool m_started = false;
    bool m_eof = false;
    bool m_utf8 = false;
    bool m_cp932Only = false;
    QString m_error;
    FileProblem m_problem = FileProblem::Other;
};

// How a text is written on its line so that the field reader gives it back as it was: as it
// stands when it would read back so (every name and file name without a comma, a leading
// double quote or a leading blank), otherwise in double quotes, a double quote inside doubled.
QString FieldLine(const QString& text);

// Every field of a byte string (for tests and small in-memory texts).
QStringList ReadAllFields(const QByteArray& bytes, bool* ok = nullptr);

// --- reading ---------------------------------------------------------------------------

// Opens a file for reading only when it is a regular file of at most maxBytes: a pipe, a
// device, a folder or a huge file is refused before anything is read (so nothing can hang
// or fill the memory). On failure *problem says why.
bool OpenBoundedFile(QFile& file, qint64 maxBytes, FileProblem* problem = nullptr);

// The whole of a small file through OpenBoundedFile (the opener of every file beside a
// roster): nullopt when it is missing, no regular file, larger than maxBytes or unreadable.
std::optional<QByteArray> ReadBoundedFile(const QString& path, qint64 maxBytes,
                                          FileProblem* problem = nullptr);

// --- writing ---------------------------------------------------------------------------

// Renames a damaged file aside as "<name>.damaged-20070304-120500" (a number added when that
// name is taken), so that a new file can be started without losing the old one. Returns the
// new path, or an empty text when it could not be renamed.
QString SetAsideDamaged(const QString& path);

struct WriteResult {
    bool ok = true;
    QString error; // why the write failed (a Japanese sentence for the user's message)
    FileProblem problem = FileProblem::Other; // the kind of failure, when ok is false
    bool readFailed = false;                  // the source could not be read (WriteDeviceAtomic)
    int badLine = -1;                         // index of the line that code page 932 cannot hold
    QString badCharacter;                     // the character it cannot hold
};

// The one checked write of the program: replaces the file by the bytes atomically. The bytes
// go to a new file beside the target, are flushed and checked, and only then take the
// target's place; after any failure (a full disk, a file size limit, no permission) the old
// file, if any, is still there byte for byte.
WriteResult WriteBytesAtomic(const QString& path, const QByteArray& bytes);
// The same for everything a source gives (a file being copied), read and written in chunks.
WriteResult WriteDeviceAtomic(const QString& path, QIODevice& source);

// The checked write in two steps, for files that must change together: prepare() writes and
// checks the bytes beside the target, commit() puts them in its place. A prepared write that
// is not committed is thrown away and leaves the target as it was.
class PreparedWrite {
public:
    explicit PreparedWrite(const QString& path);
    ~PreparedWrite();
    PreparedWrite(const PreparedWrite&) = delete;
    PreparedWrite& operator=(const PreparedWrite&) = delete;

    WriteResult prepare(QIODevice& source);
    WriteResult commit();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Why nothing can be written into the folder just now (a full disk, a size limit, no
// permission), found by a small checked write that is removed again; Other when it succeeds.
// For steps whose own failure names no reason (a lock file that could not be made).
FileProblem ProbeWriteProblem(const QString& folder);

// Past a file size limit the system ends the process (SIGXFSZ), losing the seating on screen:
// called once at start-up, so that such a write fails and is reported instead.
void KeepRunningPastFileSizeLimit();

// Writes the lines in code page 932, each ended by CR LF, through WriteBytesAtomic. A line
// holding a character that code page 932 cannot hold is refused before anything is written.
WriteResult WriteLinesAtomic(const QString& path, const QStringList& lines);

} // namespace Platform
