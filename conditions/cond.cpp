/*
 * Builds the conditions window from the room's layout and fills it from the class model's draft. A
 * drag is a small state machine held in m_dragged: a press on a name label starts it and puts this
 * window's event filter on the whole application, moves and releases go through targetAt to
 * dragOver, and a release also drops and ends it. Confirm and cancel both gather the seat boxes
 * and ticks into arrays, pass them to the condition functions, and unload the window unless the
 * confirm is refused or the user chooses to stay.
 */
#include "conditions/cond.h"

#include "core/classmodel.h"
#include "core/conditions/commit.h"
#include "core/module1.h"
#include "info/about.h"
#include "info/htmlhelp.h"
#include "mainwindow/poronami.h"
#include "platform/accessibility.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/forms.h"
#include "platform/process.h"
#include "platform/twips.h"
#include "rosters/seatwidgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QImageReader>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolBar>

namespace {

constexpr quint32 BackColor = Platform::Rgb(128, 128, 0);
constexpr quint32 BoxColor = Platform::Rgb(192, 192, 0);

constexpr int HelpContext = 10021;

QString gothic()
{
    return QStringLiteral("ＭＳ Ｐゴシック");
}

// Sets Window and Base to the same colour because labels and frames paint their background with
// Window and text fields with Base, so one helper serves them all. Without autoFillBackground a
// child widget would show its parent's background instead.
void fill(QWidget* widget, quint32 back, const QColor& text = Qt::black)
{
    widget->setAutoFillBackground(true);
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, Platform::FromBgr(back));
    pal.setColor(QPalette::Base, Platform::FromBgr(back));
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Text, text);
    widget->setPalette(pal);
}

// The rectangle goes straight to setGeometry, relative to the parent, so callers convert the
// layout's twips with TwipsRect first.
QLabel* boxedLabel(const QString& text, QWidget* parent, const QRect& geometry, double points)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText); // names show with their characters, never as markup
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setFont(Platform::UiFont(gothic(), points));
    fill(label, BoxColor);
    return label;
}

// The hot spot is the middle of the picture, with halves rounded down: a picture 33 wide and 32
// high points with pixel 16, 16.
QCursor cursorOf(const QPixmap& picture)
{
    return QCursor(picture, picture.width() / 2, picture.height() / 2);
}

// Compares addresses without touching the object, so a QObject of another kind can be asked about.
// Returns the index, or -1 when the object is not in the list.
template <class T> int indexIn(const std::vector<T*>& controls, const QObject* w)
{
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i] == w)
            return int(i);
    }
    return -1;
}

} // namespace

