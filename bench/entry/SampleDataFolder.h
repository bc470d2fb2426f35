#pragma once
// A data folder made from the built master in a folder of the caller's, with
// the layout loaded and one stored abstract of a realistic case, for the
// entry window's benchmark and showcase.

#include <QString>
#include <QtGlobal>

// Installs the built master under `folder` in the language given (1033 or
// 1034, as the master says it), starts the data folder as the program does
// (StartDataFolder: databases made and opened, CurrentLayout, field indexes,
// NAACCR parameters) and loads the shipped default configuration into
// CurrentConfig.
void OpenSampleDataFolder(const QString &folder, int language = 1033);
// Stores the sample case (a breast cancer abstract) and returns its id.
qint32 StoreSampleAbstract();
// Copies every field of a stored abstract into CurrentLayout, in the form the
// layout holds (dates in the language's order).
void CopyAbstractIntoLayout(qint32 absRefId);
