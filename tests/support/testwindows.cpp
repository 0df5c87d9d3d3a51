#include "support/testenv.h"

#include "platform/qtdialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace TestEnv {

void destroyAllWindows()
{
    QApplication::processEvents();
    // Deleting one window deletes its menus and dialogs, which are top-level widgets too:
    // hold them by guarded pointers so that none is touched after it is gone.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        windows << w;
    for (const QPointer<QWidget>& w : windows) {
        if (w && w->parentWidget() == nullptr)
            delete w.data();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void reset()
{
    destroyAllWindows();
    resetState();
    // A test that takes the scripted dialogs away sees Qt's own.
    Platform::SetDefaultDialogProvider(&Platform::QtDialogs());
}

} // namespace TestEnv
