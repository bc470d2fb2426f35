#pragma once
// The engine's copy of the open abstract: the whole record rebuilt from
// CurrentLayout, or one field written after the user changed it. Both also
// clear the engine's field marks that keep the edits of fields the display
// type does not collect from running (when SuppressInit is set).

#include <QByteArray>
#include <QString>

#include <cstdint>

void LoadAbstractIntoEngine(int flag);
// Returns the engine's handle of the field by its English name (-1 none).
int32_t UpdateEngineField(int fieldIndex, const QString &value);

// A text in the engine's single-byte character set (the OEM code page 850).
QByteArray OemText(const QString &text);
// A text the engine gives back (a message, a description, a field's value
// as its record holds it) read in that same code page.
QString TextFromOem(const QByteArray &bytes);
// A display-form date as the engine is given it, MM/DD/YYYY; "" when the
// date is not valid (the special forms 00/00/0000, 88/88/8888, 99/99/9999 pass).
QString EngineDateText(const QString &displayDate);
