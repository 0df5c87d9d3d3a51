/*
 * Brings up the splash form, the about form and the help window in turn and saves a picture of
 * each under /tmp/i9. No picture is compared with anything, and the folder must exist beforehand,
 * since saving does not create it.
 */
#include "core/forms.h"
#include "info/helpwindow.h"
#include "info/htmlhelp.h"
#include "info/info_ver.h"
#include "info/initdisp.h"
#include "support/testenv.h"
#include <QDir>
#include <QLabel>
#include <QTest>
class tst_zshot : public QObject {
    Q_OBJECT
private slots:
    void shots()
    {
        TestEnv::reset();
        auto* s = Forms::Get<INITDISP>();
        s->show();
        // Waiting here runs the event loop, so pending show and paint events are handled before
        // the grab.
        QTest::qWait(200);
        s->grab().save("/tmp/i9/splash.png");
        auto* a = Forms::Get<INFO_VER>();
        a->show();
        // The pointer is moved before the wait, so any hover effect on this label gets into the
        // picture.
        QTest::mouseMove(a->Label1[11], a->Label1[11]->rect().center());
        QTest::qWait(200);
        a->grab().save("/tmp/i9/about.png");
        // With the program in /b/tests, this gives /b/poronami.qhc.
        const QString coll = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../poronami.qhc");
        HelpWindow::Carry(nullptr, coll, HH_HELP_CONTEXT, 10021);
        QTest::qWait(500);
        HelpWindow::IfShown()->grab().save("/tmp/i9/help_cond.png");
        HelpWindow::Carry(nullptr, coll, HH_DISPLAY_INDEX, QString());
        QTest::qWait(500);
        HelpWindow::IfShown()->grab().save("/tmp/i9/help_index.png");
        HelpWindow::Carry(nullptr, coll, HH_DISPLAY_TOC, QVariant());
        QTest::qWait(500);
        HelpWindow::IfShown()->grab().save("/tmp/i9/help_toc.png");
        HelpWindow::Carry(nullptr, coll, HH_HELP_CONTEXT, 10023);
        QTest::qWait(300);
        HelpWindow::IfShown()->grab().save("/tmp/i9/help_result.png");
    }
};
QTEST_MAIN(tst_zshot)
#include "tst_zshot.moc"
