#include "results/reveal.h"

#include "platform/accessibility.h"
#include "platform/announce.h"
#include "platform/fonts.h"
#include "platform/twips.h"
#include "results/result.h"
#include "results/seatmarks.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolBar>
#include <QVariantAnimation>
#include <algorithm>

namespace {

const QString kGothic = QStringLiteral("ＭＳ Ｐゴシック");
const QColor kSeatGrey(192, 192, 192);
// A revealed seat lights up in pale yellow and fades back to grey.
const QColor kLitSeat(255, 255, 150);
constexpr int kLightMilliseconds = 700;

QString hiddenSeatName()
{
    return QStringLiteral("まだ発表していません");
}

void setBoxColour(QLabel* box, const QColor& colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, colour);
    box->setPalette(palette);
}

// The commands that wait until every seat is shown.
std::vector<QAction*> waitingCommands(const RESULT* r)
{
    return {r->mnuResultSave, r->mnuPrint,          r->mnuSavePicture,
            r->mnuSaveTable,  r->Toolbar1Button[2], r->Toolbar1Button[5]};
}

} // namespace

SeatReveal::SeatReveal(RESULT* screen, std::vector<int> order, bool animate)
    : QObject(screen), m_screen(screen), m_order(std::move(order)), m_animate(animate)
{
    setObjectName(QStringLiteral("SeatReveal"));
    for (int seat : m_order) {
        m_names << screen->Label3[std::size_t(seat - 1)]->text();
        m_descriptions << screen->Label3[std::size_t(seat - 1)]->accessibleDescription();
    }
    for (int i = 0; i < SeatCount(); ++i)
        hideSeat(i);

    ShowNextAction = new QAction(QStringLiteral("次の席を発表(&N)"), this);
    ShowNextAction->setShortcuts({QKeySequence(Qt::Key_Space), QKeySequence(Qt::Key_Return),
                                  QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Right)});
    HideLastAction = new QAction(QStringLiteral("一つもどす(&U)"), this);
    HideLastAction->setShortcuts({QKeySequence(Qt::Key_Left), QKeySequence(Qt::Key_Backspace)});
    ShowAllAction = new QAction(QStringLiteral("全員を表示(&A)"), this);
    ShowAllAction->setShortcut(QKeySequence(Qt::Key_A));
    for (QAction* action : {ShowNextAction, HideLastAction, ShowAllAction})
        screen->addAction(action);
    connect(ShowNextAction, &QAction::triggered, this, &SeatReveal::ShowNext);
    connect(HideLastAction, &QAction::triggered, this, &SeatReveal::HideLast);
    connect(ShowAllAction, &QAction::triggered, this, &SeatReveal::ShowAll);

    // On the toolbar strip's free right end: what is left, and the button for the rest.
    ShowAllButton = new QPushButton(QStringLiteral("全員を表示(&A)"), screen->ClientArea);
    ShowAllButton->setFont(Platform::UiFont(kGothic, 9));
    ShowAllButton->setFocusPolicy(Qt::NoFocus);
    connect(ShowAllButton, &QPushButton::clicked, this, &SeatReveal::ShowAll);
    Hint = new QLabel(screen->ClientArea);
    Hint->setTextFormat(Qt::PlainText);
    Hint->setFont(Platform::UiFont(kGothic, 9));
    Hint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Hint->setFocusPolicy(Qt::TabFocus);
    Hint->setAccessibleDescription(
        QStringLiteral("スペース、Enter、右矢印で次の席、左矢印で一つもどす、A で全員を表示"));

    m_light = new QVariantAnimation(this);
    m_light->setDuration(kLightMilliseconds);
    m_light->setStartValue(kLitSeat);
    m_light->setEndValue(kSeatGrey);
    connect(m_light, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (m_lit > 0)
            setBoxColour(m_screen->Label3[std::size_t(m_lit - 1)], value.value<QColor>());
    });

    for (QAction* command : waitingCommands(screen))
        if (command)
            Platform::EnableCommand(command, false);
    screen->ClientArea->installEventFilter(this);
    for (QLabel* label : screen->Label3)
        label->installEventFilter(this);
    for (QLabel* label : screen->Label1)
        label->installEventFilter(this);
    screen->Label4->installEventFilter(this);

    update();
    place();
    ShowAllButton->raise();
    Hint->raise();
    if (Hint->isVisible())
        Hint->setFocus(Qt::OtherFocusReason);
    if (Finished())
        finish();
}

