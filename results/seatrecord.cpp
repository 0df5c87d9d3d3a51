/*
 * Shows the class's recorded seat changes in a modal dialog: a newest-first list on the left, and
 * on the right a table with one row per member over the year. The command at the end reads the
 * record kept beside the class's rule file and hands its entries to the dialog, which holds them
 * unchanged while it is open. The year's counts are computed from those entries, the members in
 * roster order and the bounds for front, back and window side. Changing the window side recomputes
 * the counts in the existing rows; showing an entry closes the dialog and puts that seating on the
 * result screen.
 */
#include "results/seatrecord.h"

#include "core/classmodel.h"
#include "core/commands.h"
#include "core/module1.h"
#include "core/rosters/rosterfile.h"
#include "core/seatrules/rulesinuse.h"
#include "info/htmlhelp.h"
#include "mainwindow/poronami.h"
#include "platform/accessibility.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/forms.h"
#include "results/history_commands.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using SeatChangeYear::WindowSide;

namespace {

// Holds "left" or "right"; the two setting functions below are the reader and the writer of this
// key here.
const QString kWindowSideKey = QStringLiteral("OptWindowSide");
const QString kEntryListHint = QStringLiteral("Enter で、選んだ席替えを結果の画面に表示します");
const QString kYearTableHint =
    QStringLiteral("一人一行。席替えの回数、前の行・後ろの行・窓側の列・廊下側の列に座った回数、"
                   "隣になった人と回数");
// Rows and data run in different orders, so column 0 of each row carries the index of what it
// shows: the entry list is reversed and the year table can be sorted. Code that needs the data
// behind a row goes through these roles, not through the row number.
constexpr int kEntryRole = Qt::UserRole + 1;  // the entry's index in the record
constexpr int kMemberRole = Qt::UserRole + 2; // the member's index in the year

// Shared set-up for both tables: read-only, one whole row selected at a time. The view does not
// own its model, so the callers give the model the dialog as its parent.
QTableView* tableView(QWidget* parent, QStandardItemModel* model)
{
    auto* view = new QTableView(parent);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next control; the arrow keys move inside it.
    view->setTabKeyNavigation(false);
    view->verticalHeader()->hide();
    view->setWordWrap(false);
    view->horizontalHeader()->setHighlightSections(false);
    return view;
}

// The item has no owner until it is put in a row and appended; the model then deletes it with the
// row.
QStandardItem* textItem(const QString& text)
{
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    return item;
}

// The count is stored as an int, not as text, so that sorting puts 9 before 10; as strings "10"
// would come before "9".
QStandardItem* countItem(int count)
{
    auto* item = new QStandardItem;
    item->setData(count, Qt::DisplayRole); // sorted as a number
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    item->setEditable(false);
    return item;
}

// A seat counts when its text is neither empty nor a single space, the two forms of an empty seat.
// Seats of 伊藤, "", " " and 佐藤 give 2.
int seatedMembers(const SeatChangeRecord::Entry& entry)
{
    return int(std::count_if(entry.seats.cbegin(), entry.seats.cend(), [](const QString& seat) {
        return !seat.isEmpty() && seat != QLatin1String(" ");
    }));
}

// The class's members in the order of its roster file (出席番号): a seat change leaves the
// class in the order of its draw. The roster file in use, else the one beside the rule file;
// members not in the file (or all, when none can be read) follow in the class's order.
QStringList membersInRosterOrder()
{
    const ClassModel& model = TheClass();
    QStringList files;
    // The roster file in use goes first, but only if its rule file is the class's own; otherwise
    // it would bring in the order of a different class.
    if (!model.rosterFile().isEmpty() &&
        Rules::RuleFilePath(model.rosterFile()) == model.rulesFile())
        files << model.rosterFile();
    const QFileInfo rules(model.rulesFile());
    // Both spellings are tried because file names can be case-sensitive. A rule file whose base
    // name is 1-A leads to 1-A.MEM and then 1-A.mem in the same folder.
    for (const char* suffix : {".MEM", ".mem"})
        files << rules.dir().filePath(rules.completeBaseName() + QLatin1String(suffix));
    QStringList ordered;
    // The first file that can be read decides the order and ends the loop; one that is missing or
    // fails to read passes the turn to the next. Each attempt reads into a fresh Roster, so
    // nothing from a failed read is carried over.
    for (const QString& file : files) {
        Roster read(Room::MaxSeatCount);
        if (!QFileInfo(file).isFile() || !ReadRosterFile(file, read))
            continue;
        // Names in the file that are not in the class are left out, and a name that appears twice
        // keeps its first place.
        for (const QString& name : read.names())
            if (model.hasMember(name) && !ordered.contains(name))
                ordered << name;
        break;
    }
    // Completes the list so that no member of the class is lost: with no readable file, ordered is
    // still empty here and the result is simply the class's order.
    for (const QString& name : model.members())
        if (!ordered.contains(name))
            ordered << name;
    return ordered;
}

// The position is the column number. fillEntries also reads these to name the column in each
// cell's spoken text, so the order must match its texts array.
const QStringList& entryHeadings()
{
    static const QStringList headings = {QStringLiteral("日時"), QStringLiteral("教室"),
                                         QStringLiteral("人数"), QStringLiteral("手直し")};
    return headings;
}

// The position is the column number here too: 1 to 5 are the counts in the order of the counts
// array in showCounts, and 6 is the text of neighbours. Adding or moving a column means changing
// fillYear and showCounts with it.
const QStringList& yearHeadings()
{
    static const QStringList headings = {QStringLiteral("名前"),        QStringLiteral("回数"),
                                         QStringLiteral("前"),          QStringLiteral("後ろ"),
                                         QStringLiteral("窓側"),        QStringLiteral("廊下側"),
                                         QStringLiteral("隣になった人")};
    return headings;
}

} // namespace

