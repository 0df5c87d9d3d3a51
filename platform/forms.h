// The table of live screens. Referring to a screen loads it: Get()
// creates the screen (running its load) on first use; Unload() closes and destroys it
// without its close question, so that the next Get() creates it afresh.
#pragma once

#include <QPointer>
#include <QWidget>

namespace Forms {

template <class F> struct Slot {
    static inline QPointer<F> instance;
};

// The screen, created (and loaded) when it does not exist.
template <class F> F* Get()
{
    if (!Slot<F>::instance)
        Slot<F>::instance = new F();
    return Slot<F>::instance;
}

// The screen when it exists, or nullptr; never creates it.
template <class F> F* IfLoaded()
{
    return Slot<F>::instance.data();
}

template <class F> bool IsLoaded()
{
    return !Slot<F>::instance.isNull();
}

// Hides and destroys the screen. The closing is the program's own: no close question.
// Destruction is deferred, so a screen may unload itself from one of its own handlers.
template <class F> void Unload()
{
    F* form = Slot<F>::instance.data();
    if (!form)
        return;
    Slot<F>::instance.clear();
    form->hide();
    form->deleteLater();
}

} // namespace Forms
