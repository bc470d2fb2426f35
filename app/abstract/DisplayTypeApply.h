#pragma once
// Applying a stored display type to the in-memory abstract (CurrentLayout):
// which fields the entry grid shows and in which order, which are protected
// or hidden, and the defaults an empty field takes. The grid itself belongs
// to the entry window, which builds its rows from the result.

#include <QVector>
#include <QtGlobal>

#include <optional>

// Reads the type's field rows in sequence order. Without rows (the all-fields
// type 9999 among them) nothing changes and the result is empty. Otherwise
// every field is first taken off the grid (FieldRow -1, not invisible, no
// default); then each listed field that is in the layout and is not a text
// item takes the row's protection, its default (the vendor value for item
// 2170 while AutoFillVendorPref is on; an empty value takes the default) and
// either the invisible mark or the next grid row, from 1. Fields not listed
// keep their protection. GridRowCount becomes the number of shown fields.
// The result: the layout indexes of grid rows 1, 2, ... in order.
std::optional<QVector<int>> ApplyDisplayType(qint16 displayId);
