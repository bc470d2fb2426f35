#pragma once
// Loading a configuration: its Preferences row into CurrentConfig and the
// program-wide settings, its edit set into the engine with its per-edit
// option words, and its date bounds into the engine's date-bounds record.

#include <QString>
#include <QVariant>

// The row by defaultColumn (the rows marked in that yes/no column) when it
// is not empty, else by configName; with both empty, or when the default
// row is missing or its edit set does not load, the fallback "Untitled"
// configuration with the metafile's first edit set. A name that no row has
// changes nothing.
void FillConfig(const QString &configName, const QString &defaultColumn);

// The option word of an EditConfigExceptions row: 8 suppressed, else the
// run-flag bits of SkipFail (2), SkipEmpty (1) and SuppressWarn (0x80), else 0.
int OptionWordFromFlags(const QVariant &suppress, const QVariant &skipEmpty, const QVariant &skipFail,
                        const QVariant &suppressWarn);

// A stored MMDDYYYY bound in the display form of the language ("" stays "").
QString DateBoundForDisplay(const QString &stored);
// The 24 characters of the date-bounds record from three display-form bounds.
QByteArray DateBoundsRecord(const QString &lower, const QString &upperDx, const QString &upperFu);
