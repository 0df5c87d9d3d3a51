/*
 * Lets the seating on a RESULT screen be changed by hand, with mouse or keyboard. eventFilter
 * turns drags and keys on the seat boxes into swapSeats, and redrawRest draws the seats that are
 * not kept again. Both end in pushChange, whose undo command calls apply to write the texts, check
 * the rules, update the class and announce the change. seatsBuilt has to run once the boxes exist,
 * since it gives them their event filter and frames; seatingShown and seatTextSet reset the state
 * for new content. m_ofClass decides whether the rules and the class model take part.
 */
#include "results/seat_editing.h"

#include "core/classmodel.h"
#include "core/module1.h"
#include "core/seatrules/rulesinuse.h"
#include "platform/announce.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/random.h"
#include "results/result.h"
#include "results/seatmarks.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kTitle = QStringLiteral("ぽろなみ結果");
const QString kChangedTitle = QStringLiteral("ぽろなみ結果（手で変更）");
const QString kKeptEmpty = QStringLiteral(" ");

// What a seat shows on top of its box: a thick red frame where it breaks a rule, a dashed
// blue frame with a corner mark where it is kept, a dotted frame while it is picked up.
class SeatFrame : public QWidget {
public:
    explicit SeatFrame(QWidget* parent) : QWidget(parent)
    {
        // The frame lies over its seat box, so the mouse has to pass through it to the label,
        // where eventFilter handles clicks and drags.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }
    bool broken = false;
    bool kept = false;
    bool picked = false;
    bool any() const { return broken || kept || picked; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QRect r = rect();
        // The three marks can be set together. Their insets differ, so the kept frame stays inside
        // the red one, while the dotted frame is painted last and partly covers the red.
        if (broken) {
            p.setPen(QPen(QColor(220, 0, 0), 3));
            p.drawRect(r.adjusted(1, 1, -2, -2));
        }
        if (kept) {
            p.setPen(QPen(QColor(0, 0, 160), 2, Qt::DashLine));
            p.drawRect(r.adjusted(4, 4, -5, -5));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 160));
            const QPoint corner = r.topLeft() + QPoint(4, 4);
            p.drawPolygon(QPolygon{corner, corner + QPoint(9, 0), corner + QPoint(0, 9)});
        }
        if (picked) {
            p.setPen(QPen(Qt::black, 2, Qt::DotLine));
            // The kept branch leaves a blue brush behind, which would fill the whole seat here and
            // cover the name.
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(2, 2, -3, -3));
        }
    }
};

// The cast is unchecked. It holds because seatsBuilt puts nothing but SeatFrame objects into
// m_overlays; a widget of another type added there would break it.
SeatFrame* frameOf(QWidget* widget)
{
    return static_cast<SeatFrame*>(widget);
}

// Compares exactly: an empty string or a single space is an empty seat, while any other text, two
// spaces included, counts as a name.
bool isEmptyText(const QString& text)
{
    return text.isEmpty() || text == kKeptEmpty;
}

// One hand change: the seating before and after, said as it is done, undone and redone.
class SeatingChange : public QUndoCommand {
public:
    SeatingChange(SeatEditing* editing, Seating before, Seating after, const QString& said)
        : m_editing(editing), m_before(std::move(before)), m_after(std::move(after)), m_said(said)
    {
        setText(said);
    }
    // QUndoStack::push calls redo at once, so the first call is what carries out the change, and
    // it says the plain text. Later calls come from the redo command and put the redo wording in
    // front.
    void redo() override
    {
        m_editing->apply(m_after, m_first ? m_said : QStringLiteral("やり直しました：") + m_said);
        m_first = false;
    }
    void undo() override
    {
        m_editing->apply(m_before, QStringLiteral("元に戻しました：") + m_said);
    }

private:
    SeatEditing* m_editing;
    Seating m_before;
    Seating m_after;
    QString m_said;
    bool m_first = true;
};

} // namespace

