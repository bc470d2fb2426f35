#pragma once
// Export types: numbered, ordered lists of NAACCR items kept in the table
// ExtractFields (ExtractID, Seq, Field) of the abstracts database, one row
// per item. A type exists while it has rows; its rows are always rewritten
// as a whole. Every routine works on RegistryConnection and passes database
// errors on.

#include <QList>
#include <QString>

class QListWidget;

// Empties the list and adds every stored type number (the entry's data is
// the number), in number order; selects the first when there is one.
void FillExportTypeList(QListWidget *types);

// Adds the layout description of each item of the type to `to`, in Seq
// order, with its row position as the entry's data, and takes the first
// entry of that text out of `from`. An item the layout lacks is skipped
// but still counts for the positions.
void LoadExportTypeFields(int exportType, QListWidget *from, QListWidget *to);

// Replaces the type's rows by the entries of `to`, in one transaction: each
// entry's item is the first layout field of that description, numbered
// from 1. An empty list removes the type. An entry that names no field of
// the layout is left out, and the numbers stay without gaps.
void SaveExportTypeFields(int exportType, const QListWidget *to);

// The number of a new type: one above the highest stored, so that a new
// type never replaces one whose number the list skips.
int NewExportTypeNumber();

// The item numbers of a type in Seq order.
QList<int> ExportTypeItems(int exportType);

// The header line of a delimited export of the type: the field names of its
// items in Seq order joined by "|", an item the layout lacks left out.
QString ExportTypeHeader(int exportType);
