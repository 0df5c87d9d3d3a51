/*
 * Reads and writes the program's text files. FieldReader splits a device into fields at commas and
 * line ends and settles on UTF-8 or the Shift_JIS codec once, before the first field; lines go out
 * in that codec with CR LF ends. Writes of lines, bytes or a device all pass through
 * PreparedWrite, which fills a temporary file in prepare() and replaces the target only in
 * commit(). The file helpers accept regular files up to the caller's size limit and report a
 * failure as a FileProblem.
 */
#include "platform/textfile.h"

#include "platform/clock.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cerrno>
#ifdef Q_OS_UNIX
#include <csignal>
#endif

namespace Platform {

namespace {
constexpr const char* kCodecName = "Shift_JIS";
constexpr qsizetype kChunk = 64 * 1024;
constexpr qint64 kLookAhead = 64 * 1024;
} // namespace

QString DecodeCp932(const QByteArray& bytes)
{
    // The codec is looked up by name and may be absent from the Qt in use; Latin-1 then still
    // gives one character per byte.
    QStringDecoder decoder(kCodecName, QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    QString out = decoder.decode(bytes);
    // The converter holds back a lead byte that ends the text; show it as a replacement
    // character rather than losing it.
    qsizetype i = 0;
    bool truncated = false;
    // Walks from the start because a second byte can have the value of a lead byte. 83 83 is one
    // whole pair, while in 83 83 83 the third byte is a lead with nothing after it.
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        if (lead && i + 1 >= bytes.size())
            truncated = true;
        i += lead ? 2 : 1;
    }
    // If the decoder has already put a replacement character at the end, a second one would show
    // one lost byte twice.
    if (truncated && !out.endsWith(QChar::ReplacementCharacter))
        out += QChar::ReplacementCharacter;
    return out;
}

// Returns the first character the codec cannot hold, so that a message can name it. Characters are
// tried one by one, each with a new encoder, so an error belongs to exactly that character; a
// surrogate pair is tried as one.
std::optional<QString> FindUnencodable(const QString& text)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len =
            (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ? 2
                : 1;
        const QString ch = text.mid(i, len);
        if (len == 1 && ch.at(0).isSurrogate())
            return ch; // an unpaired surrogate is no character at all
        QStringEncoder encoder(kCodecName, QStringConverter::Flag::Stateless);
        const QByteArray bytes = encoder.encode(ch);
        if (encoder.hasError() || bytes.isEmpty())
            return ch;
        i += len;
    }
    return std::nullopt;
}

// Encodes the whole text or nothing, so no substitute character slips into a file. An empty text
// gives an empty array, not nullopt.
std::optional<QByteArray> EncodeCp932(const QString& text)
{
    if (FindUnencodable(text))
        return std::nullopt;
    QStringEncoder encoder(kCodecName, QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

// Guesses UTF-8 only when the bytes are valid and hold a three-byte lead. Validity alone is too
// weak: C3 B1 is a valid two-byte sequence, but also two half-width katakana in Shift_JIS. Plain
// ASCII therefore gives false.
bool LooksLikeUtf8(QByteArrayView bytes)
{
    // In valid UTF-8 a byte E0..EF can only lead a three-byte sequence.
    const bool threeByte = std::any_of(bytes.begin(), bytes.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xF0) == 0xE0;
    });
    if (!threeByte)
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    // decode() returns a lazy object; turning it into a QString is what runs the decoder and sets
    // the error asked for below.
    const QString decoded = utf8.decode(bytes);
    Q_UNUSED(decoded);
    return !utf8.hasError();
}

// --- FieldReader ---------------------------------------------------------------------------

FieldReader::FieldReader(QIODevice* device) : FieldReader(device, Limits{}) {}

FieldReader::FieldReader(QIODevice* device, Limits limits) : m_device(device), m_limits(limits) {}