// Just "left", with spaces round it ignored, gives the left side; a missing or unknown value falls
// back to the right, the side of the column of No.1.
WindowSide LoadWindowSideSetting()
{
    return Module1::GetSetting(kWindowSideKey).trimmed() == QLatin1String("left")
               ? WindowSide::Left
               : WindowSide::Right;
}

// Writes the words that LoadWindowSideSetting compares with, so the two must change together.
void SaveWindowSideSetting(WindowSide side)
{
    Module1::SaveSetting(kWindowSideKey, side == WindowSide::Left ? QStringLiteral("left")
                                                                  : QStringLiteral("right"));
}

// The order of the steps matters: the bounds and members are read before fillYear needs them, the
// controls exist before the fill methods write to them, and the selection signals are connected
// before the first rows become current.
SEATRECORD::SEATRECORD(const QList<SeatChangeRecord::Entry>& entries, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_entries(entries)
{
    setWindowTitle(SeatChangeRecord::RecordTitle());
    setModal(true);
    setFont(Platform::UiFont(QStringLiteral("MS UI Gothic"), 9));

    // The rows that count as front and back: the rules' own (前の行数, 後ろの行数), else the
    // defaults.
    const Rules::RulesInUse rules = Rules::ReadRulesInUse();
    // With no rules in force, the conditional yields a default SeatRules. Binding it to a const
    // reference keeps that temporary alive to the end of the constructor.
    const Rules::SeatRules& rows = rules.rules ? *rules.rules : Rules::SeatRules{};
    m_bounds.frontRows = rows.frontRows;
    m_bounds.backRows = rows.backRows;
    m_bounds.window = LoadWindowSideSetting();
    m_members = membersInRosterOrder();

    auto* outer = new QVBoxLayout(this);
    const QString className = QFileInfo(TheClass().rulesFile()).completeBaseName();
    Heading = new QLabel(
        m_entries.isEmpty()
            ? QStringLiteral("名簿「%1」の席替えの記録は、まだありません。").arg(className)
            : QStringLiteral("名簿「%1」の席替え　%2回").arg(className).arg(m_entries.size()),
        this);
    Heading->setTextFormat(Qt::PlainText);
    outer->addWidget(Heading);
    // Heard with the screen's name: Orca reads no label of a few words as a dialog opens.
    setAccessibleName(windowTitle() + QStringLiteral("　") + Heading->text());

    auto* columns = new QHBoxLayout;
    outer->addLayout(columns, 1);

    // The seat changes, newest first.
    auto* left = new QVBoxLayout;
    columns->addLayout(left, 2);
    auto* entriesLabel = new QLabel(QStringLiteral("席替え（新しい順）(&L)"), this);
    left->addWidget(entriesLabel);
    m_entryModel = new QStandardItemModel(0, 4, this);
    m_entryModel->setHorizontalHeaderLabels(entryHeadings());
    EntryList = tableView(this, m_entryModel);
    EntryList->setAccessibleName(QStringLiteral("席替えの一覧（新しい順）"));
    EntryList->setAccessibleDescription(kEntryListHint);
    // Sends the list's key presses through eventFilter, which makes Enter show the chosen seat
    // change.
    EntryList->installEventFilter(this);
    entriesLabel->setBuddy(EntryList);
    left->addWidget(EntryList, 1);
    ShowButton = new QPushButton(QStringLiteral("結果を表示(&V)"), this);
    ShowButton->setAccessibleName(QStringLiteral("選んだ席替えを結果の画面に表示"));
    // In a dialog, Enter presses an auto-default button. It is turned off for all three buttons so
    // that Enter in the year table or the combo box does not show a result, close the dialog or
    // open the help.
    ShowButton->setAutoDefault(false);
    left->addWidget(ShowButton, 0, Qt::AlignLeft);
    connect(ShowButton, &QPushButton::clicked, this, &SEATRECORD::Show_Click);
    connect(EntryList, &QAbstractItemView::doubleClicked, this, &SEATRECORD::Show_Click);

    // Each member over the year.
    auto* right = new QVBoxLayout;
    columns->addLayout(right, 5);
    auto* yearLabel = new QLabel(QStringLiteral("一人ずつの一年(&T)"), this);
    right->addWidget(yearLabel);
    m_yearModel = new QStandardItemModel(0, 7, this);
    m_yearModel->setHorizontalHeaderLabels(yearHeadings());
    YearTable = tableView(this, m_yearModel);
    YearTable->setAccessibleName(QStringLiteral("一人ずつの一年"));
    YearTable->setAccessibleDescription(kYearTableHint);
    // In roster order until the teacher sorts by a column (a click on its heading).
    YearTable->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    YearTable->horizontalHeader()->setStretchLastSection(true);
    yearLabel->setBuddy(YearTable);
    right->addWidget(YearTable, 1);

    auto* sideRow = new QHBoxLayout;
    auto* sideLabel = new QLabel(QStringLiteral("窓側(&W)"), this);
    WindowSideCombo = new QComboBox(this);
    WindowSideCombo->addItems({QStringLiteral("右（No.1 の列）"), QStringLiteral("左")});
    WindowSideCombo->setAccessibleName(QStringLiteral("窓側（先生が教卓から見た向き）"));
    // Index 0 is right and 1 is left, the same mapping as in WindowSide_Changed. The index is set
    // before the signal is connected, so opening the dialog neither saves the setting again nor
    // recounts a year that is not filled yet.
    WindowSideCombo->setCurrentIndex(m_bounds.window == WindowSide::Left ? 1 : 0);
    sideLabel->setBuddy(WindowSideCombo);
    Platform::HearChoices(WindowSideCombo);
    sideRow->addWidget(sideLabel);
    sideRow->addWidget(WindowSideCombo);
    sideRow->addStretch(1);
    right->addLayout(sideRow);
    connect(WindowSideCombo, &QComboBox::currentIndexChanged, this,
            &SEATRECORD::WindowSide_Changed);
    // Has to exist before fillYear runs, because showCounts writes the explanation of the current
    // bounds into it.
    ViewNote = new QLabel(this);
    ViewNote->setTextFormat(Qt::PlainText);
    ViewNote->setWordWrap(true);
    right->addWidget(ViewNote);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    CloseButton = new QPushButton(QStringLiteral("閉じる"), this);
    CloseButton->setAutoDefault(false);
    HelpButton = new QPushButton(QStringLiteral("ヘルプ"), this);
    HelpButton->setToolTip(QStringLiteral(" ヘルプ "));
    HelpButton->setAccessibleName(QStringLiteral("ヘルプ（この画面の説明）"));
    HelpButton->setAutoDefault(false);
    buttons->addWidget(CloseButton);
    buttons->addWidget(HelpButton);
    outer->addLayout(buttons);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, &SEATRECORD::Help_Click);
    auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(helpKey, &QShortcut::activated, this, &SEATRECORD::Help_Click);

    // Each call places the second control straight after the first, so the chain must be kept in
    // this order: list, its button, year table, window side, close, help.
    setTabOrder(EntryList, ShowButton);
    setTabOrder(ShowButton, YearTable);
    setTabOrder(YearTable, WindowSideCombo);
    setTabOrder(WindowSideCombo, CloseButton);
    setTabOrder(CloseButton, HelpButton);
    // The chosen seat change and the member of the current row are heard as the focus comes to
    // their table: Qt tells a screen reader only the table, and the first row went unheard.
    connect(EntryList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &SEATRECORD::describeCurrentRows);
    connect(YearTable->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &SEATRECORD::describeCurrentRows);

    // Making the first row current emits currentChanged, which is already connected, so the
    // tables' descriptions name their rows from the start.
    fillEntries();
    fillYear();
    EntryList->setFocus();

    setSizeGripEnabled(true);
    // Each side is limited to 95% of the free screen area, then raised to the layout's minimum,
    // which wins if the two conflict. With 800 × 560 free, 960 × 540 becomes 760 × 532 before the
    // minimum is applied.
    QSize size(960, 540);
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.95);
    resize(size.expandedTo(minimumSizeHint()));
}

