#pragma once
// An empty database file for a test, made and opened in one step.

#include "Connection.h"

#include <QString>

// Creates an empty database file at `path` and returns a connection open on it.
db::Connection OpenNewDatabase(const QString &path);
