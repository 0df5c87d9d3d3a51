#include "results/seatmarks.h"

#include "core/classmodel.h"
#include "core/seatrules/seatrules.h"
#include "results/result.h"

#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

namespace {

const QString kTagName = QStringLiteral("SexTag");
// The tag's mark (男 or 女), kept while the tag shows no text.
const char* const kMark = "sexMark";

} // namespace

QLabel* SexTagOf(const QLabel* box)
{
    return box->findChild<QLabel*>(kTagName, Qt::FindDirectChildrenOnly);
}

void ShowSexTag(QLabel* box, const QString& text, const QColor& colour)
{
    QLabel* tag = SexTagOf(box);
    if (text.isEmpty()) {
        delete tag;
        box->setContentsMargins(0, 0, 0, 0);
        return;
    }
    if (!tag) {
        tag = new QLabel(box);
        tag->setObjectName(kTagName);
        tag->setTextFormat(Qt::PlainText);
        tag->setAlignment(Qt::AlignCenter);
        // The box's description says 男子 or 女子 already.
        tag->setAccessibleName(QString());
    }
    tag->setProperty(kMark, text);
    QPalette palette = tag->palette();
    palette.setColor(QPalette::WindowText, colour);
    tag->setPalette(palette);
    PlaceSexTag(box);
}

void PlaceSexTag(QLabel* box)
{
    QLabel* tag = SexTagOf(box);
    if (!tag)
        return;
    QFont font = box->font();
    font.setPixelSize(std::max(8, box->height() * 9 / 20));
    tag->setFont(font);
    const int frame = box->frameWidth();
    const QString mark = tag->property(kMark).toString();
    const int width = QFontMetrics(font).horizontalAdvance(mark) + 2;
    tag->setGeometry(box->width() - frame - width - 1, frame, width,
                     std::max(0, box->height() - 2 * frame));
    // The name is centred in what the tag leaves.
    box->setContentsMargins(0, 0, width + 1, 0);
    // A box that shows no name (an empty seat, one still to be revealed) keeps no mark at all
    // where a screen reader could find it.
    const bool shown = !box->text().trimmed().isEmpty();
    tag->setText(shown ? mark : QString());
    tag->setVisible(shown);
}

namespace Rules {

void MarkSeatsBySex(RESULT* result, const SeatRules& rules, const ClassModel& model)
{
    MarkSeatsBySex(result, rules, model.seating().value_or(Seating::asShown(model.room(), {})));
}

void MarkSeatsBySex(RESULT* result, const SeatRules& rules, const Seating& seating)
{
    if (!result || !rules.hasSexes())
        return;
    for (int n = 1; n <= seating.seatCount(); ++n) {
        const Sex sex = rules.sexOf(seating.at(n));
        result->SetSeatMark(n, sex == Sex::Boy    ? RESULT::SeatMark::Boy
                               : sex == Sex::Girl ? RESULT::SeatMark::Girl
                                                  : RESULT::SeatMark::None);
    }
}

} // namespace Rules
