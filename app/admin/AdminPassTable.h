#pragma once
// ADMINPASS: the administrator password's stored form, in the first row of
// the table (the row added first); further rows are left alone.

#include "Connection.h"

#include <QString>
#include <optional>

// The first row's value; none when the table has no row or the row holds
// Null (no password set).
std::optional<QString> ReadAdminPassword(const db::Connection &connection);
// Writes the stored form into the first row, adding the row when there is none.
void StoreAdminPassword(const db::Connection &connection, const QString &storedForm);
