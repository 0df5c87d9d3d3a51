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

ROOMSIZE::ROOMSIZE(QWidget* parent)
    : QDialog(parent ? parent : Forms::IfLoaded<PORONAMI>(),
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("教室の広さ"));
    setModal(true);
    setFixedSize(Platform::TwipsSize(4710, 2700));

    Label1 = new QLabel(QStringLiteral("教室の席の並びを入力して、OKボタンを押して下さい。"), this);
    Label1->setGeometry(Platform::TwipsRect(240, 180, 4230, 255));
    Label1->setFont(uiFont(9));
    Label1->setWordWrap(true);

    const Room room = LoadRoomSetting();
    Label2 = new QLabel(QStringLiteral("横の席数(&Y)"), this);
    Label2->setGeometry(Platform::TwipsRect(480, 660, 1500, 330));
    Label2->setFont(uiFont(11.25));
    Spin1 = sideBox(this, Room::MinColumns, Room::MaxColumns, room.Columns(),
                    QRect(2040, 630, 900, 360));
    Label2->setBuddy(Spin1);
    Label3 = new QLabel(QStringLiteral("縦の席数(&T)"), this);
    Label3->setGeometry(Platform::TwipsRect(480, 1140, 1500, 330));
    Label3->setFont(uiFont(11.25));
    Spin2 = sideBox(this, Room::MinRows, Room::MaxRows, room.Rows(), QRect(2040, 1110, 900, 360));
    Label3->setBuddy(Spin2);
    auto* across = new QLabel(QStringLiteral("（1～8）"), this);
    across->setGeometry(Platform::TwipsRect(3060, 660, 1300, 330));
    across->setFont(uiFont(9));
    auto* deep = new QLabel(QStringLiteral("（1～10）"), this);
    deep->setGeometry(Platform::TwipsRect(3060, 1140, 1300, 330));
    deep->setFont(uiFont(9));
    Label4 = new QLabel(this);
    Label4->setGeometry(Platform::TwipsRect(480, 1620, 3900, 255));
    Label4->setFont(uiFont(9));
    showSeatCount();
    connect(Spin1, &QSpinBox::valueChanged, this, &ROOMSIZE::showSeatCount);
    connect(Spin2, &QSpinBox::valueChanged, this, &ROOMSIZE::showSeatCount);

    const std::array<QString, 3> captions = {QStringLiteral("OK"), QStringLiteral("キャンセル"),
                                             QStringLiteral("ヘルプ")};
    for (std::size_t k = 0; k < Command1.size(); ++k) {
        auto* button = new QPushButton(captions[k], this);
        button->setGeometry(Platform::TwipsRect(300 + 1410 * int(k), 2160, 1300, 330));
        button->setFont(uiFont(9));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, k] { Command1_Click(int(k)); });
        Command1[k] = button;
    }
    Command1[0]->setDefault(true);
    Spin1->setFocus();
}

Room ROOMSIZE::ChosenRoom() const
{
    return Room::Sized(Spin1->value(), Spin2->value()).value_or(Room());
}

void ROOMSIZE::showSeatCount()
{
    Label4->setText(QStringLiteral("席の数：%1席（次に開く名簿・新しく作る名簿から）")
                        .arg(ChosenRoom().SeatCount()));
}

void ROOMSIZE::Command1_Click(int index)
{
    switch (index) {
    case 0:
        SaveRoomSetting(ChosenRoom());
        accept();
        break;
    case 1:
        reject();
        break;
    case 2:
        HtmlHelp(this, Module1::HelpFileName, HH_HELP_CONTEXT, RoomSizeHelpContext);
        break;
    default:
        break;
    }
}

void ROOMSIZE::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        Command1_Click(1);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Command1_Click(0);
        return;
    }
    QDialog::keyPressEvent(event);
}
