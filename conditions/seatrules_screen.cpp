/*
 * Edits the seating rules of the roster in use in a modal dialog. The choices per member and for
 * the whole class live in the controls themselves, while pairs, fixed seats and empty seats live
 * in m_apart, m_together, m_fixedSeats and m_emptySeats, whose list widgets are redrawn after a
 * change. ShowRules spreads a SeatRules over both kinds of state and RulesShown gathers it again.
 * Nothing reaches the rule file until Ok_Click writes it. The member rows are also rearranged into
 * side-by-side blocks as the scroll area changes size.
 */
#include "conditions/seatrules_screen.h"

#include "core/classmodel.h"
#include "core/commands.h"
#include "core/module1.h"
#include "core/rosters/rostertable.h"
#include "core/seatrules/rulesinuse.h"
#include "info/htmlhelp.h"
#include "mainwindow/poronami.h"
#include "platform/accessibility.h"
#include "platform/announce.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

using namespace Rules;

namespace {

const QString kNoSex = QStringLiteral("—");
// The space between two columns of members.
constexpr int kMemberBlockGap = 16;

QString PairText(const QPair<QString, QString>& pair)
{
    return QStringLiteral("%1 と %2").arg(pair.first, pair.second);
}

// The texts of a list of pairs (離す, 隣にする): its title, the list's label and name, each
// member's label and name, the buttons' texts and names.
struct PairTexts {
    // Callers fill these by position in a brace list, so the order of the fields must stay as it
    // is.
    QString title, listLabel, listName, firstLabel, firstName, secondLabel, secondName, add,
        addName, remove, removeName;
};

// Where a list of pairs puts its controls.
struct PairControls {
    // References to the dialog's own pointers: MakePairBox stores the new controls straight into
    // fields such as ApartList, which are usable once it returns.
    QListWidget*& list;
    QComboBox*& first;
    QComboBox*& second;
    QPushButton*& add;
    QPushButton*& remove;
};

// A list of pairs with its two members to choose and its buttons; the list `lines` lines tall
// (0: as tall as the box allows).
QGroupBox* MakePairBox(QWidget* parent, const QStringList& members, const PairTexts& texts,
                       int lines, PairControls controls)
{
    auto* box = new QGroupBox(texts.title, parent);
    auto* layout = new QGridLayout(box);
    controls.list = Platform::NewListFilledByControls(box);
    controls.list->setAccessibleName(texts.listName);
    // The text lines, the frame above and below, and 4 pixels to spare: with a font 12 high and a
    // frame of 1, four lines make 48 + 2 + 4 = 54.
    if (lines > 0)
        controls.list->setFixedHeight(controls.list->fontMetrics().height() * lines +
                                      2 * controls.list->frameWidth() + 4);
    auto* listLabel = new QLabel(texts.listLabel, box);
    listLabel->setBuddy(controls.list);
    controls.first = new QComboBox(box);
    controls.second = new QComboBox(box);
    controls.first->addItems(members);
    controls.second->addItems(members);
    // Starts the second box on another member, as a pair of the same member twice would be
    // refused.
    if (members.size() > 1)
        controls.second->setCurrentIndex(1);
    controls.first->setAccessibleName(texts.firstName);
    controls.second->setAccessibleName(texts.secondName);
    auto* firstLabel = new QLabel(texts.firstLabel, box);
    firstLabel->setBuddy(controls.first);
    auto* secondLabel = new QLabel(texts.secondLabel, box);
    secondLabel->setBuddy(controls.second);
    controls.add = new QPushButton(texts.add, box);
    controls.remove = new QPushButton(texts.remove, box);
    controls.add->setAccessibleName(texts.addName);
    controls.remove->setAccessibleName(texts.removeName);
    // In a QDialog an auto-default button takes over Enter while it has the focus. Turned off
    // here, Enter stays with the OK button.
    controls.add->setAutoDefault(false);
    controls.remove->setAutoDefault(false);
    layout->addWidget(listLabel, 0, 0, 1, 3);
    layout->addWidget(controls.list, 1, 0, 1, 3);
    layout->addWidget(firstLabel, 2, 0);
    layout->addWidget(controls.first, 2, 1, 1, 2);
    layout->addWidget(secondLabel, 3, 0);
    layout->addWidget(controls.second, 3, 1, 1, 2);
    layout->addWidget(controls.add, 4, 1);
    layout->addWidget(controls.remove, 4, 2);
    return box;
}

// Shows a list of pairs with the last one chosen; its remove button works while it has one.
void ShowPairs(QListWidget* list, QPushButton* remove, const QList<QPair<QString, QString>>& pairs)
{
    // Rows are added in the order of the pairs, so a row number is also an index into pairs;
    // RemoveChosenPair depends on that.
    list->clear();
    for (const auto& pair : pairs)
        list->addItem(PairText(pair));
    remove->setEnabled(!pairs.isEmpty());
    if (!pairs.isEmpty())
        list->setCurrentRow(int(pairs.size()) - 1);
}

// Removes the chosen pair of a list; the one after it (or the last) is chosen then. Returns the
// line removed (none: nothing was chosen).
QString RemoveChosenPair(QListWidget* list, QPushButton* remove,
                         QList<QPair<QString, QString>>& pairs)
{
    const int row = list->currentRow();
    if (row < 0 || row >= pairs.size())
        return {};
    // The text is taken before the pair goes, since the caller announces it afterwards.
    const QString removed = PairText(pairs.at(row));
    pairs.removeAt(row);
    ShowPairs(list, remove, pairs);
    // ShowPairs has just chosen the last line; this puts the choice back where it was. Of five
    // pairs, removing row 1 leaves row 1 chosen, and removing row 4 chooses min(4, 3) = 3.
    if (!pairs.isEmpty())
        list->setCurrentRow(std::min(row, int(pairs.size()) - 1));
    return removed;
}

// A line a button added to or removed from a list is said in words: the focus stays on the
// button or in the box beside the list, so nothing else tells it to a screen reader.
void SayAdded(QWidget* screen, const QString& line)
{
    Platform::Say(screen, QStringLiteral("「%1」を追加しました").arg(line));
}

// 追加 of a line the list has already.
void SayListed(QWidget* screen, const QListWidget* list, const QString& line)
{
    Platform::Say(screen,
                  QStringLiteral("「%1」はもう%2にあります").arg(line, list->accessibleName()));
}

// An empty line means that nothing was removed, and nothing is said. The list must be redrawn
// before the call, because its count decides whether it is announced as empty.
void SayRemoved(QWidget* screen, const QListWidget* list, const QString& line)
{
    if (line.isEmpty())
        return;
    QString said = QStringLiteral("「%1」を削除しました").arg(line);
    if (list->count() == 0)
        said += QStringLiteral("。%1は空になりました").arg(list->accessibleName());
    Platform::Say(screen, said);
}

// A seat of the lists, with a word when the room (made smaller since) has no such seat.
QString KeptSeatText(int seat, const QString& member)
{
    QString text = SeatNumberText(seat);
    if (!member.isEmpty())
        text += QStringLiteral("　") + member;
    if (!TheClass().room().HasSeat(seat))
        text += QStringLiteral("（教室にない席）");
    return text;
}

} // namespace

