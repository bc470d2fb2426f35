#pragma once
// A data folder made from the shipped master and opened as the program
// opens it, with the layout and the gateway loaded; message boxes scripted.
// Helpers store abstracts row by row and build NAACCR records.

#include "ScriptedMessages.h"

#include <QMap>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

class ExchangeFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    void startUp();
    void shutDown();
    // Marks the abstracts database as of an earlier schema version and
    // starts the data folder again, as the program's next start would: it
    // must upgrade without a word to the master's version.
    void restartFromVersion(const QString &version);
    // Switches the program, its texts and the data-object library to a language.
    void useLanguage(int language);

    // Stores an abstract with these columns of the abstracts table (the
    // other tables get their key only).
    void storeAbstract(qint32 id, const QVariantMap &columns);
    int count(const QString &sql, const QVariantList &values = {});
    QVariant value(const QString &sql, const QVariantList &values = {});
    QStringList shownTexts() const;

    // A blank record of the type at its own length; fields put by item number.
    QByteArray blankRecord(char type = 'A') const;
    void put(QByteArray &record, int itemNo, const QByteArray &value) const;
    void putColumn(QByteArray &record, int column, const QByteArray &value) const;
    // Writes records, each followed by CR LF when `lineEnds`.
    QString writeFile(const QString &name, const QList<QByteArray> &records, bool lineEnds) const;

    QTemporaryDir root;
    QString programFolder;
    ScriptedMessages messages;
};
