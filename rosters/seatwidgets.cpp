#include "rosters/seatwidgets.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionFrame>

#include "platform/accessibility.h"
#include "platform/fonts.h"
#include "platform/inputmethod.h"
#include "platform/twips.h"
#include "platform/windowplace.h"

#include <QAction>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLibrary>
#include <QLocale>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>
#include <cmath>

#if defined(Q_OS_WIN)
#include <windows.h>
#elif QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#endif

// Keeps what the user types or pastes within the limit: an edit may not make a text longer
// than the limit, and of a longer insertion only what fits is kept. Texts set by the program
// are not validated, so they stay whole.
class NameField::TypingLimitValidator : public QValidator {
public:
    explicit TypingLimitValidator(NameField* field) : QValidator(field), m_field(field) {}

    State validate(QString& input, int& pos) const override
    {
        const QString& before = m_field->m_current;
        if (m_field->m_setByProgram || input.size() <= TypingLimit || input.size() <= before.size())
            return Acceptable;
        qsizetype prefix = 0;
        while (prefix < before.size() && prefix < input.size() && before[prefix] == input[prefix])
            ++prefix;
        qsizetype suffix = 0;
        while (suffix < before.size() - prefix && suffix < input.size() - prefix &&
               before[before.size() - 1 - suffix] == input[input.size() - 1 - suffix])
            ++suffix;
        const QString inserted = input.mid(prefix, input.size() - prefix - suffix);
        const qsizetype room = qMax<qsizetype>(0, TypingLimit - (prefix + suffix));
        if (room == 0)
            return Invalid;
        input = before.left(prefix) + inserted.left(room) + before.right(suffix);
        pos = int(prefix + room);
        return Acceptable;
    }

private:
    NameField* m_field;
};

NameField::NameField(QWidget* parent) : QLineEdit(parent)
{
    // QLineEdit's own maximum length would also cut texts put in by the program.
    setMaxLength(32767);
    setValidator(new TypingLimitValidator(this));
    setAttribute(Qt::WA_InputMethodEnabled);
    setInputMethodHints(Qt::ImhNone);
    m_nameFont = font();
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_current = text;
        fitText();
    });
}

void NameField::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange && !m_fitting) {
        m_nameFont = font();
        fitText();
    }
    QLineEdit::changeEvent(event);
}

void NameField::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    fitText();
}

void NameField::fitText()
{
    // The width the field lays its text out in: inside the frame and the text margins, less
    // the line edit's own margin of 2 pixels each side and the cursor.
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                               .marginsRemoved(textMargins());
    const int width = contents.width() - 2 * 2 - 1;
    const QFont fitted = Platform::FontToFit(m_nameFont, text(), width);
    if (fitted == font())
        return;
    m_fitting = true;
    setFont(fitted);
    m_fitting = false;
}

QVariant NameField::inputMethodQuery(Qt::InputMethodQuery query) const
{
    return inputMethodQuery(query, QVariant());
}

QVariant NameField::inputMethodQuery(Qt::InputMethodQuery query, QVariant argument) const
{
    switch (query) {
    case Qt::ImMaximumTextLength:
        return TypingLimit;
    case Qt::ImPreferredLanguage:
        return QLocale(QLocale::Japanese, QLocale::Japan);
    default:
        return QLineEdit::inputMethodQuery(query, argument);
    }
}

void NameField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Back from the field's context menu the method stays as the user set it.
    if (event->reason() != Qt::PopupFocusReason)
        Platform::SwitchInputMethodOn(this);
}

bool NameField::pastedAsLines()
{
    if (!pasteSeveralLines || isReadOnly())
        return false;
    const QString text = QGuiApplication::clipboard()->text();
    QString lines = text;
    while (lines.endsWith(QLatin1Char('\n')) || lines.endsWith(QLatin1Char('\r')))
        lines.chop(1);
    if (!lines.contains(QLatin1Char('\n')) && !lines.contains(QLatin1Char('\r')))
        return false;
    pasteSeveralLines(text);
    return true;
}