// Appending keeps the unread bytes and serves the look-ahead; replacing drops the buffer, so it
// may be used only once everything in it is consumed. False means the end or a read error, and
// m_error tells which.
bool FieldReader::readChunk(bool append)
{
    QByteArray chunk(kChunk, Qt::Uninitialized);
    const qint64 n = m_device->read(chunk.data(), chunk.size());
    if (n < 0) {
        m_problem = FileProblem::Other;
        m_error = ReasonText(FileProblem::Other, m_device->errorString());
        m_eof = true;
        return false;
    }
    if (n == 0) {
        m_eof = true;
        return false;
    }
    chunk.truncate(n);
    if (append) {
        m_buffer += chunk;
    } else {
        m_buffer = chunk;
        m_pos = 0;
    }
    return true;
}

bool FieldReader::fill()
{
    if (m_pos < m_buffer.size())
        return true;
    if (m_eof)
        return false;
    return readChunk(false);
}

int FieldReader::peekByte()
{
    if (!fill())
        return -1;
    // The cast keeps a byte FF at 255, apart from the -1 that marks the end.
    return static_cast<unsigned char>(m_buffer.at(m_pos));
}

int FieldReader::takeByte()
{
    const int b = peekByte();
    if (b >= 0) {
        ++m_pos;
        // Counts bytes taken, not bytes buffered, so the look-ahead does not use up the total
        // limit.
        ++m_consumed;
    }
    return b;
}

// Works only when the look-ahead has reached the end of the device, because what follows the
// Ctrl-Z must be known. "a", CR LF, Ctrl-Z, CR LF is cut to "a", CR LF.
void FieldReader::endAtTrailingCtrlZ()
{
    // Old DOS and Windows editors end a text with Ctrl-Z (0x1A), some pad with more of them:
    // the file ends there. A Ctrl-Z with text after it is left to the reader's callers.
    if (!m_eof)
        return;
    const qsizetype at = m_buffer.indexOf('\x1A', m_pos);
    if (at < 0)
        return;
    for (qsizetype i = at; i < m_buffer.size(); ++i) {
        const char c = m_buffer.at(i);
        if (c != '\x1A' && c != '\r' && c != '\n')
            return;
    }
    m_buffer.truncate(at);
}

void FieldReader::chooseEncoding()
{
    // A UTF-8 byte-order mark (what spreadsheets write as "CSV UTF-8") selects UTF-8.
    if (m_buffer.mid(m_pos, 3) == QByteArray("\xEF\xBB\xBF", 3)) {
        // The mark is skipped so that it does not become part of the first field. It counts even
        // when m_cp932Only is set, which only turns off the guess below.
        m_pos += 3;
        m_consumed += 3;
        m_utf8 = true;
        return;
    }
    if (m_cp932Only)
        return;
    QByteArrayView text = QByteArrayView(m_buffer).sliced(m_pos);
    // Steps back over continuation bytes to the last lead byte and cuts there. A look-ahead ending
    // in E3 81 loses both bytes; without the cut, the stateless decoder would take the broken end
    // for an error and valid UTF-8 would be rejected. After an ASCII byte nothing is cut.
    if (!m_eof) {
        // The look-ahead may end inside a character: that one is left out of the guess.
        for (qsizetype back = 1; back <= 3 && back <= text.size(); ++back) {
            const auto b = static_cast<unsigned char>(text.at(text.size() - back));
            if ((b & 0xC0) == 0x80)
                continue;
            if (b >= 0xC0)
                text = text.first(text.size() - back);
            break;
        }
    }
    m_utf8 = LooksLikeUtf8(text);
}

FieldReader::Status FieldReader::fail(FileProblem why)
{
    m_problem = why;
    m_error = ReasonText(why);
    return Status::Error;
}

