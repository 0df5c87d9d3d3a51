// Names too long for their boxes: a name that does not fit is drawn in a smaller size of the
// same face until it fits, in the roster editor, on the conditions screen (seats and member
// list), on the result screen (window and whole screen) and on its picture; a name that fits,
// and every box around it, keeps the screen's own font.
#include "conditions/cond.h"
#include "core/classmodel.h"
#include "core/module1.h"
#include "platform/forms.h"
#include "results/result.h"
#include "rosters/seatwidgets.h"
#include "rosters/touroku.h"
#include "support/road.h"
#include "support/testenv.h"

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <functional>

namespace {

// Seven characters with the full-width blank: one of the commonest shapes of a name.
const QString kLongName = QStringLiteral("長谷川　健太郎");
const QString kShortName = QStringLiteral("伊藤");

// Whether a seat field shows the whole of its text: nothing scrolled out at its start when
// the cursor is at the end, nothing cut at its end when the cursor is at the start.
bool wholeTextShown(NameField* field)
{
    const int middle = field->height() / 2;
    field->setCursorPosition(0);
    const bool endShown =
        field->cursorPositionAt(QPoint(field->width() - 3, middle)) == int(field->text().size());
    field->setCursorPosition(int(field->text().size()));
    const bool startShown = field->cursorPositionAt(QPoint(3, middle)) == 0;
    field->setCursorPosition(0);
    return endShown && startShown;
}

bool wholeTextShown(QLabel* label)
{
    return QFontMetrics(label->font()).horizontalAdvance(label->text()) <=
           label->contentsRect().width();
}

// The seat (or list entry) that gets the name and an empty neighbour whose font is the
// screen's own, on one of the screens.
struct Box {
    QWidget* shown = nullptr;
    QWidget* neighbour = nullptr;
    std::function<void(const QString&)> setName;
    std::function<bool()> wholeNameShown;
};

Box openBox(const QString& where)
{
    if (where == QLatin1String("roster editor")) {
        TOUROKU* editor = Forms::Get<TOUROKU>();
        editor->show();
        NameField* field = editor->Text1[0];
        return {field, editor->Text1[1], [editor](const QString& n) { editor->SetSeatText(0, n); },
                [field] { return wholeTextShown(field); }};
    }
    if (where == QLatin1String("conditions seat")) {
        COND* cond = Forms::Get<COND>();
        cond->show();
        NameField* field = cond->Text1[4];
        return {field, cond->Text1[5], [field](const QString& n) { field->setText(n); },
                [field] { return wholeTextShown(field); }};
    }
    if (where == QLatin1String("conditions member list")) {
        // The list is filled from the roster when the screen opens.
        return {nullptr, nullptr,
                [](const QString& n) {
                    Forms::Unload<COND>();
                    TheClass().clearMembers();
                    TheClass().addMember(n);
                    TheClass().addMember(kShortName);
                    Forms::Get<COND>()->show();
                },
                [] { return wholeTextShown(Forms::Get<COND>()->Label4[0]); }};
    }
    RESULT* result = Road::resultShowing(QStringList());
    if (where == QLatin1String("result on the whole screen"))
        result->SetFullScreen(true);
    QLabel* box = result->Label3[0];
    return {box, result->Label3[1], [result](const QString& n) { result->SetSeatText(1, n); },
            [box] { return wholeTextShown(box); }};
}

} // namespace

class tst_longnames : public QObject {
    Q_OBJECT
private slots:
    void init() { TestEnv::reset(); }
    void cleanup() { TestEnv::destroyAllWindows(); }
    void longNameIsDrawnSmallerUntilItFits_data();
    void longNameIsDrawnSmallerUntilItFits();
    void pictureShowsTheLongNameWhole();
};

void tst_longnames::longNameIsDrawnSmallerUntilItFits_data()
{
    QTest::addColumn<QString>("where");
    for (const char* where : {"roster editor", "conditions seat", "conditions member list",
                              "result window", "result on the whole screen"})
        QTest::newRow(where) << QString::fromLatin1(where);
}

void tst_longnames::longNameIsDrawnSmallerUntilItFits()
{
    QFETCH(QString, where);
    Box box = openBox(where);
    const auto font = [&] {
        return box.shown ? box.shown->font() : Forms::Get<COND>()->Label4[0]->font();
    };
    const auto ownFont = [&] {
        return box.neighbour ? box.neighbour->font() : Forms::Get<COND>()->Label4[1]->font();
    };

    box.setName(kShortName);
    QVERIFY(box.wholeNameShown());
    QCOMPARE(font(), ownFont());
    const QFont screenFont = ownFont();

    box.setName(kLongName);
    QVERIFY(box.wholeNameShown());
    QCOMPARE(font().family(), screenFont.family());
    QVERIFY(font().pixelSize() < screenFont.pixelSize());
    // Smaller only as far as needed: seven characters where six and a half fitted.
    QVERIFY(font().pixelSize() >= screenFont.pixelSize() * 3 / 4);
    QCOMPARE(ownFont(), screenFont);

    // A name that fits again is drawn as every other.
    box.setName(kShortName);
    QCOMPARE(font(), screenFont);
}

// The picture (and the printed page, painted the same way) shows the name between the
// box's edges: the text's ink keeps clear of both sides of the box.
void tst_longnames::pictureShowsTheLongNameWhole()
{
    RESULT* result = Road::resultShowing({kLongName});
    const double scale = 3.0;
    const QImage picture = result->PaperPicture(scale);
    // Inside the box and clear of its frame, in the picture's pixels.
    const QRect box = result->Label3[0]->geometry().adjusted(2, 2, -2, -2);
    const QRect inside(QPoint(int(box.left() * scale), int(box.top() * scale)),
                       QPoint(int(box.right() * scale), int(box.bottom() * scale)));
    int left = inside.right();
    int right = inside.left();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(picture.pixel(x, y)) < 96) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    QVERIFY(right > left);
    QVERIFY2(left - inside.left() >= 2 && inside.right() - right >= 2,
             qPrintable(QStringLiteral("ink %1..%2 in %3..%4")
                            .arg(left)
                            .arg(right)
                            .arg(inside.left())
                            .arg(inside.right())));
}

QTEST_MAIN(tst_longnames)
#include "tst_longnames.moc"
