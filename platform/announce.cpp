/*
 * Speaks a sentence through a tiny hidden-away label that screen readers see as a notification.
 * Each area gets one such label as a direct child, made at the first sentence and reused
 * afterwards. A property on the label tells the accessibility factory which widgets to treat this
 * way.
 */
#include "platform/announce.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QVariant>
#include <QWidget>

namespace Platform {

namespace {

const char* const kAnnouncer = "announcer";

// The window's announcer: a notification, which Orca speaks each time it is shown.
class AnnouncerInterface : public QAccessibleWidget {
public:
    explicit AnnouncerInterface(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Notification)
    {
    }
};

// Returning null leaves other objects to the remaining factories.
QAccessibleInterface* announcerFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget && widget->property(kAnnouncer).toBool())
        return new AnnouncerInterface(widget);
    return nullptr;
}

QLabel* announcerOf(QWidget* window)
{
    for (QLabel* label : window->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->property(kAnnouncer).toBool())
            return label;
    static const bool installed = [] {
        QAccessible::installFactory(announcerFactory);
        return true;
    }();
    Q_UNUSED(installed)
    auto* label = new QLabel(window);
    // Set before the label is first shown, because the factory recognises it by this property.
    label->setProperty(kAnnouncer, true);
    // A point in the corner, under everything else: heard, not seen.
    label->setGeometry(0, 0, 1, 1);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->lower();
    return label;
}

} // namespace

void Announce(QWidget* widget, const QString& text)
{
    widget->setAccessibleDescription(text);
    // A widget without a parent carries the notification itself.
    Say(widget->parentWidget() ? widget->parentWidget() : widget, text);
}

void Say(QWidget* area, const QString& text)
{
    QLabel* announcer = announcerOf(area);
    // Hiding first makes the show below a real appearance, even when the same sentence is said
    // twice. The name is set in between, so the words are in place when the label appears.
    announcer->hide();
    announcer->setAccessibleName(text);
    announcer->show();
    announcer->lower();
}

} // namespace Platform