SeatEditing::SeatEditing(RESULT* screen) : QObject(screen), m_screen(screen)
{
    Stack = new QUndoStack(this);
    Undo = new QAction(QStringLiteral("元に戻す(&U)"), this);
    Undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    Redo = new QAction(QStringLiteral("やり直し(&R)"), this);
    Redo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    KeepSeat = new QAction(QStringLiteral("この席をそのままにする(&K)"), this);
    KeepSeat->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    KeepSeat->setCheckable(true);
    RedrawRest = new QAction(QStringLiteral("残りをもう一度(&D)"), this);
    // The stack signals only when its state changes, so the disabled state at the start has to be
    // set by hand.
    Undo->setEnabled(false);
    Redo->setEnabled(false);
    connect(Stack, &QUndoStack::canUndoChanged, Undo, &QAction::setEnabled);
    connect(Stack, &QUndoStack::canRedoChanged, Redo, &QAction::setEnabled);
    connect(Undo, &QAction::triggered, Stack, &QUndoStack::undo);
    connect(Redo, &QAction::triggered, Stack, &QUndoStack::redo);
    connect(KeepSeat, &QAction::triggered, this, [this] {
        // A checkable action flips its own mark before triggered is sent. With no seat in focus
        // there is nothing to keep, so the mark is cleared.
        const int seat = seatOf(QApplication::focusWidget());
        if (seat != 0)
            toggleKeep(seat);
        else
            KeepSeat->setChecked(false);
    });
    connect(RedrawRest, &QAction::triggered, this, [this] { redrawRest(); });
    // The cached request is built from the class, so a change of its conditions or its roster
    // drops it; handCheckRequest builds a new one at the next use.
    connect(&TheClass(), &ClassModel::conditionsChanged, this, [this] { m_request.reset(); });
    connect(&TheClass(), &ClassModel::rosterChanged, this, [this] { m_request.reset(); });

    RuleLine = new QLabel(m_screen->ClientArea);
    RuleLine->setTextFormat(Qt::PlainText);
    RuleLine->setFont(Platform::UiFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    RuleLine->setFrameStyle(QFrame::Box | QFrame::Plain);
    RuleLine->setAutoFillBackground(true);
    QPalette palette = RuleLine->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 224));
    palette.setColor(QPalette::WindowText, QColor(160, 0, 0));
    RuleLine->setPalette(palette);
    RuleLine->hide();
}

void SeatEditing::addCommandsTo(QMenu* menu)
{
    menu->addSeparator();
    menu->addAction(Undo);
    menu->addAction(Redo);
    menu->addSeparator();
    menu->addAction(KeepSeat);
    menu->addAction(RedrawRest);
}

// Call this while the boxes in Label3 still exist, because the filter is taken off each of them.
// The frames are deleted here and their list emptied, so that no pointer to them remains.
void SeatEditing::seatsGoing()
{
    for (QLabel* box : m_screen->Label3)
        box->removeEventFilter(this);
    for (QWidget* frame : m_overlays)
        delete frame;
    m_overlays.clear();
}

// Adds one frame for each box in the same order, so m_overlays[i] belongs to seat i + 1. The
// frames are children of ClientArea and not of the boxes, because they reach 3 pixels beyond a box
// and a child would be clipped there. Picks, kept seats and broken rules of the former boxes are
// forgotten.
void SeatEditing::seatsBuilt()
{
    for (QWidget* frame : m_overlays)
        delete frame;
    m_overlays.clear();
    m_described.clear();
    m_announcedAt = 0;
    for (QLabel* box : m_screen->Label3) {
        box->installEventFilter(this);
        box->setContextMenuPolicy(Qt::DefaultContextMenu);
        auto* frame = new SeatFrame(m_screen->ClientArea);
        frame->hide();
        m_overlays.push_back(frame);
    }
    m_picked = 0;
    m_kept.clear();
    m_broken.clear();
    RuleLine->hide();
}

