// What the page, the picture and the sheet say they are: the class (the result file's or the
// roster's name), the date of its seat change and the view. The picture and the sheet always
// carry the class and the date; the printed page carries the heading when the teacher ticks
// 見出しの印刷 (OptPrintHeading "1"; off by default, so the page stays as it was).
#pragma once

#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class QPainter;
class RESULT;

struct PaperHeading {
    QString className; // empty when the class has no file name yet
    QString date;      // yyyy/MM/dd
    QString view;      // 先生から見た向き or 生徒から見た向き
    // One line: "2年1組　2026/12/20 の席替え　先生から見た向き".
    QString Text() const;
};

PaperHeading HeadingOf(const RESULT& screen);
// The sheet's first line: the class, the date of its seat change.
QStringList SheetHeading(const RESULT& screen);

// The heading on the paper form, in the strip above the room (the toolbar's, empty on paper),
// in the screen's normal pixels.
void PaintPaperHeading(QPainter& painter, const RESULT& screen);

// The tick item 見出しの印刷(&M) in the result screen's option menu.
QAction* AddPrintHeadingItem(RESULT* screen, QMenu* option);
bool PrintHeadingOn();