// Builds the controls first, then reads and shows the rules, and sizes the window last, when the
// real contents can be measured. The rows of members are made once from m_members, so the dialog
// keeps the roster it was opened with.
SEATRULES::SEATRULES(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setWindowTitle(RulesTitle());
    setModal(true);
    setFont(Platform::UiFont(QStringLiteral("MS UI Gothic"), 9));
    // The index of a member in this list is also their index in m_nameLabels, SexCombo, FrontCheck
    // and BackCheck, and much of the code below relies on these staying in step.
    m_members = MembersInUse();

    auto* outer = new QVBoxLayout(this);
    Heading = new QLabel(QStringLiteral("名簿「%1」の席替えのきまり")
                             .arg(QFileInfo(TheClass().rulesFile()).completeBaseName()),
                         this);
    outer->addWidget(Heading);
    // Heard with the roster's name: Orca reads no label of a few words as a dialog opens.
    setAccessibleName(Heading->text());

    auto* columns = new QHBoxLayout;
    outer->addLayout(columns);

    // The members, each with a sex and 前.
    auto* membersBox = new QGroupBox(QStringLiteral("一人ずつのきまり"), this);
    auto* membersLayout = new QVBoxLayout(membersBox);
    auto* countsRow = new QHBoxLayout;
    CountsLabel = new QLabel(membersBox);
    CountsLabel->setTextFormat(Qt::PlainText);
    countsRow->addWidget(CountsLabel, 1);
    FillSexesButton = new QPushButton(QStringLiteral("読み込んだ男女を入れる(&S)"), membersBox);
    FillSexesButton->setAccessibleName(
        QStringLiteral("男女の決まっていない人に、名簿の読み込みで取り込んだ男女を入れる"));
    FillSexesButton->setAutoDefault(false);
    countsRow->addWidget(FillSexesButton);
    membersLayout->addLayout(countsRow);
    connect(FillSexesButton, &QPushButton::clicked, this, &SEATRULES::FillSexes_Click);
    auto* scroll = new QScrollArea(membersBox);
    // Set before the first event filter is installed, as eventFilter reads m_memberScroll for
    // every event it gets.
    m_memberScroll = scroll;
    scroll->setWidgetResizable(true);
    // Keeps the scroll area itself out of the Tab order, so Tab goes from control to control.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* grid = new QWidget(scroll);
    m_memberGrid = new QGridLayout(grid);
    for (int m = 0; m < m_members.size(); ++m) {
        const QString& name = m_members.at(m);
        auto* label = new QLabel(name, grid);
        label->setTextFormat(Qt::PlainText);
        auto* sex = new QComboBox(grid);
        // The order matters: elsewhere index 0 is read as no sex, 1 as boy and 2 as girl.
        sex->addItems({kNoSex, QStringLiteral("男"), QStringLiteral("女")});
        sex->setAccessibleName(QStringLiteral("%1 の男女").arg(name));
        sex->setAccessibleDescription(
            QStringLiteral("M か 1 で男、F か 2 で女、0 で未定。次の人に進みます"));
        // Input methods may hand in 男 or 女 (and full-width letters or digits).
        sex->setAttribute(Qt::WA_InputMethodEnabled);
        sex->installEventFilter(this);
        // Connected after addItems, which moves the index from -1 to 0, so filling the box does
        // not set off a recount.
        connect(sex, &QComboBox::currentIndexChanged, this, &SEATRULES::refreshCounts);
        label->setBuddy(sex);
        auto* front = new QCheckBox(QStringLiteral("前"), grid);
        front->setAccessibleName(QStringLiteral("%1 を前の席に").arg(name));
        connect(front, &QCheckBox::toggled, this, &SEATRULES::refreshCounts);
        m_nameLabels.push_back(label);
        SexCombo.push_back(sex);
        FrontCheck.push_back(front);
    }
    // Has to come after the loop, because it pairs each new check box with an existing entry of
    // FrontCheck, and before layoutMembers, which places all four controls of a row.
    makeBackChecks(grid);
    layoutMembers(1);
    scroll->setWidget(grid);
    // Measured while the members stand in a single block. memberBlocksFitting and the sizing at
    // the end use it as the width of one block, so it must not be taken from a wider arrangement.
    m_memberBlockWidth = grid->sizeHint().width();
    scroll->setMinimumWidth(m_memberBlockWidth + 24);
    // Installed once the block width is known, since a resize of the viewport makes eventFilter
    // work out from it how many blocks fit.
    scroll->viewport()->installEventFilter(this);
    scroll->setMinimumHeight(360);
    membersLayout->addWidget(scroll, 1);
    // A screen made wider gives the room to the members.
    // Under them, the seats held at every seat change.
    auto* left = new QVBoxLayout;
    left->addWidget(membersBox, 1);
    left->addWidget(makeKeptSeatsBox());
    columns->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    columns->addLayout(right);

    // The pairs kept apart.
    QGroupBox* apartBox =
        MakePairBox(this, m_members,
                    {QStringLiteral("離す二人（前後・左右・斜めに隣り合わない）"),
                     QStringLiteral("離す二人(&L)"), QStringLiteral("離す二人の一覧"),
                     QStringLiteral("一人目(&1)"), QStringLiteral("離す一人目"),
                     QStringLiteral("二人目(&2)"), QStringLiteral("離す二人目"),
                     QStringLiteral("追加(&A)"), QStringLiteral("二人を離す組に追加"),
                     QStringLiteral("削除(&D)"), QStringLiteral("選んだ組を削除")},
                    0, {ApartList, ApartFirst, ApartSecond, AddApart, RemoveApart});
    right->addWidget(apartBox);
    // The buttons exist only after MakePairBox has stored them through its references.
    connect(AddApart, &QPushButton::clicked, this, &SEATRULES::AddApart_Click);
    connect(RemoveApart, &QPushButton::clicked, this, &SEATRULES::RemoveApart_Click);
    right->addWidget(makeTogetherBox());

    // The rules of the whole class.
    auto* classBox = new QGroupBox(QStringLiteral("クラス全体のきまり"), this);
    auto* form = new QFormLayout(classBox);
    FrontRows = new QSpinBox(classBox);
    FrontRows->setRange(1, MaxFrontRows);
    FrontRows->setSuffix(QStringLiteral(" 行"));
    FrontRows->setAccessibleName(QStringLiteral("前の席は教卓から何行目まで"));
    form->addRow(QStringLiteral("前の席は教卓から(&R)"), FrontRows);
    BackRows = new QSpinBox(classBox);
    BackRows->setRange(1, MaxBackRows);
    BackRows->setSuffix(QStringLiteral(" 行"));
    BackRows->setAccessibleName(QStringLiteral("後ろの席は後ろから何行目まで"));
    form->addRow(QStringLiteral("後ろの席は後ろから(&B)"), BackRows);
    MovesCombo = new QComboBox(classBox);
    // The position of a choice is converted to and from the EveryoneMoves value in ShowRules and
    // RulesShown, so the entries must keep the order of that enumeration. The same goes for
    // PatternCombo and SexPattern.
    MovesCombo->addItems({QStringLiteral("しない"), QStringLiteral("する（前回と同じ席にしない）"),
                          QStringLiteral("隣も（前回と同じ席にも、前回の隣の人の隣にもしない）")});
    MovesCombo->setAccessibleName(QStringLiteral("全員移動"));
    form->addRow(QStringLiteral("全員移動(&M)"), MovesCombo);
    MovesCount = new QSpinBox(classBox);
    MovesCount->setRange(1, MaxMovesCount);
    MovesCount->setPrefix(QStringLiteral("最近 "));
    MovesCount->setSuffix(QStringLiteral(" 回の席替え"));
    MovesCount->setAccessibleName(QStringLiteral("全員移動で見る、最近の席替えの回数"));
    form->addRow(QStringLiteral("全員移動の回数(&N)"), MovesCount);
    PatternCombo = new QComboBox(classBox);
    PatternCombo->addItems({QStringLiteral("なし"), QStringLiteral("市松（前後左右で男女が交互）"),
                            QStringLiteral("列（縦の列ごとに男女が交互）"),
                            QStringLiteral("前回と同じ（どの席も前回と同じ男女）")});
    PatternCombo->setAccessibleName(QStringLiteral("男女の並び"));
    form->addRow(QStringLiteral("男女の並び(&P)"), PatternCombo);
    right->addWidget(classBox);
    right->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    OkButton->setDefault(true);
    OkButton->setAccessibleName(QStringLiteral("OK（きまりを保存）"));
    CancelButton->setAccessibleName(QStringLiteral("キャンセル（何も変えない）"));
    HelpButton = new QPushButton(QStringLiteral("ヘルプ"), this);
    HelpButton->setToolTip(QStringLiteral(" ヘルプ "));
    HelpButton->setAccessibleName(QStringLiteral("ヘルプ（この画面の説明）"));
    HelpButton->setAutoDefault(false);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    buttons->addWidget(HelpButton);
    outer->addLayout(buttons);
    connect(OkButton, &QPushButton::clicked, this, &SEATRULES::Ok_Click);
    connect(CancelButton, &QPushButton::clicked, this, &SEATRULES::Cancel_Click);
    connect(HelpButton, &QPushButton::clicked, this, &SEATRULES::Help_Click);
    // F1 opens the same topic from anywhere on the screen.
    auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(helpKey, &QShortcut::activated, this, &SEATRULES::Help_Click);
    // However it is left (OK, キャンセル, Esc, the close box), the screen goes, and the next
    // use reads the file afresh.
    connect(this, &QDialog::finished, this, [] { Forms::Unload<SEATRULES>(); });
    // Every choice is heard with its label and the choice shown, and a new choice is spoken.
    for (QComboBox* box : findChildren<QComboBox*>())
        Platform::HearChoices(box);

    // rules and ok are separate answers: a file with faults can still give the rules that could be
    // read. They are shown first, and the message comes after. With no rules at all the screen
    // starts from a default SeatRules.
    const RulesInUse read = ReadRulesInUse();
    if (read.rules)
        ShowRules(*read.rules);
    else
        ShowRules(SeatRules{});
    if (!read.ok) {
        // The faults are told once; the screen shows the lines that had none, and OK writes
        // the file anew without them.
        Platform::MsgBox(
            read.message + QLatin1Char('\r') + QStringLiteral("誤りのある行は読み飛ばしました。"),
            Platform::MsgButtons::Ok, Platform::MsgIcon::Warning, RulesTitle(), parent);
    }
    if (!SexCombo.empty())
        SexCombo.front()->setFocus();
    // Needed even after ShowRules: where the rules match what the new controls already show, no
    // signal fires and the counts would stay blank.
    refreshCounts();

    // The screen can be resized; it opens as tall as its members need, within the screen, and
    // when they need more, as wide as their columns need.
    setSizeGripEnabled(true);
    adjustSize();
    // Works out the layout now, so the scroll area has its real size for the measurements that
    // follow.
    layout()->activate();
    // The viewport follows the scroll area only once the window is shown: its height is the
    // area's inside.
    const int viewportNow = scroll->height() - 2 * scroll->frameWidth();
    // How many pixels of the member rows do not fit. At zero or below the window keeps the size
    // adjustSize gave it.
    const int hidden = grid->sizeHint().height() - viewportNow;
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (hidden > 0 && screen) {
        // The title bar is not known before the window is shown: room is left for one.
        const int frame = std::max(frameGeometry().height() - geometry().height(), 40);
        const QRect available = screen->availableGeometry();
        // Grows by what is hidden, but not past the screen, and never shrinks. With a height of
        // 600, 300 hidden, 800 available and 40 for the title bar, this gives min(900, 760) = 760.
        const int tall =
            std::max(height(), std::min(height() + hidden, available.height() - frame));
        // The viewport gains whatever the window gains: in the same example 160 pixels more than
        // now. The width below is worked out the same way, for a window as wide as the screen
        // allows.
        const int viewportHeight = viewportNow + tall - height();
        const int widest = available.width() - 16;
        const int viewportWidest = scroll->width() - 2 * scroll->frameWidth() + widest - width();
        const int blocks = memberBlocksFitting(viewportHeight, viewportWidest);
        // Each block after the first adds its width and one gap. A window 900 wide with blocks of
        // 300 becomes 900 + 316 = 1216 for two blocks, unless the screen is narrower.
        const int wide =
            std::min(width() + (blocks - 1) * (m_memberBlockWidth + kMemberBlockGap), widest);
        // In columns the members need less height than in one.
        layoutMembers(blocks);
        // Measured again after the rearrangement, since more blocks make the grid shorter. If it
        // now needs 350 where the viewport has 360, needed is 590 and the clamp keeps the present
        // 600. tall is at least height(), which std::clamp requires of its bounds.
        const int needed = height() + grid->sizeHint().height() - viewportNow;
        resize(std::max(width(), wide), std::clamp(needed, height(), tall));
    }
}

