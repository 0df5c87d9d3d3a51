#include "results/seatmarks.h"

#include "core/classmodel.h"
#include "core/seatrules/seatrules.h"
#include "results/result.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <algorithm>

namespace {

const QString kTagName = QStringLiteral("SexTag");
// A tagged box's frame round the name and the tag together; the box's own frame keeps to
// the name's part and stands between the two.
const QString kOutlineName = QStringLiteral("SexTagOutline");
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
        delete box->findChild<QFrame*>(kOutlineName, Qt::FindDirectChildrenOnly);
        // A frame keeps its width in the box's margins; zero margins would lose the frame.
        const int frame = box->frameWidth();
        box->setContentsMargins(frame, frame, frame, frame);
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
    // A box that shows no name (an empty seat, one still to be revealed) keeps no mark at all
    // where a screen reader could find it, and looks as an unmarked box does.
    const bool shown = !box->text().trimmed().isEmpty();
    tag->setText(shown ? mark : QString());
    tag->setVisible(shown);
    // The name is centred in what the tag leaves.
    box->setContentsMargins(frame, frame, frame + (shown ? width + 1 : 0), frame);
    auto* outline = box->findChild<QFrame*>(kOutlineName, Qt::FindDirectChildrenOnly);
    if (!outline) {
        outline = new QFrame(box);
        outline->setObjectName(kOutlineName);
        outline->setFrameStyle(box->frameStyle());
        outline->setLineWidth(box->lineWidth());
        outline->setAttribute(Qt::WA_TransparentForMouseEvents);
        outline->setFocusPolicy(Qt::NoFocus);
    }
    outline->setGeometry(box->rect());
    outline->setVisible(shown && box->frameShape() != QFrame::NoFrame);
    outline->raise();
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