// Walks the record from its last entry to its first, so row 0 is the newest. With three entries,
// row 0 carries index 2 and row 2 carries index 0.
void SEATRECORD::fillEntries()
{
    m_entryModel->removeRows(0, m_entryModel->rowCount());
    for (qsizetype index = m_entries.size() - 1; index >= 0; --index) {
        const SeatChangeRecord::Entry& entry = m_entries.at(index);
        QStandardItem* when = textItem(entry.when.toString(QStringLiteral("yyyy/MM/dd HH:mm")));
        // Stored in column 0 alone, so CurrentEntry looks there whichever cell of the row is
        // current.
        when->setData(int(index), kEntryRole);
        QList<QStandardItem*> row{when};
        const QString texts[] = {
            QStringLiteral("横%1 × 縦%2").arg(entry.room.Columns()).arg(entry.room.Rows()),
            QStringLiteral("%1人").arg(seatedMembers(entry)),
            entry.changedByHand ? QStringLiteral("あり") : QStringLiteral("なし")};
        for (int column = 1; column <= 3; ++column) {
            QStandardItem* item = textItem(texts[column - 1]);
            // Heard with its column ("手直し あり").
            item->setData(entryHeadings().at(column) + QLatin1Char(' ') + texts[column - 1],
                          Qt::AccessibleTextRole);
            row << item;
        }
        m_entryModel->appendRow(row);
    }
    EntryList->resizeColumnsToContents();
    // An empty record leaves no current row, and the button has nothing to show.
    ShowButton->setEnabled(!m_entries.isEmpty());
    if (!m_entries.isEmpty())
        EntryList->setCurrentIndex(m_entryModel->index(0, 0));
}

