// The seating passed on as a spreadsheet, without any window.
//
// SeatTableCsv: UTF-8 with a byte-order mark (so that spreadsheets read the Japanese names),
// CR LF line ends, fields quoted where they hold a comma, a double quote or a line end.
// First, when the sheet has one, its heading line (the class, the date of its seat change);
// then a list, one line per seat:
//     座席番号,前から何列目,右から何番目,氏名
//     1,1,1,<name of No.1>
//     ...
// then an empty line and the room as seen, one line per row of seats, the desk on a line of
// its own: as the teacher sees it from the desk (back row first, desk last, No.1 at the right
// of the last row) or, in the pupils' view, turned round (desk first, No.1 at the left of the
// first row).
#pragma once

#include "core/seating.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ResultExport {

// The sheet of a seating (seats are numbered from the desk, row by row, each row from the
// right as the class sees it); `heading`, when given, is its first line (the class and the
// date of its seat change).
QByteArray SeatTableCsv(const Seating& seating, bool pupilsView, const QStringList& heading = {});

// One field of a CSV line, quoted when it needs to be.
QString CsvField(const QString& text);

} // namespace ResultExport
