#pragma once
// Exports in a data folder: abstracts stored through the data-object
// library (stored forms, every split table, text items), the save dialog
// answered with a path in the folder EXPORTS, the selection as the export
// window's Select leaves it.

#include "ExchangeFixture.h"

#include "Abstract.h"
#include "ExportState.h"
#include "ExportWriter.h"
#include "HLDataSets.h"
#include "ProgramState.h"

#include <QDir>
#include <QFile>

class AnsweringDialog : public ExportFileDialog
{
public:
    QString chooseSaveFile(QWidget *, const QString &folder, const QString &title, const QString &filter,
                           const QString &selected) override
    {
        ++asked;
        lastFolder = folder;
        lastTitle = title;
        lastFilter = filter;
        lastSelected = selected;
        return answer;
    }
    QString answer;
    int asked = 0;
    QString lastFolder, lastTitle, lastFilter, lastSelected;
};

class ExportFixture : public ExchangeFixture
{
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        useLanguage(1033);
        exports = QDir(programFolder).filePath("EXPORTS");
        QDir().mkpath(exports);
        AppPath = programFolder;
        dialog.answer = QDir(exports).filePath("out.txt");
        installExportFileDialog(&dialog);
        select(QString());
        ExportStamp = QDateTime(QDate(2024, 6, 3), QTime(10, 11, 12));
    }
    void TearDown() override
    {
        installExportFileDialog(nullptr);
        installExportSinkFactory({});
        ExchangeFixture::TearDown();
    }

    // Stores an abstract: columns by name, values in their stored form.
    void store(qint32 id, const QVariantMap &values)
    {
        auto a = DataGateway->GetAbstract();
        a->AddNew(id);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            a->setFields(it.key(), it.value());
        a->Update();
    }
    // What a Select of that condition leaves for the writer (empty: every abstract).
    void select(const QString &condition, const QString &types = "8")
    {
        SqlText = condition;
        SearchSql = condition.isEmpty() ? "SELECT * FROM ABSTRACTS" : "SELECT * FROM ABSTRACTS WHERE " + condition;
        SelectionTypes = types;
        ExportOrder.clear();
    }
    QByteArray file(const QString &path = QString()) const
    {
        QFile f(path.isEmpty() ? dialog.answer : path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList exportFolderFiles() const { return QDir(exports).entryList(QDir::Files | QDir::Hidden); }

    QString exports;
    AnsweringDialog dialog;
};