// Builds the rows once, with zeros and empty texts as placeholders, and leaves the values to
// showCounts, so that a later recount can reuse the same items.
void SEATRECORD::fillYear()
{
    m_year = SeatChangeYear::YearOf(m_entries, m_members, m_bounds);
    // Sorting stays off while rows are added, and they go in the order of m_year; showCounts turns
    // it on again.
    YearTable->setSortingEnabled(false);
    m_yearModel->removeRows(0, m_yearModel->rowCount());
    for (qsizetype index = 0; index < m_year.size(); ++index) {
        const SeatChangeYear::MemberYear& member = m_year.at(index);
        QStandardItem* name = textItem(
            member.inRoster ? member.name : member.name + QStringLiteral("（名簿にない人）"));
        // The position in m_year, by which showCounts finds the member again after the teacher has
        // sorted the table.
        name->setData(int(index), kMemberRole);
        QList<QStandardItem*> row{name};
        for (int column = 1; column < m_yearModel->columnCount(); ++column)
            row << (column < 6 ? countItem(0) : textItem(QString()));
        m_yearModel->appendRow(row);
    }
    showCounts();
    // Done after showCounts, since the placeholders would give widths that do not fit the real
    // texts.
    YearTable->resizeColumnsToContents();
    if (m_yearModel->rowCount() > 0 && !YearTable->currentIndex().isValid())
        YearTable->setCurrentIndex(m_yearModel->index(0, 0));
}