// Makes the given seating both the current one and the baseline for changedByHand, with an empty
// undo history. Only a seating equal to the class's own gets rule checks and the redraw command;
// for another one, swaps still work but leave the class untouched.
void SeatEditing::seatingShown(const Seating& seating)
{
    m_seating = seating;
    m_first = seating;
    const std::optional<Seating>& inClass = TheClass().seating();
    m_ofClass = inClass && *inClass == seating;
    m_rules.reset();
    if (m_ofClass) {
        // Rules that cannot be read leave m_rules empty without a message here, and the checks
        // then run with an empty SeatRules. redrawRest reads them again and does show the message.
        const Rules::RulesInUse rules = Rules::ReadRulesInUse();
        if (rules.ok && rules.rules)
            m_rules = rules.rules;
    }
    m_request.reset();
    // Called for its side effect: it fills m_request now, so the first swap does not have to wait
    // for it.
    if (m_ofClass)
        handCheckRequest();
    Stack->clear();
    m_picked = 0;
    m_kept.clear();
    m_broken.clear();
    RuleLine->hide();
    RedrawRest->setEnabled(m_ofClass);
    refreshMarks();
    m_screen->setWindowTitle(kTitle);
}

// Forgets the seating and its history, since the texts no longer match them; shownSeating reads
// the screen again when needed. While apply writes its own texts, m_applying makes this return at
// once, as otherwise an undo could clear the very stack it is running on.
void SeatEditing::seatTextSet()
{
    if (m_applying)
        return;
    m_seating.reset();
    m_first.reset();
    m_ofClass = false;
    m_rules.reset();
    m_request.reset();
    Stack->clear();
    m_picked = 0;
    m_kept.clear();
    m_broken.clear();
    RuleLine->hide();
    RedrawRest->setEnabled(false);
    refreshMarks();
    m_screen->setWindowTitle(kTitle);
}

std::optional<Seating> SeatEditing::shownSeating()
{
    if (!m_seating) {
        // Whoever sits where the screen shows them; unknown when a name sits twice.
        m_seating = Seating::ofSeats(m_screen->SeatRoom(), m_screen->ShownSeating().seatTexts());
        // The seating just read is the baseline too. Without one, changedByHand would answer false
        // even after a swap.
        m_first = m_seating;
    }
    return m_seating;
}

// Compares seatings and not the state of the undo stack: swapping No.3 and No.7 twice counts as
// unchanged, although two steps can still be undone.
bool SeatEditing::changedByHand() const
{
    return m_seating && m_first && !(*m_seating == *m_first);
}

QString SeatEditing::describe(int seat) const
{
    const QString text = m_screen->ShownSeating().at(seat);
    return QStringLiteral("No.%1 %2")
        .arg(seat)
        .arg(isEmptyText(text) ? QStringLiteral("空席") : text);
}

// Moves what sits on a to b and the other way round, and returns true once the change is on the
// undo stack. It refuses equal seats, seats the room does not have, a screen where a name occurs
// twice, two empty seats, and a swap the user does not confirm.
bool SeatEditing::swapSeats(int a, int b)
{
    const Room& room = m_screen->SeatRoom();
    if (a == b || !room.HasSeat(a) || !room.HasSeat(b))
        return false;
    const std::optional<Seating> before = shownSeating();
    if (!before) {
        announce(b, QStringLiteral("同じ名前が二つあるため、席を入れ替えられません。"));
        return false;
    }
    const QString textA = before->at(a);
    const QString textB = before->at(b);
    if (isEmptyText(textA) && isEmptyText(textB))
        return false;
    // Members fixed to their seats by the conditions move only when the teacher agrees.
    if (m_ofClass) {
        const ConditionsInForce& conditions = TheClass().conditionsInForce();
        QStringList fixed;
        for (int seat : {a, b}) {
            const QString text = before->at(seat);
            // A seat counts as fixed while the member named for it in the conditions sits there.
            // If No.5 is fixed for a member who has already been moved to No.8, moving that member
            // on to No.9 asks nothing.
            if (!isEmptyText(text) && conditions.Seat(seat) == text)
                fixed << QStringLiteral("%1 の %2").arg(QStringLiteral("No.%1").arg(seat), text);
        }
        if (!fixed.isEmpty() &&
            Platform::MsgBox(fixed.join(QStringLiteral("、")) +
                                 QStringLiteral(" は条件設定で固定した席です。") +
                                 QLatin1Char('\r') + QStringLiteral("動かしてもよろしいですか？"),
                             Platform::MsgButtons::OkCancel, Platform::MsgIcon::Question, kTitle,
                             m_screen) != Platform::Answer::Ok)
            return false;
    }
    QString said;
    // With one seat empty, the sentence starts from the occupied one whichever way the swap went:
    // empty No.3 dragged onto No.7 is told as No.7's member moving to No.3.
    if (isEmptyText(textB))
        said = QStringLiteral("No.%1 %2 を No.%3 に移しました").arg(a).arg(textA).arg(b);
    else if (isEmptyText(textA))
        said = QStringLiteral("No.%1 %2 を No.%3 に移しました").arg(b).arg(textB).arg(a);
    else
        said = QStringLiteral("No.%1 %2 と No.%3 %4 を入れ替えました")
                   .arg(a)
                   .arg(textA)
                   .arg(b)
                   .arg(textB);
    const std::optional<Seating> after = before->withSeatsSwapped(a, b);
    if (!after)
        return false;
    // Cleared before pushChange, because that refreshes the marks and would draw the dotted frame
    // once more.
    m_picked = 0;
    // The seat the name went to has the focus, so the screen reader hears the change there.
    m_screen->Label3[std::size_t(b - 1)]->setFocus(Qt::OtherFocusReason);
    pushChange(*after, said);
    return true;
}

