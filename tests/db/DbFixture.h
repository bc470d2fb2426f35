/*
 * Gives each database test its own file: SetUp creates it, then opens it on `conn` through a full
 * connection string. Tests that need data call makePatients themselves.
 */
#pragma once
#include "Connection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// A fresh database file in a temporary folder, open on `conn`.
class DbFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("TEST.MDB");
        db::createDatabase(path);
        conn = db::Connection::create();
        conn.Open("Provider=SQLite;Data Source=" + path);
    }
    void exec(const QString &sql, const QVariantList &params = {}) { conn.Execute(sql, params); }
    // Patients: id counter, name (case-insensitive), age, flag (yes/no).
    void makePatients()
    {
        exec("CREATE TABLE Patients (PatientID INTEGER PRIMARY KEY AUTOINCREMENT, "
             "Name VARCHAR(25) COLLATE NOCASE, Age SMALLINT, Flag BIT NOT NULL DEFAULT 0, Note MEMO)");
        exec("CREATE INDEX ByName ON Patients (Name, Age)");
        // Smith and smith are equal under NOCASE, and two rows share the age 31.
        const QList<QVariantList> rows = {{"Smith", 40}, {"adams", 31}, {"Jones", 55}, {"Brown", 31}, {"smith", 22}};
        for (const QVariantList &r : rows)
            exec("INSERT INTO Patients (Name, Age) VALUES (?, ?)", r);
    }

    QTemporaryDir dir;
    QString path;
    // Declared after `dir`, so it is destroyed before the folder is removed.
    db::Connection conn;
};