// Tells how many side-by-side blocks show the members without scrolling: as many as the height
// calls for, but no more than the width holds, and at least one. When the width is the limit, the
// rest is reached by scrolling.
int SEATRULES::memberBlocksFitting(int viewportHeight, int viewportWidth) const
{
    const int count = int(SexCombo.size());
    if (count == 0)
        return 1;
    const QMargins margins = m_memberGrid->contentsMargins();
    // The tallest control of the first member stands for the height of all rows.
    const int rowHeight =
        std::max({SexCombo[0]->sizeHint().height(), FrontCheck[0]->sizeHint().height(),
                  m_nameLabels[0]->sizeHint().height()});
    // The layout may report a negative spacing, which is counted as none.
    const int pitch = rowHeight + std::max(0, m_memberGrid->verticalSpacing());
    // The captions' row, then the members' rows.
    const int rows = std::max(1, (viewportHeight - margins.top() - margins.bottom() +
                                  std::max(0, m_memberGrid->verticalSpacing())) /
                                         pitch -
                                     1);
    // Rounds up. A viewport 400 high with margins of 10, a spacing of 6 and rows of 24 has a pitch
    // of 30: (400 - 20 + 6) / 30 = 12, less the captions' row makes 11, and 40 members need (40 +
    // 10) / 11 = 4 blocks.
    const int needed = (count + rows - 1) / rows;
    // n blocks have only n - 1 gaps, so one gap is added to the width before dividing. With blocks
    // of 300, a viewport of 700 holds 716 / 316 = 2, which limits the four blocks of the example
    // above to two.
    const int widthFits =
        std::max(1, (viewportWidth + kMemberBlockGap) / (m_memberBlockWidth + kMemberBlockGap));
    return std::clamp(needed, 1, widthFits);
}