// Needs a value in m_seating, which becomes the state undo returns to. swapSeats fills it through
// shownSeating, and redrawRest tests it before going on.
void SeatEditing::pushChange(const Seating& after, const QString& said)
{
    Stack->push(new SeatingChange(this, *m_seating, after, said));
}

// The single way a change reaches the screen, whether done, undone or redone. It writes just the
// seats that differ, so the list of changed boxes also tells a swap from a larger redraw.
// m_seating is updated before checkRules, which reads it.
void SeatEditing::apply(const Seating& seating, const QString& said)
{
    m_applying = true;
    // Held over the writes and put back afterwards, so a change by hand leaves the screen's file
    // name as it was, whatever SetSeatText does to it.
    const QString fileName = m_screen->FileName;
    std::vector<QLabel*> changed;
    for (int n = 1; n <= seating.seatCount(); ++n) {
        if (m_screen->ShownSeating().at(n) != seating.at(n)) {
            m_screen->SetSeatText(n, seating.at(n));
            changed.push_back(m_screen->Label3[std::size_t(n - 1)]);
        }
    }
    m_screen->FileName = fileName;
    m_applying = false;
    m_seating = seating;
    if (m_ofClass && m_rules)
        Rules::MarkSeatsBySex(m_screen, *m_rules, seating);
    checkRules();
    m_screen->setWindowTitle(changedByHand() ? kChangedTitle : kTitle);
    // A swap answers at once: painting its seats paints all that waits (the rule marks and
    // line too). The class's seating, written into the roster's record on disk, follows.
    if (changed.size() <= 2)
        for (QLabel* box : changed)
            box->repaint();
    if (m_ofClass)
        TheClass().replaceSeating(seating);
    QString spoken = said;
    if (!m_broken.isEmpty())
        spoken += QStringLiteral("。") + RuleLine->text();
    QWidget* focused = QApplication::focusWidget();
    // The message goes to the seat in focus; when the focus is elsewhere, for example after a menu
    // command, it goes to seat 1.
    const int seat = seatOf(focused);
    announce(seat != 0 ? seat : 1, spoken);
}

// Checks the whole seating anew after each change. For a seating that is not the class's, m_broken
// stays empty, which hides the line; refreshMarks runs either way, so red frames from before
// disappear.
void SeatEditing::checkRules()
{
    m_broken.clear();
    if (m_ofClass && m_seating) {
        const std::optional<Seating>& drawn = TheClass().drawnSeating();
        m_broken = Rules::BrokenRules(handCheckRequest(), m_seating->seatTexts(),
                                      drawn ? drawn->seatTexts() : QStringList());
    }
    QStringList lines;
    for (const Rules::BrokenRule& rule : m_broken)
        lines << QStringLiteral("「%1」").arg(rule.text);
    RuleLine->setText(lines.join(QStringLiteral(" ")));
    RuleLine->setVisible(!m_broken.isEmpty());
    if (!m_broken.isEmpty()) {
        // In the toolbar's strip, right of its buttons.
        const QRect strip = m_screen->Toolbar1->geometry();
        // Finds the rightmost button edge and leaves a gap of 8 pixels. With the last button
        // ending at 300 in a strip 800 wide, the line starts at 308 and is 488 wide; with little
        // room left it still gets 40.
        int left = 0;
        for (QAction* action : m_screen->Toolbar1->actions())
            if (QWidget* button = m_screen->Toolbar1->widgetForAction(action))
                left = std::max(left, button->geometry().right() + 8);
        RuleLine->setGeometry(left, strip.top() + 2, std::max(40, strip.width() - left - 4),
                              strip.height() - 4);
        RuleLine->setToolTip(lines.join(QLatin1Char('\n')));
        RuleLine->raise();
    }
    refreshMarks();
}

