/*
 * Shows a Qt help collection in a window with a contents tree, a keyword index and a page browser.
 * One window and one engine are held at a time in file-level pointers: HelpWindow::Carry creates
 * or reuses both, attaches the engine to the window and then carries out the command. Contents and
 * index may fill in after the window is up, so ready flags guard their use, and a wanted start
 * page is remembered until the contents arrive. The engine outlives a closed window and is taken
 * down by a post routine of the application.
 */
#include "info/helpwindow.h"

#include "info/htmlhelp.h"
#include "platform/desktop.h"
#include "platform/fonts.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QHelpContentModel>
#include <QHelpEngine>
#include <QHelpIndexModel>
#include <QHelpLink>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QThread>
#include <QTreeView>
#include <QVBoxLayout>
#include <functional>

namespace {

// Becomes null by itself when the window is deleted, be it on closing or together with its parent,
// so the next Carry makes a new one.
QPointer<HelpWindow> helpWindow;
QPointer<QHelpEngine> engine;
// The path the engine was built from; it is compared as text, so another spelling of the same path
// builds a new engine.
QString engineCollection;

// The engine builds its contents and its index in a worker thread each, which read the
// collection beside the engine's own reading; those readings are not safe together, and a
// worker left running into the end of the process crashes there. So each worker is waited
// for as soon as it is started (the models then fill in through their signals as before):
// the collection is small and each takes milliseconds. The bound only keeps a fault from
// hanging the program.
template <class Running> void waitForWorker(Running running)
{
    const QDeadlineTimer bound(5000);
    // Sleeps without running the event loop, so a worker can have finished while its model still
    // waits for the queued signal that fills it.
    while (running() && !bound.hasExpired())
        QThread::msleep(1);
}

// Takes null for no engine. The wait comes before the delete because a worker may still be reading
// the collection; deleting the current engine also nulls the file-level pointer.
void deleteEngine(QHelpEngine* old)
{
    if (!old)
        return;
    waitForWorker([old] {
        return old->contentModel()->isCreatingContents() || old->indexModel()->isCreatingIndex();
    });
    delete old;
}

// The window goes first, as its views show models that belong to the engine. Either pointer may
// already be null here.
void shutDownHelp()
{
    delete helpWindow.data();
    deleteEngine(engine.data());
}

// Sets up the engine of a collection once; the models it builds stay with it for the run.
// Returns nullptr (and a report) when the collection cannot be used.
QHelpEngine* engineFor(const QString& collection, QString* report)
{
    if (engine && engineCollection == collection)
        return engine;
    // Checked before the old engine is touched: a missing file leaves the loaded engine in place,
    // although the caller gets nullptr.
    if (!QFileInfo::exists(collection)) {
        *report = QStringLiteral("ヘルプ ファイル「%1」が見つかりません。")
                      .arg(QDir::toNativeSeparators(collection));
        return nullptr;
    }
    deleteEngine(engine.data());
    // The engine stays for the rest of the run, without a parent: shutDownHelp takes it down
    // at the end, before the application goes.
    static const bool shutDownRegistered = [] {
        // The static's initializer runs once per process, so a change of collection does not
        // register the routine again.
        qAddPostRoutine(shutDownHelp);
        return true;
    }();
    Q_UNUSED(shutDownRegistered);
    auto* created = new QHelpEngine(collection);
    // Has to come before setupData, which opens the collection.
    created->setReadOnly(true);
    if (!created->setupData()) {
        *report = QStringLiteral("ヘルプ ファイル「%1」を開けません。\n%2")
                      .arg(QDir::toNativeSeparators(collection), created->error());
        // The previous engine is gone by now and the file-level pointer is null, so the next call
        // tries again whatever path engineCollection still holds.
        delete created;
        return nullptr;
    }
    created->contentModel()->createContents(QString());
    // Waiting here, before the index is started, keeps the two workers from reading the collection
    // at the same time.
    waitForWorker([created] { return created->contentModel()->isCreatingContents(); });
    created->indexModel()->createIndex(QString());
    waitForWorker([created] { return created->indexModel()->isCreatingIndex(); });
    engine = created;
    engineCollection = collection;
    return engine;
}

// Shows the pages of the collection: qthelp: addresses are read from the engine, other
// addresses go to the desktop.
class HelpBrowser : public QTextBrowser {
public:
    explicit HelpBrowser(QWidget* parent) : QTextBrowser(parent) {}
    // Set by attachEngine and not owned; null leaves every address to the base class. Within this
    // class the name hides the file-level engine.
    QHelpEngine* engine = nullptr;