// Places the rows down the first block, then down the next. An unchanged number of blocks returns
// at once, so the many resize events of a dragged window border cost little. The controls are
// moved and not made anew, so choices and focus filters stay with them.
void SEATRULES::layoutMembers(int blocks)
{
    if (blocks == m_memberBlocks)
        return;
    QWidget* grid = m_memberGrid->parentWidget();
    const int count = int(SexCombo.size());
    // Rounds up, so the last block may be shorter: 40 members in 3 blocks give 42 / 3 = 14 a
    // block, placed as 14, 14 and 12.
    const int perBlock = std::max(1, (count + blocks - 1) / blocks);
    // One set of captions per column of members.
    constexpr int kCaptions = 4;
    // Block b starts at grid column b * 5: the first uses columns 0 to 3 with the gap in column 4,
    // the second columns 5 to 8.
    constexpr int kStride = kCaptions + 1; // the members' columns and the gap
    // Captions are made when a layout first needs them and then kept. With fewer blocks the
    // surplus ones are hidden below, ready for the next wider layout.
    while (int(m_memberCaptions.size()) < blocks * kCaptions) {
        for (const QString& caption : {QStringLiteral("名前"), QStringLiteral("男女"),
                                       QStringLiteral("前の席"), QStringLiteral("後ろの席")})
            m_memberCaptions.push_back(new QLabel(caption, grid));
    }
    for (QLabel* caption : m_memberCaptions)
        m_memberGrid->removeWidget(caption);
    // removeWidget only takes a control out of the layout; it stays a child of the grid with its
    // value. On the first call nothing is in the layout yet and this changes nothing.
    for (int m = 0; m < count; ++m) {
        m_memberGrid->removeWidget(m_nameLabels[std::size_t(m)]);
        m_memberGrid->removeWidget(SexCombo[std::size_t(m)]);
        m_memberGrid->removeWidget(FrontCheck[std::size_t(m)]);
        m_memberGrid->removeWidget(BackCheck[std::size_t(m)]);
    }
    for (int i = 0; i < int(m_memberCaptions.size()); ++i) {
        QLabel* caption = m_memberCaptions[std::size_t(i)];
        caption->setVisible(i < blocks * kCaptions);
        if (i < blocks * kCaptions)
            m_memberGrid->addWidget(caption, 0, (i / kCaptions) * kStride + i % kCaptions);
    }
    for (int m = 0; m < count; ++m) {
        // Row 0 holds the captions, so members start at row 1. With 14 a block, member index 30
        // goes to row 30 % 14 + 1 = 3 and column 30 / 14 * 5 = 10, in the third block.
        const int row = m % perBlock + 1;
        const int column = (m / perBlock) * kStride;
        m_memberGrid->addWidget(m_nameLabels[std::size_t(m)], row, column);
        m_memberGrid->addWidget(SexCombo[std::size_t(m)], row, column + 1);
        m_memberGrid->addWidget(FrontCheck[std::size_t(m)], row, column + 2);
        m_memberGrid->addWidget(BackCheck[std::size_t(m)], row, column + 3);
    }
    // Runs to the larger of the old and new numbers of blocks, so that gaps no longer used go back
    // to 0. From three blocks to two, column 4 keeps its gap and column 9 loses it.
    for (int b = 0; b < std::max(blocks, m_memberBlocks); ++b)
        m_memberGrid->setColumnMinimumWidth(b * kStride + kCaptions,
                                            b + 1 < blocks ? kMemberBlockGap : 0);
    // The row below the last member takes the spare height and keeps the members together at the
    // top. The row that did so before has to give up its stretch first: for 40 members going from
    // one block to three, row 41 is reset and row 15 takes over.
    if (m_memberBlocks > 0)
        m_memberGrid->setRowStretch((count + m_memberBlocks - 1) / m_memberBlocks + 1, 0);
    m_memberGrid->setRowStretch(perBlock + 1, 1);
    m_memberBlocks = blocks;
}