// Builds the request at first need and keeps it until m_request is reset. Code that changes
// m_rules has to reset it too, or the checks go on with the former rules. The returned reference
// does not outlive that reset.
const Rules::DrawRequest& SeatEditing::handCheckRequest()
{
    if (!m_request)
        m_request = Rules::RequestForHandCheck(TheClass(), m_rules.value_or(Rules::SeatRules{}));
    return *m_request;
}

void SeatEditing::refreshMarks()
{
    QSet<int> brokenSeats;
    for (const Rules::BrokenRule& rule : m_broken)
        for (int seat : rule.seats)
            brokenSeats.insert(seat);
    // After seatsGoing the frames are gone while boxes may remain; indexing both lists by seat
    // would then run past the end.
    if (m_overlays.size() != m_screen->Label3.size())
        return;
    for (std::size_t i = 0; i < m_overlays.size(); ++i) {
        const int seat = int(i) + 1;
        auto* frame = frameOf(m_overlays[i]);
        frame->broken = brokenSeats.contains(seat);
        frame->kept = m_kept.contains(seat);
        frame->picked = m_picked == seat;
        placeOverlay(seat);
        // A screen reader hears the marks with the seat's number.
        QLabel* box = m_screen->Label3[i];
        QString marks;
        if (frame->kept)
            marks += QStringLiteral(" そのまま");
        for (const Rules::BrokenRule& rule : m_broken)
            if (rule.seats.contains(seat))
                marks += QStringLiteral(" ") + rule.text;
        // Seats never marked keep the description the screen gave them.
        if (marks.isEmpty() && !m_described.contains(seat))
            continue;
        const QString description = plainDescription(seat) + marks;
        if (box->accessibleDescription() != description)
            box->setAccessibleDescription(description);
        // m_described holds the seats whose description was altered by a mark or an announcement.
        // Once the marks are gone, the plain text is written one last time and the seat is left
        // alone from then on.
        if (marks.isEmpty())
            m_described.remove(seat);
        else
            m_described.insert(seat);
    }
}

QString SeatEditing::plainDescription(int seat) const
{
    // As the seat change marks boys and girls.
    QString description = QStringLiteral("No.%1").arg(seat);
    if (m_ofClass && m_rules && m_rules->hasSexes()) {
        const Rules::Sex sex = m_rules->sexOf(m_screen->ShownSeating().at(seat));
        if (sex == Rules::Sex::Boy)
            description += QStringLiteral(" 男子");
        else if (sex == Rules::Sex::Girl)
            description += QStringLiteral(" 女子");
    }
    return description;
}

// Puts the frame around its box, 3 pixels wider on each side. The frame does not follow the box by
// itself, so eventFilter calls this on moves, resizes, shows and hides. A box in a window that is
// not shown yet is not visible, and its frame waits for the Show event.
void SeatEditing::placeOverlay(int seat)
{
    auto* frame = frameOf(m_overlays[std::size_t(seat - 1)]);
    QLabel* box = m_screen->Label3[std::size_t(seat - 1)];
    frame->setVisible(frame->any() && box->isVisible());
    if (frame->any()) {
        frame->setGeometry(box->geometry().adjusted(-3, -3, 3, 3));
        frame->raise();
        frame->update();
    }
}

void SeatEditing::announce(int seat, const QString& text)
{
    m_said = text;
    if (seat < 1 || seat > int(m_screen->Label3.size()))
        return;
    // Said at the seat that has the focus; the seat's own description comes back when the
    // focus leaves it.
    m_announcedAt = seat;
    // Makes the next refreshMarks rewrite this seat's description even if it bears no mark, which
    // removes the announced text.
    m_described.insert(seat);
    Platform::Announce(m_screen->Label3[std::size_t(seat - 1)], text);
}

