#pragma once
// The pick-list windows of the run: the primary-site and the two histology
// windows (one each, made at first use) and LookupForms, the generic windows
// kept under the item number of the field each was made for and tagged with
// its code table. All live until the program exits.

#include "LookupWindow.h"

#include <QList>
#include <QPair>
#include <QPointer>

class LookupForms
{
public:
    ~LookupForms();

    void OpenPSitesLookup(bool fill, bool show, const QString &table);
    void OpenHistology2Lookup(bool fill, bool show, const QString &table);
    void OpenHistology3Lookup(bool fill, bool show, const QString &table);
    void OpenGridLookup(const QString &table, bool fill, bool show, const QString &key);
    bool HasGenericLookup(const QString &table) const;
    void HideAll();
    QString VisibleHelpTopic() const;

    // Loaded windows (nullptr before first use), for tests and the help button.
    LookupWindow *single(const QString &name) const;
    LookupWindow *generic(const QString &key) const;
    int genericCount() const { return m_generic.size(); }

private:
    LookupWindow *singleWindow(QPointer<LookupWindow> &slot, const LookupKind &kind);
    void openSingle(QPointer<LookupWindow> &slot, const LookupKind &kind, bool fill, bool show,
                    const QString &table, const LookupSource &source);
    LookupWindow *findGeneric(const QString &key, const QString &table) const;

    QPointer<LookupWindow> m_sites, m_histology2, m_histology3;
    QList<QPair<QString, QPointer<LookupWindow>>> m_generic; // key (item number) -> window
};

// Runs a fill, reporting a failure (a missing table or column) with a
// message; the program goes on.
bool ReportedFill(LookupWindow *window, const LookupSource &source);