// Delivers one field per call and writes to *field only when it returns Status::Field. An error is
// final: later calls return it again without reading on.
FieldReader::Status FieldReader::next(QString* field)
{
    if (!m_error.isEmpty())
        return Status::Error;
    if (!m_device || !m_device->isReadable())
        return fail(FileProblem::Other);
    if (!m_started) {
        m_started = true;
        // The encoding is the file's, not a line's: the file's start (all of a roster, a
        // result file or a history list as the program writes them) is looked at before
        // the first field.
        const qint64 lookAhead = std::min<qint64>(m_limits.maxTotalBytes + 1, kLookAhead);
        // A device may deliver less than asked for, so chunks are appended until the look-ahead is
        // full or the device ends.
        while (m_buffer.size() - m_pos < lookAhead && !m_eof) {
            if (!readChunk(true))
                break;
        }
        if (!m_error.isEmpty())
            return Status::Error;
        endAtTrailingCtrlZ();
        chooseEncoding();
    }
    // A delimiter closes the field before it and opens none at the end of the data: "a," holds one
    // field, while "a,,b" holds three, the middle one empty.
    if (peekByte() < 0)
        return m_error.isEmpty() ? Status::End : Status::Error;

    QByteArray raw;
    // Measures the bytes collected so far, before decoding and without the enclosing quotes.
    auto tooLong = [&] { return raw.size() > m_limits.maxFieldBytes; };

    // Blanks before the field are skipped.
    while (peekByte() == ' ' || peekByte() == '\t') {
        takeByte();
        // Checked inside the loop, so that a long run of blanks stops at the limit rather than at
        // the end of the device.
        if (m_consumed > m_limits.maxTotalBytes)
            return fail(FileProblem::TooLarge);
    }

    int b = peekByte();
    if (b == '"') {
        takeByte();
        // Commas and line ends inside quotes belong to the text. "a""b"x, yields a"b and drops the
        // x; without a closing quote the field runs to the end of the data or to the field limit.
        for (;;) {
            b = takeByte();
            if (b < 0)
                break;
            if (b == '"') {
                // Two in a row are one double quote of the text; one alone closes the field.
                if (peekByte() != '"')
                    break;
                takeByte();
            }
            raw.append(char(b));
            if (tooLong())
                return fail(FileProblem::Damaged);
        }
        // Anything between the closing quote and the next delimiter is dropped.
        while ((b = peekByte()) >= 0 && b != ',' && b != '\r' && b != '\n') {
            takeByte();
            if (m_consumed > m_limits.maxTotalBytes)
                return fail(FileProblem::TooLarge);
        }
    } else {
        // Searching byte by byte cannot split a character: the second bytes of Shift_JIS start at
        // 40 and UTF-8 sequences use bytes from 80 up, all above the comma, CR and LF. Quotes and
        // blanks after the first character stay in the text.
        while ((b = peekByte()) >= 0 && b != ',' && b != '\r' && b != '\n') {
            raw.append(char(takeByte()));
            if (tooLong())
                return fail(FileProblem::Damaged);
        }
    }

    // Consume the delimiter: a comma, CR LF, or a lone CR or LF.
    b = takeByte();
    // peekByte() loads the next chunk when the CR was the last byte in the buffer, so a CR LF
    // split between two chunks still counts as one line end.
    if (b == '\r' && peekByte() == '\n')
        takeByte();

    // Covers the field's own bytes and its delimiter, which the loops above do not all check; data
    // of exactly maxTotalBytes still passes.
    if (m_consumed > m_limits.maxTotalBytes)
        return fail(FileProblem::TooLarge);

    *field = m_utf8 ? QString::fromUtf8(raw) : DecodeCp932(raw);
    return Status::Field;
}

// Quotes a text that next() would otherwise split at a comma, strip of leading blanks or take as
// quoted. a,b becomes "a,b" and "a becomes """a", while a"b stays as it is because a quote inside
// an unquoted field is ordinary text.
QString FieldLine(const QString& text)
{
    const bool readsBack = !text.contains(QLatin1Char(',')) && !text.startsWith(QLatin1Char('"')) &&
                           !text.startsWith(QLatin1Char(' ')) &&
                           !text.startsWith(QLatin1Char('\t'));
    if (readsBack)
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QStringList ReadAllFields(const QByteArray& bytes, bool* ok)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    FieldReader::Limits limits;
    // Raises the total limit above the size of the array, which is in memory already; the limit
    // for a single field still applies.
    limits.maxTotalBytes = std::max<qint64>(limits.maxTotalBytes, bytes.size() + 1);
    FieldReader reader(&buffer, limits);
    QStringList out;
    QString field;
    FieldReader::Status status;
    while ((status = reader.next(&field)) == FieldReader::Status::Field)
        out << field;
    // After an error the fields read before it are still returned, so only ok tells a complete
    // list from a partial one.
    if (ok)
        *ok = status == FieldReader::Status::End;
    return out;
}

