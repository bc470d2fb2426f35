#include "StoredSelectionModel.h"

#include "ExportLogRows.h"
#include "ProgramState.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The stored text without the semicolons and blanks a check lets follow
// it, so it can stand inside a subquery.
QString bareStatement(QString sql)
{
    while (!sql.isEmpty() && (sql.back() == QLatin1Char(';') || sql.back().isSpace()))
        sql.chop(1);
    return sql;
}

} // namespace

StoredSelectionModel::StoredSelectionModel(QObject *parent)
    : QAbstractTableModel(parent), m_titles(CaseGridTitles())
{
}

void StoredSelectionModel::clear()
{
    beginResetModel();
    m_sql.clear();
    m_rows = 1;
    m_pages.clear();
    endResetModel();
}

bool StoredSelectionModel::show(const QString &sql, int count, QString *failure)
{
    clear();
    Page first;
    m_sql = bareStatement(sql);
    if (!readPage(0, first, failure)) {
        m_sql.clear();
        return false;
    }
    beginResetModel();
    m_rows = qMax(count, 1);
    m_pages.prepend(first);
    endResetModel();
    return true;
}

bool StoredSelectionModel::readPage(int number, Page &into, QString *failure) const
{
    // The stored order is the subquery's own: SQLite reads a subquery's
    // ORDER BY rows in that order, and LIMIT and OFFSET skip inside SQLite
    // without reading the skipped rows' columns out.
    QSqlQuery q(RegistryConnection.database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT * FROM (\n") + m_sql + QStringLiteral("\n) LIMIT ? OFFSET ?"));
    q.addBindValue(PageRows);
    q.addBindValue(qint64(number) * PageRows);
    if (!q.exec()) {
        if (failure)
            *failure = q.lastError().text();
        return false;
    }
    into.number = number;
    into.rows.clear();
    // A stored selection reads every column of the abstracts: each column
    // the grid shows is found once by name and then read by position.
    const QSqlRecord shape = q.record();
    QHash<QByteArray, int> positions; // by name: some names are built on the fly
    auto value = [&](const char *column) {
        const QByteArray name(column);
        auto at = positions.find(name);
        if (at == positions.end())
            at = positions.insert(name, shape.indexOf(QLatin1String(column)));
        return *at < 0 ? QVariant() : q.value(*at);
    };
    while (q.next())
        into.rows << CaseGridCells(value);
    return true;
}

const StoredSelectionModel::Page *StoredSelectionModel::page(int number) const
{
    for (int i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i].number == number) {
            if (i > 0)
                m_pages.move(i, 0);
            return &m_pages.front();
        }
    }
    Page read;
    // A page that no longer reads (the database changed under the window)
    // is kept as empty rows: no message at every repaint, and no query again
    // for each of its cells.
    if (!readPage(number, read, nullptr)) {
        read.number = number;
        read.rows.clear();
    }
    m_pages.prepend(read);
    while (m_pages.size() > KeptPages)
        m_pages.removeLast();
    return &m_pages.front();
}

int StoredSelectionModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int StoredSelectionModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_titles.size());
}

QVariant StoredSelectionModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows || m_sql.isEmpty())
        return QVariant();
    const Page *p = page(index.row() / PageRows);
    const int row = index.row() % PageRows;
    if (row >= p->rows.size())
        return QString();
    return p->rows[row].value(index.column());
}

QVariant StoredSelectionModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 && section < m_titles.size())
        return m_titles[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}
