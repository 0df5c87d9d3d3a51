/*
 * Builds the heading from the result screen's file name, the open roster and the shared settings
 * state, and paints it for paper. HeadingOf gathers the parts afresh on each call, so both the
 * painted line and the sheet's cells follow the current settings. The menu item flips the setting
 * that PrintHeadingOn reads; painting itself does not check it, so that is left to the caller.
 */
#include "results/paper_heading.h"

#include "core/classmodel.h"
#include "core/module1.h"
#include "platform/fonts.h"
#include "platform/twips.h"
#include "results/result.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>

QString PaperHeading::Text() const
{
    // An empty class is left out, so the line never starts with a separator.
    QStringList parts;
    if (!className.isEmpty())
        parts << className;
    parts << date + QStringLiteral(" の席替え");
    parts << view;
    return parts.join(QChar(0x3000));
}

PaperHeading HeadingOf(const RESULT& screen)
{
    using Module1::state;
    PaperHeading heading;
    // A result read from its file: the file's name and the day it was saved; a seat change of
    // this run: the roster's name and today.
    if (!screen.FileName.isEmpty()) {
        // RESULT::SetSeatText clears FileName, so a seat changed by it moves the heading to the
        // roster's name and today.
        const QFileInfo file(screen.FileName);
        heading.className = file.completeBaseName();
        if (file.exists())
            heading.date = file.lastModified().date().toString(QStringLiteral("yyyy/MM/dd"));
    } else if (!TheClass().rosterFile().isEmpty()) {
        heading.className = QFileInfo(TheClass().rosterFile()).completeBaseName();
    }
    // Also reached when the saved file no longer exists: its name stays, with today's date.
    if (heading.date.isEmpty())
        heading.date = state.TodayText;
    heading.view = state.OptPupilsView == QLatin1String("1") ? QStringLiteral("生徒から見た向き")
                                                             : QStringLiteral("先生から見た向き");
    return heading;
}

QStringList SheetHeading(const RESULT& screen)
{
    const PaperHeading heading = HeadingOf(screen);
    // Always two entries; the first is an empty string when there is no class.
    return {heading.className, heading.date + QStringLiteral(" の席替え")};
}

void PaintPaperHeading(QPainter& painter, const RESULT& screen)
{
    const int strip = Platform::Px(360);
    const QRect place(Platform::Px(120), 0, screen.ClientArea->width() - Platform::Px(240), strip);
    painter.save();
    QFont font = Platform::UiFont(QStringLiteral("ＭＳ Ｐゴシック"), 12);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(place, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     HeadingOf(screen).Text());
    painter.restore();
}

bool PrintHeadingOn()
{
    return Module1::state.OptPrintHeading == QLatin1String("1");
}

QAction* AddPrintHeadingItem(RESULT* screen, QMenu* option)
{
    QAction* item = option->addAction(QStringLiteral("見出しの印刷(&M)"));
    item->setCheckable(true);
    item->setChecked(PrintHeadingOn());
    QObject::connect(item, &QAction::triggered, screen, [item] {
        using Module1::state;
        // The state changes first, because the tick is then set from it, overriding the toggle Qt
        // already made.
        state.OptPrintHeading = PrintHeadingOn() ? QStringLiteral("0") : QStringLiteral("1");
        item->setChecked(PrintHeadingOn());
        Module1::SaveSetting(QStringLiteral("OptPrintHeading"), state.OptPrintHeading);
    });
    return item;
}
