/*
 * Lets the user pick one of three colour schemes for the main window. The constructor ticks the
 * stored scheme, and the three push buttons report to Command1_Click by their index. OK applies
 * the choice, stores it in the shared state and in the settings, has a loaded main window redraw,
 * and then unloads the dialog; cancelling unloads it with no change. Scheme numbers run from 1 to
 * 3 while the arrays run from 0 to 2, so the code converts between them in both directions.
 */
#include "mainwindow/sel_mcl.h"

#include "core/module1.h"
#include "info/htmlhelp.h"
#include "mainwindow/poronami.h"
#include "platform/colors.h"
#include "platform/fonts.h"
#include "platform/forms.h"
#include "platform/twips.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

using Module1::state;

namespace {

// Changes the text colour alone and keeps the rest of the widget's palette. The number is laid out
// blue, green, red: 0x00FFFF has full green and red, which makes yellow.
void setTextColor(QWidget* widget, quint32 bgr)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, Platform::FromBgr(bgr));
    widget->setPalette(pal);
}

} // namespace

SEL_MCL::SEL_MCL()
    : QWidget(Forms::IfLoaded<PORONAMI>(),
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("メイン画面の背景の選択"));
    setFixedSize(Platform::TwipsSize(4980, 2190));
    QPalette grey = palette();
    grey.setColor(QPalette::Window, Platform::FromBgr(0x808080));
    setPalette(grey);
    setAutoFillBackground(true);

    Label1 =
        new QLabel(QStringLiteral("メイン画面の背景を選択して、OKボタンを押して下さい。"), this);
    Label1->setFont(Platform::UiFont(QStringLiteral("MS UI Gothic"), 11.25));
    setTextColor(Label1, 0x00FFFF);
    Label1->move(Platform::TwipsPoint(75, 210));
    Label1->adjustSize();
    // A stand-in font wider than the original must not cut the sentence off at the right
    // edge: step its size down until it fits.
    QFont font = Label1->font();
    // The label must leave the same margin on the right as on the left: with x at 5 in a window
    // 300 wide, it may be up to 290 wide. Its size has to be adjusted after each font change, or
    // the test would read the old width. The loop gives up at 9 pixels, even if the text is still
    // too wide.
    while (Label1->x() + Label1->width() > width() - Label1->x() && font.pixelSize() > 9) {
        font.setPixelSize(font.pixelSize() - 1);
        Label1->setFont(font);
        Label1->adjustSize();
    }

    const std::array<int, 3> optionTops = {600, 960, 1320};
    for (std::size_t i = 0; i < Option1.size(); ++i) {
        // The captions are taken in order, so the scheme list needs at least three entries, with
        // scheme 1 first.
        auto* option = new QRadioButton(Module1::Schemes()[i].caption, this);
        option->setFont(Platform::UiFont(QStringLiteral("ＭＳ Ｐゴシック"), 11.25));
        setTextColor(option, 0x80FFFF);
        option->move(Platform::TwipsPoint(1890, optionTops[i]));
        option->adjustSize();
        Option1[i] = option;
    }

    const std::array<QString, 3> captions = {QStringLiteral("OK"), QStringLiteral("キャンセル"),
                                             QStringLiteral("ヘルプ")};
    const std::array<QString, 3> tooltips = {QStringLiteral(" OK "), QStringLiteral(" キャンセル "),
                                             QStringLiteral(" ヘルプ ")};
    const std::array<int, 3> lefts = {445, 1855, 3265};
    for (std::size_t i = 0; i < Command1.size(); ++i) {
        auto* button = new QPushButton(captions[i], this);
        button->setFont(Platform::UiFont(QStringLiteral("MS UI Gothic"), 9));
        button->setToolTip(tooltips[i]);
        button->setGeometry(Platform::TwipsRect(lefts[i], 1770, 1300, 300));
        // The lambda keeps its own copy of the index, since the loop variable is gone by the time
        // a button is clicked.
        const int index = int(i);
        connect(button, &QPushButton::clicked, this, [this, index] { Command1_Click(index); });
        Command1[i] = button;
    }

    // The stored scheme; a value other than 1..3 (an edited store) selects the first.
    bool ok = false;
    const int scheme = state.OptMColor.trimmed().toInt(&ok);
    // " 2 " is trimmed to 2 and selects index 1; an empty text, a word or 7 selects index 0.
    const std::size_t selected = ok && scheme >= 1 && scheme <= 3 ? std::size_t(scheme - 1) : 0;
    // Radio buttons with the same parent exclude one another, so ticking one here means that
    // exactly one is ticked from now on.
    Option1[selected]->setChecked(true);

    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void SEL_MCL::Command1_Click(int index)
{
    switch (index) {
    case 0: {
        // Scheme 3 is the answer when neither of the first two buttons is ticked, so the third
        // needs no test.
        int scheme = 3;
        if (Option1[0]->isChecked())
            scheme = 1;
        else if (Option1[1]->isChecked())
            scheme = 2;
        // Applied before the main window is told to redraw below, so that it draws with the new
        // scheme.
        Module1::ApplyScheme(scheme);
        state.OptMColor = QString::number(scheme);
        Module1::SaveSetting(QStringLiteral("OptMColor"), state.OptMColor);
        // The main window shows the new scheme at once, logo and gradient alike.
        if (PORONAMI* main = Forms::IfLoaded<PORONAMI>()) {
            main->ApplyLogoColors();
            main->ClientArea->update();
        }
        // Kept as the last step: nothing after it touches the dialog or its members.
        Forms::Unload<SEL_MCL>();
        break;
    }
    case 1:
        Forms::Unload<SEL_MCL>();
        break;
    case 2:
        // Help leaves the dialog open and the choice as it is.
        HtmlHelp(this, Module1::HelpFileName, HH_HELP_CONTEXT, 10044);
        break;
    default:
        break;
    }
}

// A spontaneous close event comes from the window system, for instance from Alt+F4, and is
// refused. A close made by the program itself is not spontaneous and goes through.
void SEL_MCL::closeEvent(QCloseEvent* event)
{
    // No close box: the dialog closes only through its buttons.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
