#pragma once
// A small control database built in a temporary folder: NAACCRParameters,
// NAACCR Versions and control tables made from rows a test can change.

#include "Connection.h"
#include "HLConnection.h"
#include "HLDataSets.h"
#include "NAACCRLayout.h"
#include "Notifier.h"
#include "modGlobals.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

struct ControlRow {
    QString name;
    int item = 0;
    QString description;
    QString spanish;
    QString prompting = "S";
    QString justification = "L";
    int length = 1;
    int start = 1;
    int patGrid = 0, medGrid = 0, absGrid = -1, protectedMark = 0;
    int absMask = 1, patMask = 0, medMask = 0;
    int tv = -1, wxm = -1;
};

// Eight fields: three text items, a date, a coded field whose abstract mask
// has two bits, fields in the second and third abstract tables, and one row
// that only the sibling program selects.
std::vector<ControlRow> sampleControlRows();

// Records every box the library shows.
class RecordingNotifier : public hl::Notifier
{
public:
    struct Box {
        QString text, title;
        hl::NotifyIcon icon;
    };
    RecordingNotifier() { hl::installNotifier(this); }
    ~RecordingNotifier() override { hl::installNotifier(nullptr); }
    void notify(const QString &text, const QString &title, hl::NotifyIcon icon) override
    {
        boxes.push_back({text, title, icon});
    }
    std::vector<Box> boxes;
};

class ControlFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // (Re)creates the control table `table` from rows.
    void writeControlTable(const QString &table, const std::vector<ControlRow> &rows);
    std::shared_ptr<hl::NAACCRLayout> load(const QString &orderBy = "ColumnStart", int version = -1);

    QTemporaryDir dir;
    db::Connection control;
    std::shared_ptr<hl::HLConnection> manager;
    hl::HLDataSets gateway;
    RecordingNotifier boxes;
};
