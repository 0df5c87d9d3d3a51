#include "results/nopline.h"

#include "core/classmodel.h"
#include "core/module1.h"
#include "info/htmlhelp.h"
#include "platform/colors.h"
#include "platform/fonts.h"
#include "platform/forms.h"
#include "platform/twips.h"
#include "platform/windowplace.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

namespace {

struct Place {
    QString caption;
    int left;
    int top;
};

// Check1[k] is seat row k + 2. The rows stand in columns of three from the right, the row
// nearest the desk at the bottom: in the default room the left column holds rows 7, 6, 5,
// the right one 4, 3, 2. Rows 8..10 of a deeper room make a third column on the left.
constexpr int kColumnPitch = 2030;

int checkColumns(const Room& room)
{
    return std::max(2, (room.Rows() - 2) / 3 + 1);
}

// How much wider than the default the dialog is.
int extraWidth(const Room& room)
{
    return (checkColumns(room) - 2) * kColumnPitch;
}

// A row read left to right: "No. 8  ～ No. 5", "No.12 ～ No. 9".
QString rowCaption(const Room& room, int row)
{
    const int left = room.LeftmostSeatOfRow(row);
    const int right = room.RightmostSeatOfRow(row);
    const QString first = left < 10 ? QStringLiteral(" %1 ").arg(left) : QString::number(left);
    return QStringLiteral("No.%1 ～ No.%2").arg(first).arg(right, 2, 10, QLatin1Char(' '));
}

Place checkPlace(const Room& room, int row)
{
    const int column = (row - 2) / 3; // 0 = rightmost
    const int rightmost = 2640 + extraWidth(room);
    return {rowCaption(room, row), rightmost - column * kColumnPitch, 1260 - ((row - 2) % 3) * 360};
}

const std::array<Place, 3> kButtons = {{
    {QStringLiteral("OK"), 445, 1770},
    {QStringLiteral("キャンセル"), 1855, 1770},
    {QStringLiteral("ヘルプ"), 3265, 1770},
}};

// The font at its size, made smaller where a substitute face would not fit the caption
// into its place (the faces standing in for the Windows ones run wider).
QFont fitted(QFont font, const QString& text, int width)
{
    while (font.pixelSize() > 8 && QFontMetrics(font).horizontalAdvance(text) > width)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

} // namespace

NOPLINE::NOPLINE(QWidget* parent, std::optional<Room> shown)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    m_room = shown.value_or(TheClass().room());
    const Room& room = m_room;
    const int extra = extraWidth(room);
    setWindowTitle(QStringLiteral("非印刷行の設定"));
    setModal(false);
    setFixedSize(Platform::TwipsSize(5010 + extra, 2220));
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(grey);
    setAutoFillBackground(true);

    Label1 = new QLabel(QStringLiteral("非印刷行にチェックして、OKボタンを押して下さい。"), this);
    Label1->setGeometry(Platform::TwipsRect(330 + extra / 2, 210, 4425, 255));
    Label1->setFont(fitted(Platform::UiFont(QStringLiteral("MS UI Gothic"), 11.25), Label1->text(),
                           Label1->width()));
    QPalette yellow = Label1->palette();
    yellow.setColor(QPalette::WindowText, QColor(255, 255, 0));
    Label1->setPalette(yellow);

    for (int row = 2; row <= room.Rows(); ++row) {
        const Place place = checkPlace(room, row);
        const auto k = std::size_t(row - 2);
        auto* box = new QCheckBox(place.caption, this);
        box->setGeometry(Platform::TwipsRect(place.left, place.top, 1815, 345));
        const int indicator =
            box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
            box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
        box->setFont(fitted(Platform::UiFont(QStringLiteral("ＭＳ Ｐゴシック"), 11.25),
                            place.caption, box->width() - indicator - 2));
        QPalette p = box->palette();
        p.setColor(QPalette::Window, QColor(128, 128, 128));
        p.setColor(QPalette::WindowText, QColor(255, 255, 128));
        box->setPalette(p);
        box->setChecked(Module1::state.OptLine[k + 2] == QLatin1String("1"));
        Check1.push_back(box);
    }

    for (std::size_t k = 0; k < Command1.size(); ++k) {
        auto* button = new QPushButton(kButtons[k].caption, this);
        button->setGeometry(
            Platform::TwipsRect(kButtons[k].left + extra / 2, kButtons[k].top, 1300, 300));
        button->setFont(Platform::UiFont(QStringLiteral("MS UI Gothic"), 9));
        button->setToolTip(QLatin1Char(' ') + kButtons[k].caption + QLatin1Char(' '));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, k] { Command1_Click(int(k)); });
        Command1[k] = button;
    }

    Platform::CentreOnPrimaryScreen(this);
}

void NOPLINE::Command1_Click(int index)
{
    switch (index) {
    case 0: // OK: every row shown is written, changed or not
        for (std::size_t k = 0; k < Check1.size(); ++k) {
            const QString value =
                Check1[k]->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
            Module1::state.OptLine[k + 2] = value;
            Module1::SaveSetting(QStringLiteral("OptLine_%1").arg(k + 2), value);
        }
        Forms::Unload<NOPLINE>();
        break;
    case 1:
        Forms::Unload<NOPLINE>();
        break;
    case 2:
        HtmlHelp(this, Module1::HelpFileName, HH_HELP_CONTEXT, 10023);
        break;
    default:
        break;
    }
}

void NOPLINE::closeEvent(QCloseEvent* event)
{
    // No close box: the dialog is left through OK or キャンセル.
    event->ignore();
}

void NOPLINE::keyPressEvent(QKeyEvent* event)
{
    // Escape would reject the dialog behind the buttons' back: treat it as キャンセル.
    if (event->key() == Qt::Key_Escape) {
        Command1_Click(1);
        return;
    }
    QDialog::keyPressEvent(event);
}
