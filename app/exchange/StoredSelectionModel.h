#pragma once
// The re-run grid of the export log: the first `count` rows of an export's
// stored selection, as many rows as the export logged (empty rows where the
// selection finds fewer today). A logged export may hold 100,000 abstracts,
// so rows are read a page at a time when the grid first shows them, and only
// the last pages read are kept: opening the grid costs one page, and its
// memory does not grow with the export.

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class StoredSelectionModel : public QAbstractTableModel
{
public:
    static constexpr int PageRows = 200;
    static constexpr int KeptPages = 8;

    explicit StoredSelectionModel(QObject *parent = nullptr);

    // One empty row and no selection.
    void clear();
    // The first `count` rows of `sql` (a checked read-only SELECT), at
    // least one row shown. False, with the reason, when the first page does
    // not read; the grid is then left with one empty row.
    bool show(const QString &sql, int count, QString *failure);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Page {
        int number = -1;
        QVector<QStringList> rows; // fewer than PageRows at the selection's end
    };
    const Page *page(int number) const;
    bool readPage(int number, Page &into, QString *failure) const;

    QString m_sql;
    int m_rows = 1;
    QStringList m_titles;
    mutable QList<Page> m_pages; // most recently read first
};
