#include "core/results/result_export.h"

namespace ResultExport {

namespace {

// The seat's name for the sheet; an all-blank text is a seat left empty.
QString nameOf(const Seating& seating, int seat)
{
    const QString name = seating.at(seat);
    return name.trimmed().isEmpty() ? QString() : name;
}

QString csvLine(const QStringList& fields)
{
    QStringList quoted;
    for (const QString& field : fields)
        quoted << CsvField(field);
    return quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

// The desk's line: the desk in the middle column (the left one of two middles).
QStringList deskLine(int columns)
{
    QStringList line;
    for (int c = 0; c < columns; ++c)
        line << QString();
    if (columns > 0)
        line[(columns - 1) / 2] = QStringLiteral("教卓");
    return line;
}

} // namespace

QString CsvField(const QString& text)
{
    // A spreadsheet runs a cell that begins like a formula ("=1+1", "@SUM(...)", "-2+3"), so a
    // name read from a roster could compute or link when the sheet is opened. Such a text is
    // written after an apostrophe, which spreadsheets take as "this is text".
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (!text.isEmpty() && formulaStarts.contains(text.front()))
        return CsvField(QLatin1Char('\'') + text);
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return text;
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QByteArray SeatTableCsv(const Seating& seating, bool pupilsView, const QStringList& heading)
{
    const int columns = seating.room().Columns();
    const int rows = seating.room().Rows();
    QString text;
    if (!heading.isEmpty())
        text += csvLine(heading);
    text += csvLine({QStringLiteral("座席番号"), QStringLiteral("前から何列目"),
                     QStringLiteral("右から何番目"), QStringLiteral("氏名")});
    for (int seat = 1; seat <= columns * rows; ++seat) {
        const int row = (seat - 1) / columns + 1;
        const int position = (seat - 1) % columns + 1;
        text += csvLine({QString::number(seat), QString::number(row), QString::number(position),
                         nameOf(seating, seat)});
    }

    // The room as seen: seat (row, position) is number (row - 1) * columns + position, the
    // position counted from the right as the class sees it.
    text += QStringLiteral("\r\n");
    auto rowLine = [&](int row, bool fromTheRight) {
        QStringList line;
        for (int c = 1; c <= columns; ++c) {
            const int position = fromTheRight ? c : columns + 1 - c;
            line << nameOf(seating, (row - 1) * columns + position);
        }
        return line;
    };
    if (pupilsView) {
        text += csvLine(deskLine(columns));
        for (int row = 1; row <= rows; ++row)
            text += csvLine(rowLine(row, true));
    } else {
        for (int row = rows; row >= 1; --row)
            text += csvLine(rowLine(row, false));
        text += csvLine(deskLine(columns));
    }
    return QByteArray("\xEF\xBB\xBF", 3) + text.toUtf8();
}

} // namespace ResultExport
