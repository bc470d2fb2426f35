/*
 * Wraps one help engine in a window: navigation tabs on the left, a page browser on the right. A
 * click in the contents, the index or the search results ends in showUrl, which loads the page and
 * brings the window forward. Context ids take the same path once the engine has turned them into
 * an address. The engine supplies the navigation widgets, the page data and the search, so it has
 * to be set up before the constructor runs.
 */
#include "HelpWindow.h"

#include "MlStringModule.h"

#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// The values are tab positions, so their order must match the addTab calls in the constructor.
enum Tab { ContentsTab, IndexTab, SearchTab };
}

HelpBrowser::HelpBrowser(QHelpEngine *engine, QWidget *parent)
    : QTextBrowser(parent), m_engine(engine)
{
    setObjectName("helpBrowser");
    setOpenExternalLinks(true);
}

QVariant HelpBrowser::loadResource(int type, const QUrl &name)
{
    // Pages, images and styles with this scheme are stored inside the help file, so the engine
    // reads them; other addresses go the usual way.
    if (name.scheme() == QLatin1String("qthelp"))
        return m_engine->fileData(name);
    return QTextBrowser::loadResource(type, name);
}

HelpWindow::HelpWindow(QHelpEngine *engine) : m_engine(engine)
{
    setObjectName("frmHelp");
    setWindowTitle(TextByNumber(2071));
    // Parenting is what gives the window ownership: the engine is deleted along with it.
    engine->setParent(this);

    m_tabs = new QTabWidget;
    m_tabs->setObjectName("tabHelp");
    QHelpContentWidget *contents = engine->contentWidget();
    contents->setObjectName("helpContents");
    QHelpIndexWidget *index = engine->indexWidget();
    index->setObjectName("helpIndex");
    auto *searchPage = new QWidget;
    auto *searchLayout = new QVBoxLayout(searchPage);
    QHelpSearchEngine *searcher = engine->searchEngine();
    searcher->queryWidget()->setObjectName("helpSearchQuery");
    searcher->resultWidget()->setObjectName("helpSearchResults");
    searchLayout->addWidget(searcher->queryWidget());
    searchLayout->addWidget(searcher->resultWidget(), 1);
    m_tabs->addTab(contents, TextByNumber(2072));
    m_tabs->addTab(index, TextByNumber(2073));
    m_tabs->addTab(searchPage, TextByNumber(2074));

    m_browser = new HelpBrowser(engine, this);
    auto *splitter = new QSplitter;
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 640});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);
    resize(920, 640);

    connect(contents, &QHelpContentWidget::linkActivated, this, &HelpWindow::showUrl);
    // The one top entry is opened at its chapters whenever the engine has
    // (re)built the contents.
    connect(engine->contentModel(), &QHelpContentModel::contentsCreated, contents,
            [contents] { contents->expandToDepth(0); });
    connect(index, &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink &link) { showUrl(link.url); });
    connect(index, &QHelpIndexWidget::documentsActivated, this,
            [this](const QList<QHelpLink> &links) {
                // Calling first() on an empty list is not allowed.
                if (!links.isEmpty())
                    showUrl(links.first().url);
            });
    connect(searcher->queryWidget(), &QHelpSearchQueryWidget::search, this, &HelpWindow::search);
    connect(searcher->resultWidget(), &QHelpSearchResultWidget::requestShowLink, this,
            &HelpWindow::showUrl);

    // Building starts after the connections above, so the expansion of the contents is already
    // hooked up when contentsCreated arrives.
    engine->contentModel()->createContents(QString());
    engine->indexModel()->createIndex(QString());
    searcher->scheduleIndexDocumentation();
}

HelpWindow::~HelpWindow() = default;

void HelpWindow::ShowContents()
{
    m_tabs->setCurrentIndex(ContentsTab);
    // A negative id stands for the contents page, and showUrl raises the window on the way.
    ShowContext(-1);
}

void HelpWindow::ShowSearch()
{
    m_tabs->setCurrentIndex(SearchTab);
    bringToFront();
    m_engine->searchEngine()->queryWidget()->setFocus();
}

bool HelpWindow::ShowContext(int contextId)
{
    // Id 10200 is looked up as "ctx.10200", and -1 as "ctx.contents".
    const QString id = contextId < 0 ? QStringLiteral("ctx.contents")
                                     : QStringLiteral("ctx.%1").arg(contextId);
    const QList<QHelpLink> links = m_engine->documentsForIdentifier(id);
    if (links.isEmpty())
        return false;
    showUrl(links.first().url);
    return true;
}

QString HelpWindow::topicTitle() const { return m_browser->documentTitle(); }

void HelpWindow::showUrl(const QUrl &url)
{
    m_browser->setSource(url);
    bringToFront();
}

void HelpWindow::bringToFront()
{
    // show() alone would leave a minimized window minimized.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void HelpWindow::search()
{
    QHelpSearchEngine *searcher = m_engine->searchEngine();
    // The results appear in the engine's own result widget, so nothing is returned here.
    searcher->search(searcher->queryWidget()->searchInput());
}
