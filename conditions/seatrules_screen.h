// The seat rules screen (ｵﾌﾟｼｮﾝ(O) → 席替えのきまり(K)...): the rules of the open roster,
// each member with 男/女/—, 前 and 後, the pairs kept apart and the pairs side by side, the
// numbers of front and back rows, 全員移動 and 男女の並び, and the 指定席 and 空席 held at every
// seat change. Modal; OK writes the roster's rule file atomically, キャンセル changes nothing,
// ヘルプ and F1 open the screen's help topic. Every control is reached with the keyboard and
// named for screen readers.
#pragma once

#include "core/seatrules/seatrules.h"

#include <QDialog>
#include <QStringList>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSpinBox;

class SEATRULES : public QDialog {
    Q_OBJECT
public:
    // The load: the members of the open roster and the rules read from its file.
    explicit SEATRULES(QWidget* parent = nullptr);

    // Shows rules (names not in the roster are left out).
    void ShowRules(const Rules::SeatRules& rules);
    // The rules as the screen shows them.
    Rules::SeatRules RulesShown() const;

    QLabel* Heading = nullptr;              // which roster
    QPushButton* FillSexesButton = nullptr; // every member without 男/女 takes the imported list's
    // how many 男, 女 and 前 ("男 18 ・ 女 17 ・ 前 3"), and 後 when there are any (" ・ 後 2")
    QLabel* CountsLabel = nullptr;
    std::vector<QComboBox*> SexCombo;   // per member: —, 男, 女
    std::vector<QCheckBox*> FrontCheck; // per member: 前
    QListWidget* ApartList = nullptr;   // the pairs kept apart
    QComboBox* ApartFirst = nullptr;
    QComboBox* ApartSecond = nullptr;
    QPushButton* AddApart = nullptr;
    QPushButton* RemoveApart = nullptr;
    // 後 and 隣にする. The 後 boxes follow the members' 男女 and 前 in the Tab order (the arrow
    // keys go from a member's 前 to their 後 and back).
    std::vector<QCheckBox*> BackCheck;   // per member: 後
    QListWidget* TogetherList = nullptr; // the pairs side by side
    QComboBox* TogetherFirst = nullptr;
    QComboBox* TogetherSecond = nullptr;
    QPushButton* AddTogether = nullptr;
    QPushButton* RemoveTogether = nullptr;
    QSpinBox* BackRows = nullptr;
    QSpinBox* FrontRows = nullptr;
    QComboBox* MovesCombo = nullptr;   // しない, する, 隣も
    QSpinBox* MovesCount = nullptr;    // how many of the last seat changes 全員移動 looks at
    QComboBox* PatternCombo = nullptr; // なし, 市松, 列, 前回と同じ
    // 指定席 (a member on a seat) and 空席 (seats kept empty) held at every seat change.
    QListWidget* FixedSeatList = nullptr;
    QComboBox* FixedSeatMember = nullptr;
    QSpinBox* FixedSeatNumber = nullptr;
    QPushButton* AddFixedSeat = nullptr;
    QPushButton* RemoveFixedSeat = nullptr;
    QListWidget* EmptySeatList = nullptr;
    QSpinBox* EmptySeatNumber = nullptr;
    QPushButton* AddEmptySeat = nullptr;
    QPushButton* RemoveEmptySeat = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* HelpButton = nullptr;

    void FillSexes_Click();
    void AddApart_Click();
    void RemoveApart_Click();
    void AddFixedSeat_Click();
    void RemoveFixedSeat_Click();
    void AddEmptySeat_Click();
    void RemoveEmptySeat_Click();
    void AddTogether_Click();
    void RemoveTogether_Click();
    void Ok_Click();
    void Cancel_Click();
    void Help_Click();

protected:
    // A member's 男女 box takes its value by one key (M or 1: 男, F or 2: 女, 0 or Delete: —,
    // or 男/女 from the input method) and hands the focus to the next member's box.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollArea* m_memberScroll = nullptr;
    // The members stand in one or more columns side by side, as many as the screen needs to
    // show them all and has room for; the Tab order stays member by member.
    QGridLayout* m_memberGrid = nullptr;
    std::vector<QLabel*> m_nameLabels;
    std::vector<QLabel*> m_memberCaptions;
    int m_memberBlocks = 0;
    int m_memberBlockWidth = 0;
    int memberBlocksFitting(int viewportHeight, int viewportWidth) const;
    void layoutMembers(int blocks);
    void refreshCounts();
    void setSexByKey(std::size_t member, int index);
    QStringList m_members;
    QList<QPair<QString, QString>> m_apart;
    void refreshApartList();
    // 指定席 and 空席, held for every seat change.
    QMap<int, QString> m_fixedSeats;
    QList<int> m_emptySeats;
    QWidget* makeKeptSeatsBox();
    void refreshKeptSeatLists();
    // 後 and 隣にする.
    void makeBackChecks(QWidget* grid);
    QWidget* makeTogetherBox();
    void refreshTogetherList();
    bool pairRefused(const QString& first, const QString& second, bool together);
    QList<QPair<QString, QString>> m_together;
};

// The help topic of the screen.
inline constexpr int SeatRulesHelpContext = 10047;