SeatReveal::~SeatReveal() = default;

void SeatReveal::ShowNext()
{
    if (Finished())
        return;
    showSeat(m_shown++, m_animate);
    update();
    if (Finished())
        finish();
}

void SeatReveal::HideLast()
{
    if (m_shown == 0 || Finished())
        return;
    hideSeat(--m_shown);
    focusSeat(m_order[std::size_t(m_shown)], hiddenSeatName());
    update();
}

void SeatReveal::ShowAll()
{
    if (Finished())
        return;
    stopLight();
    const int last = m_order.back();
    showRest();
    // The focus stays on the seat it is on; a screen reader hears that all are shown.
    const auto seatHasFocus = [this] {
        const auto& boxes = m_screen->Label3;
        return std::find(boxes.begin(), boxes.end(), QApplication::focusWidget()) != boxes.end();
    };
    if (!seatHasFocus())
        m_screen->Label3[std::size_t(last - 1)]->setFocus(Qt::OtherFocusReason);
    Platform::Say(m_screen->ClientArea, QStringLiteral("全員を表示しました"));
    update();
    finish();
}

void SeatReveal::stopLight()
{
    m_light->stop();
    if (m_lit > 0) {
        setBoxColour(m_screen->Label3[std::size_t(m_lit - 1)], kSeatGrey);
        m_lit = 0;
    }
}

void SeatReveal::showRest()
{
    // Every seat as it is once shown, without taking the focus.
    while (!Finished()) {
        const int index = m_shown++;
        QLabel* box = m_screen->Label3[std::size_t(m_order[std::size_t(index)] - 1)];
        showText(box, m_names[index]);
        box->setAccessibleDescription(m_descriptions[index]);
    }
}

void SeatReveal::Stop()
{
    stopLight();
    if (!Finished()) {
        showRest();
        update();
        finish();
    }
    deleteLater();
}

void SeatReveal::showSeat(int index, bool light)
{
    const int seat = m_order[std::size_t(index)];
    QLabel* box = m_screen->Label3[std::size_t(seat - 1)];
    showText(box, m_names[index]);
    box->setAccessibleDescription(m_descriptions[index]);
    if (m_lit > 0) {
        m_light->stop();
        setBoxColour(m_screen->Label3[std::size_t(m_lit - 1)], kSeatGrey);
        m_lit = 0;
    }
    if (light) {
        m_lit = seat;
        setBoxColour(box, kLitSeat);
        m_light->start();
    }
    focusSeat(seat, m_names[index]);
}

void SeatReveal::focusSeat(int seat, const QString& heard)
{
    // The seat takes the focus: a screen reader says its number and name. The seat that has
    // the focus already (hidden with ← and shown again) is not read again: it is said.
    QLabel* box = m_screen->Label3[std::size_t(seat - 1)];
    const bool again = box->hasFocus();
    box->setFocus(Qt::OtherFocusReason);
    if (again)
        Platform::Say(m_screen->ClientArea,
                      m_screen->Label1[std::size_t(seat - 1)]->text() + QLatin1Char(' ') + heard);
}

