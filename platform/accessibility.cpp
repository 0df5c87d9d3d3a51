#include "platform/accessibility.h"

#include <QAction>
#include <QLabel>
#include <QToolBar>

namespace Platform {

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

} // namespace Platform
