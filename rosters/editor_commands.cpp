#include "core/classmodel.h"
#include "core/commands.h"
#include "core/module1.h"
#include "core/rosters/rosterfile.h"
#include "core/rosters/rostertable.h"
#include "core/seatrules/rulesinuse.h"
#include "core/seatrules/seatrules.h"
#include "mainwindow/poronami.h"
#include "platform/filereason.h"
#include "platform/forms.h"
#include "platform/modal.h"
#include "platform/textfile.h"
#include "rosters/seatwidgets.h"
#include "rosters/touroku.h"

#include <QFileInfo>

// The roster editor's commands of the main window (new roster, open roster, a class list read
// in or written out).
namespace Commands {

namespace {

// Empties the roster, the conditions and the last result; the room set by the teacher
// becomes the room of the roster about to be made or opened. An editor left over from
// another room is closed, so that the next one is built for this room.
void clearRosterAndSeats()
{
    TheClass().useRoom(LoadRoomSetting());
    if (const TOUROKU* earlier = Forms::IfLoaded<TOUROKU>()) {
        if (earlier->SeatRoom() != TheClass().room())
            Forms::Unload<TOUROKU>();
    }
}

// A roster with more names than the room has seats: what to do about it.
void reportRosterTooLarge(QWidget* owner)
{
    Platform::MsgBox(QStringLiteral("名簿の人数が教室の席数（%1席）より多いため、開けません。")
                             .arg(TheClass().seatCount()) +
                         QLatin1Char('\r') +
                         QStringLiteral("ｵﾌﾟｼｮﾝ(O) の 教室の広さ(W)... で席数を増やして下さい。"),
                     Platform::MsgButtons::Ok, Platform::MsgIcon::Stop,
                     QStringLiteral("名簿の人数確認"), owner);
}

// The messages about class lists.
const QString kImportTitle = QStringLiteral("名簿の読み込み");
const QString kExportTitle = QStringLiteral("名簿の書き出し");

// A new roster in the editor, shown modally: no file yet, the names (if any) in the fields
// from No.1 with the sexes the list gave them, the save dialog offering `offeredFile`.
void showNewRoster(const QStringList& names = {}, const QMap<QString, Rules::Sex>& sexes = {},
                   const QString& offeredFile = QString())
{
    Module1::State& s = Module1::state;
    TheClass().forgetRosterFile();
    TheClass().forgetRules();
    s.NoMembersEntered = 0;
    s.EditorFromFile = 0;
    s.ReportAsModified = 0;
    clearRosterAndSeats();
    // They wait for the roster's save, which puts them into its seat rules.
    TheClass().setListedSexes(sexes);

    // An editor still on screen from the open command is the one shown, emptied; it is
    // hidden first so that it can become modal.
    TOUROKU* editor = Forms::Get<TOUROKU>();
    editor->ClearSeats();
    for (int i = 0; i < names.size(); ++i)
        editor->SetSeatText(i, names.at(i));
    if (!offeredFile.isEmpty())
        editor->CommonDialog1.fileName = offeredFile;
    if (editor->isVisible())
        editor->hide();
    editor->Text1[0]->setFocus();
    Platform::ShowModal(editor);
}

void tellImport(const QString& text, Platform::MsgIcon icon = Platform::MsgIcon::Stop)
{
    Platform::MsgBox(text, Platform::MsgButtons::Ok, icon, kImportTitle,
                     Forms::IfLoaded<PORONAMI>());
}

// The column of the names when the list has no header naming it: one column is the names;
// of several the teacher chooses, seeing the first rows. nullopt: cancelled; -1: no column
// holds names.
std::optional<int> chooseNameColumn(const QString& fileName, const RosterTable::Table& table,
                                    const RosterTable::Columns& columns)
{
    using namespace RosterTable;
    const int count = table.columnCount();
    // One column: the names, if it holds any (-1: none).
    if (count <= 1)
        return GuessNameColumn(table, columns.firstPupilRow());
    Platform::ColumnChoiceSpec spec;
    spec.title = kImportTitle;
    spec.prompt =
        (columns.headerRow < 0
             ? QStringLiteral("「%1」には見出しの行（氏名 など）がありません。").arg(fileName)
             : QStringLiteral("「%1」の見出しに氏名の列がありません。").arg(fileName)) +
        QStringLiteral("名前の列を選んで下さい。");
    spec.choiceLabel = QStringLiteral("名前の列(&C):");
    const int from = columns.firstPupilRow();
    for (int column = 0; column < count; ++column) {
        QString example;
        for (int row = from; row < table.rows.size() && example.isEmpty(); ++row)
            example = table.cell(row, column).trimmed();
        QString caption = QStringLiteral("%1列目").arg(column + 1);
        if (columns.headerRow >= 0 && !table.cell(columns.headerRow, column).trimmed().isEmpty())
            caption +=
                QStringLiteral("「%1」").arg(table.cell(columns.headerRow, column).trimmed());
        else if (!example.isEmpty())
            caption += QStringLiteral("（%1 …）").arg(example);
        spec.columns << caption;
    }
    for (int row = 0; row < table.rows.size() && spec.rows.size() < 5; ++row) {
        if (!table.rowIsBlank(row))
            spec.rows << table.rows.at(row);
    }
    const int guessed = GuessNameColumn(table, from);
    spec.initial = guessed >= 0 ? guessed : 0;
    return Platform::ChooseColumn(spec, Forms::IfLoaded<PORONAMI>());
}

// The repeated names, one line each with the lines they stand on.
QString repeatedLines(const QList<RosterTable::Repeated>& repeated)
{
    QStringList lines;
    for (const RosterTable::Repeated& name : repeated) {
        QStringList at;
        for (const int line : name.lines)
            at << QStringLiteral("%1行目").arg(line);
        lines << QStringLiteral("「%1」（%2）").arg(name.name, at.join(QStringLiteral("・")));
    }
    return lines.join(QLatin1Char('\r'));
}

} // namespace

void NewRoster()
{
    showNewRoster();
}

void ImportRoster()
{
    // The dialog keeps its folder and file name from one use to the next.
    static Platform::FileDialogSpec dialog = [] {
        Platform::FileDialogSpec spec;
        spec.title = kImportTitle;
        spec.filters = Platform::ParseFilter(
            QStringLiteral("表のﾌｧｲﾙ(*.csv;*.txt;*.tsv)|*.csv;*.txt;*.tsv|すべてのﾌｧｲﾙ(*.*)|*.*"));
        return spec;
    }();
    const Platform::FileDialogResult chosen =
        Platform::ShowFileDialog(dialog, Forms::IfLoaded<PORONAMI>());
    if (chosen.cancelled())
        return;
    ImportRosterFile(chosen.path);
}

void ImportRosterFile(const QString& path)
{
    using namespace RosterTable;
    const QString fileName = QFileInfo(path).fileName();
    const TableRead read = ReadTableFile(path);
    if (!read.ok) {
        tellImport(QStringLiteral("「%1」を名簿として読み込めません。").arg(fileName) +
                   QLatin1Char('\r') + read.reason);
        return;
    }
    Columns columns = FindColumns(read.table);
    if (columns.headerRow < 0 || !columns.hasNames()) {
        const std::optional<int> chosen = chooseNameColumn(fileName, read.table, columns);
        if (!chosen)
            return;
        columns.name = *chosen;
    }
    const Pupils taken = TakePupils(read.table, columns);
    if (taken.pupils.isEmpty()) {
        tellImport(QStringLiteral("「%1」には名前がありません。").arg(fileName) +
                   QLatin1Char('\r') +
                   QStringLiteral("名前の列のあるCSVまたはタブ区切りのﾌｧｲﾙを選んで下さい。"));
        return;
    }
    const int seats = LoadRoomSetting().SeatCount();
    if (taken.pupils.size() > seats) {
        Platform::MsgBox(
            QStringLiteral("名前が%1人分あり、教室の席数（%2席）より多いため、読み込めません。")
                    .arg(taken.pupils.size())
                    .arg(seats) +
                QLatin1Char('\r') +
                QStringLiteral("ｵﾌﾟｼｮﾝ(O) の 教室の広さ(W)... で席数を増やして下さい。"),
            Platform::MsgButtons::Ok, Platform::MsgIcon::Stop, QStringLiteral("名簿の人数確認"),
            Forms::IfLoaded<PORONAMI>());
        return;
    }
    if (!taken.repeated.isEmpty()) {
        const auto answer =
            Platform::MsgBox(QStringLiteral("同じ名前が2回以上あります。") + QLatin1Char('\r') +
                                 repeatedLines(taken.repeated) + QLatin1Char('\r') +
                                 QStringLiteral("このまま開いて、登録・修正の画面で直しますか？"),
                             Platform::MsgButtons::OkCancel, Platform::MsgIcon::Question,
                             kImportTitle, Forms::IfLoaded<PORONAMI>());
        if (answer != Platform::Answer::Ok)
            return;
    }
    QStringList names;
    QMap<QString, Rules::Sex> sexes;
    for (const Pupil& pupil : taken.pupils) {
        names << pupil.name;
        if (pupil.sex != Rules::Sex::None)
            sexes.insert(pupil.name, pupil.sex);
    }
    // The list's own name is offered for the roster file.
    showNewRoster(names, sexes, QFileInfo(path).completeBaseName() + QStringLiteral(".MEM"));
}

void OpenRoster()
{
    Module1::State& s = Module1::state;
    ClassModel& model = TheClass();
    PORONAMI* main = Forms::Get<PORONAMI>();
    const Platform::FileDialogResult chosen = Platform::ShowFileDialog(main->CommonDialog1, main);
    const QString previousFile = model.rosterFile();
    model.setRosterFile(chosen.path);
    if (chosen.cancelled())
        return;
    // A class list (several columns, or a header) is no roster: the import is offered instead.
    if (const RosterTable::TableRead table = RosterTable::ReadTableFile(chosen.path);
        table.ok && RosterTable::LooksLikeTable(table.table, LoadRoomSetting().SeatCount())) {
        const auto answer = Platform::MsgBox(
            QStringLiteral("「%1」は表（CSV など）のﾌｧｲﾙで、名簿ﾌｧｲﾙではありません。")
                    .arg(chosen.name) +
                QLatin1Char('\r') + QStringLiteral("名簿の読み込みで取り込みますか？"),
            Platform::MsgButtons::OkCancel, Platform::MsgIcon::Question,
            QStringLiteral("名簿ﾌｧｲﾙの確認"), main);
        model.setRosterFile(previousFile);
        if (answer == Platform::Answer::Ok)
            ImportRosterFile(chosen.path);
        return;
    }
    clearRosterAndSeats();

    // An editor still on screen from an earlier open must not keep any of its names.
    if (TOUROKU* earlier = Forms::IfLoaded<TOUROKU>())
        earlier->ClearSeats();
    RosterReadReports reports;
    reports.opened = [&s] {
        s.ReportAsModified = 1;
        s.EditorFromFile = 1;
    };
    bool tooManyNames = false;
    reports.tooManyNames = [&tooManyNames] { tooManyNames = true; };
    QString reason;
    Platform::FileProblem problem = Platform::FileProblem::NotFound;
    Roster read = model.roster();
    const bool readWhole = ReadRosterFile(model.rosterFile(), read, reports, &reason, &problem);
    // The names read before a failure stay, as the reader left them.
    model.replaceRoster(read);
    if (!readWhole) {
        Forms::Unload<TOUROKU>();
        // Until the teacher has set a room, the default room's refusal stays as it was.
        if (tooManyNames && RoomSettingStored()) {
            reportRosterTooLarge(main);
            return;
        }
        using Platform::FileProblem;
        const bool notARoster = !tooManyNames && (problem == FileProblem::NotRegularFile ||
                                                  problem == FileProblem::TooLarge ||
                                                  problem == FileProblem::NotARoster);
        if (notARoster) {
            // The file is there: say that it is not a roster, and why.
            Platform::MsgBox(QStringLiteral("指定したﾌｧｲﾙは名簿ﾌｧｲﾙではありません。") +
                                 QLatin1Char('\r') + reason,
                             Platform::MsgButtons::Ok, Platform::MsgIcon::Stop,
                             QStringLiteral("名簿ﾌｧｲﾙの確認"), main);
            return;
        }
        // A missing file (and a roster longer than the room) has the message as it was; a
        // file that cannot be opened says why on a second line.
        QString text = QStringLiteral("指定した名簿がありません。存在を確認して下さい。");
        if (!tooManyNames && problem != FileProblem::NotFound)
            text += QLatin1Char('\r') + reason;
        Platform::MsgBox(text, Platform::MsgButtons::Ok, Platform::MsgIcon::Stop,
                         QStringLiteral("名簿の存在確認"), main);
        return;
    }
    model.rulesFollowRosterFile();
    // The editor shows the roster as read, member i in seat field i.
    TOUROKU* editor = Forms::Get<TOUROKU>();
    for (int position = 1; position <= model.memberCount(); ++position)
        editor->SetSeatText(position - 1, model.member(position));
    editor->show();
    editor->raise();
    editor->activateWindow();
    // Faults in the roster's seat rules (a name no longer in the roster) are told as it opens.
    if (const Rules::RulesInUse rules = Rules::ReadRulesInUse(); !rules.ok)
        Platform::MsgBox(rules.message, Platform::MsgButtons::Ok, Platform::MsgIcon::Warning,
                         Rules::RulesTitle(), editor);
}

void ExportRoster()
{
    ClassModel& model = TheClass();
    PORONAMI* main = Forms::IfLoaded<PORONAMI>();
    if (model.memberCount() == 0) {
        Platform::MsgBox(
            QStringLiteral("書き出す名簿がありません。名簿を開くか保存してから書き出して下さい。"),
            Platform::MsgButtons::Ok, Platform::MsgIcon::Information, kExportTitle, main);
        return;
    }
    // The sexes of the roster's seat rules, else those of the list it was imported from.
    const Rules::RulesInUse rules = Rules::ReadRulesInUse();
    QList<Rules::Sex> sexes;
    for (const QString& name : model.members()) {
        Rules::Sex sex = rules.rules ? rules.rules->sexOf(name) : Rules::Sex::None;
        if (sex == Rules::Sex::None)
            sex = model.listedSexes().value(name, Rules::Sex::None);
        sexes << sex;
    }
    static Platform::FileDialogSpec dialog = [] {
        Platform::FileDialogSpec spec;
        spec.mode = Platform::FileDialogSpec::Mode::Save;
        spec.title = kExportTitle;
        spec.filters =
            Platform::ParseFilter(QStringLiteral("CSVﾌｧｲﾙ(*.csv)|*.csv|すべてのﾌｧｲﾙ(*.*)|*.*"));
        return spec;
    }();
    const QString rosterName = QFileInfo(model.rosterFile()).completeBaseName();
    dialog.fileName =
        (rosterName.isEmpty() ? QStringLiteral("名簿") : rosterName) + QStringLiteral(".csv");
    const Platform::FileDialogResult chosen = Platform::ShowFileDialog(dialog, main);
    if (chosen.cancelled() || chosen.name.isEmpty())
        return;
    const Platform::WriteResult written =
        Platform::WriteBytesAtomic(chosen.path, RosterTable::RosterCsv(model.members(), sexes));
    if (!written.ok) {
        Platform::MsgBox(QStringLiteral("「%1」に書き出せませんでした。").arg(chosen.path) +
                             QLatin1Char('\r') + written.error,
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Stop, kExportTitle, main);
        return;
    }
    Platform::MsgBox(QStringLiteral("名簿を「%1」に書き出しました。").arg(chosen.name),
                     Platform::MsgButtons::Ok, Platform::MsgIcon::Information, kExportTitle, main);
}

bool RosterEditorShown()
{
    const TOUROKU* editor = Forms::IfLoaded<TOUROKU>();
    return editor && editor->isVisible();
}

} // namespace Commands
