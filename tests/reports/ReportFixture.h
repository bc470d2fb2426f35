#pragma once
// A data folder made from the shipped master and opened as the program
// opens it, with the layout loaded; labels, the entry screen, the report
// output and the message boxes replaced by recorders. Abstracts are stored
// through the program's own save.

#include "DatabaseDisplay.h"
#include "DatabaseFolder.h"
#include "PrintLabels.h"
#include "ReportOutput.h"
#include "ScriptedMessages.h"
#include "FakeRooms.h"

#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Labels that say what they were asked, so a printed value shows which
// routine made it.
class FakeLabels : public PrintLabels
{
public:
    QString HistologyIcdO2Label(const QString &code, const QString &b) override { return "(H2:" + code + "/" + b + ")"; }
    QString HistologyIcdO3Label(const QString &code, const QString &b) override { return "(H3:" + code + "/" + b + ")"; }
    QString CountyLabel(const QString &county, const QString &state) override;
    QString PlaceOfDeathLabel(const QString &code) override { return " (death:" + code + ")"; }
    QString PlaceOfBirthLabel(const QString &code) override { return " (birth:" + code + ")"; }
    QString PrimarySiteLabel(const QString &code) override { return " (site:" + code + ")"; }
    QString CodeLabel(const QString &table, const QString &code) override;
    QString SurgeryTableForSite(const QString &site, const QString &histology) override;
    QString PromptLabel(int itemNo, const QString &code) override;
    QString CsDisplayText(int itemNo, const QString &code) override;
    // The item tests as the code lookups make them.
    bool IsSurgeryCodeItem(int itemNo) override { return itemNo == 1290 || itemNo == 670; }
    bool IsCsDerivedItem(int itemNo) override { return itemNo >= 2940 && itemNo <= 3050 && itemNo % 10 == 0; }
    bool IsCsInputItem(int itemNo) override
    {
        return itemNo == 390 || itemNo == 400 || itemNo == 522 || itemNo == 820 || itemNo == 830
               || (itemNo >= 2800 && itemNo <= 2930 && itemNo % 10 == 0);
    }

    QMap<int, QString> prompts;      // item -> label of any non-blank code
    QMap<QString, QString> stagingTexts; // code -> display text
    int failOnItem = 0;             // a lookup of this item's code failOnCode throws
    QString failOnCode;
};

class FakeEntry : public FakeEntryScreen
{
public:
    bool IsLoaded() override { return loaded; }
    QString SelectedDisplayType() override { return displayType; }
    void Hide() override { ++hides; }
    bool loaded = false;
    int hides = 0;
    QString displayType;
};

// The preview written as a PDF file; each print job kept as text.
class PdfOutput : public report::ReportOutput
{
public:
    explicit PdfOutput(QString folder) : m_folder(std::move(folder)) {}
    void Preview(const report::ReportDocument &doc) override;
    bool Print(const report::ReportDocument &doc) override;

    QStringList previews; // PDF files written
    QList<report::ReportDocument> documents; // every report previewed
    QStringList jobs;     // the text of each job printed on the PDF printer
private:
    QString m_folder;
};

class ReportFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    void startUp();
    void shutDown();

    int indexOf(int itemNo) const;
    // Stores a new abstract whose fields take these values (by item
    // number), under the id given (0: the next one).
    qint32 storeAbstract(const QMap<int, QString> &values, qint32 id = 0);
    void setColumn(qint32 id, const QString &column, const QVariant &value);
    // A display type of these (item, section) rows; its DisplayID.
    int addDisplayType(const QString &name, const QList<QPair<int, QVariant>> &fields);
    // The PrtFile rows as (Num, Section, Label, Value, Name, AbsRefID, RepHosp).
    QList<QStringList> prtFile();

    QTemporaryDir root;
    QString programFolder;
    ScriptedMessages messages;
    FakeLabels labels;
    FakeEntry entry;
    PdfOutput *output = nullptr;
    DatabaseDisplay display;
};

// The text of a PDF file (pdftotext, page breaks as form feeds).
QString PdfText(const QString &path, bool layout = true);
