#include "platform/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QToolBar>

namespace Platform {

namespace {

const char* const kHeardChoices = "heardChoices";

// A combo box of fixed choices as a screen reader meets it: its name is its accessible name,
// its value and its text the choice it shows. The text counts as selected as a whole, so that
// Orca speaks a new choice when it is told as text put in.
class ChoiceBoxInterface : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ChoiceBoxInterface(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return shown();
        const QString text = QAccessibleWidget::text(kind);
        return kind == QAccessible::Name && text.isEmpty() ? shown() : text;
    }

    void* interface_cast(QAccessible::InterfaceType kind) override
    {
        if (kind == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(kind);
    }

    QStringList actionNames() const override
    {
        return QAccessibleWidget::actionNames() << showMenuAction();
    }

    void doAction(const QString& action) override
    {
        if (action == showMenuAction())
            box()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

    // The text: the choice shown, read only, selected as a whole.
    QString text(int start, int end) const override { return shown().mid(start, end - start); }
    int characterCount() const override { return int(shown().size()); }
    int selectionCount() const override { return shown().isEmpty() ? 0 : 1; }
    void selection(int index, int* start, int* end) const override
    {
        *start = 0;
        *end = index == 0 ? characterCount() : 0;
    }
    int cursorPosition() const override { return 0; }
    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    void setCursorPosition(int) override {}
    void scrollToSubstring(int, int) override {}

private:
    QComboBox* box() const { return static_cast<QComboBox*>(object()); }
    QString shown() const { return box()->currentText(); }
};

QAccessibleInterface* choiceBoxFactory(const QString&, QObject* object)
{
    auto* box = qobject_cast<QComboBox*>(object);
    if (box && box->property(kHeardChoices).toBool())
        return new ChoiceBoxInterface(box);
    return nullptr;
}

// A list that tells its chosen line as the focus only while it has the focus.
class ListFilledByControls : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        if (hasFocus())
            QListWidget::currentChanged(current, previous);
        else
            QAbstractItemView::currentChanged(current, previous);
    }
};

} // namespace

void NameToolbarButtons(QToolBar* bar)
{
    for (QAction* action : bar->actions()) {
        if (action->isSeparator())
            continue;
        if (QWidget* button = bar->widgetForAction(action))
            button->setAccessibleName(action->toolTip().trimmed());
    }
}

void ShowName(QLabel* label, const QString& name)
{
    label->setText(name);
    label->setAccessibleName(name);
}

void NameBySeatCaption(QWidget* seat, QLabel* caption)
{
    seat->setAccessibleName(caption->text());
    caption->setBuddy(seat);
}

void HearChoices(QComboBox* box)
{
    // Installed once, after the application's own factories, so that it is asked first.
    static const bool installed = [] {
        QAccessible::installFactory(choiceBoxFactory);
        return true;
    }();
    Q_UNUSED(installed)
    box->setProperty(kHeardChoices, true);
    // An interface made while the box was being filled is dropped for this one.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(box);
    if (made && !dynamic_cast<ChoiceBoxInterface*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    QObject::connect(box, &QComboBox::currentIndexChanged, box, [box] {
        QAccessibleTextInsertEvent said(box, 0, box->currentText());
        QAccessible::updateAccessibility(&said);
    });
}

QListWidget* NewListFilledByControls(QWidget* parent)
{
    return new ListFilledByControls(parent);
}

void EnableCommand(QAction* command, bool enabled)
{
    if (command->isEnabled() == enabled)
        return;
    command->setEnabled(enabled);
    // The command's interface exists once a screen reader has asked about it.
    if (QAccessibleInterface* item = QAccessible::queryAccessibleInterface(command)) {
        QAccessible::State changed;
        changed.disabled = true;
        QAccessibleStateChangeEvent told(item, changed);
        QAccessible::updateAccessibility(&told);
    }
}

} // namespace Platform
