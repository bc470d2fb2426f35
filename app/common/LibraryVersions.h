#pragma once
// What the About box asks of the two outside libraries: the staging
// library's version (a 10-character buffer) and the first 16-character field
// of the conversion library's information record. The layers that load the
// libraries install the readers; a reader returns the raw buffer (the About
// box cuts it at its first NUL) and throws std::runtime_error when its
// library cannot be reached. A reader not installed counts as a missing
// library.

#include <QByteArray>
#include <functional>

using LibraryVersionReader = std::function<QByteArray()>;

extern LibraryVersionReader StagingVersionReader;
extern LibraryVersionReader ConversionVersionReader;

// The buffers, or std::runtime_error naming the missing library.
QByteArray ReadStagingVersion();
QByteArray ReadConversionVersion();
