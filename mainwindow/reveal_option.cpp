/*
 * Builds a submenu of three exclusive reveal choices and a motion switch. A user's pick goes
 * through save into the shared state and the stored settings; tick carries the state back to the
 * check marks.
 */
#include "mainwindow/reveal_option.h"

#include "core/module1.h"
#include "core/results/revealorder.h"

#include <QActionGroup>
#include <QMenu>

namespace {

void save(const QString& key, QString& value, const QString& newValue)
{
    value = newValue;
    Module1::SaveSetting(key, value);
}

} // namespace

QMenu* AddRevealMenu(QMenu* option)
{
    using Module1::state;
    using Reveal::Way;
    QMenu* menu = option->addMenu(QStringLiteral("発表のしかた(&H)"));
    auto* ways = new QActionGroup(menu);
    const struct {
        QString text;
        Way way;
    } choices[] = {
        {QStringLiteral("いっせいに(&1)"), Way::AllAtOnce},
        {QStringLiteral("一席ずつ・くじの順(&2)"), Way::SeatBySeatDrawn},
        {QStringLiteral("一席ずつ・No.1 から(&3)"), Way::SeatBySeatFromNumberOne},
    };
    for (const auto& choice : choices) {
        QAction* item = menu->addAction(choice.text);
        item->setCheckable(true);
        item->setActionGroup(ways);
        const Way way = choice.way;
        // Qt emits triggered for a user's choice but not for setChecked, so tick can set the marks
        // without saving again.
        QObject::connect(item, &QAction::triggered, menu, [way] {
            save(QStringLiteral("OptReveal"), state.OptReveal, Reveal::SettingOf(way));
        });
    }
    menu->addSeparator();
    QAction* motion = menu->addAction(QStringLiteral("一席ずつのとき動きをつける(&M)"));
    motion->setCheckable(true);
    QObject::connect(motion, &QAction::triggered, menu, [](bool on) {
        save(QStringLiteral("OptRevealMotion"), state.OptRevealMotion,
             on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    // The ticks follow the settings each time the menu opens.
    const auto tick = [ways, motion] {
        const Way way = Reveal::WayFromSetting(state.OptReveal);
        // The value of Way is the index here, so choices must stay in the enum's order.
        ways->actions().at(int(way))->setChecked(true);
        // Any text other than "0" counts as on.
        motion->setChecked(state.OptRevealMotion != QLatin1String("0"));
        motion->setEnabled(way != Way::AllAtOnce);
    };
    QObject::connect(menu, &QMenu::aboutToShow, menu, tick);
    // Sets the marks and the motion item's enabled state before the menu is first opened.
    tick();
    return menu;
}
