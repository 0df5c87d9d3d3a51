// The seat rules screen (ｵﾌﾟｼｮﾝ(O) → 席替えのきまり(K)...): the rules of the open roster,
// each member with 男/女/— and 前, the pairs kept apart, the number of front rows, 全員移動
// and 男女の並び. Modal; OK writes the roster's rule file atomically, キャンセル changes
// nothing, ヘルプ and F1 open the screen's help topic. Every control is reached with the
// keyboard and named for screen readers.
#pragma once

#include "core/seatrules/seatrules.h"

#include <QDialog>
#include <QStringList>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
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

    QLabel* Heading = nullptr;          // which roster
    std::vector<QComboBox*> SexCombo;   // per member: —, 男, 女
    std::vector<QCheckBox*> FrontCheck; // per member: 前
    QListWidget* ApartList = nullptr;   // the pairs kept apart
    QComboBox* ApartFirst = nullptr;
    QComboBox* ApartSecond = nullptr;
    QPushButton* AddApart = nullptr;
    QPushButton* RemoveApart = nullptr;
    QSpinBox* FrontRows = nullptr;
    QComboBox* MovesCombo = nullptr;   // しない, する, 隣も
    QComboBox* PatternCombo = nullptr; // なし, 市松, 列, 前回と同じ
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* HelpButton = nullptr;

    void AddApart_Click();
    void RemoveApart_Click();
    void Ok_Click();
    void Cancel_Click();
    void Help_Click();

private:
    QStringList m_members;
    QList<QPair<QString, QString>> m_apart;
    void refreshApartList();
};

// The help topic of the screen.
inline constexpr int SeatRulesHelpContext = 10047;