    QVariant loadResource(int type, const QUrl& name) override
    {
        // Images and style sheets of a page are asked for here too, not just the page itself.
        if (engine && name.scheme() == QLatin1String("qthelp"))
            return engine->fileData(name);
        return QTextBrowser::loadResource(type, name);
    }
};

} // namespace

HelpWindow::HelpWindow()
{
    // Closing deletes the window, which is what resets the file-level pointer and makes IfShown
    // return null.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("ぽろなみ君 ヘルプ"));
    setObjectName(QStringLiteral("HelpWindow"));
    resize(780, 560);
    const QFont font = Platform::UiFont(QStringLiteral("ＭＳ Ｐゴシック"), 10.5);

    auto* splitter = new QSplitter(this);
    m_tabs = new QTabWidget(splitter);
    m_tabs->setFont(font);

    m_contents = new QTreeView(m_tabs);
    m_contents->setHeaderHidden(true);
    m_contents->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The order of the addTab calls fixes the tab numbers used below: 0 is the contents, 1 the
    // keyword index.
    m_tabs->addTab(m_contents, QStringLiteral("目次(&C)"));

    auto* indexPage = new QWidget(m_tabs);
    auto* indexLayout = new QVBoxLayout(indexPage);
    auto* keywordLabel = new QLabel(QStringLiteral("キーワードを入力して下さい(&W):"), indexPage);
    m_keyword = new QLineEdit(indexPage);
    keywordLabel->setBuddy(m_keyword);
    m_index = new QListView(indexPage);
    m_index->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* display = new QPushButton(QStringLiteral("表示(&D)"), indexPage);
    indexLayout->addWidget(keywordLabel);
    indexLayout->addWidget(m_keyword);
    indexLayout->addWidget(m_index, 1);
    indexLayout->addWidget(display, 0, Qt::AlignRight);
    m_tabs->addTab(indexPage, QStringLiteral("キーワード(&N)"));

    auto* browser = new HelpBrowser(splitter);
    // The browser must not follow links itself; the anchorClicked handler decides between the help
    // page and the desktop.
    browser->setOpenLinks(false);
    browser->setFont(font);
    m_page = browser;
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // The two widths add up to the 780 of the resize above.
    splitter->setSizes({230, 550});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);

    connect(m_contents, &QTreeView::activated, this, [this](const QModelIndex& index) {
        if (!m_engine)
            return;
        if (QHelpContentItem* item = m_engine->contentModel()->contentItemAt(index))
            showPage(item->url());
    });
    // A single click is passed on as an activation, so it opens the page like the Enter key does.
    connect(m_contents, &QTreeView::clicked, m_contents, &QTreeView::activated);
    connect(m_keyword, &QLineEdit::textChanged, this, &HelpWindow::applyIndexFilter);
    connect(m_keyword, &QLineEdit::returnPressed, this,
            [this] { openIndexEntry(m_index->currentIndex()); });
    connect(m_index, &QListView::activated, this, &HelpWindow::openIndexEntry);
    connect(display, &QPushButton::clicked, this,
            [this] { openIndexEntry(m_index->currentIndex()); });
    // Alt+Left and Alt+Right go back and forth through the pages shown.
    connect(m_page, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
        // showPage records the address before it calls setSource, so its own pages stop here. What
        // passes is a move through the browser's history, for which the record and the mark in the
        // contents must catch up.
        if (url.isEmpty() || url == m_shownPage)
            return;
        m_shownPage = url;
        selectInContents(url);
    });
    connect(m_page, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        // A relative link is resolved against the page shown: b.html clicked on doc/a.html becomes
        // doc/b.html. A full qthelp address comes through resolved unchanged.
        if (url.scheme() == QLatin1String("qthelp") || url.isRelative())
            showPage(m_shownPage.resolved(url));
        else
            Platform::OpenAddress(url);
    });
}

HelpWindow* HelpWindow::IfShown()
{
    return helpWindow.data();
}

// Tells about the engine, not the window: it stays true after the window has closed, until the
// engine is deleted.
bool HelpWindow::EngineLoaded()
{
    return !engine.isNull();
}

