/*
 * Asks for the two sides of the classroom and stores them as the room setting. The constructor
 * loads the stored room into two spin boxes, and a change in either box runs showSeatCount, which
 * reads both back through ChosenRoom to refresh the count line. Ok_Click saves that same
 * ChosenRoom, so the count on show and the saved room come from one calculation. Nothing is stored
 * before OK; Cancel_Click just rejects the dialog.
 */
#include "mainwindow/roomsize.h"

#include "core/module1.h"
#include "info/htmlhelp.h"
#include "mainwindow/poronami.h"
#include "platform/fonts.h"
#include "platform/forms.h"
#include "platform/twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {

QFont uiFont(double points)
{
    return Platform::UiFont(QStringLiteral("MS UI Gothic"), points);
}

// Builds one of the two side boxes; `place` is in twips and is converted here. A value outside the
// range is clamped to the nearer limit, so a stored 9 with a maximum of 8 shows as 8.
QSpinBox* sideBox(QWidget* parent, int minimum, int maximum, int value, const QRect& place)
{
    auto* box = new QSpinBox(parent);
    box->setRange(minimum, maximum);
    box->setValue(value);
    box->setGeometry(Platform::TwipsRect(place));
    box->setFont(uiFont(11.25));
    box->setAlignment(Qt::AlignRight);
    return box;
}

} // namespace

// The window flags ask for a title bar without a close box. With no parent given and no main
// window loaded, the dialog has no parent at all.
ROOMSIZE::ROOMSIZE(QWidget* parent)
    : QDialog(parent ? parent : Forms::IfLoaded<PORONAMI>(),
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("教室の広さ"));
    setModal(true);
    setFixedSize(Platform::TwipsSize(4710, 2700));

    Instruction =
        new QLabel(QStringLiteral("教室の席の並びを入力して、OKボタンを押して下さい。"), this);
    Instruction->setGeometry(Platform::TwipsRect(240, 180, 4230, 255));
    Instruction->setFont(uiFont(9));
    Instruction->setWordWrap(true);

    const Room room = LoadRoomSetting();
    ColumnsLabel = new QLabel(QStringLiteral("横の席数(&Y)"), this);
    ColumnsLabel->setGeometry(Platform::TwipsRect(480, 660, 1500, 330));
    ColumnsLabel->setFont(uiFont(11.25));
    ColumnsBox = sideBox(this, Room::MinColumns, Room::MaxColumns, room.Columns(),
                         QRect(2040, 630, 900, 360));
    // The buddy makes the label's mnemonic work: Alt+Y moves the keyboard to this box, as Alt+T
    // does for the rows.
    ColumnsLabel->setBuddy(ColumnsBox);
    RowsLabel = new QLabel(QStringLiteral("縦の席数(&T)"), this);
    RowsLabel->setGeometry(Platform::TwipsRect(480, 1140, 1500, 330));
    RowsLabel->setFont(uiFont(11.25));
    RowsBox = sideBox(this, Room::MinRows, Room::MaxRows, room.Rows(), QRect(2040, 1110, 900, 360));
    RowsLabel->setBuddy(RowsBox);
    // This range text and the one for the rows are fixed words, while the boxes take their limits
    // from Room; a change of those limits must be made here too.
    auto* across = new QLabel(QStringLiteral("（1～8）"), this);
    across->setGeometry(Platform::TwipsRect(3060, 660, 1300, 330));
    across->setFont(uiFont(9));
    auto* deep = new QLabel(QStringLiteral("（1～10）"), this);
    deep->setGeometry(Platform::TwipsRect(3060, 1140, 1300, 330));
    deep->setFont(uiFont(9));
    SeatCount = new QLabel(this);
    SeatCount->setGeometry(Platform::TwipsRect(480, 1620, 3900, 255));
    SeatCount->setFont(uiFont(9));
    // The boxes got their values before the signals were connected, so the first count is written
    // by hand. Both boxes and the SeatCount label must exist by now.
    showSeatCount();
    connect(ColumnsBox, &QSpinBox::valueChanged, this, &ROOMSIZE::showSeatCount);
    connect(RowsBox, &QSpinBox::valueChanged, this, &ROOMSIZE::showSeatCount);

    // OK, キャンセル and ヘルプ in a row along the bottom.
    const auto button = [this](const QString& caption, int index, void (ROOMSIZE::*clicked)()) {
        auto* made = new QPushButton(caption, this);
        // Lefts are 300, 1710 and 3120 twips; the last button ends at 4420, inside the 4710 wide
        // dialog.
        made->setGeometry(Platform::TwipsRect(300 + 1410 * index, 2160, 1300, 330));
        made->setFont(uiFont(9));
        // Push buttons in a QDialog are auto-default, and would take over the default mark when
        // focused; switched off, it stays on OK.
        made->setAutoDefault(false);
        connect(made, &QPushButton::clicked, this, clicked);
        return made;
    };
    OkButton = button(QStringLiteral("OK"), 0, &ROOMSIZE::Ok_Click);
    CancelButton = button(QStringLiteral("キャンセル"), 1, &ROOMSIZE::Cancel_Click);
    HelpButton = button(QStringLiteral("ヘルプ"), 2, &ROOMSIZE::Help_Click);
    OkButton->setDefault(true);
    ColumnsBox->setFocus();
}

Room ROOMSIZE::ChosenRoom() const
{
    // Room::Sized may give no room for a pair of sides; a default Room then stands in, so callers
    // get a usable one.
    return Room::Sized(ColumnsBox->value(), RowsBox->value()).value_or(Room());
}

void ROOMSIZE::showSeatCount()
{
    SeatCount->setText(QStringLiteral("席の数：%1席（次に開く名簿・新しく作る名簿から）")
                           .arg(ChosenRoom().SeatCount()));
}

void ROOMSIZE::Ok_Click()
{
    SaveRoomSetting(ChosenRoom());
    accept();
}

void ROOMSIZE::Cancel_Click()
{
    reject();
}

void ROOMSIZE::Help_Click()
{
    HtmlHelp(this, Module1::HelpFileName, HH_HELP_CONTEXT, RoomSizeHelpContext);
}

void ROOMSIZE::keyPressEvent(QKeyEvent* event)
{
    // Arrives here when the focused child has not used the key itself. Escape and both Enter keys
    // go through the click handlers, so keyboard and mouse take the same path.
    if (event->key() == Qt::Key_Escape) {
        Cancel_Click();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Ok_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}
