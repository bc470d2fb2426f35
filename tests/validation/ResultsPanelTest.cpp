// The results panel on the real entry window over real runs: the message
// list, the shown message with its fields, description and help, the
// field a message names selected on the grid, the help window, "&" in
// names and texts, and FieldMoveGuard balanced whatever path is taken.
#include "BridgeFixture.h"

#include "BridgeState.h"
#include "Catalogue.h"
#include "Description.h"
#include "EntryWindow.h"
#include "HLFlexGrid.h"
#include "MetafileWriter.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ResultsPanel.h"
#include "frmAbsGrid.h"
#include "frmEditInfo.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QStringEncoder>
#include <QTextEdit>

namespace {

class ResultsPanel : public BridgeFixture
{
protected:
    void TearDown() override
    {
        if (frmEditInfo *info = LoadedEditInfoWindow())
            delete info;
        subsystems::install(static_cast<EntryScreen *>(nullptr));
        entry.reset();
        BridgeFixture::TearDown();
    }
    // The engine started on the metafile, the abstract on the entry window.
    void open(const QMap<int, QString> &changes, const QString &metafile = QString())
    {
        entry = std::make_unique<EntryWindow>();
        subsystems::install(entry.get());
        EngineReady = false;
        subsystems::validation().InitEdits(metafile.isEmpty() ? metafilePath() : metafile);
        ASSERT_TRUE(EngineReady);
        putAbstract(changes);
        assignProject({});
        subsystems::validation().LoadAbstractIntoEngine(0);
        frmAbsGrid &form = entry->form();
        form.resize(1200, 800);
        form.show();
        QCoreApplication::processEvents();
        messages.clear();
    }
    template <typename T>
    T *control(const char *name)
    {
        T *found = entry->form().findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString text(const char *label) { return control<QLabel>(label)->text(); }
    QStringList items(const char *name)
    {
        QStringList listed;
        if (auto *combo = entry->form().findChild<QComboBox *>(QLatin1String(name)))
            for (int i = 0; i < combo->count(); ++i)
                listed << combo->itemText(i);
        if (auto *list = entry->form().findChild<QListWidget *>(QLatin1String(name)))
            for (int i = 0; i < list->count(); ++i)
                listed << list->item(i)->text();
        return listed;
    }
    // The user picks message n from the list.
    void choose(int n)
    {
        auto *errors = control<QComboBox>("cmbErrors");
        errors->setCurrentIndex(n - 1);
        emit errors->activated(n - 1);
    }
    int gridRow() { return control<HLFlexGrid>("grdAbstract")->Row(); }
    // The sample metafile with "&" in the sex edit's name, description and help.
    QString metafileWithAmpersands()
    {
        QFile file(QDir(TAVRIN_SOURCE_DIR).filePath("data/vetra/TAVRIN11.desc"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QString description = QString::fromUtf8(file.readAll());
        description.replace("\"Sex (NAACCR)\"", "\"Sex & Gender (NAACCR)\"");
        description.replace("description \"Sex must be blank", "description \"Sex & gender must be blank");
        description.replace("help \"Look the code up in the list of sex code and correct it.\"",
                            "help \"Look up & correct the sex code.\"");
        const QString path = QDir(root.path()).filePath("AMPERSAND.RMF");
        metabuild::writeFile(path.toStdString(),
                             metabuild::buildMetafile(metabuild::parseDescription(description.toStdString())));
        return path;
    }

    // The sample metafile with accented letters in the sex edit's
    // description and help, stored in the engine's code page.
    QString metafileWithAccents()
    {
        QFile file(QDir(TAVRIN_SOURCE_DIR).filePath("data/vetra/TAVRIN11.desc"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QString description = QString::fromUtf8(file.readAll());
        description.replace("description \"Sex must be blank", QStringLiteral("description \"C\u00f3digo inv\u00e1lido: sex must be blank"));
        description.replace("help \"Look the code up in the list of sex code and correct it.\"",
                            QStringLiteral("help \"Corrija el c\u00f3digo (\u00d1, \u00fc, \u00e9).\""));
        QStringEncoder page("IBM850");
        const QByteArray bytes = page.encode(description);
        const QString path = QDir(root.path()).filePath("ACCENTS.RMF");
        metabuild::writeFile(path.toStdString(), metabuild::buildMetafile(metabuild::parseDescription(bytes.toStdString())));
        return path;
    }

    std::unique_ptr<EntryWindow> entry;
};

} // namespace

TEST_F(ResultsPanel, SelectingAMessageSelectsItsFieldOnTheGrid)
{
    open({{220, "7"}, {410, "x"}});
    const int sex = indexOf(220), site = indexOf(400), laterality = indexOf(410);
    for (int i : {sex, site, laterality})
        ASSERT_NE(-1, CurrentLayout->FieldRow(i));
    CurFieldIndex = indexOf(160);
    entry->PrepTxtItem();
    entry->SetCompletionOptions(true, false);
    FieldMoveGuard = 0;
    const int guard = FieldMoveGuard;

    subsystems::validation().RunRecordEdits(false);
    const QString error = TextByNumber(1675);
    EXPECT_EQ(QStringList({error + "Sex (NAACCR)", error + "Laterality (NAACCR)", error + "Primary Site, Laterality (NAACCR)"}),
              items("cmbErrors"));
    EXPECT_EQ(0, control<QComboBox>("cmbErrors")->currentIndex());
    EXPECT_EQ(TextByNumber(1644) + ": [1" + TextByNumber(1667) + " 3]", text("SSEdRsltHdr"));
    EXPECT_EQ(error + "  Sex (NAACCR)", text("lbEditName"));
    EXPECT_EQ(EditMessages[1].MsgText, text("lbErrMsg"));
    EXPECT_EQ(QStringList{"Sex = 7"}, items("lstFields"));
    EXPECT_EQ("Sex must be blank or one of the codes of sex code.", control<QTextEdit>("txtDescript")->toPlainText().trimmed());
    EXPECT_EQ("Look the code up in the list of sex code and correct it.", control<QTextEdit>("txtCorrect")->toPlainText().trimmed());
    EXPECT_TRUE(control<QRadioButton>("optAbsNotComplete")->isChecked());
    EXPECT_EQ(sex, CurFieldIndex);
    EXPECT_EQ(CurrentLayout->FieldRow(sex), gridRow());
    EXPECT_EQ(guard, FieldMoveGuard);

    // A message that does not name the current field selects its first field.
    choose(3);
    EXPECT_EQ(TextByNumber(1644) + ": [3" + TextByNumber(1667) + " 3]", text("SSEdRsltHdr"));
    ASSERT_EQ(2, items("lstFields").size());
    EXPECT_EQ(0, control<QListWidget>("lstFields")->currentRow());
    EXPECT_EQ(site, CurFieldIndex);
    EXPECT_EQ(CurrentLayout->FieldRow(site), gridRow());

    choose(2);
    EXPECT_EQ(laterality, CurFieldIndex);
    // One that names it keeps it selected.
    choose(3);
    EXPECT_EQ(1, control<QListWidget>("lstFields")->currentRow());
    EXPECT_EQ(laterality, CurFieldIndex);
    EXPECT_EQ(CurrentLayout->FieldRow(laterality), gridRow());

    // A click on a line of the field list selects that field.
    QListWidget *fields = control<QListWidget>("lstFields");
    QTest::mouseClick(fields->viewport(), Qt::LeftButton, {}, fields->visualItemRect(fields->item(0)).center());
    EXPECT_EQ(site, CurFieldIndex);
    EXPECT_EQ(guard, FieldMoveGuard);
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(ResultsPanel, DescriptionsHelpAndNamesShowAnAmpersandAsItself)
{
    open({{220, "7"}}, metafileWithAmpersands());
    const int sex = indexOf(220);
    CurFieldIndex = sex;
    entry->PrepTxtItem();
    const QString sexName = CurrentLayout->FieldDescription(sex);

    EXPECT_TRUE(subsystems::validation().RunFieldEdits("7", 0));
    // A refused value: the first message in a box titled with the field.
    ASSERT_EQ(1, messages.shown().size());
    EXPECT_EQ(EditMessages[1].MsgText, messages.shown()[0].text);
    EXPECT_EQ(TextByNumber(1657) + " " + sexName, messages.shown()[0].title);
    EXPECT_EQ(MsgStyle::Exclamation, messages.shown()[0].icon());

    EXPECT_EQ(QStringList{TextByNumber(1675) + "Sex & Gender (NAACCR)"}, items("cmbErrors"));
    EXPECT_EQ(TextByNumber(1675) + "  Sex & Gender (NAACCR)", text("lbEditName"));
    for (const char *label : {"lbEditName", "SSEdRsltHdr"}) {
        EXPECT_EQ(Qt::PlainText, control<QLabel>(label)->textFormat()) << label;
        EXPECT_EQ(nullptr, control<QLabel>(label)->buddy()) << label; // no mnemonic: "&" is drawn
    }
    EXPECT_EQ("Sex & gender must be blank or one of the codes of sex code.",
              control<QTextEdit>("txtDescript")->toPlainText().trimmed());
    EXPECT_EQ("Look up & correct the sex code.", control<QTextEdit>("txtCorrect")->toPlainText().trimmed());

    // The help window: a copy of the box the button names, captioned with the
    // edit. The buttons are on the results tab and the edit information tab.
    control<QTabWidget>("tabAbstrEdits")->setCurrentIndex(1);
    control<QTabWidget>("tabAbstrEdits")->setCurrentIndex(2);
    struct Button {
        const char *name;
        int helpTab; // the tab shown in tabHelpDesc
        QString caption;
        const char *box;
    } buttons[] = {
        {"cbEditDesc(2)", 0, TextByNumber(1663) + "Sex & Gender (NAACCR)", "txtDescript"},
        {"cbEditHelp(2)", 1, TextByNumber(1662) + "Sex & Gender (NAACCR)", "txtCorrect"},
        {"cmdExpand", 1, TextByNumber(1663) + "Sex & Gender (NAACCR)", "txtDescript"},
        {"cmdExpand", 0, TextByNumber(1662) + "Sex & Gender (NAACCR)", "txtCorrect"},
    };
    for (const Button &b : buttons) {
        SCOPED_TRACE(std::string(b.name) + " on tab " + std::to_string(b.helpTab));
        control<QTabWidget>("tabHelpDesc")->setCurrentIndex(b.helpTab);
        entry->form().findChild<QPushButton *>(QLatin1String(b.name))->click();
        frmEditInfo *info = LoadedEditInfoWindow();
        ASSERT_NE(nullptr, info);
        EXPECT_TRUE(info->isVisible());
        EXPECT_EQ(b.caption, info->windowTitle());
        EXPECT_EQ(control<QTextEdit>(b.box)->toPlainText(), info->txtInfo->toPlainText());
    }

    // A field description with "&" in the header.
    CurFieldIndex = indexOf(2330);
    ASSERT_TRUE(CurrentLayout->FieldDescription(CurFieldIndex).contains('&'));
    entry->PrepTxtItem();
    EXPECT_TRUE(text("pnlFldUpdate").startsWith(CurrentLayout->FieldDescription(CurFieldIndex))) << "the field's caption";
    EXPECT_FALSE(subsystems::validation().RunFieldEdits("1 MAIN ST", 0));
    EXPECT_EQ(TextByNumber(1651) + " " + CurrentLayout->FieldDescription(CurFieldIndex), text("SSEdRsltHdr"));
    EXPECT_EQ(TextByNumber(1656), text("lbErrMsg"));
    EXPECT_EQ(TextByNumber(1654), text("lbEditName"));
    EXPECT_EQ(QStringList{TextByNumber(1654)}, items("cmbErrors"));
    EXPECT_TRUE(control<QTextEdit>("txtDescript")->toPlainText().isEmpty());
}

// The engine's texts are in its code page, as the values the bridge puts
// into its record: a letter Latin-1 reads otherwise ("\u00d1" is the byte
// Latin-1 reads as "\u00a5", "\u00e9" the one it reads as "\u00da") is shown
// as written, in the message, the field's value, the description and the help.
TEST_F(ResultsPanel, EngineTextsAreReadInTheEnginesCodePage)
{
    open({{220, QStringLiteral("\u00d1")}}, metafileWithAccents());
    subsystems::validation().RunRecordEdits(false);
    ASSERT_EQ(QStringList{TextByNumber(1675) + "Sex (NAACCR)"}, items("cmbErrors"));
    EXPECT_EQ(QStringLiteral("Sex \"\u00d1\" is not a valid sex code"), text("lbErrMsg"));
    EXPECT_EQ(QStringList{QStringLiteral("Sex = \u00d1")}, items("lstFields"));
    EXPECT_EQ(QStringLiteral("C\u00f3digo inv\u00e1lido: sex must be blank or one of the codes of sex code."),
              control<QTextEdit>("txtDescript")->toPlainText().trimmed());
    EXPECT_EQ(QStringLiteral("Corrija el c\u00f3digo (\u00d1, \u00fc, \u00e9)."),
              control<QTextEdit>("txtCorrect")->toPlainText().trimmed());
}

// Without messages the panel says so by the kind of run; the critical-field
// messages have no edit behind them and so no engine description or help.
TEST_F(ResultsPanel, EmptyResultsAndCriticalFieldMessages)
{
    open({});
    subsystems::validation().RunRecordEdits(false);
    EXPECT_EQ(TextByNumber(1644), text("SSEdRsltHdr"));
    EXPECT_EQ(TextByNumber(1655), text("lbErrMsg"));
    EXPECT_TRUE(control<QRadioButton>("optAbsComplete")->isChecked());

    assignProject({20});
    messages.answer(MsgAnswer::OK);
    subsystems::validation().RunRecordEdits(false);
    ASSERT_EQ(2, EditMessages.size());
    EXPECT_EQ(TextByNumber(1668), control<QTextEdit>("txtDescript")->toPlainText());
    EXPECT_EQ(TextByNumber(1669), control<QTextEdit>("txtCorrect")->toPlainText());
    EXPECT_TRUE(control<QRadioButton>("optAbsNotComplete")->isChecked());
}

// Every way through the panel's routines leaves FieldMoveGuard as it found
// it: with and without messages, numbers outside the list, the engine not
// ready, and a failure thrown from the selection of a field.
TEST_F(BridgeFixture, FieldMoveGuardIsBalancedOnEveryPath)
{
    startEngine();
    putAbstract({{220, "7"}, {410, "x"}});
    assignProject({});
    subsystems::validation().LoadAbstractIntoEngine(0);
    CurFieldIndex = indexOf(220);
    CurrentLayout->setFieldRow(CurFieldIndex, 1);
    CurFieldOldValue = "7"; // the re-edits of the field run its stored value
    FieldMoveGuard = 0;
    const auto balanced = [](const char *what, const std::function<void()> &call) {
        const int before = FieldMoveGuard;
        call();
        EXPECT_EQ(before, FieldMoveGuard) << what;
    };
    ValidationBridge &bridge = subsystems::validation();
    balanced("record run", [&] { bridge.RunRecordEdits(false); });
    ASSERT_EQ(3, MsgCount);
    for (int type : {0, 1, 2, 3, 4, 9})
        balanced("results", [&] { bridge.ShowEditResults(type); });
    for (int n : {1, 3, 0, 4, -1})
        balanced("message", [&] { bridge.ShowEditMessage(n); });
    for (int code : {0, 1, 2, 11, 12, 13, 99})
        balanced("action", [&] { bridge.EditsAction(code); });
    bridge.ClearEditMessages();
    balanced("empty results", [&] { bridge.ShowEditResults(2); });
    for (int code : {11, 12, 13})
        balanced("action on an empty list", [&] { bridge.EditsAction(code); });
    balanced("message of an empty list", [&] { bridge.ShowEditMessage(1); });
    EngineReady = false;
    balanced("results, engine not ready", [&] { bridge.ShowEditResults(2); });
    balanced("action, engine not ready", [&] { bridge.EditsAction(2); });
    EngineReady = true;

    class FailingScreen : public RecordingScreen
    {
    public:
        void PrepTxtItem() override { throw std::runtime_error("the grid is gone"); }
    } failing;
    bridge.RunRecordEdits(false);
    subsystems::install(&failing);
    const int before = FieldMoveGuard;
    EXPECT_THROW(bridge.ShowEditMessage(1), std::runtime_error);
    EXPECT_EQ(before, FieldMoveGuard);
    subsystems::install(&screen);
    if (frmEditInfo *info = LoadedEditInfoWindow())
        delete info;
}