// Handles three kinds of object: the viewport, whose size decides the number of blocks; the front
// and back check boxes, linked by the arrow keys; and the sex boxes, which take typed or composed
// text. The rest goes to QDialog.
bool SEATRULES::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_memberScroll->viewport() && event->type() == QEvent::Resize) {
        // The size comes from the event, and the event is then passed on, so the scroll area still
        // does its own work on it.
        const QSize size = static_cast<QResizeEvent*>(event)->size();
        layoutMembers(memberBlocksFitting(size.height(), size.width()));
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress) {
        // From a member's 前 to their 後 and back with the arrow keys.
        const int key = static_cast<QKeyEvent*>(event)->key();
        const auto front = std::find(FrontCheck.begin(), FrontCheck.end(), watched);
        const auto back = std::find(BackCheck.begin(), BackCheck.end(), watched);
        if (front != FrontCheck.end() && key == Qt::Key_Right) {
            BackCheck[std::size_t(front - FrontCheck.begin())]->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (back != BackCheck.end() && key == Qt::Key_Left) {
            FrontCheck[std::size_t(back - BackCheck.begin())]->setFocus(Qt::BacktabFocusReason);
            return true;
        }
    }
    const auto found = std::find(SexCombo.begin(), SexCombo.end(), watched);
    // Ends the matter for the check boxes: keys other than the two arrows keep their usual
    // meaning, such as Space for ticking.
    if (found == SexCombo.end())
        return QDialog::eventFilter(watched, event);
    const auto member = std::size_t(found - SexCombo.begin());
    // The value a typed or committed text stands for: 1 男, 2 女, 0 —; -1 none.
    // 1 and 2 as well as what a class list may say (男, 女子, M, おとこ ...; any width).
    const auto valueOf = [](const QString& typed) {
        // NFKC turns full-width forms into plain ones, so １ is compared as 1 and Ｍ as M, whichever
        // width the input method gives.
        const QString text = typed.normalized(QString::NormalizationForm_KC).trimmed();
        if (text == QLatin1String("1"))
            return 1;
        if (text == QLatin1String("2"))
            return 2;
        if (text == QLatin1String("0") || text == QLatin1String("-"))
            return 0;
        // A text with no sex in it gives -1 and not 0: the key is then left to the combo box, and
        // a stray key cannot clear a choice. Clearing takes 0, - or Delete.
        switch (RosterTable::SexFromCell(text)) {
        case Sex::Boy:
            return 1;
        case Sex::Girl:
            return 2;
        case Sex::None:
            break;
        }
        return -1;
    };
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Combinations with Ctrl, Alt or Meta are never read as a sex, even where the key also
        // yields a letter such as M.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return QDialog::eventFilter(watched, event);
        const int value = key->key() == Qt::Key_Delete ? 0 : valueOf(key->text());
        if (value >= 0) {
            setSexByKey(member, value);
            return true;
        }
    } else if (event->type() == QEvent::InputMethod) {
        auto* input = static_cast<QInputMethodEvent*>(event);
        // Only committed text is read; what the input method is still composing is not looked at.
        if (const int value = valueOf(input->commitString()); value >= 0) {
            setSexByKey(member, value);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// index is a position in the combo box: 0 none, 1 boy, 2 girl. The focus moves on even if the
// choice was the same already, so a class can be typed straight through as 1, 2, 2, 1. At the last
// member it stays. The scrolling is needed because the next row may lie outside the viewport or at
// the top of another block.
void SEATRULES::setSexByKey(std::size_t member, int index)
{
    SexCombo[member]->setCurrentIndex(index);
    // On to the next member, member by member as the Tab order goes.
    if (member + 1 < SexCombo.size()) {
        QComboBox* next = SexCombo[member + 1];
        next->setFocus(Qt::TabFocusReason);
        m_memberScroll->ensureWidgetVisible(next);
    }
}

// Works on the rules as they stand on the screen, unsaved changes included, and shows the result
// again only if a sex was filled in. The file is untouched until OK.
void SEATRULES::FillSexes_Click()
{
    SeatRules rules = RulesShown();
    if (FillUnsetSexes(rules, TheClass().listedSexes(), m_members) > 0)
        ShowRules(rules);
}

// Counts straight from the controls, and runs on every change of a sex or a check box. It also
// decides whether the fill button is enabled, stopping the search at the first member it could
// fill.
void SEATRULES::refreshCounts()
{
    int boys = 0;
    int girls = 0;
    for (const QComboBox* sex : SexCombo) {
        boys += sex->currentIndex() == 1 ? 1 : 0;
        girls += sex->currentIndex() == 2 ? 1 : 0;
    }
    const auto front = std::count_if(FrontCheck.begin(), FrontCheck.end(),
                                     [](const QCheckBox* box) { return box->isChecked(); });
    // The button has work only while a member without a sex has one in the imported list.
    bool fillable = false;
    const QMap<QString, Sex>& listed = TheClass().listedSexes();
    for (std::size_t m = 0; m < SexCombo.size() && !fillable; ++m)
        fillable = SexCombo[m]->currentIndex() == 0 &&
                   listed.value(m_members.at(qsizetype(m)), Sex::None) != Sex::None;
    FillSexesButton->setEnabled(fillable);
    // Twelve boys, thirteen girls and four in front read 男 12 ・ 女 13 ・ 前 4; the back count is
    // added only when someone is ticked for it.
    QString counts = QStringLiteral("男 %1 ・ 女 %2 ・ 前 %3").arg(boys).arg(girls).arg(front);
    const auto back = std::count_if(BackCheck.begin(), BackCheck.end(),
                                    [](const QCheckBox* box) { return box->isChecked(); });
    if (back > 0)
        counts += QStringLiteral(" ・ 後 %1").arg(back);
    CountsLabel->setText(counts);
}

// Replaces all that the dialog shows. Pairs and fixed seats naming someone who is not in m_members
// are left out, and since RulesShown reads the filtered lists, a following OK writes the file
// without them.
void SEATRULES::ShowRules(const SeatRules& rules)
{
    for (int m = 0; m < m_members.size(); ++m) {
        const Sex sex = rules.sexOf(m_members.at(m));
        SexCombo[std::size_t(m)]->setCurrentIndex(sex == Sex::Boy ? 1 : sex == Sex::Girl ? 2 : 0);
        FrontCheck[std::size_t(m)]->setChecked(rules.front.contains(m_members.at(m)));
        // Set after the front box on purpose of order: for a member listed in both, ticking this
        // one runs the handler from makeBackChecks, which takes the front tick off again, so the
        // back rows win.
        BackCheck[std::size_t(m)]->setChecked(rules.back.contains(m_members.at(m)));
    }
    m_apart.clear();
    for (const auto& pair : rules.keepApart) {
        if (m_members.contains(pair.first) && m_members.contains(pair.second))
            m_apart.append(pair);
    }
    refreshApartList();
    m_fixedSeats.clear();
    // The key is the seat and the value the member, so a seat has one holder at most.
    for (auto it = rules.fixedSeats.constBegin(); it != rules.fixedSeats.constEnd(); ++it) {
        if (m_members.contains(*it))
            m_fixedSeats.insert(it.key(), *it);
    }
    // Taken over without a check against the room; KeptSeatText marks the seats the room does not
    // have.
    m_emptySeats = rules.emptySeats;
    refreshKeptSeatLists();
    m_together.clear();
    for (const auto& pair : rules.keepTogether) {
        if (m_members.contains(pair.first) && m_members.contains(pair.second))
            m_together.append(pair);
    }
    refreshTogetherList();
    // A spin box pulls a value outside its range to the nearest end, so a number of rows beyond
    // the limit is shown, and later saved, as the limit.
    BackRows->setValue(rules.backRows);
    FrontRows->setValue(rules.frontRows);
    MovesCombo->setCurrentIndex(int(rules.everyoneMoves));
    MovesCount->setValue(rules.movesCount);
    PatternCombo->setCurrentIndex(int(rules.sexPattern));
}

// The reverse of ShowRules. A member without a sex gets no entry in sexes, and front and back come
// out in roster order whatever order they were read in.
SeatRules SEATRULES::RulesShown() const
{
    SeatRules rules;
    for (int m = 0; m < m_members.size(); ++m) {
        const int sex = SexCombo[std::size_t(m)]->currentIndex();
        if (sex == 1)
            rules.sexes.insert(m_members.at(m), Sex::Boy);
        else if (sex == 2)
            rules.sexes.insert(m_members.at(m), Sex::Girl);
        if (FrontCheck[std::size_t(m)]->isChecked())
            rules.front.append(m_members.at(m));
        if (BackCheck[std::size_t(m)]->isChecked())
            rules.back.append(m_members.at(m));
    }
    rules.keepApart = m_apart;
    rules.fixedSeats = m_fixedSeats;
    rules.emptySeats = m_emptySeats;
    rules.keepTogether = m_together;
    rules.backRows = BackRows->value();
    rules.frontRows = FrontRows->value();
    // The index goes straight into the enumeration, which holds only while the entries of the
    // combo box are in its order.
    rules.everyoneMoves = EveryoneMoves(MovesCombo->currentIndex());
    rules.movesCount = MovesCount->value();
    rules.sexPattern = SexPattern(PatternCombo->currentIndex());
    return rules;
}

void SEATRULES::refreshApartList()
{
    ShowPairs(ApartList, RemoveApart, m_apart);
}

void SEATRULES::AddApart_Click()
{
    const QString first = ApartFirst->currentText();
    const QString second = ApartSecond->currentText();
    // Both texts are empty when there are no members to choose from. pairRefused has already told
    // the user its reason, so nothing more is said here.
    if (first.isEmpty() || second.isEmpty() || pairRefused(first, second, false))
        return;
    m_apart.append({first, second});
    refreshApartList();
    SayAdded(this, PairText(m_apart.last()));
}

void SEATRULES::RemoveApart_Click()
{
    // The pair is removed and the list redrawn while the arguments are worked out, so SayRemoved
    // sees the list as it is afterwards.
    SayRemoved(this, ApartList, RemoveChosenPair(ApartList, RemoveApart, m_apart));
}

// Small helpers make the buttons, seat numbers, lists and labels alike. Buddies are set once both
// lists and their fields exist, which is why the controls come first and the two grids last.
QWidget* SEATRULES::makeKeptSeatsBox()
{
    auto* box = new QGroupBox(QStringLiteral("毎回の席替えで決まった席（指定席・空席）"), this);
    auto button = [box](const QString& text, const QString& name) {
        auto* b = new QPushButton(text, box);
        b->setAccessibleName(name);
        b->setAutoDefault(false);
        return b;
    };
    auto seatBox = [box](const QString& name) {
        auto* spin = new QSpinBox(box);
        // Covers the seats of the present room, and the max keeps the range valid if there are
        // none. A kept seat beyond the room can be listed and removed, but not added here.
        spin->setRange(1, std::max(1, TheClass().seatCount()));
        spin->setPrefix(QStringLiteral("No."));
        spin->setAccessibleName(name);
        return spin;
    };
    auto list = [box](const QString& name) {
        auto* l = Platform::NewListFilledByControls(box);
        l->setAccessibleName(name);
        // A few lines each: the door seat and a broken desk or two.
        l->setFixedHeight(l->fontMetrics().height() * 3 + 2 * l->frameWidth() + 2);
        return l;
    };
    FixedSeatList = list(QStringLiteral("指定席の一覧"));
    FixedSeatMember = new QComboBox(box);
    FixedSeatMember->addItems(m_members);
    FixedSeatMember->setAccessibleName(QStringLiteral("指定席に座る人"));
    FixedSeatNumber = seatBox(QStringLiteral("指定席の番号"));
    AddFixedSeat =
        button(QStringLiteral("追加(&I)"), QStringLiteral("この人をこの席の指定席に追加"));
    RemoveFixedSeat = button(QStringLiteral("削除(&J)"), QStringLiteral("選んだ指定席を削除"));
    EmptySeatList = list(QStringLiteral("空席の一覧"));
    EmptySeatNumber = seatBox(QStringLiteral("空席にする席の番号"));
    AddEmptySeat = button(QStringLiteral("追加(&V)"), QStringLiteral("この席を空席に追加"));
    RemoveEmptySeat = button(QStringLiteral("削除(&X)"), QStringLiteral("選んだ空席を削除"));

    // The buddy is the control that Alt and the marked letter go to. Each marked letter is used
    // once in this dialog; with a letter used twice, the key would only move the focus between the
    // two.
    auto label = [box](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, box);
        l->setBuddy(buddy);
        return l;
    };
    auto buttons = [](QPushButton* add, QPushButton* remove) {
        auto* row = new QHBoxLayout;
        row->addWidget(add);
        row->addWidget(remove);
        return row;
    };
    // 指定席 on the left, 空席 on the right, each list with its label beside it: the box
    // takes as little as it can of the members' height.
    auto* columns = new QHBoxLayout(box);
    auto* fixed = new QGridLayout;
    fixed->setVerticalSpacing(4);
    fixed->addWidget(label(QStringLiteral("指定席(&F)"), FixedSeatList), 0, 0, Qt::AlignTop);
    fixed->addWidget(FixedSeatList, 0, 1);
    fixed->addWidget(label(QStringLiteral("人(&W)"), FixedSeatMember), 1, 0);
    fixed->addWidget(FixedSeatMember, 1, 1);
    fixed->addWidget(label(QStringLiteral("席(&T)"), FixedSeatNumber), 2, 0);
    fixed->addWidget(FixedSeatNumber, 2, 1);
    fixed->addLayout(buttons(AddFixedSeat, RemoveFixedSeat), 3, 0, 1, 2);
    fixed->setColumnStretch(1, 1);
    auto* empty = new QGridLayout;
    empty->setVerticalSpacing(4);
    empty->addWidget(label(QStringLiteral("空席(&K)"), EmptySeatList), 0, 0, Qt::AlignTop);
    empty->addWidget(EmptySeatList, 0, 1);
    empty->addWidget(label(QStringLiteral("空ける席(&U)"), EmptySeatNumber), 1, 0);
    empty->addWidget(EmptySeatNumber, 1, 1);
    empty->addLayout(buttons(AddEmptySeat, RemoveEmptySeat), 3, 0, 1, 2);
    empty->setColumnStretch(1, 1);
    // Row 2 is left empty and takes the spare height, so the buttons in row 3 sit at the bottom as
    // they do on the fixed seats' side.
    empty->setRowStretch(2, 1);
    columns->addLayout(fixed, 3);
    columns->addLayout(empty, 2);
    connect(AddFixedSeat, &QPushButton::clicked, this, &SEATRULES::AddFixedSeat_Click);
    connect(RemoveFixedSeat, &QPushButton::clicked, this, &SEATRULES::RemoveFixedSeat_Click);
    connect(AddEmptySeat, &QPushButton::clicked, this, &SEATRULES::AddEmptySeat_Click);
    connect(RemoveEmptySeat, &QPushButton::clicked, this, &SEATRULES::RemoveEmptySeat_Click);
    return box;
}

// Redraws both lists from m_fixedSeats and m_emptySeats in the order the containers are walked.
// The remove functions count on a row number being the position in the container.
void SEATRULES::refreshKeptSeatLists()
{
    // Each list keeps its chosen line when the other changes: its 削除 still has one to remove.
    const auto keepChosen = [](QListWidget* list, int row) {
        if (row >= 0 && list->count() > 0)
            list->setCurrentRow(std::min(row, list->count() - 1));
    };
    // Read before clear(), which leaves a list without a current row. If row 2 was chosen and two
    // lines remain, row 1 is chosen instead.
    const int fixedRow = FixedSeatList->currentRow();
    const int emptyRow = EmptySeatList->currentRow();
    FixedSeatList->clear();
    for (auto it = m_fixedSeats.constBegin(); it != m_fixedSeats.constEnd(); ++it)
        FixedSeatList->addItem(KeptSeatText(it.key(), *it));
    keepChosen(FixedSeatList, fixedRow);
    EmptySeatList->clear();
    for (int seat : std::as_const(m_emptySeats))
        EmptySeatList->addItem(KeptSeatText(seat, QString()));
    keepChosen(EmptySeatList, emptyRow);
    RemoveFixedSeat->setEnabled(!m_fixedSeats.isEmpty());
    RemoveEmptySeat->setEnabled(!m_emptySeats.isEmpty());
}

// Keeps two rules: a seat is never both fixed and empty, and each member has at most one fixed
// seat. A seat already held by someone else is refused and not taken over, whereas the same
// member's earlier seat is given up.
void SEATRULES::AddFixedSeat_Click()
{
    const QString member = FixedSeatMember->currentText();
    const int seat = FixedSeatNumber->value();
    if (member.isEmpty())
        return;
    auto refuse = [this](const QString& text) {
        Platform::MsgBox(text, Platform::MsgButtons::Ok, Platform::MsgIcon::Information,
                         RulesTitle(), this);
    };
    if (m_emptySeats.contains(seat)) {
        refuse(QStringLiteral("%1 は空席です。先に空席から削除して下さい。")
                   .arg(SeatNumberText(seat)));
        return;
    }
    // An empty text means that the seat has no holder. The same member as holder is let through
    // and ends as already listed.
    const QString holder = m_fixedSeats.value(seat);
    if (!holder.isEmpty() && holder != member) {
        refuse(QStringLiteral("%1 はもう「%2」の指定席です。").arg(SeatNumberText(seat), holder));
        return;
    }
    // One seat a member: choosing another seat moves them.
    const int before = m_fixedSeats.key(member, 0);
    // before is 0 for a member without a fixed seat, and as seat numbers start at 1 there is
    // nothing to remove then. A member moving from seat 5 to seat 8 loses the entry for 5 before
    // the one for 8 goes in.
    m_fixedSeats.remove(before);
    m_fixedSeats.insert(seat, member);
    refreshKeptSeatLists();
    // The position in the container is the row in the list, so the new line becomes the chosen
    // one.
    FixedSeatList->setCurrentRow(int(std::distance(m_fixedSeats.begin(), m_fixedSeats.find(seat))));
    // Three outcomes are announced differently: the same seat again is already listed, an earlier
    // seat (before above 0) makes it a change, and otherwise it is an addition.
    if (before == seat)
        SayListed(this, FixedSeatList, KeptSeatText(seat, member));
    else if (before > 0)
        Platform::Say(this, QStringLiteral("「%1」を「%2」に変えました")
                                .arg(KeptSeatText(before, member), KeptSeatText(seat, member)));
    else
        SayAdded(this, KeptSeatText(seat, member));
}

void SEATRULES::RemoveFixedSeat_Click()
{
    const int row = FixedSeatList->currentRow();
    if (row < 0 || row >= m_fixedSeats.size())
        return;
    // The text is copied before the redraw, which deletes the list's items.
    const QString removed = FixedSeatList->item(row)->text();
    m_fixedSeats.erase(std::next(m_fixedSeats.begin(), row));
    refreshKeptSeatLists();
    if (!m_fixedSeats.isEmpty())
        FixedSeatList->setCurrentRow(std::min(row, int(m_fixedSeats.size()) - 1));
    SayRemoved(this, FixedSeatList, removed);
}

// The counterpart of AddFixedSeat_Click: a seat that has a holder is refused until its fixed entry
// is removed. A seat listed already is not added twice, only chosen and announced.
void SEATRULES::AddEmptySeat_Click()
{
    const int seat = EmptySeatNumber->value();
    if (const QString holder = m_fixedSeats.value(seat); !holder.isEmpty()) {
        Platform::MsgBox(QStringLiteral("%1 は「%2」の指定席です。先に指定席から削除して下さい。")
                             .arg(SeatNumberText(seat), holder),
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Information, RulesTitle(),
                         this);
        return;
    }
    // The binary search needs m_emptySeats in ascending order, and inserting at the place found
    // keeps it so: 9 goes into 3, 7, 12 just before 12. listed is settled before the insert, after
    // which the iterator must not be used.
    const auto at = std::lower_bound(m_emptySeats.begin(), m_emptySeats.end(), seat);
    const bool listed = at != m_emptySeats.end() && *at == seat;
    if (!listed)
        m_emptySeats.insert(at, seat);
    refreshKeptSeatLists();
    EmptySeatList->setCurrentRow(int(m_emptySeats.indexOf(seat)));
    if (listed)
        SayListed(this, EmptySeatList, EmptySeatList->currentItem()->text());
    else
        SayAdded(this, EmptySeatList->currentItem()->text());
}

void SEATRULES::RemoveEmptySeat_Click()
{
    const int row = EmptySeatList->currentRow();
    if (row < 0 || row >= m_emptySeats.size())
        return;
    // Copied first, because the redraw deletes the item it comes from.
    const QString removed = EmptySeatList->item(row)->text();
    m_emptySeats.removeAt(row);
    refreshKeptSeatLists();
    if (!m_emptySeats.isEmpty())
        EmptySeatList->setCurrentRow(std::min(row, int(m_emptySeats.size()) - 1));
    SayRemoved(this, EmptySeatList, removed);
}

// Adds the back check boxes and ties each to its member's front box. Both get the event filter,
// for the arrow keys between them. Switching one off calls its handler with on false, which
// switches nothing further, so the two cannot set each other off without end.
void SEATRULES::makeBackChecks(QWidget* grid)
{
    for (int m = 0; m < m_members.size(); ++m) {
        auto* back = new QCheckBox(QStringLiteral("後"), grid);
        back->setAccessibleName(QStringLiteral("%1 を後ろの席に").arg(m_members.at(m)));
        back->installEventFilter(this);
        QCheckBox* front = FrontCheck[std::size_t(m)];
        front->installEventFilter(this);
        // A member sits in the front rows or the back rows, not both; the box that goes off
        // is said, as the focus is on the other.
        connect(back, &QCheckBox::toggled, this, [this, front](bool on) {
            if (on && front->isChecked()) {
                front->setChecked(false);
                Platform::Say(this, QStringLiteral("「前の席」のチェックを外しました"));
            }
            // Recounts after the front box may have been switched off, so the counts show the
            // final state.
            refreshCounts();
        });
        // No recount is needed here: the front box has its own connection to refreshCounts, and
        // switching the back box off runs the handler above.
        connect(front, &QCheckBox::toggled, this, [this, back](bool on) {
            if (on && back->isChecked()) {
                back->setChecked(false);
                Platform::Say(this, QStringLiteral("「後ろの席」のチェックを外しました"));
            }
        });
        BackCheck.push_back(back);
    }
}

QWidget* SEATRULES::makeTogetherBox()
{
    // A few lines: a pupil who helps another, a pair or two a class.
    QGroupBox* box =
        MakePairBox(this, m_members,
                    {QStringLiteral("隣にする二人（同じ行で左右に隣り合う）"),
                     QStringLiteral("隣にする二人(&G)"), QStringLiteral("隣にする二人の一覧"),
                     QStringLiteral("一人目(&3)"), QStringLiteral("隣にする一人目"),
                     QStringLiteral("二人目(&4)"), QStringLiteral("隣にする二人目"),
                     QStringLiteral("追加(&E)"), QStringLiteral("二人を隣にする組に追加"),
                     QStringLiteral("削除(&Z)"), QStringLiteral("選んだ隣にする組を削除")},
                    4, {TogetherList, TogetherFirst, TogetherSecond, AddTogether, RemoveTogether});
    connect(AddTogether, &QPushButton::clicked, this, &SEATRULES::AddTogether_Click);
    connect(RemoveTogether, &QPushButton::clicked, this, &SEATRULES::RemoveTogether_Click);
    return box;
}

void SEATRULES::refreshTogetherList()
{
    ShowPairs(TogetherList, RemoveTogether, m_together);
}

// Whether a new pair (kept apart, or side by side with `together`) is refused, and why: the
// same member twice, a pair there already, or the pair in the other list.
bool SEATRULES::pairRefused(const QString& first, const QString& second, bool together)
{
    // Looks for the pair both ways round, since its order has no meaning: with A と B in the list,
    // B と A counts as there too.
    const auto holds = [&](const QList<QPair<QString, QString>>& pairs) {
        return pairs.contains({first, second}) || pairs.contains({second, first});
    };
    // Stays empty as long as nothing speaks against the pair. The first reason found is the one
    // told: the same member twice, then the pair in its own list, then in the opposite one.
    QString text;
    if (first == second)
        text = QStringLiteral("違う二人を選んで下さい。");
    else if (holds(together ? m_together : m_apart))
        text = together ? QStringLiteral("この二人はもう隣にする組に入っています。")
                        : QStringLiteral("この二人はもう離す組に入っています。");
    else if (holds(together ? m_apart : m_together))
        text = together ? QStringLiteral("この二人は離す組に入っています。隣にはできません。")
                        : QStringLiteral("この二人は隣にする組に入っています。離せません。");
    if (text.isEmpty())
        return false;
    // The message is shown here, so a caller only has to return when the answer is true.
    Platform::MsgBox(text, Platform::MsgButtons::Ok, Platform::MsgIcon::Information, RulesTitle(),
                     this);
    return true;
}

void SEATRULES::AddTogether_Click()
{
    const QString first = TogetherFirst->currentText();
    const QString second = TogetherSecond->currentText();
    if (first.isEmpty() || second.isEmpty() || pairRefused(first, second, true))
        return;
    // The new pair goes to the end, which is the line ShowPairs chooses and the one announced
    // next.
    m_together.append({first, second});
    refreshTogetherList();
    SayAdded(this, PairText(m_together.last()));
}

void SEATRULES::RemoveTogether_Click()
{
    SayRemoved(this, TogetherList, RemoveChosenPair(TogetherList, RemoveTogether, m_together));
}

void SEATRULES::Ok_Click()
{
    // Writes what the screen shows at this moment. If that fails, the dialog stays open with every
    // choice in place, so the user can try again; accept() is reached only after a successful
    // write, and the finished signal then unloads the screen.
    const WriteOutcome written = WriteRuleFile(TheClass().rulesFile(), RulesShown(), m_members);
    if (!written.ok) {
        Platform::MsgBox(QStringLiteral("席替えのきまりを保存できませんでした。") +
                             QLatin1Char('\r') + written.error,
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Stop, RulesTitle(), this);
        return;
    }
    accept();
}

void SEATRULES::Cancel_Click()
{
    reject();
}

void SEATRULES::Help_Click()
{
    HtmlHelp(this, Module1::HelpFileName, HH_HELP_CONTEXT, SeatRulesHelpContext);
}

namespace Commands {

void SeatRules()
{
    // May be null when the main window is not loaded; it is used only as the parent of the
    // message.
    PORONAMI* main = Forms::IfLoaded<PORONAMI>();
    // The rules need a file to be kept in and members to apply to, so without either the dialog is
    // not created.
    if (TheClass().rulesFile().isEmpty() || TheClass().memberCount() == 0) {
        Platform::MsgBox(
            QStringLiteral("席替えのきまりは、名簿を保存するか開いてから決めて下さい。"),
            Platform::MsgButtons::Ok, Platform::MsgIcon::Information, RulesTitle(), main);
        return;
    }
    SEATRULES* screen = Forms::Get<SEATRULES>();
    // Returns when the dialog is closed. By then the finished signal has unloaded the screen, so
    // the pointer must not be used after this line.
    screen->exec();
}

} // namespace Commands