void NameField::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste) && pastedAsLines()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void NameField::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's paste (named so by newer Qt, and shown with its key by every Qt) takes the
    // same way as Ctrl+V.
    const QString pasteKey =
        QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* action : menu->actions()) {
        if (action->objectName() != QLatin1String("edit-paste") &&
            !action->text().endsWith(pasteKey))
            continue;
        disconnect(action, &QAction::triggered, this, nullptr);
        connect(action, &QAction::triggered, this, [this] {
            if (!pastedAsLines())
                paste();
        });
    }
    menu->popup(event->globalPos());
}

void NameField::setText(const QString& text)
{
    m_setByProgram = true;
    QLineEdit::setText(text);
    m_setByProgram = false;
    // A name longer than the field shows from its beginning.
    setCursorPosition(0);
}

std::optional<bool> QueryCapsLock()
{
#if defined(Q_OS_WIN)
    return (GetKeyState(VK_CAPITAL) & 1) != 0;
#elif QT_CONFIG(xcb)
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display())
        return std::nullopt;
    // libX11 is loaded by the xcb platform plugin already; looked up at run time so that the
    // program does not link it.
    using IndicatorState = int (*)(Display*, unsigned int, unsigned int*);
    static const auto query = reinterpret_cast<IndicatorState>(
        QLibrary::resolve(QStringLiteral("X11"), 6, "XkbGetIndicatorState"));
    if (!query)
        return std::nullopt;
    unsigned int state = 0;
    constexpr unsigned int coreKeyboard = 0x0100;
    if (query(x11->display(), coreKeyboard, &state) != 0)
        return std::nullopt;
    return (state & 1u) != 0;
#else
    return std::nullopt;
#endif
}

std::optional<bool> CapsFromKey(const QString& text, bool shift)
{
    if (text.size() != 1)
        return std::nullopt;
    const QChar c = text.front();
    if (c < QLatin1Char('A') || c > QLatin1Char('z') || !c.isLetter())
        return std::nullopt;
    return c.isUpper() != shift;
}

StatusStrip::StatusStrip(QWidget* client, const std::array<int, 5>& widths) : QWidget(client)
{
    // Along the bottom of the client area, as wide as it is (9525 x 6555 in the default room).
    const int height = 300;
    setGeometry(0, client->height() - Platform::Px(height), client->width(), Platform::Px(height));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(212, 208, 200));
    pal.setColor(QPalette::WindowText, Qt::black);
    // A keyboard state that is off shows dimmed.
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
    setPalette(pal);
    int left = 15;
    for (std::size_t i = 0; i < m_panels.size(); ++i) {
        auto* panel = new QLabel(this);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setFont(Platform::UiFont(QStringLiteral("MS UI Gothic"), 8.25));
        panel->setGeometry(Platform::TwipsRect(left, 30, widths[i] - 30, height - 45));
        panel->setIndent(1);
        left += widths[i];
        m_panels[i] = panel;
    }
    m_panels[1]->setText(QStringLiteral("CAPS"));
    m_panels[1]->setAlignment(Qt::AlignCenter);
    m_panels[2]->setText(QStringLiteral("INS"));
    m_panels[2]->setAlignment(Qt::AlignCenter);
    RefreshKeys();
}

void StatusStrip::SetClock(const QString& today, const QString& now)
{
    m_panels[3]->setText(today);
    m_panels[4]->setText(now);
}

void StatusStrip::RefreshKeys(std::optional<bool> fromKeyEvent)
{
    const std::optional<bool> platform = QueryCapsLock();
    if (platform)
        m_caps = *platform;
    else if (fromKeyEvent)
        m_caps = *fromKeyEvent;
    // The text fields always insert, so "INS" is always lit.
    m_panels[1]->setEnabled(m_caps);
    m_panels[2]->setEnabled(true);
}

