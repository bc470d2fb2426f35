#pragma once
// An abstracts database made from the shipped master database (its
// abstract, patient and tumour tables, empty), with the shipped layout
// loaded as the program loads it, and helpers that store abstracts.

#include "Abstract.h"
#include "Connection.h"
#include "HLConnection.h"
#include "HLDataSets.h"
#include "NAACCRLayout.h"
#include "Patient.h"
#include "modGlobals.h"

#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class AbstractFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Stores an abstract with these column values (raw, as stored) through
    // a blank selection.
    void storeAbstract(qint32 id, const QMap<QString, QVariant> &values);
    // A full-length value for every layout field: dates are valid stored
    // dates, everything else fills the field's length.
    QMap<QString, QVariant> fullValues(int seed) const;
    QString column(const QString &table, const QString &name, qint32 id);

    QTemporaryDir dir;
    db::Connection registry;
    std::shared_ptr<hl::HLConnection> manager;
    hl::HLDataSets gateway;
    std::shared_ptr<hl::NAACCRLayout> L;
};

qint32 componentNumber(int code);
