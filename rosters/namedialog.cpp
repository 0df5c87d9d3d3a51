/*
 * Gives the copy and rename dialogs their look and decides how they may end. The NameDialog
 * constructor sets up the window first; a derived constructor then adds captions, boxes and
 * buttons with the NameDialogLook functions, which rely on the size already being fixed. Enter,
 * Esc and window closes are stopped in the event handlers and in the empty reject(), so exec()
 * returns through done(). Finish calls it after a successful OK, and the derived classes call it
 * for their cancel button.
 */
#include "rosters/namedialog.h"

#include "core/rosters/filemanage.h"
#include "mainwindow/poronami.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/forms.h"
#include "platform/twips.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <climits>

namespace NameDialogLook {

namespace {

// Works on its own copy of the palette, so the caller has to set the result on the widget; calls
// can be chained to change several roles. The colour goes into all three groups, or it would
// change when the window loses activation or is disabled.
QPalette withColors(QPalette palette, QPalette::ColorRole role, quint32 bgr)
{
    palette.setColor(QPalette::Active, role, Platform::FromBgr(bgr));
    palette.setColor(QPalette::Inactive, role, Platform::FromBgr(bgr));
    palette.setColor(QPalette::Disabled, role, Platform::FromBgr(bgr));
    return palette;
}

} // namespace

void SetUpWindow(QDialog* dialog, const QString& title)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog->setWindowTitle(title);
    dialog->setModal(true);
    dialog->setAutoFillBackground(true);
    dialog->setPalette(withColors(dialog->palette(), QPalette::Window, 0x808080));
    dialog->setFixedSize(Platform::TwipsSize(5010, 2220));
    // Centred on the screen, not over the owner: an explicit position keeps Qt from moving it.
    QScreen* screen = dialog->parentWidget() ? dialog->parentWidget()->screen()
                                             : QGuiApplication::primaryScreen();
    // With no screen the dialog is left where Qt puts it. Otherwise the top left corner is the
    // centre less half the size: centre (959, 519) and a dialog of 334 x 148 pixels give (792,
    // 445).
    if (screen) {
        const QRect area = screen->availableGeometry();
        dialog->move(area.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
    }
}

QLabel* Caption(QDialog* dialog, const QString& text, quint32 bgr, const QRect& rect)
{
    auto* label = new QLabel(text, dialog);
    label->setGeometry(rect);
    // A stand-in font wider than the one asked for is made smaller until the caption fits
    // the part of the dialog it can show in.
    QFont font = Platform::UiFont(QStringLiteral("MS UI Gothic"), 11.25);
    // The rectangle may reach past the dialog's right edge. The copy dialog's first caption starts
    // at 120 twips and is 5175 wide, but the dialog is 5010 wide, so only 4890 count.
    const int room = std::min(rect.width(), dialog->width() - rect.left());
    // Shrinking goes one pixel at a time and stops at 8 even if the text is still too wide, so the
    // caption stays readable and the loop ends.
    while (font.pixelSize() > 8 && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPixelSize(font.pixelSize() - 1);
    label->setFont(font);
    label->setPalette(withColors(label->palette(), QPalette::WindowText, bgr));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QLabel* NameBox(QDialog* dialog, const QRect& rect)
{
    auto* label = new QLabel(dialog);
    label->setTextFormat(Qt::PlainText); // a file name, never markup
    label->setGeometry(rect);
    label->setFont(Platform::UiFont(QStringLiteral("ＭＳ ゴシック"), 12));
    QPalette palette = withColors(label->palette(), QPalette::Window, 0x404040);
    label->setPalette(withColors(palette, QPalette::WindowText, 0x80FFFF));
    // Without this a label does not paint its Window colour, and the dialog's grey would show
    // through.
    label->setAutoFillBackground(true);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setLineWidth(1);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QLineEdit* NameEdit(QDialog* dialog, const QRect& rect)
{
    auto* edit = new QLineEdit(dialog);
    edit->setGeometry(rect);
    edit->setFont(Platform::UiFont(QStringLiteral("ＭＳ ゴシック"), 12));
    QPalette palette = withColors(edit->palette(), QPalette::Base, 0x404040);
    edit->setPalette(withColors(palette, QPalette::Text, 0x00FFFF));
    // QLineEdit would otherwise cut the text at 32767 characters.
    edit->setMaxLength(INT_MAX);
    // The dialog is not shown yet; Qt remembers the choice and gives the box the focus when the
    // window becomes active.
    edit->setFocus();
    return edit;
}

std::array<QPushButton*, 3> Buttons(QDialog* dialog, QLineEdit* first)
{
    const std::array<QString, 3> captions = {QStringLiteral("OK"), QStringLiteral("キャンセル"),
                                             QStringLiteral("ヘルプ")};
    const std::array<QString, 3> tips = {QStringLiteral(" OK "), QStringLiteral(" キャンセル "),
                                         QStringLiteral(" ヘルプ ")};
    // In twips, spaced for a width of 1300: the first button ends at 1745 and the next starts at
    // 1855, a gap of 110. The last ends at 4565, which leaves 445 of the 5010 on the right, as on
    // the left.
    const std::array<int, 3> lefts = {445, 1855, 3265};
    std::array<QPushButton*, 3> buttons{};
    QWidget* previous = first;
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(captions[i], dialog);
        button->setGeometry(Platform::TwipsRect(lefts[i], 1770, 1300, 300));
        button->setFont(Platform::UiFont(QStringLiteral("MS UI Gothic"), 9));
        button->setToolTip(tips[i]);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then
        // press the focused one.
        button->setAutoDefault(false);
        button->setDefault(false);
        QWidget::setTabOrder(previous, button);
        previous = button;
        // The place in the array is the index that Command1_Click receives, so the order here and
        // its cases have to agree.
        buttons[i] = button;
    }
    return buttons;
}

bool SwallowedKey(const QKeyEvent* event)
{
    const int key = event->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

} // namespace NameDialogLook

// If there is no main window to fall back on either, the parent stays null and SetUpWindow centres
// on the primary screen.
NameDialog::NameDialog(QWidget* parent, const QString& title)
    : QDialog(parent ? parent : static_cast<QWidget*>(Forms::IfLoaded<PORONAMI>()))
{
    NameDialogLook::SetUpWindow(this, title);
}

void NameDialog::Finish(const FileManage::Outcome& outcome, QLineEdit* name, const QString& failure,
                        const QString& failureTitle, const QString& success,
                        const QString& successTitle)
{
    using namespace Platform;
    if (!outcome.ok) {
        // The dialog stays open so that another name can be typed.
        MsgBox(failure + QLatin1Char('\r') + outcome.reason, MsgButtons::Ok, MsgIcon::Stop,
               failureTitle, this);
        // The click on OK may have moved the focus to the button; selecting the old name lets
        // typing replace it.
        name->setFocus();
        name->selectAll();
        return;
    }
    MsgBox(success, MsgButtons::Ok, MsgIcon::Information, successTitle, this);
    done(QDialog::Accepted);
}

// QDialog would answer Enter by clicking a default button and Esc by calling reject(). Accepting
// these keys here keeps them from it; other keys go on as usual.
void NameDialog::keyPressEvent(QKeyEvent* event)
{
    if (NameDialogLook::SwallowedKey(event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void NameDialog::closeEvent(QCloseEvent* event)
{
    // No close box: only the buttons close the dialog.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    // A close() from the program itself comes here. QDialog calls reject() for it and, as the
    // dialog is still visible afterwards, ignores the close.
    QDialog::closeEvent(event);
}

// Empty on purpose: QDialog's version would hide the dialog and end exec(). Code that means to
// cancel has to call done(QDialog::Rejected).
void NameDialog::reject() {}