// The engine is attached before the command is looked at, since the show functions work on
// m_engine. For the index, data holds the keyword; for a context, the topic number.
void HelpWindow::Carry(QWidget* owner, const QString& collection, int command, const QVariant& data)
{
    QWidget* top = owner ? owner->window() : nullptr;
    if (!helpWindow)
        helpWindow = new HelpWindow();
    if (helpWindow->parentWidget() != top) {
        // setParent hides the window and can lose its position, so the geometry is saved first and
        // put back; the show below makes it visible again.
        const QRect place = helpWindow->geometry();
        helpWindow->setParent(top, Qt::Window);
        helpWindow->setGeometry(place);
    }
    QString report;
    // A null engine is attached as well: it empties both views, so that the report does not stand
    // beside the contents of another collection.
    helpWindow->attachEngine(engineFor(collection, &report));
    helpWindow->show();
    helpWindow->raise();
    helpWindow->activateWindow();
    if (!helpWindow->m_engine) {
        helpWindow->showReport(report);
        return;
    }
    switch (command) {
    case HH_DISPLAY_TOC:
        helpWindow->showContents();
        break;
    case HH_DISPLAY_INDEX:
        helpWindow->showIndex(data.toString());
        break;
    case HH_HELP_CONTEXT:
        helpWindow->showTopic(data);
        break;
    default:
        // Any other command leaves a page that is already open as it is.
        helpWindow->showStartPageIfEmpty();
        break;
    }
}

// Does nothing for the engine already attached, so repeated calls do not connect the signals
// twice.
void HelpWindow::attachEngine(QHelpEngine* helpEngine)
{
    if (m_engine == helpEngine)
        return;
    if (m_engine) {
        // Without this, the old models' signals would go on changing the ready flags, which now
        // speak for the new engine.
        disconnect(m_engine->contentModel(), nullptr, this, nullptr);
        disconnect(m_engine->indexModel(), nullptr, this, nullptr);
    }
    m_engine = helpEngine;
    // The cast holds because the constructor always puts a HelpBrowser into m_page.
    static_cast<HelpBrowser*>(m_page)->engine = helpEngine;
    m_contents->setModel(helpEngine ? helpEngine->contentModel() : nullptr);
    m_index->setModel(helpEngine ? helpEngine->indexModel() : nullptr);
    m_contentsReady = false;
    m_indexReady = false;
    if (!helpEngine)
        return;
    QHelpContentModel* contents = helpEngine->contentModel();
    QHelpIndexModel* index = helpEngine->indexModel();
    // An engine kept from an earlier window has sent its signals already, so readiness is read off
    // the model. No rows with no worker running can mean that the finished contents are not yet
    // inserted; contentsCreated then sets the flag.
    m_contentsReady = !contents->isCreatingContents() && contents->rowCount() > 0;
    m_indexReady = !index->isCreatingIndex() && index->rowCount() > 0;
    connect(contents, &QHelpContentModel::contentsCreationStarted, this,
            [this] { m_contentsReady = false; });
    connect(contents, &QHelpContentModel::contentsCreated, this, [this] {
        m_contentsReady = true;
        m_contents->expandAll();
        // Catches up on what was put off while the contents were missing: opening the start page,
        // or else marking the page already shown.
        if (m_wantStartPage)
            showStartPageIfEmpty();
        else if (!m_shownPage.isEmpty())
            selectInContents(m_shownPage);
    });
    connect(index, &QHelpIndexModel::indexCreationStarted, this, [this] { m_indexReady = false; });
    connect(index, &QHelpIndexModel::indexCreated, this, [this] {
        m_indexReady = true;
        applyIndexFilter();
    });
}

void HelpWindow::showContents()
{
    m_tabs->setCurrentIndex(0);
    m_contents->expandAll();
    // Forgetting the current page makes showStartPageIfEmpty go to the first page even when
    // another one was open.
    m_shownPage.clear();
    // Stays set if the contents are not ready, so that the contentsCreated handler opens the page
    // later; showPage clears it.
    m_wantStartPage = true;
    showStartPageIfEmpty();
}

void HelpWindow::showIndex(const QString& keyword)
{
    m_tabs->setCurrentIndex(1);
    m_keyword->setText(keyword);
    // setText sends textChanged just when the text differs, so the same keyword asked for twice
    // needs this direct call.
    applyIndexFilter();
    m_keyword->setFocus();
    m_wantStartPage = true;
    showStartPageIfEmpty();
}

