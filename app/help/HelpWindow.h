#pragma once
// The help window: the contents, the index and the full-text search of one
// Qt Help file beside a browser showing its pages.

#include <QPointer>
#include <QTextBrowser>
#include <QWidget>

class QHelpEngine;
class QTabWidget;

// Shows the pages of the help file (qthelp:// addresses) from the engine.
class HelpBrowser : public QTextBrowser
{
public:
    HelpBrowser(QHelpEngine *engine, QWidget *parent);
    QVariant loadResource(int type, const QUrl &name) override;

private:
    QHelpEngine *m_engine;
};

class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    // The engine must have its help file registered; the window owns it.
    explicit HelpWindow(QHelpEngine *engine);
    ~HelpWindow() override;

    // Each shows and raises the window.
    void ShowContents();
    void ShowSearch();
    // The topic registered for the help context id; false when there is none.
    bool ShowContext(int contextId);

    QHelpEngine *engine() const { return m_engine; }
    HelpBrowser *browser() const { return m_browser; }
    QString topicTitle() const;

private:
    void showUrl(const QUrl &url);
    void bringToFront();
    void search();

    QHelpEngine *m_engine;
    QTabWidget *m_tabs;
    HelpBrowser *m_browser;
};