// --- reading -------------------------------------------------------------------------------

bool OpenBoundedFile(QFile& file, qint64 maxBytes, FileProblem* problem)
{
    auto fail = [&](FileProblem why) {
        if (problem)
            *problem = why;
        return false;
    };
    // Looks at the name before opening it, because opening a named pipe for reading can block
    // until something writes to it. A link that leads nowhere counts as not found.
    const QFileInfo info(file.fileName());
    if (!info.exists())
        return fail(FileProblem::NotFound);
    if (info.isDir())
        return fail(FileProblem::FolderInTheWay);
    if (!info.isFile())
        return fail(FileProblem::NotRegularFile);
    if (info.size() > maxBytes)
        return fail(FileProblem::TooLarge);
    // Cleared so that ProblemOf is not handed a value left by an earlier call.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return fail(ProblemOf(file, errno));
    // Checked again on the open file: the name may have been replaced in the meantime.
    if (file.isSequential())
        return file.close(), fail(FileProblem::NotRegularFile);
    if (file.size() > maxBytes)
        return file.close(), fail(FileProblem::TooLarge);
    return true;
}

std::optional<QByteArray> ReadBoundedFile(const QString& path, qint64 maxBytes,
                                          FileProblem* problem)
{
    QFile file(path);
    if (!OpenBoundedFile(file, maxBytes, problem))
        return std::nullopt;
    errno = 0;
    // Asks for one byte more than allowed, which bounds the memory used and still reveals growth:
    // with a limit of 100, a file grown to 150 gives 101 bytes and is refused.
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        if (problem)
            *problem = ProblemOf(file, errno);
        return std::nullopt;
    }
    if (bytes.size() > maxBytes) { // grown since it was opened
        if (problem)
            *problem = FileProblem::TooLarge;
        return std::nullopt;
    }
    return bytes;
}

// --- writing -------------------------------------------------------------------------------

struct PreparedWrite::Private {
    explicit Private(const QString& target) : path(target), file(target) {}
    QString path;
    QSaveFile file;
    // True only between a successful prepare() and the commit() that uses it up.
    bool prepared = false;
};

PreparedWrite::PreparedWrite(const QString& path) : d(std::make_unique<Private>(path)) {}

// Dropping the object without a commit discards the temporary file and leaves the target as it
// was.
PreparedWrite::~PreparedWrite()
{
    if (d->file.isOpen())
        d->file.cancelWriting();
}