void SeatEditing::pickUp(int seat)
{
    if (!m_screen->SeatRoom().HasSeat(seat))
        return;
    m_picked = seat;
    refreshMarks();
    announce(seat, describe(seat) +
                       QStringLiteral(" を持ち上げました。入れ替える席で Space キー、やめるときは "
                                      "Esc キーです"));
}

void SeatEditing::putDown(int seat)
{
    const int from = m_picked;
    if (from == 0)
        return;
    if (from == seat) {
        cancelPick();
        return;
    }
    // A successful swap clears the pick itself. After a refused one it is still set and has to be
    // dropped here, or the next Space would try to swap again instead of picking up.
    if (!swapSeats(from, seat)) {
        m_picked = 0;
        refreshMarks();
    }
}

void SeatEditing::cancelPick()
{
    // Copied before it is cleared, since the picked seat is the fallback for the message when no
    // seat has the focus.
    const int seat = m_picked;
    m_picked = 0;
    refreshMarks();
    if (seat != 0)
        announce(seatOf(QApplication::focusWidget()) ? seatOf(QApplication::focusWidget()) : seat,
                 QStringLiteral("入れ替えをやめました"));
}

// Kept marks belong to seat numbers and not to members: a swap leaves them where they are, and
// undo does not bring back an earlier set.
void SeatEditing::toggleKeep(int seat)
{
    if (!m_screen->SeatRoom().HasSeat(seat))
        return;
    const bool keep = !m_kept.contains(seat);
    if (keep)
        m_kept.insert(seat);
    else
        m_kept.remove(seat);
    refreshMarks();
    announce(seat, describe(seat) + (keep ? QStringLiteral(" をそのままにします")
                                          : QStringLiteral(" のそのままをやめました")));
}

QList<int> SeatEditing::keptSeats() const
{
    QList<int> seats(m_kept.begin(), m_kept.end());
    // A QSet has no fixed order, so sorting gives the same list for the same kept seats.
    std::sort(seats.begin(), seats.end());
    return seats;
}

// Draws the seats that are not kept again and pushes the result as one undoable change. Rules,
// clashes and the user's consent are settled first, then comes the countdown, then the draw. Each
// early return leaves the seating as it was, although m_rules may already hold the newly read
// rules.
void SeatEditing::redrawRest()
{
    if (!m_ofClass || !m_seating)
        return;
    ClassModel& model = TheClass();
    auto stop = [this](const QString& text) {
        Platform::MsgBox(text, Platform::MsgButtons::Ok, Platform::MsgIcon::Stop,
                         Rules::RulesTitle(), m_screen);
    };
    // The rules as they stand in the file now.
    const Rules::RulesInUse rules = Rules::ReadRulesInUse();
    if (!rules.ok) {
        stop(rules.message);
        return;
    }
    m_rules = rules.rules;
    m_request.reset();
    if (m_rules) {
        if (const std::optional<QString> clash = Rules::KeptSeatsClashInClass(model, *m_rules)) {
            stop(*clash);
            return;
        }
    }
    Rules::DrawRequest request =
        Rules::KeepingSeats(handCheckRequest(), m_seating->seatTexts(), keptSeats());
    const QStringList unkept = Rules::RulesWithoutAPreviousSeating(request);
    if (!unkept.isEmpty()) {
        if (Platform::MsgBox(Rules::NoPreviousSeatingQuestion(unkept),
                             Platform::MsgButtons::OkCancel, Platform::MsgIcon::Question,
                             Rules::RulesTitle(), m_screen) != Platform::Answer::Ok)
            return;
        request = Rules::WithoutRulesNeedingAPreviousSeating(request);
    }
    // Tested before the countdown, so a clash is reported without the wait. The draw can still
    // fail afterwards and has its own message.
    if (const std::optional<QString> clash = Rules::FindClash(request)) {
        stop(*clash);
        return;
    }
    {
        // exec returns when the countdown closes, and the end of the block destroys the window
        // before the draw begins.
        ShortCountdown countdown(m_screen);
        countdown.exec();
    }
    Platform::RandomSource& random = Platform::Random();
    random.seedFromClock();
    const Rules::DrawResult drawn = Rules::DrawSeating(request, random);
    if (!drawn.ok) {
        stop(drawn.message);
        return;
    }
    const std::optional<Seating> after =
        Seating::place(model.room(), model.roster(), drawn.seats, m_seating->members());
    if (!after)
        return;
    pushChange(
        *after,
        QStringLiteral("そのままにした %1 席のほかを、もう一度決めました").arg(m_kept.size()));
}

