// The table of live screens. Referring to a screen loads it: Get()
// creates the screen (running its load) on first use; Unload() closes and destroys it
// without its close question, so that the next Get() creates it afresh.
#pragma once

#include <QPointer>
#include <QWidget>

namespace Forms {

// Held as a plain widget and cast with qobject_cast: a screen being destroyed (its own
// destructor done, QWidget's hiding it) is no longer one of its kind, so that a handler of
// that last hide sees no screen rather than a half-destroyed one.
template <class F> struct Slot {
    static inline QPointer<QWidget> instance;
};

// The screen when it exists, or nullptr; never creates it.
template <class F> F* IfLoaded()
{
    return qobject_cast<F*>(Slot<F>::instance.data());
}

// The screen, created (and loaded) when it does not exist.
template <class F> F* Get()
{
    F* form = IfLoaded<F>();
    if (!form) {
        form = new F();
        Slot<F>::instance = form;
    }
    return form;
}

template <class F> bool IsLoaded()
{
    return IfLoaded<F>() != nullptr;
}

// Hides and destroys the screen. The closing is the program's own: no close question.
// Destruction is deferred, so a screen may unload itself from one of its own handlers.
template <class F> void Unload()
{
    F* form = IfLoaded<F>();
    if (!form)
        return;
    Slot<F>::instance.clear();
    form->hide();
    form->deleteLater();
}

} // namespace Forms