// Writes the numbers of m_year into the existing rows, then the tooltips and the note that explain
// the bounds. It needs m_year to hold the members in the order they had when fillYear made the
// rows, because each row keeps just an index.
void SEATRECORD::showCounts()
{
    YearTable->setSortingEnabled(false);
    for (int row = 0; row < m_yearModel->rowCount(); ++row) {
        // The row number would be wrong after sorting: row 0 may then hold the member at index 4.
        const int index = m_yearModel->item(row, 0)->data(kMemberRole).toInt();
        const SeatChangeYear::MemberYear& member = m_year.at(index);
        const int counts[] = {member.seatChanges, member.front, member.back, member.window,
                              member.corridor};
        for (int column = 1; column <= 5; ++column) {
            QStandardItem* item = m_yearModel->item(row, column);
            item->setData(counts[column - 1], Qt::DisplayRole);
            // Heard with its column: a number alone says nothing.
            item->setData(
                QStringLiteral("%1 %2回").arg(yearHeadings().at(column)).arg(counts[column - 1]),
                Qt::AccessibleTextRole);
        }
        // The whole list also as a tooltip, where the column is too narrow for it.
        QStandardItem* beside = m_yearModel->item(row, 6);
        // Without neighbours the text is empty: the cell stays blank, while a screen reader hears
        // なし.
        const QString text = SeatChangeYear::BesideText(member);
        beside->setText(text);
        beside->setToolTip(text);
        beside->setData(yearHeadings().at(6) + QLatin1Char(' ') +
                            (text.isEmpty() ? QStringLiteral("なし") : text),
                        Qt::AccessibleTextRole);
    }
    // Turning sorting on sorts at once by the heading's current column, so after a recount the
    // rows follow the new numbers. While no column has been chosen, the section is -1 and the
    // roster order stays.
    YearTable->setSortingEnabled(true);

    // Entries 0 to 3 belong to columns 2 to 5. The corridor is the side opposite the window: with
    // the window on the left, the third text says 左 and the fourth 右.
    const QString header[] = {
        QStringLiteral("教卓から%1行目までに座った回数").arg(m_bounds.frontRows),
        QStringLiteral("いちばん後ろから%1行に座った回数").arg(m_bounds.backRows),
        QStringLiteral("窓側の列（%1端）に座った回数")
            .arg(m_bounds.window == WindowSide::Left ? QStringLiteral("左") : QStringLiteral("右")),
        QStringLiteral("廊下側の列（%1端）に座った回数")
            .arg(m_bounds.window == WindowSide::Left ? QStringLiteral("右") : QStringLiteral("左")),
    };
    for (int column = 2; column <= 5; ++column)
        m_yearModel->setHeaderData(column, Qt::Horizontal, header[column - 2], Qt::ToolTipRole);
    m_yearModel->setHeaderData(1, Qt::Horizontal, QStringLiteral("記録の席替えのうち座った回数"),
                               Qt::ToolTipRole);
    ViewNote->setText(
        QStringLiteral("前：教卓から%1行目まで　後ろ：いちばん後ろから%2行　"
                       "窓側・廊下側：いちばん外側の列。左右は、先生が教卓から教室を見た向き"
                       "（結果の画面のふだんの向き。No.1 は教卓にいちばん近い行の右端）です。")
            .arg(m_bounds.frontRows)
            .arg(m_bounds.backRows));
}

// Gives a copy of the entry, which stays usable after the dialog has closed, or nullopt when no
// row is current.
std::optional<SeatChangeRecord::Entry> SEATRECORD::CurrentEntry() const
{
    const QModelIndex current = EntryList->currentIndex();
    if (!current.isValid())
        return std::nullopt;
    const QVariant index = m_entryModel->index(current.row(), 0).data(kEntryRole);
    // A cell without the role gives an invalid QVariant, whose toInt() would be 0 and pass for the
    // first entry; hence the test of validity before the range.
    if (!index.isValid() || index.toInt() < 0 || index.toInt() >= m_entries.size())
        return std::nullopt;
    return m_entries.at(index.toInt());
}