QMenu* SeatEditing::seatMenu(int seat, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->addAction(Undo);
    menu->addAction(Redo);
    menu->addSeparator();
    // A separate action, because KeepSeat works on the seat in focus, while this one is bound to
    // the given seat and shows that seat's state. The other entries are shared and belong to this
    // object, so deleting the menu leaves them intact.
    QAction* keep = menu->addAction(KeepSeat->text());
    keep->setCheckable(true);
    keep->setChecked(m_kept.contains(seat));
    keep->setShortcut(KeepSeat->shortcut());
    connect(keep, &QAction::triggered, this, [this, seat] { toggleKeep(seat); });
    menu->addAction(RedrawRest);
    return menu;
}

// Gives the seat number, or 0 for anything that is not a seat box. Pointers are compared and not
// followed, so a null focus widget simply gives 0.
int SeatEditing::seatOf(QObject* object) const
{
    for (std::size_t i = 0; i < m_screen->Label3.size(); ++i)
        if (m_screen->Label3[i] == object)
            return int(i) + 1;
    return 0;
}

// Expects a position in ClientArea's coordinates. A point between the boxes gives 0, so a drag
// released there moves nobody.
int SeatEditing::seatAt(const QPoint& clientPos) const
{
    for (std::size_t i = 0; i < m_screen->Label3.size(); ++i) {
        QLabel* box = m_screen->Label3[i];
        if (box->isVisible() && box->geometry().contains(clientPos))
            return int(i) + 1;
    }
    return 0;
}

// Finds the nearest box ahead by where the boxes lie, not by seat number, and gives 0 if there is
// none. With boxes 60 wide and 40 high, Right from centre (100, 100) takes (170, 100) at squared
// distance 4900 over (240, 100) at 19600, and skips (110, 140) because it lies 40 lower, which is
// not under the height. On a tie the lower seat number stays.
int SeatEditing::seatInDirection(int from, int key) const
{
    const QRect here = m_screen->Label3[std::size_t(from - 1)]->geometry();
    int best = 0;
    long bestDistance = 0;
    for (std::size_t i = 0; i < m_screen->Label3.size(); ++i) {
        const QRect there = m_screen->Label3[i]->geometry();
        const QPoint d = there.center() - here.center();
        const bool ahead = (key == Qt::Key_Left && d.x() < 0 && std::abs(d.y()) < here.height()) ||
                           (key == Qt::Key_Right && d.x() > 0 && std::abs(d.y()) < here.height()) ||
                           (key == Qt::Key_Up && d.y() < 0 && std::abs(d.x()) < here.width()) ||
                           (key == Qt::Key_Down && d.y() > 0 && std::abs(d.x()) < here.width());
        if (!ahead)
            continue;
        const long distance = long(d.x()) * d.x() + long(d.y()) * d.y();
        if (best == 0 || distance < bestDistance) {
            best = int(i) + 1;
            bestDistance = distance;
        }
    }
    return best;
}

