#pragma once
// One empty database file in a temporary folder, open on `conn`.
#include "Connection.h"
#include "NewDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class ScratchDatabase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("SCRATCH.MDB");
        conn = OpenNewDatabase(path);
    }
    void exec(const QString &sql, const QVariantList &params = {}) { conn.Execute(sql, params); }

    QTemporaryDir dir;
    QString path;
    db::Connection conn;
};
