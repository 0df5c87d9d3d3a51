#include "mainwindow/poronami.h"

#include "rosters/dialogsettings.h"

#include <QAction>
#include <QMenuBar>

PORONAMI::PORONAMI()
{
    setWindowTitle(QStringLiteral("ぽろなみ君 for Windows"));
    mnuFileCreate = new QAction(QStringLiteral("名簿の新規作成(&N)"), this);
    mnuFileOpen = new QAction(QStringLiteral("名簿を開く(&O)..."), this);
    mnuFilePoronami = new QAction(QStringLiteral("ぽろなみ実行(&G)"), this);
    mnuCondition = new QAction(QStringLiteral("条件設定の変更(&C)"), this);
    mnuResult = new QAction(QStringLiteral("先程の結果(&R)"), this);
    mnuLogoMark = new QAction(QStringLiteral("ﾛｺﾞの表示(&L)"), this);
    mnuLogoMark->setCheckable(true);
    CommonDialog1 = RosterDialogs::MainOpenDialog();
}

void PORONAMI::SetLogoTick(bool ticked)
{
    mnuLogoMark->setChecked(ticked);
}
