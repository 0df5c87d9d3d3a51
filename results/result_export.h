// The result passed on as a picture and as a spreadsheet, without any window.
//
// SeatTableCsv: UTF-8 with a byte-order mark (so that spreadsheets read the Japanese names),
// CR LF line ends, fields quoted where they hold a comma, a double quote or a line end.
// First a list, one line per seat:
//     座席番号,前から何列目,右から何番目,氏名
//     1,1,1,<name of No.1>
//     ...
// then an empty line and the room as seen, one line per row of seats, the desk on a line of
// its own: as the class sees it (back row first, desk last, No.1 at the right of the last
// row) or, from the desk, turned round (desk first, No.1 at the left of the first row).
//
// PaintPaperRoom: the room as on the printed page (white paper, grey bordered seat boxes
// with black names, black seat numbers, the desk), scaled up evenly.
#pragma once

#include "results/room_view.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

namespace ResultExport {

// The seating: names[k - 1] is the text of seat No.k; seats are numbered from the desk, row
// by row, each row from the right as the class sees it.
struct SeatSheet {
    int columns = 4;
    int rows = 7;
    QStringList names;
};

QByteArray SeatTableCsv(const SeatSheet& sheet, bool teacherView);

// One field of a CSV line, quoted when it needs to be.
QString CsvField(const QString& text);

// What the paper shows, in pixels of the screen's normal size.
struct PaperRoom {
    QRect area; // the part of the screen the picture shows
    RoomView::RoomRects rects;
    QStringList names;   // index = seat number - 1
    QStringList numbers; // "No.1" ...
    QString deskText;
    QFont font;
};

// The picture at scale times the screen's size, white where nothing is drawn. Its resolution
// is set so that it prints at the screen's size.
QImage PaintPaperRoom(const PaperRoom& room, double scale);

} // namespace ResultExport
