// libFuzzer target for the field reader: any bytes must read without a crash, a hang or a
// read past the limits, and every field must stay within the field limit.
#include "platform/textfile.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);

    // Small limits so that the limit paths are reached with short inputs too.
    Platform::FieldReader::Limits limits;
    limits.maxFieldBytes = 64;
    limits.maxTotalBytes = 2048;
    Platform::FieldReader reader(&buffer, limits);

    QString field;
    Platform::FieldReader::Status status;
    qsizetype fields = 0;
    while ((status = reader.next(&field)) == Platform::FieldReader::Status::Field) {
        // A field decodes from at most maxFieldBytes bytes, and every byte gives at most
        // one UTF-16 unit (plus one replacement character for a cut-off last character).
        if (field.size() > limits.maxFieldBytes + 1)
            std::abort();
        // Every field consumes at least one byte, so the count is bounded by the input.
        if (++fields > qsizetype(size) + 1)
            std::abort();
    }
    // Once ended or failed, the reader stays so.
    if (reader.next(&field) != status)
        std::abort();
    // Never reads far beyond the total limit.
    if (buffer.pos() > limits.maxTotalBytes + 64 * 1024)
        std::abort();

    // The plain helpers must not crash on the same bytes either.
    (void)Platform::ReadAllFields(bytes);
    const QString text = Platform::DecodeCp932(bytes);
    (void)Platform::FindUnencodable(text.left(256));
    return 0;
}
