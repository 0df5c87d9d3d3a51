// The record of seat changes as a screen (ﾃﾞｰﾀ管理(M) → 席替えの記録(H)...): the open roster's
// seat changes, newest first, and beside them the year of each member (front and back rows,
// window and corridor columns, whom they sat beside). Choosing a seat change (Enter, a double
// click or 結果を表示) closes the screen and shows that seating on the result screen over the
// main window, as a history entry is shown. Modal; every control is reached with the keyboard
// and named for screen readers; ヘルプ and F1 open the screen's help topic.
#pragma once

#include "core/seatchangerecord.h"
#include "core/seatchangeyear.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

class SEATRECORD : public QDialog {
    Q_OBJECT
public:
    // The load: the entries of the open roster's record (oldest first, as read), the roster's
    // members in its file's order, its rules' front and back rows, and the window side set.
    explicit SEATRECORD(const QList<SeatChangeRecord::Entry>& entries, QWidget* parent = nullptr);

    QLabel* Heading = nullptr;
    QTableView* EntryList = nullptr; // newest first: 日時, 教室, 人数, 手直し
    QPushButton* ShowButton = nullptr;
    QComboBox* WindowSideCombo = nullptr; // 右（No.1 の列）, 左, as the teacher sees the room
    QLabel* ViewNote = nullptr;           // which rows count, and which way left and right are
    QTableView* YearTable = nullptr;      // one member a row
    QPushButton* CloseButton = nullptr;
    QPushButton* HelpButton = nullptr;

    // The entries as read, oldest first (as in the file).
    const QList<SeatChangeRecord::Entry>& Entries() const { return m_entries; }
    // The entry the list's current row shows.
    std::optional<SeatChangeRecord::Entry> CurrentEntry() const;
    // The year as the table shows it.
    const QList<SeatChangeYear::MemberYear>& Year() const { return m_year; }
    SeatChangeYear::Bounds YearBounds() const { return m_bounds; }

    void Show_Click(); // the current entry on the result screen; the screen closes
    void WindowSide_Changed(int index);
    void Help_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillEntries();
    void fillYear();
    void showCounts(); // of the year, into the rows fillYear() made
    // The tables' descriptions name their current rows (the seat change chosen, the member).
    void describeCurrentRows();
    QList<SeatChangeRecord::Entry> m_entries;
    QStringList m_members; // in the roster file's order
    QList<SeatChangeYear::MemberYear> m_year;
    SeatChangeYear::Bounds m_bounds;
    QStandardItemModel* m_entryModel = nullptr;
    QStandardItemModel* m_yearModel = nullptr;
};

// The setting of the window side (OptWindowSide: "left"; missing or anything else: the
// default, right), as the teacher sees the room from the desk.
SeatChangeYear::WindowSide LoadWindowSideSetting();
void SaveWindowSideSetting(SeatChangeYear::WindowSide side);

// The help topic of the screen.
inline constexpr int SeatRecordHelpContext = 10050;