void StatusStrip::FitWidth(int width)
{
    const int narrower = this->width() - width;
    setGeometry(0, parentWidget()->height() - height(), width, height());
    m_panels[0]->resize(m_panels[0]->width() - narrower, m_panels[0]->height());
    for (std::size_t i = 1; i < m_panels.size(); ++i)
        m_panels[i]->move(m_panels[i]->x() - narrower, m_panels[i]->y());
}

QToolBar* MakeToolStrip(QWidget* client, const QList<ToolButtonSpec>& buttons,
                        QList<QAction*>* actions)
{
    auto* bar = new QToolBar(client);
    bar->setGeometry(0, 0, client->width(), Platform::Px(360));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    bar->setAutoFillBackground(true);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, QColor(212, 208, 200));
    bar->setPalette(pal);
    for (const ToolButtonSpec& spec : buttons) {
        QAction* action = nullptr;
        if (spec.picture.isEmpty()) {
            action = bar->addSeparator();
        } else {
            action = bar->addAction(QIcon(spec.picture), spec.tooltip);
            action->setToolTip(spec.tooltip);
        }
        actions->append(action);
    }
    Platform::NameToolbarButtons(bar);
    return bar;
}

void CentreOnScreen(QWidget* window)
{
    window->adjustSize();
    if (const QScreen* screen = window->screen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

namespace {

// A rectangle scaled about the origin, its edges rounded to whole pixels.
QRect scaled(const QRect& rect, double scale, QPoint offset = QPoint())
{
    const auto edge = [scale](int x) { return int(std::lround(x * scale)); };
    const int left = edge(rect.left());
    const int top = edge(rect.top());
    return QRect(QPoint(left, top) + offset, QSize(edge(rect.left() + rect.width()) - left,
                                                   edge(rect.top() + rect.height()) - top));
}

// Scales the fonts set on the widget and on everything inside it, and the places of what is
// inside it.
void scaleInside(QWidget* widget, double scale)
{
    if (widget->testAttribute(Qt::WA_SetFont)) {
        QFont font = widget->font();
        if (font.pixelSize() > 0)
            font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * scale))));
        else
            font.setPointSizeF(font.pointSizeF() * scale);
        widget->setFont(font);
    }
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow())
            continue;
        child->setGeometry(scaled(child->geometry(), scale));
        scaleInside(child, scale);
    }
}

} // namespace

void SeatScreen::FitOnScreen(QWidget* client, QToolBar* toolbar)
{
    const QSize design = client->size();
    const int top = toolbar->height();
    const int strips = top + StatusBar1->height();
    m_roomScale = Platform::ShrinkToFitScreen(this, design, menuBar()->sizeHint().height(), strips);
    if (m_roomScale >= 1.0) {
        CentreOnScreen(this);
        return;
    }
    const QSize size = Platform::ShrunkClientSize(design, strips, m_roomScale);
    client->setFixedSize(size);
    toolbar->resize(size.width(), top);
    StatusBar1->FitWidth(size.width());
    // Between the strips, the room keeps its top at the toolbar's foot.
    const QPoint offset(0, top - int(std::lround(top * m_roomScale)));
    for (QWidget* child : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child == toolbar || child == StatusBar1 || child->isWindow())
            continue;
        child->setGeometry(scaled(child->geometry(), m_roomScale, offset));
        scaleInside(child, m_roomScale);
    }
    adjustSize();
    Platform::PlaceWholeOnScreen(this);
}

void SeatScreen::closeEvent(QCloseEvent* event)
{
    // There is no close box; the window manager's close is refused as well.
    if (event->spontaneous())
        event->ignore();
    else
        QMainWindow::closeEvent(event);
}

void SeatScreen::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && StatusBar1)
        StatusBar1->RefreshKeys();
    QMainWindow::changeEvent(event);
}
