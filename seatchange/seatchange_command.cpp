#include "core/commands.h"
#include "core/forms.h"
#include "core/module1.h"
#include "mainwindow/poronami.h"
#include "results/result.h"
#include "seatchange/shuffle.h"
#include "seatchange/wait.h"

#include <QPointer>
#include <QTimer>

// The seat-change command: countdown, shuffle, result screen.
namespace Commands {

void SeatChange()
{
    // 1. The countdown, to its end: the screen closes itself after its eleventh tick.
    QPointer<WAIT> wait = Forms::Get<WAIT>();
    wait->Timer1->start();
    wait->exec();
    // 2. Only now are the keys drawn.
    ShuffleSeats();
    // 3. The first seat written loads the result screen.
    RESULT* result = Forms::Get<RESULT>();
    result->ShowRoom(Module1::state.RoomInUse);
    for (int n = 1; n <= Module1::SeatsInUse(); ++n)
        result->SetSeatText(n, Module1::state.SeatResult[std::size_t(n)]);
    // 4. The program's own close: no quit question.
    Forms::Unload<PORONAMI>();
    // 5.
    result->show();
    result->raise();
    result->activateWindow();
}

} // namespace Commands