QPixmap LoadDragIcon(const QString& fileName)
{
    QImageReader reader(Platform::ProgramFile(fileName));
    const QImage image = reader.read();
    // The null picture is kept as a sign: giveAllLabels and dragOver test for it and then leave
    // the labels' pictures alone.
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

// m_room is the window's own copy of the room. The control lists are sized from it once, so they
// keep matching SeatRoom() even if the class gets another room while the window is open.
COND::COND() : m_room(TheClass().room())
{
    using Platform::TwipsRect;
    ClassModel& model = TheClass();
    setWindowTitle(QStringLiteral("条件設定"));
    // No control box: the screen is left only through its own commands.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* fileMenu = menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    mnuCond = fileMenu->addAction(QStringLiteral("条件設定(&S)..."));
    mnuNO = fileMenu->addAction(QStringLiteral("取消(&X)"));
    auto* helpMenu = menuBar()->addMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    mnuHelpContext_KeyWord[0] = helpMenu->addAction(QStringLiteral("ﾄﾋﾟｯｸの検索(&H)"));
    mnuHelpContext_KeyWord[0]->setShortcut(QKeySequence(Qt::Key_F1));
    mnuHelpContext_KeyWord[1] = helpMenu->addAction(QStringLiteral("当該ﾍﾙﾌﾟ(&C)"));
    helpMenu->addSeparator(); // mnuDummy3
    mnuVersion = helpMenu->addAction(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)..."));

    auto* client = new QWidget(this);
    const RoomLayout seatLayout(m_room, SeatScreenKind::Conditions);
    const int seats = m_room.SeatCount();
    client->setFixedSize(Platform::TwipsSize(seatLayout.ClientSize()));
    fill(client, BackColor, Qt::white);
    setCentralWidget(client);

    QList<QAction*> buttons;
    Toolbar1 = MakeToolStrip(client,
                             {{QString(), QString()},
                              {QStringLiteral(":/cond/confirm.svg"), QStringLiteral(" 条件設定 ")},
                              {QStringLiteral(":/cond/cancel.svg"), QStringLiteral(" 取消 ")},
                              {QString(), QString()},
                              {QStringLiteral(":/cond/about.svg"), QStringLiteral(" ﾊﾞｰｼﾞｮﾝ情報 ")},
                              {QStringLiteral(":/cond/help.svg"), QStringLiteral(" 当該ﾍﾙﾌﾟ ")}},
                             &buttons);
    // Toolbar1Button counts from 1 and slot 0 stays null. The connections below pick the commands
    // by position (2 confirm, 3 cancel, 5 version, 6 help), so moving or adding an entry above
    // means changing those numbers, and the array has room for six.
    for (int i = 0; i < buttons.size(); ++i)
        Toolbar1Button[std::size_t(i + 1)] = buttons[i];

    // The first panel takes up whatever extra width the room's layout needs; the other four keep
    // fixed widths.
    StatusBar1 = new StatusStrip(client, {5850 + seatLayout.ExtraWidth(), 700, 700, 1100, 1100});
    const QString instruction =
        QStringLiteral("座席指定は登録者一覧から該当者を座席へ ﾄﾞﾗｯｸﾞ&ﾄﾞﾛｯﾌﾟ して下さい");
    StatusBar1->Panel(1)->setText(instruction);
    StatusBar1->Panel(1)->setToolTip(instruction);

    // The member list.
    Frame1 = new QFrame(client);
    Frame1->setGeometry(TwipsRect(seatLayout.MemberListFrame()));
    Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    fill(Frame1, BackColor, Qt::white);
    Label3 = boxedLabel(QStringLiteral("登録者一覧"), Frame1,
                        TwipsRect(seatLayout.MemberListTitle()), 11.25);
    Label4.resize(std::size_t(seats));
    Label4Tag.resize(std::size_t(seats));
    Label4DragIcon.resize(std::size_t(seats));
    // MemberName counts from 0, whereas the seat rectangles further down take the seat number,
    // which starts at 1.
    for (int k = 0; k < seats; ++k) {
        auto* label = boxedLabel(QString(), Frame1, TwipsRect(seatLayout.MemberName(k)), 9.75);
        label->installEventFilter(this);
        Label4[std::size_t(k)] = label;
    }

    // The classroom.
    Frame2 = new QFrame(client);
    Frame2->setGeometry(TwipsRect(seatLayout.ClassroomFrame()));
    Frame2->setFrameStyle(QFrame::Box | QFrame::Sunken);
    fill(Frame2, BackColor, Qt::white);
    const QFont boxFont = Platform::UiFont(gothic(), 9.75);
    const QFont numberFont = Platform::UiFont(gothic(), 12);
    Text1.resize(std::size_t(seats));
    Check1.resize(std::size_t(seats));
    Label1.resize(std::size_t(seats));
    for (int i = 0; i < seats; ++i) {
        auto* check = new QCheckBox(Frame2);
        check->setGeometry(TwipsRect(seatLayout.KeepEmptyCheck(i + 1)));
        check->setAutoFillBackground(true);
        // fill() is not used here because it would colour Base as well: the area around the box
        // takes the background colour, while the box itself stays white with a black tick.
        QPalette checkPal = check->palette();
        for (const auto role : {QPalette::Window, QPalette::Button})
            checkPal.setColor(role, Platform::FromBgr(BackColor));
        checkPal.setColor(QPalette::Base, Qt::white);
        checkPal.setColor(QPalette::Text, Qt::black);
        checkPal.setColor(QPalette::WindowText, Qt::black);
        check->setPalette(checkPal);
        Check1[std::size_t(i)] = check;

        auto* number = new QLabel(QStringLiteral("No.%1").arg(i + 1), Frame2);
        number->setGeometry(TwipsRect(seatLayout.NumberCaption(i + 1)));
        number->setFont(numberFont);
        QPalette numberPal = number->palette();
        numberPal.setColor(QPalette::WindowText, Qt::white);
        number->setPalette(numberPal);
        Label1[std::size_t(i)] = number;

        auto* box = new NameField(Frame2);
        box->setGeometry(TwipsRect(seatLayout.SeatBox(i + 1)));
        box->setFont(boxFont);
        box->setFrame(false);
        fill(box, BoxColor);
        // Lets eventFilter see the keys typed in the box, for the key panels and for Enter.
        box->installEventFilter(this);
        Text1[std::size_t(i)] = box;
        // For screen readers: the seat's number names its box and its check box.
        Platform::NameBySeatCaption(box, number);
        check->setAccessibleName(number->text());
        check->setAccessibleDescription(QStringLiteral("空席"));
    }
    Label5 = boxedLabel(QStringLiteral("教     卓"), Frame2, TwipsRect(seatLayout.Desk()), 11.25);

    // Tab order: the seat boxes in seat order, then the check boxes.
    QWidget* previous = nullptr;
    for (NameField* box : Text1) {
        if (previous)
            setTabOrder(previous, box);
        previous = box;
    }
    // previous still holds the last seat box, so the first check box follows it in the Tab order.
    for (QCheckBox* check : Check1) {
        setTabOrder(previous, check);
        previous = check;
    }

    connect(mnuCond, &QAction::triggered, this, &COND::mnuCond_Click);
    connect(Toolbar1Button[2], &QAction::triggered, this, &COND::mnuCond_Click);
    connect(mnuNO, &QAction::triggered, this, &COND::mnuNO_Click);
    connect(Toolbar1Button[3], &QAction::triggered, this, &COND::mnuNO_Click);
    connect(mnuVersion, &QAction::triggered, this, [] { ShowAbout(); });
    connect(Toolbar1Button[5], &QAction::triggered, this, [] { ShowAbout(); });
    connect(mnuHelpContext_KeyWord[0], &QAction::triggered, this, [this] { help(0); });
    connect(mnuHelpContext_KeyWord[1], &QAction::triggered, this, [this] { help(1); });
    connect(Toolbar1Button[6], &QAction::triggered, this, [this] { help(1); });

    Timer1 = new QTimer(this);
    // The interval is in milliseconds, so the clock panels are renewed every 33 seconds.
    Timer1->setInterval(33000);
    connect(Timer1, &QTimer::timeout, this, &COND::Timer1_Timer);
    Timer1->start();

    // Form load: the outer size (smaller where the screen is too small for it).
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    FitOnScreen(client, Toolbar1);
    // The main window is loaded behind the screen; it switches its own commands as the class
    // enters the conditions step.
    Forms::Get<PORONAMI>();
    // The names, and the conditions held so far; "-" becomes a tick, here and in the
    // conditions in force alike.
    const NumberedTexts draft = model.conditionDraft();
    // The draft was copied just before this call, so whatever beginConditions changes in the
    // model, the loop below still shows the conditions as they were on entry.
    model.beginConditions();
    // n serves as roster number and as seat number, both from 1, while the control lists start at
    // 0: draft[5] belongs to Text1[4], and member 5 to Label4[4]. A "-" ticks the seat and leaves
    // its box empty.
    for (int n = 1; n <= seats; ++n) {
        const auto i = std::size_t(n - 1);
        Platform::ShowName(Label4[i], model.member(n));
        Platform::FitLabelText(Label4[i], Label4[i]->font());
        // drop() copies this tag and not the label's text, so fitting the text to the label cannot
        // change the name that reaches a seat box.
        Label4Tag[i] = model.member(n);
        if (draft[std::size_t(n)] == QStringLiteral("-"))
            Check1[i]->setChecked(true);
        else
            Text1[i]->setText(draft[std::size_t(n)]);
    }
    // The clock panels.
    StatusBar1->SetClock(Module1::state.TodayText, Module1::state.NowText);

    DragIcon = LoadDragIcon(QStringLiteral("DRAG.ICO"));
    DragIcon2 = LoadDragIcon(QStringLiteral("DRAG2.ICO"));
    // Needs a room with at least one seat.
    Text1[0]->setFocus();
}

// The override cursor and the event filter belong to the application and not to this window, so a
// window that goes away in the middle of a drag has to give both back.
COND::~COND()
{
    if (m_dragged >= 0)
        endDrag();
}

void COND::Timer1_Timer()
{
    Module1::RefreshClockTexts();
    StatusBar1->SetClock(Module1::state.TodayText, Module1::state.NowText);
}

QPixmap COND::DragCursorPicture() const
{
    return m_dragged >= 0 ? Label4DragIcon[std::size_t(m_dragged)] : QPixmap();
}

// Starts at the innermost control under the point and climbs through its parents until it meets
// one it knows, so a tool button counts as its tool strip. A hidden window, a point outside it,
// the tool strip, the status strip and the menu bar all give Nothing, for which dragOver leaves
// the pointer as it was.
COND::Target COND::targetAt(const QPoint& global) const
{
    if (!isVisible())
        return {};
    const QPoint local = mapFromGlobal(global);
    if (!rect().contains(local))
        return {};
    // The control under the pointer, or the nearest one that has a drag-over of its own.
    for (const QWidget* w = childAt(local); w && w != this; w = w->parentWidget()) {
        if (const int i = indexIn(Text1, w); i >= 0)
            return {Over::SeatBox, i};
        if (const int k = indexIn(Label4, w); k >= 0)
            return {Over::NameLabel, k};
        if (w == Toolbar1 || w == StatusBar1 || w == menuBar())
            return {};
        if (w == centralWidget() || w == Frame1 || w == Frame2 || w == Label3 || w == Label5 ||
            indexIn(Label1, w) >= 0 || indexIn(Check1, w) >= 0)
            return {Over::NoDrop, -1};
    }
    return {};
}

// The pictures outlast the drag, as endDrag does not reset them. A later drag therefore starts
// with the icon its label was given last.
void COND::giveAllLabels(const QPixmap& icon)
{
    // An icon that could not be read changes nothing: the labels keep what they carry.
    if (icon.isNull())
        return;
    std::fill(Label4DragIcon.begin(), Label4DragIcon.end(), icon);
}

// Pushes one override cursor, which endDrag takes off again; the check on m_dragged keeps a second
// start from pushing another.
void COND::startDrag(int label)
{
    if (m_dragged >= 0)
        return;
    m_dragged = label;
    QPixmap& own = Label4DragIcon[std::size_t(label)];
    // A label that has not been given an icon yet is dragged as a picture of itself.
    if (own.isNull())
        own = Label4[std::size_t(label)]->grab();
    QGuiApplication::setOverrideCursor(cursorOf(own));
    qApp->installEventFilter(this);
}

// Hands out new pictures first and then shows the one the dragged label now carries. Over a name
// label, that label alone gets DragIcon: with label 3 dragged over label 5, label 5 gets it but
// the pointer shows label 3's DragIcon2, and only over label 3 itself does the pointer show
// DragIcon.
void COND::dragOver(const Target& target)
{
    switch (target.kind) {
    case Over::SeatBox:
        giveAllLabels(DragIcon);
        break;
    case Over::NameLabel:
        giveAllLabels(DragIcon2);
        if (!DragIcon.isNull())
            Label4DragIcon[std::size_t(target.index)] = DragIcon;
        break;
    case Over::NoDrop:
        giveAllLabels(DragIcon2);
        break;
    case Over::Nothing:
        return;
    }
    // Replaces the cursor startDrag pushed instead of adding another, so the single restore in
    // endDrag is enough.
    QGuiApplication::changeOverrideCursor(cursorOf(Label4DragIcon[std::size_t(m_dragged)]));
}

// The name replaces whatever the box held, and the seat's tick is not touched. Must run before
// endDrag, which sets m_dragged to -1 and leaves no label to read.
void COND::drop(const Target& target)
{
    if (target.kind == Over::SeatBox)
        Text1[std::size_t(target.index)]->setText(Label4Tag[std::size_t(m_dragged)]);
}

void COND::endDrag()
{
    qApp->removeEventFilter(this);
    QGuiApplication::restoreOverrideCursor();
    m_dragged = -1;
}

// Serves two purposes: as a filter on the name labels and seat boxes it starts drags and handles
// keys, and as a filter on the application it takes the mouse while a drag lasts. Returning true
// keeps the event from the control it was meant for.
bool COND::eventFilter(QObject* watched, QEvent* event)
{
    if (m_dragged >= 0) {
        // While a drag lasts every mouse event of the application belongs to it.
        switch (event->type()) {
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            dragOver(targetAt(mouse->globalPosition().toPoint()));
            return true;
        }
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const Target target = targetAt(mouse->globalPosition().toPoint());
            // The button may come up at a point no move was reported for, so the pictures are
            // brought up to date there before the drop. Releasing any mouse button ends the drag.
            dragOver(target);
            drop(target);
            endDrag();
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            break;
        }
        // The application filter sees events of objects that have nothing to do with this window;
        // they go on untouched, while keys in a seat box are still handled below.
        if (watched != this && indexIn(Text1, watched) < 0 && indexIn(Label4, watched) < 0)
            return false;
    }

    if (const int k = indexIn(Label4, watched); k >= 0) {
        // The second press of a quick double press arrives as a double click.
        if (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonDblClick) {
            // Only a label that holds a member can be dragged.
            if (k < TheClass().memberCount())
                startDrag(k);
            // A press on a label without a member is used up as well, but starts nothing: with 30
            // members, labels 0 to 29 can be dragged.
            return true;
        }
        return QMainWindow::eventFilter(watched, event);
    }
    if (const int i = indexIn(Text1, watched); i >= 0) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            StatusBar1->RefreshKeys(
                CapsFromKey(key->text(), key->modifiers().testFlag(Qt::ShiftModifier)));
            // Follows the Tab order set in the constructor. With 40 seats, Enter in box 40 (i =
            // 39) finds no box 41 and goes to the first check box.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Enter moves on as Tab does.
                QWidget* next = std::size_t(i + 1) < Text1.size()
                                    ? static_cast<QWidget*>(Text1[std::size_t(i + 1)])
                                    : static_cast<QWidget*>(Check1[0]);
                next->setFocus(Qt::TabFocusReason);
                return true;
            }
        } else if (event->type() == QEvent::KeyRelease &&
                   static_cast<QKeyEvent*>(event)->key() == Qt::Key_CapsLock) {
            StatusBar1->RefreshKeys();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void COND::help(int item)
{
    ScreenHelp(this, item, HelpContext);
}

// Runs after Forms::Unload<COND>() in both commands, so it must not use any member of this window.
void COND::showMainWindow()
{
    PORONAMI* main = Forms::Get<PORONAMI>();
    main->show();
    main->raise();
    main->activateWindow();
}

// The messages are shown in the order given, whether or not the confirm succeeded. After a refusal
// the window stays open with its entries, and m_refusedConfirm tells a later cancel that there is
// a draft to undo.
void COND::mnuCond_Click()
{
    SeatTexts texts;
    SeatTicks ticks;
    for (std::size_t i = 0; i < Text1.size(); ++i) {
        texts[i] = Text1[i]->text();
        ticks[i] = Check1[i]->isChecked();
    }
    const CommitOutcome outcome = CommitConditions(texts, ticks);
    m_refusedConfirm = !outcome.ok;
    for (const ConditionMessage& message : outcome.messages)
        Platform::MsgBox(message.text, message.buttons, message.icon, message.title, this);
    if (!outcome.ok) {
        raise();
        activateWindow();
        return;
    }
    Forms::Unload<COND>();
    showMainWindow();
}

// Asks first when the screen holds conditions, and any answer but Ok returns with nothing changed.
// Otherwise the draft needs restoring only after a refused confirm. In both remaining cases the
// window is unloaded and the main window comes to the front.
void COND::mnuNO_Click()
{
    SeatTexts texts;
    SeatTicks ticks;
    for (std::size_t i = 0; i < Text1.size(); ++i) {
        texts[i] = Text1[i]->text();
        ticks[i] = Check1[i]->isChecked();
    }
    if (ScreenHoldsConditions(texts, ticks)) {
        const ConditionMessage question = DiscardQuestion();
        if (Platform::MsgBox(question.text, question.buttons, question.icon, question.title,
                             this) != Platform::Answer::Ok)
            return;
        DiscardConditions();
    } else if (m_refusedConfirm) {
        // The refused confirm's half-written conditions go; the ones in force stay.
        RestoreConditionsInForce();
    }
    Forms::Unload<COND>();
    showMainWindow();
}