void HelpWindow::showTopic(const QVariant& number)
{
    // Drops a start page still waited for; otherwise contents arriving late could replace the
    // topic or the report.
    m_wantStartPage = false;
    // The number is looked up as text, 12 as "12". Carry has made sure that there is an engine.
    const QList<QHelpLink> links = m_engine->documentsForIdentifier(number.toString());
    if (links.isEmpty()) {
        showReport(QStringLiteral("トピック番号 %1 のページはヘルプ ファイルにありません。")
                       .arg(number.toString()));
        return;
    }
    m_tabs->setCurrentIndex(0);
    // When several pages carry the identifier, the first is taken.
    showPage(links.first().url);
}

void HelpWindow::showReport(const QString& text)
{
    // A report counts as no page, so a later showStartPageIfEmpty is not held back by the page
    // shown before it.
    m_shownPage.clear();
    m_page->setPlainText(text);
}

void HelpWindow::showPage(const QUrl& url)
{
    m_wantStartPage = false;
    // Must be set before setSource, whose sourceChanged signal is compared with it.
    m_shownPage = url;
    m_page->setSource(url);
    selectInContents(url);
}

// Marks the page in the contents, so that the teacher sees where it stands.
void HelpWindow::selectInContents(const QUrl& url)
{
    // Nothing is lost by returning early: the contentsCreated handler marks m_shownPage once the
    // tree is filled.
    if (!m_engine || !m_contentsReady)
        return;
    QHelpContentModel* contents = m_engine->contentModel();
    // Fragments are ignored on both sides, so a.html#x finds the entry for a.html, or the first
    // entry for any other part of that page.
    const QUrl page = url.adjusted(QUrl::RemoveFragment);
    // Searches depth first, an entry before its children, and returns the first match. It is a
    // std::function because the lambda has to call itself by name.
    const std::function<QModelIndex(const QModelIndex&)> find =
        [&](const QModelIndex& parent) -> QModelIndex {
        for (int row = 0; row < contents->rowCount(parent); ++row) {
            const QModelIndex index = contents->index(row, 0, parent);
            const QHelpContentItem* item = contents->contentItemAt(index);
            if (item && item->url().adjusted(QUrl::RemoveFragment) == page)
                return index;
            if (const QModelIndex inner = find(index); inner.isValid())
                return inner;
        }
        return {};
    };
    // A page without an entry leaves the previous mark standing. Setting the current index does
    // not activate it, so this does not lead back into showPage.
    if (const QModelIndex found = find(QModelIndex()); found.isValid())
        m_contents->setCurrentIndex(found);
}

void HelpWindow::showStartPageIfEmpty()
{
    if (!m_engine || !m_shownPage.isEmpty() || !m_contentsReady)
        return;
    QHelpContentModel* contents = m_engine->contentModel();
    // Empty contents give no item, and the browser is left as it is.
    if (QHelpContentItem* first = contents->contentItemAt(contents->index(0, 0)))
        showPage(first->url());
}

void HelpWindow::applyIndexFilter()
{
    if (!m_engine || !m_indexReady)
        return;
    QHelpIndexModel* index = m_engine->indexModel();
    QModelIndex match = index->filter(m_keyword->text());
    // With no match for the keyword the first row left in the list is taken; an empty list leaves
    // the selection alone.
    if (!match.isValid())
        match = index->index(0, 0);
    if (match.isValid())
        m_index->setCurrentIndex(match);
}

void HelpWindow::openIndexEntry(const QModelIndex& index)
{
    // The index is invalid when Enter or the button is used with nothing selected.
    if (!m_engine || !index.isValid())
        return;
    // The entry's displayed text is itself the keyword looked up; of several pages the first is
    // opened.
    const QList<QHelpLink> links =
        m_engine->documentsForKeyword(index.data(Qt::DisplayRole).toString());
    if (!links.isEmpty())
        showPage(links.first().url);
}

// Empty before a page has been opened and while a report is shown.
QUrl HelpWindow::Page() const
{
    return m_shownPage;
}

QString HelpWindow::PageText() const
{
    return m_page->toPlainText();
}

int HelpWindow::CurrentTab() const
{
    return m_tabs->currentIndex();
}

QString HelpWindow::IndexKeyword() const
{
    return m_keyword->text();
}

QString HelpWindow::SelectedIndexEntry() const
{
    // Without a selection the invalid index yields an empty text.
    return m_index->currentIndex().data(Qt::DisplayRole).toString();
}

QString HelpWindow::SelectedContentsEntry() const
{
    return m_contents->currentIndex().data(Qt::DisplayRole).toString();
}