// Copies the source into the temporary file beside the target; the target itself is not changed
// here. Obstacles at the target are looked for first, so that they get their own reason instead of
// a general open error.
WriteResult PreparedWrite::prepare(QIODevice& source)
{
    WriteResult result;
    auto fail = [&](FileProblem problem, const QString& systemText = QString()) {
        result.ok = false;
        result.problem = problem;
        result.error = ReasonText(problem, systemText);
        return result;
    };
    const QFileInfo target(d->path);
    if (target.isDir())
        return fail(FileProblem::FolderInTheWay);
    // A link to a regular file passes, since isFile() follows it; a link that leads nowhere is
    // refused here.
    if ((target.exists() || target.isSymLink()) && !target.isFile())
        return fail(FileProblem::NotRegularFile);
    if (!QFileInfo(target.absolutePath()).isDir())
        return fail(FileProblem::NotFound);

    QSaveFile& file = d->file;
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return fail(ProblemOf(file, errno), file.errorString());
    // The reason and text are taken before cancelWriting(), which sets an error of its own on the
    // file. The errno value comes in as an argument, before other calls can change it.
    const auto writeFailed = [&](int saved) {
        const FileProblem problem = ProblemOf(file, saved);
        const QString text = file.errorString();
        file.cancelWriting();
        return fail(problem, text);
    };
    QByteArray chunk;
    while (!source.atEnd()) {
        errno = 0;
        chunk = source.read(kChunk);
        // An empty read is the normal end only if the source now says so; otherwise reading
        // failed.
        if (chunk.isEmpty()) {
            if (source.atEnd())
                break;
            const auto* device = qobject_cast<const QFileDevice*>(&source);
            const FileProblem problem = device ? ProblemOf(*device, errno) : FileProblem::Other;
            file.cancelWriting();
            // Called for what it stores in result; readFailed then tells the caller that the
            // source failed, not the target.
            fail(problem, source.errorString());
            result.readFailed = true;
            return result;
        }
        errno = 0;
        if (file.write(chunk) != chunk.size())
            return writeFailed(errno);
    }
    // QSaveFile::commit() can report success after its final flush wrote only part of the
    // data (a full disk or a file size limit), and would then put the short file in place:
    // flush here, where a failure can still cancel the replace.
    errno = 0;
    if (!file.flush())
        return writeFailed(errno);
    d->prepared = true;
    return result;
}

WriteResult PreparedWrite::commit()
{
    WriteResult result;
    if (!d->prepared) {
        result.ok = false;
        result.error = ReasonText(FileProblem::Other);
        return result;
    }
    // Cleared before the attempt, so a second commit() reports an error whether or not this one
    // succeeds.
    d->prepared = false;
    errno = 0;
    if (!d->file.commit()) {
        result.ok = false;
        result.problem = ProblemOf(d->file, errno);
        result.error = ReasonText(result.problem, d->file.errorString());
    }
    return result;
}

WriteResult WriteDeviceAtomic(const QString& path, QIODevice& source)
{
    PreparedWrite write(path);
    const WriteResult prepared = write.prepare(source);
    if (!prepared.ok)
        return prepared;
    return write.commit();
}

WriteResult WriteBytesAtomic(const QString& path, const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return WriteDeviceAtomic(path, buffer);
}

FileProblem ProbeWriteProblem(const QString& folder)
{
    const QString probe = QDir(folder).filePath(QStringLiteral(".poronami-write-probe"));
    // Writes real bytes, since an empty file can often be created on a disk with no room for data.
    // A successful probe yields Other: the folder gave no reason.
    const WriteResult written = WriteBytesAtomic(probe, QByteArray(4096, ' '));
    QFile::remove(probe);
    return written.ok ? FileProblem::Other : written.problem;
}

void KeepRunningPastFileSizeLimit()
{
#ifdef Q_OS_UNIX
    // By default this signal ends the process when a write passes the file size limit. Ignored, it
    // lets the write fail with an error that the checks above can report. The setting holds for
    // the whole process.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

// Encodes every line before the file is touched, so a character that does not fit leaves the old
// file in place. badLine counts from 0 and names the first such line; an empty list writes an
// empty file.
WriteResult WriteLinesAtomic(const QString& path, const QStringList& lines)
{
    WriteResult result;
    QByteArray bytes;
    for (int i = 0; i < lines.size(); ++i) {
        if (const auto bad = FindUnencodable(lines.at(i))) {
            result.ok = false;
            result.badLine = i;
            result.badCharacter = *bad;
            result.error = QStringLiteral("「%1」の「%2」はこのファイルに保存できない文字です。")
                               .arg(lines.at(i), *bad);
            return result;
        }
        bytes += *EncodeCp932(lines.at(i));
        bytes += "\r\n";
    }
    return WriteBytesAtomic(path, bytes);
}

QString SetAsideDamaged(const QString& path)
{
    const QString stamp = Now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = path + QStringLiteral(".damaged-") + stamp;
    // Tries the plain time stamp first, then the endings -2, -3 and so on. The link test is needed
    // because exists() is false for a link that leads nowhere, though its name is taken.
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = path + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    return QFile::rename(path, target) ? target : QString();
}

} // namespace Platform
