/*
 * Creates the pick-list windows at first use, keeps them for reuse and decides when their rows are
 * read again. The site and histology windows share one path, openSingle: title, table name,
 * optional fill, then show. Generic windows are looked for by key and by table through findGeneric
 * before a new one is made. A failed fill is reported by ReportedFill and stops the opening before
 * the window is shown.
 */
#include "LookupForms.h"

#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ProgramTitle.h"
#include "VisualRoutines.h"

namespace {

QWidget *owner() { return FindLoadedForm(QStringLiteral("frmTavrin")); }

// CurFieldIndex counts from 1; with no layout or an index outside it the generic window gets an
// empty title.
QString currentFieldDescription()
{
    if (CurrentLayout && CurFieldIndex >= 1 && CurFieldIndex <= CurrentLayout->FieldsCount())
        return CurrentLayout->FieldDescription(CurFieldIndex);
    return QString();
}

} // namespace

bool ReportedFill(LookupWindow *window, const LookupSource &source)
{
    try {
        window->fill(ReadLookupRows(source));
        return true;
    } catch (const std::exception &e) {
        // The pointer is set back first, so that the message does not appear under an hourglass a
        // caller may have set.
        SetDefaultPointer();
        MsgBox(QString::fromUtf8(e.what()), MsgStyle::Exclamation, ProgramTitle());
        return false;
    }
}

LookupForms::~LookupForms()
{
    // A QPointer turns null when its window is destroyed elsewhere, for instance by its parent, so
    // nothing is deleted twice.
    for (QPointer<LookupWindow> *w : {&m_sites, &m_histology2, &m_histology3})
        delete w->data();
    for (auto &entry : m_generic)
        delete entry.second.data();
}

LookupWindow *LookupForms::singleWindow(QPointer<LookupWindow> &slot, const LookupKind &kind)
{
    if (!slot)
        slot = new LookupWindow(kind, owner());
    return slot;
}

void LookupForms::openSingle(QPointer<LookupWindow> &slot, const LookupKind &kind, bool fill, bool show,
                             const QString &table, const LookupSource &source)
{
    LookupWindow *window = singleWindow(slot, kind);
    window->setWindowTitle(TextByNumber(kind.captionText));
    window->setTableName(table);
    if (fill) {
        // Clearing leaves the selection alone, as clearSearch blocks the text signal that would
        // start a search in the old rows.
        window->clearSearch();
        if (!ReportedFill(window, source))
            return;
    }
    if (show)
        window->showLookup();
}

void LookupForms::OpenPSitesLookup(bool fill, bool show, const QString &table)
{
    openSingle(m_sites, PSitesKind(), fill, show, table, SitesSource(table));
}

void LookupForms::OpenHistology2Lookup(bool fill, bool show, const QString &table)
{
    openSingle(m_histology2, Histology2Kind(), fill, show, table, HistologySource(table));
}

void LookupForms::OpenHistology3Lookup(bool fill, bool show, const QString &table)
{
    openSingle(m_histology3, Histology3Kind(), fill, show, table, HistologySource(table));
}

// The key wins over the table. The second pass lets another item with the same code table share a
// window already made, which stays listed under its first key.
LookupWindow *LookupForms::findGeneric(const QString &key, const QString &table) const
{
    for (const auto &entry : m_generic)
        if (entry.first == key && entry.second)
            return entry.second;
    for (const auto &entry : m_generic)
        if (entry.second && entry.second->tableName().compare(table, Qt::CaseInsensitive) == 0)
            return entry.second;
    return nullptr;
}

void LookupForms::OpenGridLookup(const QString &table, bool fill, bool show, const QString &key)
{
    LookupWindow *window = findGeneric(key, table);
    if (!window) {
        window = new LookupWindow(GridLookupKind(), owner());
        window->setTableName(table);
        m_generic.append({key, window});
        // A new window has no rows, so it is filled even when the caller asked for no fill; with
        // fill set the next step does it, once.
        if (!fill && !ReportedFill(window, GenericSource(table)))
            return;
    }
    if (fill && !ReportedFill(window, GenericSource(table)))
        return;
    window->setWindowTitle(currentFieldDescription());
    window->setTableName(table);
    window->clearSearch();
    if (show)
        window->showLookup();
}

bool LookupForms::HasGenericLookup(const QString &table) const
{
    for (const auto &entry : m_generic)
        if (entry.second && entry.second->tableName().compare(table, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void LookupForms::HideAll()
{
    for (const QPointer<LookupWindow> *w : {&m_sites, &m_histology2, &m_histology3})
        if (*w && (*w)->isVisible())
            (*w)->hide();
    for (const auto &entry : m_generic)
        if (entry.second && entry.second->isVisible())
            entry.second->hide();
}

QString LookupForms::VisibleHelpTopic() const
{
    // Generic windows are left out, since their kind carries no help topic.
    for (const QPointer<LookupWindow> *w : {&m_sites, &m_histology2, &m_histology3})
        if (*w && (*w)->isVisible())
            return (*w)->helpNumber((*w)->currentDataRow());
    return QString();
}

LookupWindow *LookupForms::single(const QString &name) const
{
    for (const QPointer<LookupWindow> *w : {&m_sites, &m_histology2, &m_histology3})
        if (*w && (*w)->objectName() == name)
            return *w;
    return nullptr;
}

LookupWindow *LookupForms::generic(const QString &key) const
{
    for (const auto &entry : m_generic)
        if (entry.first == key)
            return entry.second;
    return nullptr;
}
