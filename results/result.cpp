#include "results/result.h"

#include <QLabel>

RESULT::RESULT()
{
    setWindowTitle(QStringLiteral("ぽろなみ結果"));
}

void RESULT::SetSeatText(int seat, const QString& text)
{
    if (seat >= 1 && seat <= 28 && Label3[std::size_t(seat - 1)])
        Label3[std::size_t(seat - 1)]->setText(text);
}

void RESULT::mnuOK_Click() {}
void RESULT::mnuHelpContext_KeyWord_Click(int index)
{
    Q_UNUSED(index);
}
void RESULT::mnuVersion_Click() {}
void RESULT::Toolbar1_ButtonClick(int index)
{
    Q_UNUSED(index);
}
