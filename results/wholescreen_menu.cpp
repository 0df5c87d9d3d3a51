/*
 * An event filter on the result's client area builds a menu afresh for each context-menu event,
 * from actions the screen and its reveal already hold, so their current enabled and checked states
 * show in it. The view is tested at each event, so one installation serves both the windowed and
 * the whole-screen view.
 */
#include "results/wholescreen_menu.h"

#include "results/result.h"
#include "results/reveal.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

namespace {

class WholeScreenMenu : public QObject {
public:
    // The screen as QObject parent deletes the filter, so m_screen needs no null check.
    explicit WholeScreenMenu(RESULT* screen) : QObject(screen), m_screen(screen) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ContextMenu || !m_screen->IsFullScreenView())
            return QObject::eventFilter(watched, event);
        QMenu menu(m_screen);
        menu.setAccessibleName(QStringLiteral("結果の操作"));
        if (SeatReveal* reveal = RevealOn(m_screen)) {
            menu.addAction(reveal->ShowNextAction);
            menu.addAction(reveal->HideLastAction);
            menu.addAction(reveal->ShowAllAction);
            menu.addSeparator();
        }
        for (QAction* action : Commands())
            if (action)
                menu.addAction(action);
            else
                menu.addSeparator();
        // exec() returns once the menu closes, so a local menu suffices; addAction() took no
        // ownership, so the actions outlive it.
        menu.exec(static_cast<QContextMenuEvent*>(event)->globalPos());
        // True keeps the event from the client area's own handling.
        return true;
    }

private:
    // The result's commands in the order of its menus; nullptr stands for a separator.
    std::vector<QAction*> Commands() const
    {
        RESULT* r = m_screen;
        return {r->mnuResultSave, r->mnuPrint,      r->mnuSavePicture, r->mnuSaveTable, nullptr,
                r->mnuPupilsView, r->mnuFullScreen, nullptr,           r->mnuOK};
    }

    RESULT* m_screen;
};

} // namespace

void AddWholeScreenMenu(RESULT* screen)
{
    // Shortcuts of a hidden menu bar do not fire: the window holds them as well.
    screen->addAction(screen->mnuFullScreen);
    screen->addAction(screen->mnuHelpContext_KeyWord[0]);
    screen->ClientArea->installEventFilter(new WholeScreenMenu(screen));
}
