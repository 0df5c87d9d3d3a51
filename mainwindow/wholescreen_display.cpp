/*
 * Builds the submenu that picks a screen and keeps it in step with the screens attached. The
 * choice is held as text: empty for the automatic choice, otherwise the screen's number counted
 * from 1. The items are made afresh at each opening from the current screen list and the shared
 * state, and picking one writes both the state and the setting. Screens coming and going change
 * just the visibility of the submenu's entry.
 */
#include "mainwindow/wholescreen_display.h"

#include "core/module1.h"

#include <QActionGroup>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

namespace {

// One item per screen, rebuilt each time the submenu opens, the stored choice ticked.
void fillChoices(QMenu* menu)
{
    using Module1::state;
    menu->clear();
    auto* group = new QActionGroup(menu);
    const auto choice = [menu, group](const QString& text, const QString& value) {
        QAction* item = menu->addAction(text);
        item->setCheckable(true);
        item->setActionGroup(group);
        item->setChecked(state.OptFullScreenDisplay == value);
        // triggered fires when the user picks the item, not on setChecked, so ticking items while
        // filling the menu stores nothing.
        QObject::connect(item, &QAction::triggered, menu, [value] {
            state.OptFullScreenDisplay = value;
            Module1::SaveSetting(QStringLiteral("OptFullScreenDisplay"), value);
        });
        return item;
    };
    QAction* automatic = choice(QStringLiteral("メイン画面のない画面(&A)"), QString());
    const QList<QScreen*> screens = QGuiApplication::screens();
    bool chosenThere = false;
    // The second screen, at 1920 by 1080, reads "画面 2 （1920 × 1080）" with 2 as its mnemonic, and
    // stores "2".
    for (int n = 1; n <= screens.size(); ++n) {
        const QScreen* screen = screens.at(n - 1);
        const QSize size = screen->size();
        QAction* item = choice(
            QStringLiteral("画面 &%1 （%2 × %3）").arg(n).arg(size.width()).arg(size.height()),
            QString::number(n));
        // With "3" stored and two screens attached, no item matches and the automatic one is
        // ticked below. The stored "3" stays, so it counts again once a third screen is back.
        chosenThere = chosenThere || item->isChecked();
    }
    // A stored screen that is not there now: the automatic choice holds.
    if (!chosenThere)
        automatic->setChecked(true);
}

} // namespace

QAction* AddWholeScreenDisplayMenu(QMenu* option)
{
    QMenu* menu = option->addMenu(QStringLiteral("大きく表示する画面(&D)"));
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { fillChoices(menu); });
    fillChoices(menu);
    QAction* action = menu->menuAction();
    const auto showWhenTwo = [action] {
        action->setVisible(QGuiApplication::screens().size() > 1);
    };
    showWhenTwo();
    auto* app = qobject_cast<QGuiApplication*>(QGuiApplication::instance());
    // The action is the context object, so the connection ends when the action is destroyed.
    QObject::connect(app, &QGuiApplication::screenAdded, action, showWhenTwo);
    QObject::connect(app, &QGuiApplication::screenRemoved, action, showWhenTwo);
    return action;
}
