// The program's help viewer: a window with the contents and the keyword index of the help
// collection beside the page they lead to.
#pragma once

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWidget>

class QHelpEngine;
class QLineEdit;
class QListView;
class QTabWidget;
class QTextBrowser;
class QTreeView;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // Carries out one help request (HH_DISPLAY_TOC, HH_DISPLAY_INDEX or HH_HELP_CONTEXT) on a
    // help collection and returns at once. The help engine is set up on the first request.
    // The window belongs to the owner's window, so it stays usable beside a modal owner.
    // A missing collection, or a context number it does not map, is reported in the window.
    static void Carry(QWidget* owner, const QString& collection, int command, const QVariant& data);
    // The help window when it exists, or nullptr.
    static HelpWindow* IfShown();
    // Whether a help engine has been set up in this run (it is set up on the first request).
    static bool EngineLoaded();

    // The page shown (empty while the window shows a report instead of a page).
    QUrl Page() const;
    // The text shown in the page area.
    QString PageText() const;
    // 0 when the contents are in front, 1 for the index.
    int CurrentTab() const;
    // The keyword the index is opened at, and the index entry selected (empty when none).
    QString IndexKeyword() const;
    QString SelectedIndexEntry() const;
    // The contents entry of the page shown.
    QString SelectedContentsEntry() const;

private:
    HelpWindow();
    void attachEngine(QHelpEngine* engine);
    void showContents();
    void showIndex(const QString& keyword);
    void showTopic(const QVariant& number);
    void showReport(const QString& text);
    void showPage(const QUrl& url);
    void showStartPageIfEmpty();
    void selectInContents(const QUrl& url);
    void applyIndexFilter();
    void openIndexEntry(const QModelIndex& index);

    QPointer<QHelpEngine> m_engine;
    QTabWidget* m_tabs = nullptr;
    QTreeView* m_contents = nullptr;
    QLineEdit* m_keyword = nullptr;
    QListView* m_index = nullptr;
    QTextBrowser* m_page = nullptr;
    QUrl m_shownPage;
    bool m_contentsReady = false;
    bool m_indexReady = false;
    bool m_wantStartPage = false;
};