void SeatReveal::hideSeat(int index)
{
    const int seat = m_order[std::size_t(index)];
    QLabel* box = m_screen->Label3[std::size_t(seat - 1)];
    if (m_lit == seat) {
        m_light->stop();
        setBoxColour(box, kSeatGrey);
        m_lit = 0;
    }
    showText(box, QString());
    // Heard by its number alone: neither the name nor 男子/女子 before it is shown.
    box->setAccessibleName(hiddenSeatName());
    box->setAccessibleDescription(m_screen->Label1[std::size_t(seat - 1)]->text());
}

void SeatReveal::showText(QLabel* box, const QString& name)
{
    // Only what the box shows changes: the seating on the screen stays the one just drawn
    // (for its hand edits too), so the screen's own seat text is not set.
    Platform::ShowName(box, name);
    Platform::FitLabelText(box, m_screen->Label4->font());
    PlaceSexTag(box); // a hidden seat hides its 男/女 tag too
}

void SeatReveal::update()
{
    const int left = SeatCount() - m_shown;
    Hint->setText(QStringLiteral("あと %1 席（スペース・→：次の席　←：もどす）").arg(left));
    Hint->setAccessibleName(QStringLiteral("あと %1 席").arg(left));
    HideLastAction->setEnabled(m_shown > 0);
    ShowNextAction->setEnabled(left > 0);
    ShowAllAction->setEnabled(left > 0);
    place();
}

void SeatReveal::place()
{
    if (Finished()) // the button and the text are going
        return;
    // The whole screen shows the room alone: there the keys and the right-click menu remain.
    const bool onWindow = !m_screen->IsFullScreenView();
    ShowAllButton->setVisible(onWindow);
    Hint->setVisible(onWindow);
    if (!onWindow)
        return;
    const int strip = Platform::Px(360);
    const QSize button = ShowAllButton->sizeHint();
    const int right = m_screen->ClientArea->width() - 4;
    ShowAllButton->setGeometry(right - button.width(), (strip - button.height()) / 2,
                               button.width(), button.height());
    const int hintWidth = Hint->sizeHint().width();
    Hint->setGeometry(ShowAllButton->x() - 8 - hintWidth, 0, hintWidth, strip);
}

void SeatReveal::finish()
{
    for (QAction* command : waitingCommands(m_screen))
        if (command)
            Platform::EnableCommand(command, true);
    for (QAction* action : {ShowNextAction, HideLastAction, ShowAllAction})
        m_screen->removeAction(action);
    ShowAllButton->hide();
    Hint->hide();
    ShowAllButton->deleteLater();
    Hint->deleteLater();
    // The last seat's light may still fade; it ends with the reveal.
    connect(m_light, &QVariantAnimation::finished, this, &QObject::deleteLater);
    if (m_light->state() != QAbstractAnimation::Running)
        deleteLater();
}

bool SeatReveal::eventFilter(QObject* watched, QEvent* event)
{
    // A seat's own menu waits until every seat is shown; on the whole screen the room's
    // menu opens in its place.
    if (!Finished() && event->type() == QEvent::ContextMenu && watched != m_screen->ClientArea) {
        if (m_screen->IsFullScreenView()) {
            auto* asked = static_cast<QContextMenuEvent*>(event);
            QContextMenuEvent onRoom(asked->reason(),
                                     m_screen->ClientArea->mapFromGlobal(asked->globalPos()),
                                     asked->globalPos());
            QApplication::sendEvent(m_screen->ClientArea, &onRoom);
        }
        return true;
    }
    if (watched == m_screen->ClientArea && event->type() == QEvent::Resize)
        place();
    if (!Finished() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        ShowNext();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void StopReveal(const RESULT* screen)
{
    for (SeatReveal* reveal : screen->findChildren<SeatReveal*>(Qt::FindDirectChildrenOnly))
        reveal->Stop();
}

SeatReveal* RevealOn(const RESULT* screen)
{
    for (SeatReveal* reveal : screen->findChildren<SeatReveal*>(Qt::FindDirectChildrenOnly))
        if (!reveal->Finished())
            return reveal;
    return nullptr;
}