// Runs when the current row of either table changes and rebuilds both descriptions: the row's
// first column, then the fixed hint, or the hint alone when no row is current.
void SEATRECORD::describeCurrentRows()
{
    const auto first = [](const QTableView* view) {
        const QModelIndex current = view->currentIndex();
        return current.isValid() ? current.siblingAtColumn(0).data().toString() : QString();
    };
    const QString entry = first(EntryList);
    EntryList->setAccessibleDescription(
        entry.isEmpty() ? kEntryListHint
                        : QStringLiteral("選んでいる席替え：%1。").arg(entry) + kEntryListHint);
    const QString member = first(YearTable);
    YearTable->setAccessibleDescription(
        member.isEmpty() ? kYearTableHint
                         : QStringLiteral("いまの行：%1。").arg(member) + kYearTableHint);
}

void SEATRECORD::Show_Click()
{
    const std::optional<SeatChangeRecord::Entry> entry = CurrentEntry();
    if (!entry)
        return;
    // Closing emits finished, whose handler in ShowSeatChangeRecord unloads the dialog. The entry
    // was copied beforehand, and no member is used from here on.
    accept();
    // As the entry was recorded, in its own room, whatever room is set now.
    ShowSavedResult(Seating::asShown(entry->room, entry->seats), QString());
}

// Saves the choice at once, with no OK to confirm it, and counts the year again, since the window
// and corridor columns change places.
void SEATRECORD::WindowSide_Changed(int index)
{
    m_bounds.window = index == 1 ? WindowSide::Left : WindowSide::Right;
    SaveWindowSideSetting(m_bounds.window);
    // The same members in the same rows: only the counts change (a screen reader is not sent
    // the whole table again).
    m_year = SeatChangeYear::YearOf(m_entries, m_members, m_bounds);
    showCounts();
}

void SEATRECORD::Help_Click()
{
    HtmlHelp(this, Module1::HelpFileName, HH_HELP_CONTEXT, SeatRecordHelpContext);
}

// Return and the keypad's Enter in the entry list act as a double click does. Returning true stops
// the key there, so neither the table nor the dialog handles it as well; other events go on as
// usual.
bool SEATRECORD::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EntryList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Show_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

namespace Commands {

// Opens the dialog only for a record that exists and can be read; otherwise a message says why and
// nothing opens. A readable record with no entries still opens, with a heading that says so and
// the show button disabled.
void ShowSeatChangeRecord()
{
    PORONAMI* main = Forms::IfLoaded<PORONAMI>();
    const QString path = SeatChangeRecord::RecordPathBeside(TheClass().rulesFile());
    // An empty path or a missing file just means that no seat change has been recorded, so it is
    // told as information and not as a warning.
    if (path.isEmpty() || !QFile::exists(path)) {
        Platform::MsgBox(QStringLiteral("この名簿には、まだ席替えの記録がありません。"),
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Information,
                         SeatChangeRecord::RecordTitle(), main);
        return;
    }
    const SeatChangeRecord::ReadOutcome read = SeatChangeRecord::ReadRecord(path);
    if (!read.ok) {
        // Only read here: the next seat change sets a damaged record aside and says so.
        Platform::MsgBox(QStringLiteral("席替えの記録のファイル「%1」を読めませんでした。")
                                 .arg(QDir::toNativeSeparators(path)) +
                             QLatin1Char('\r') + read.reason,
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Warning,
                         SeatChangeRecord::RecordTitle(), main);
        return;
    }
    auto* screen = new SEATRECORD(read.entries, main);
    // The slot is filled and finished is connected before exec, which blocks until the dialog
    // closes. Unloading then happens in that handler, so screen must not be used after exec
    // returns.
    Forms::Slot<SEATRECORD>::instance = screen;
    QObject::connect(screen, &QDialog::finished, screen, [] { Forms::Unload<SEATRECORD>(); });
    screen->exec();
}

} // namespace Commands