// Returning true ends an event here; the others go on to the box, including the presses and moves
// that are merely noted for a drag.
bool SeatEditing::eventFilter(QObject* watched, QEvent* event)
{
    const int seat = seatOf(watched);
    if (seat == 0)
        return QObject::eventFilter(watched, event);
    auto* box = static_cast<QLabel*>(watched);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // seatsBuilt installs the filter on a box before adding its frame, so an event can arrive
        // while there is no frame for it.
        if (std::size_t(seat - 1) < m_overlays.size())
            placeOverlay(seat);
        break;
    case QEvent::FocusOut:
        // The seat's own description again, once what was said has been heard.
        // Later: the focus also leaves while the screen is being destroyed.
        if (m_announcedAt == seat) {
            m_announcedAt = 0;
            // With this object as the timer's context, the call is dropped if the object is
            // destroyed before it runs.
            QTimer::singleShot(0, this, [this] { refreshMarks(); });
        }
        break;
    case QEvent::ShortcutOverride: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Esc puts a picked-up seat back before it leaves the whole screen.
        if (key->key() == Qt::Key_Escape && m_picked != 0) {
            // Accepting the override makes Qt deliver Esc as an ordinary key press, which the case
            // below handles, instead of triggering a shortcut.
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            break;
        switch (key->key()) {
        case Qt::Key_Space:
            if (m_picked == 0)
                pickUp(seat);
            else
                putDown(seat);
            return true;
        case Qt::Key_Escape:
            if (m_picked != 0) {
                cancelPick();
                return true;
            }
            break;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (const int next = seatInDirection(seat, key->key()))
                m_screen->Label3[std::size_t(next - 1)]->setFocus(Qt::TabFocusReason);
            // The arrow is consumed even when no seat lies that way, so the focus stays where it
            // is at the edge of the room.
            return true;
        default:
            break;
        }
        break;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_pressedSeat = seat;
            m_pressedAt = mouse->position().toPoint();
            m_dragging = false;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The press becomes a drag once the pointer has moved by Qt's drag distance, so a click
        // with a slight tremor swaps nothing.
        if (m_pressedSeat == seat && (mouse->buttons() & Qt::LeftButton) && !m_dragging &&
            (mouse->position().toPoint() - m_pressedAt).manhattanLength() >=
                QApplication::startDragDistance()) {
            m_dragging = true;
            box->setCursor(Qt::ClosedHandCursor);
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && m_pressedSeat == seat) {
            const bool dragged = m_dragging;
            // The drag state is cleared before swapSeats, which may open a question and handle
            // further events while it waits.
            m_pressedSeat = 0;
            m_dragging = false;
            box->unsetCursor();
            if (dragged) {
                // The box that was pressed receives the release wherever the pointer is, so the
                // position is converted to ClientArea's coordinates to find the seat under it.
                const int target =
                    seatAt(box->mapTo(m_screen->ClientArea, mouse->position().toPoint()));
                if (target != 0 && target != seat)
                    swapSeats(seat, target);
                return true;
            }
        }
        break;
    }
    case QEvent::ContextMenu: {
        auto* context = static_cast<QContextMenuEvent*>(event);
        box->setFocus(Qt::OtherFocusReason);
        QMenu* menu = seatMenu(seat, box);
        menu->exec(context->globalPos());
        delete menu;
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// Counts down from 3 in one-second steps and then accepts itself, so exec lasts about three
// seconds. The window flags ask for a title bar without a close button, and the colours are those
// set for the countdown in Module1::state.
ShortCountdown::ShortCountdown(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("残りをもう一度"));
    setModal(true);
    const QColor back =
        Platform::FromBgr(Module1::ColorFromText(Module1::state.CountdownBackColor));
    const QColor fore =
        Platform::FromBgr(Module1::ColorFromText(Module1::state.CountdownForeColor));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, back);
    palette.setColor(QPalette::WindowText, fore);
    setPalette(palette);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    Number = new QLabel(QStringLiteral("3"), this);
    Number->setAlignment(Qt::AlignCenter);
    Number->setFont(Platform::UiFont(QStringLiteral("ＭＳ Ｐゴシック"), 48));
    Number->setMinimumSize(160, 120);
    Number->setAccessibleName(QStringLiteral("あと 3 秒"));
    layout->addWidget(Number);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &ShortCountdown::Tick);
    Timer1->start();
}

void ShortCountdown::Tick()
{
    // The label's text is the counter itself: the ticks turn 3 into 2 and 2 into 1, and the third
    // closes the window, so 0 is not shown.
    const int left = Number->text().toInt() - 1;
    if (left <= 0) {
        Timer1->stop();
        accept();
        return;
    }
    Number->setText(QString::number(left));
    Number->setAccessibleName(QStringLiteral("あと %1 秒").arg(left));
}
