// The registry query and doctor searches: their criteria, lines and
// columns, the 1000-row cap, the hand-over of a chosen doctor into a
// physician field, and each window the room shows.
#include "SearchFixture.h"

#include "HLDataSets.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "SearchRoom.h"
#include "SearchWidgets.h"
#include "frmDocSearch.h"
#include "frmRegSearch.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// The result lines in the order shown, each with its fields separated by tabs.
QStringList lines(const frmRegSearch &w)
{
    QStringList found;
    for (int i = 0; i < w.lstResults->count(); ++i)
        found << w.lstResults->item(i)->text();
    return found;
}

// One column of the top-level rows in the order shown, so that a test can check sorting and cell
// text together.
QStringList column(const SortingList *list, int c)
{
    QStringList found;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        found << list->topLevelItem(i)->text(c);
    return found;
}

// The entry screen's value box, grid cells and OK button, recorded; its
// physician query as the entry window runs it: on a physician field of the
// open abstract the chosen id is written into the grid and accepted.
class RecordingEntry : public FakeEntryScreen
{
public:
    void DoctorQueryCheck() override
    {
        // The layout is read only when an abstract is open, so a test without one needs no layout.
        const bool physicianField = AbstractOpen && CurrentLayout->FieldType(CurFieldIndex).startsWith('F');
        if (!physicianField) {
            subsystems::search().ShowDoctorSearch();
            return;
        }
        // An emptied value is how a choice is recognised afterwards: if it is still empty when the
        // search returns, no doctor was chosen and the grid stays as it is.
        CurFieldValue.clear();
        // The flag is up only while the search window is open, which relies on ShowDoctorSearch
        // returning after the window has closed. The window shows its selection panel according to
        // it.
        DoctorQueryActive = true;
        subsystems::search().ShowDoctorSearch();
        DoctorQueryActive = false;
        if (CurFieldValue.isEmpty())
            return;
        // The cell is filled before OK is pressed, so that the value being accepted is already in
        // the grid. The recorded calls check this order.
        SetGridCell(CurGridRow, 1, CurFieldValue);
        PressFieldOk();
    }
    void SetValueText(const QString &text) override { calls << "SetValueText(" + text + ")"; }
    void SetGridCell(int row, int column, const QString &text) override
    {
        calls << QString("SetGridCell(%1,%2,%3)").arg(row).arg(column).arg(text);
    }
    void PressFieldOk() override { calls << "PressFieldOk"; }
    QStringList calls;
};

} // namespace

class ReferenceSearchTest : public SearchFixture
{
protected:
    void SetUp() override
    {
        SearchFixture::SetUp();
        // The table is created directly, so these searches do not depend on an import. NAMEX
        // compares without regard to case.
        RegistryConnection.Execute("CREATE TABLE REGISTRYQUERY (REGCASEID INTEGER, NAMEX VARCHAR(40) COLLATE NOCASE, "
                                   "SOCSEC INTEGER, PID INTEGER, BirthDate VARCHAR(8), DXDATE VARCHAR(8), HOSPITALID INTEGER, "
                                   "RACE VARCHAR(2), SEX VARCHAR(1), PSITE VARCHAR(4), VITALSTAT VARCHAR(1))");
        // 123456789 is the SOCSEC of the first case and the PID and case id of the second, so the
        // line found tells which column was searched. The second name is filled to 40 characters
        // to show the cut in the result line, and the third case has Null cells.
        const QVariantList cases[] = {
            {123, "SMITH,JOHN,A", 123456789, 1, "20021231", "20030115", 123456, "01", "1", "C509", "1"},
            {123456789, QString("SMITH,MARY").leftJustified(40, 'X'), 222, 123456789, "19600101", "", 654321, "02", "2", "C619", "0"},
            {77, "JONES,ANN", 333, 3, "20021230", QVariant(), 123456, QVariant(), "2", "C180", QVariant()},
        };
        for (const QVariantList &c : cases)
            RegistryConnection.Execute("INSERT INTO REGISTRYQUERY VALUES (?,?,?,?,?,?,?,?,?,?,?)", c);
        runSchema(CatvalsConnection, "catvals-DOCTORQUERY");
    }
    // Takes ten values in the order of the columns named; an empty QVariant stores Null.
    void addDoctor(const QVariantList &values)
    {
        CatvalsConnection.Execute("INSERT INTO DOCTORQUERY (DOCID, LASTNAME, FIRSTNAME, ADDRESSNAME, ADDRESS1, ADDRESS2, "
                                  "CITY, State, ZIPCODE, SPECIALTY) VALUES (?,?,?,?,?,?,?,?,?,?)",
                                  values);
    }
    void addDoctors()
    {
        // The rows differ in what the result has to cope with: blanks around names, a missing
        // address, a ten-digit id without a last name, and JONES, whose names do not begin with
        // SM.
        addDoctor({"42", "SMITH ", "A ", "SMITH GROUP", "100 MAIN ST", "SUITE 2", "SPRINGFIELD", "IL", "62701", " ONCOLOGY"});
        addDoctor({"43", "SMALL", "B", QVariant(), QVariant(), QVariant(), "PEORIA", "IL", "61602", QVariant()});
        addDoctor({"1234567890", QVariant(), QVariant(), "SMITHFIELD CLINIC", "1 OAK", QVariant(), "URBANA", "IL", "61801", "SURGERY"});
        addDoctor({"12", "JONES", "", "JONES MD", "5 ELM", "", "URBANA", "IL", "61801", "RADIOLOGY"});
    }
};

TEST_F(ReferenceSearchTest, RegistryCriteriaFindTheirLines)
{
    // Several criteria must all hold: hospital 123456 has cases 123 and 77, and adding the name JO
    // leaves 77. The same box searches SOCSEC in English and PID in Spanish, so one number finds a
    // different case in each. Input that cannot be read, such as 1.2.3 or a hospital of letters,
    // finds nothing.
    struct Case {
        const char *what;
        int language;
        std::function<void(frmRegSearch &)> fill;
        QStringList ids;
    } cases[] = {
        // The empty name box, left, unticks the criterion its focus ticked.
        {"no criterion", 1033, [](frmRegSearch &w) { w.chkNamex->setChecked(false); }, {}},
        {"name", 1033, [](frmRegSearch &w) { w.chkNamex->setChecked(true); w.txtNamex->setText("SMITH*"); }, {"00000123", "123456789"}},
        {"social security number", 1033, [](frmRegSearch &w) { w.chkSSN->setChecked(true); w.txtSSN->setText("123456789"); }, {"00000123"}},
        {"the patient id in Spanish", 1034, [](frmRegSearch &w) { w.chkSSN->setChecked(true); w.txtSSN->setText("123456789"); }, {"123456789"}},
        {"case id", 1033, [](frmRegSearch &w) { w.chkCaseID->setChecked(true); w.txtCaseId->setText("00000123"); }, {"00000123"}},
        {"a case id with two points", 1033, [](frmRegSearch &w) { w.chkCaseID->setChecked(true); w.txtCaseId->setText("1.2.3"); }, {}},
        {"birth date in English", 1033, [](frmRegSearch &w) { w.chkDOB->setChecked(true); w.txtDOB->setText("12/31/2002"); }, {"00000123"}},
        {"birth date day first in Spanish", 1034, [](frmRegSearch &w) { w.chkDOB->setChecked(true); w.txtDOB->setText("31/12/2002"); }, {"00000123"}},
        {"12/31/2002 is no date in Spanish", 1034, [](frmRegSearch &w) { w.chkDOB->setChecked(true); w.txtDOB->setText("12/31/2002"); }, {}},
        {"hospital and name", 1033, [](frmRegSearch &w) { w.chkHosp->setChecked(true); w.txtHosp->setText("123456"); w.chkNamex->setChecked(true); w.txtNamex->setText("JO"); }, {"00000077"}},
        {"a hospital of letters", 1033, [](frmRegSearch &w) { w.chkHosp->setChecked(true); w.txtHosp->setText("ABC"); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Both languages are set before the window is built, so that its labels, its criteria and
        // the texts expected below agree.
        LanguageID = TextLanguage = c.language;
        frmRegSearch w;
        w.show();
        QApplication::processEvents(); // the activation puts the focus into the name box
        c.fill(w);
        w.cmdRetrieve->click();
        QStringList ids;
        // The case id is the part before the first tab. It is filled with zeros to eight digits,
        // as 123 becomes 00000123, and a nine-digit id is shown whole.
        for (const QString &line : lines(w))
            ids << line.section('\t', 0, 0);
        EXPECT_EQ(ids, c.ids) << SearchSql.toStdString();
        const int n = c.ids.size();
        // No line and one line each have a text of their own; from two lines on the count is put
        // before the text.
        EXPECT_EQ(w.lblQueryStatus->text(),
                  n == 0 ? TextByNumber(1143) : n == 1 ? TextByNumber(1144) : QString::number(n) + TextByNumber(1145));
    }
}

TEST_F(ReferenceSearchTest, ARegistryLineShowsItsEightFields)
{
    frmRegSearch w;
    w.show();
    w.chkNamex->setChecked(true);
    w.txtNamex->setText("SMITH");
    w.cmdRetrieve->click();
    // The 40-character name is cut to 30, and stored dates such as 20021231 are shown as
    // 12/31/2002. The empty DXDATE of the second case still has its place between two tabs, so the
    // fields after it do not move.
    EXPECT_EQ(lines(w), (QStringList{"00000123\tSMITH,JOHN,A\t01\t1\t12/31/2002\tC509\t01/15/2003\t1",
                                     "123456789\t" + QString("SMITH,MARY").leftJustified(30, 'X') + "\t02\t2\t01/01/1960\tC619\t\t0"}));
    EXPECT_EQ(w.lstResults->selectionMode(), QAbstractItemView::NoSelection) << "a press leaves no line selected";
}

TEST_F(ReferenceSearchTest, DoctorCriteriaColumnsAndOrder)
{
    addDoctors();
    frmDocSearch w;
    w.show();
    w.chkNamex->setChecked(true);
    w.txtNamex->setText("SM");
    w.cmdRetrieve->click();
    // The text is matched from the start of a name even without a star. The doctor without a last
    // name is found and shown by the address name, SMITHFIELD CLINIC, and the blanks after SMITH
    // and A are gone.
    EXPECT_EQ(column(w.lstResults, 1), (QStringList{"SMITHFIELD CLINIC", "SMALL, B", "SMITH, A"}))
        << "ordered by last name (none first), then first name";
    // Ids are shown with exactly eight digits: 43 is filled with zeros, and 1234567890 keeps its
    // last eight, 34567890.
    EXPECT_EQ(column(w.lstResults, 0), (QStringList{"34567890", "00000043", "00000042"}));
    // The comma after the first address line and the two blanks before the city stay even when the
    // second line is Null. A doctor without a first address line shows no address at all, although
    // PEORIA is stored.
    EXPECT_EQ(column(w.lstResults, 2), (QStringList{"1 OAK,  URBANA, IL 61801", "", "100 MAIN ST,SUITE 2  SPRINGFIELD, IL 62701"}));
    EXPECT_EQ(column(w.lstResults, 3), (QStringList{"SURGERY", "", " ONCOLOGY"}));
    EXPECT_EQ(w.lblQueryStatus->text(), "3" + TextByNumber(840));

    // SMITH alone would also find SMITHFIELD CLINIC. The id criterion 4 leaves only 42, since it
    // is matched from the start of the id and 1234567890 merely contains a 4. The star is removed
    // from the box by the search.
    w.txtNamex->setText("SMITH*");
    w.chkCaseID->setChecked(true);
    w.txtCaseId->setText("4");
    w.cmdRetrieve->click();
    EXPECT_EQ(w.txtNamex->text(), "SMITH");
    EXPECT_EQ(column(w.lstResults, 0), QStringList{"00000042"});
    EXPECT_EQ(w.lblQueryStatus->text(), TextByNumber(839));

    // A search without criteria empties the list left by the previous one and gives its own status
    // text.
    w.chkNamex->setChecked(false);
    w.chkCaseID->setChecked(false);
    w.cmdRetrieve->click();
    EXPECT_EQ(w.lblQueryStatus->text(), TextByNumber(838));
    EXPECT_EQ(w.lstResults->topLevelItemCount(), 0);
    EXPECT_EQ(w.lstResults->columnCount(), 4) << "the headings stay";
}

TEST_F(ReferenceSearchTest, AtMostAThousandDoctorsAreListed)
{
    // One row more than the cap. The numbers in the names are filled to four digits, so DOC0000 to
    // DOC1000 sort in the order they were added.
    for (int i = 0; i < 1001; ++i)
        addDoctor({QString::number(i), QString("DOC%1").arg(i, 4, 10, QChar('0')), "X", QVariant(), QVariant(),
                   QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    frmDocSearch w;
    w.show();
    w.chkNamex->setChecked(true);
    w.txtNamex->setText("DOC");
    w.cmdRetrieve->click();
    // The message and the status line give the number found, 1001, and not the 1000 rows that are
    // listed.
    EXPECT_EQ(shownTexts(), QStringList{"1001" + TextByNumber(841) + "\n\n" + TextByNumber(842)});
    EXPECT_EQ(messages.shown()[0].title, TextByNumber(84));
    EXPECT_EQ(w.lstResults->topLevelItemCount(), 1000);
    EXPECT_EQ(w.lblQueryStatus->text(), "1001" + TextByNumber(840));
}

TEST_F(ReferenceSearchTest, AChosenDoctorIsAcceptedIntoAPhysicianFieldThroughTheOkButton)
{
    addDoctors();
    // The current layout from the shipped control table.
    const QString control = QDir(root.path()).filePath("master-copy.mdb");
    // The test opens a copy, so the shipped control table stays as it is.
    ASSERT_TRUE(QFile::copy(QDir(TAVRIN_APP_DIR).filePath("MDBS/MASTER.MDB"), control));
    // The fixture has already opened its own empty control database; it is closed before the
    // connection is pointed at the copy.
    ControlConnection.Close();
    ControlConnection = db::Connection::create();
    ControlConnection.Open(control);
    // The gateway reads the layout through the manager, so both connections are set before
    // GetNAACCRLayout is called.
    ConnectionManager->setRegistry(RegistryConnection);
    ConnectionManager->setControl(ControlConnection);
    DataGateway->SetConnectionManager(ConnectionManager);
    CurrentLayout = DataGateway->GetNAACCRLayout(-1, "Description");
    // Field indexes start at 1, so 0 means not found. The loop keeps the last field whose type
    // begins with F and the last of another type, one for each branch of DoctorQueryCheck.
    int physician = 0, other = 0;
    for (int i = 1; i <= CurrentLayout->FieldsCount(); ++i)
        (CurrentLayout->FieldType(i).startsWith('F') ? physician : other) = i;
    ASSERT_GT(physician, 0);

    SearchRoom room;
    RecordingEntry entry;
    subsystems::install(&room);
    subsystems::install(&entry);
    AbstractOpen = true;
    CurGridRow = 7;
    // SMITH lists two doctors. The one without a last name comes first, so the item at index 1 is
    // SMITH, A with id 42. The answer is queued before the click because cmdSelect asks for
    // confirmation while the click is still running.
    auto choose42 = [this](QWidget *modal) {
        auto *w = static_cast<frmDocSearch *>(modal);
        EXPECT_EQ(w->pnlSelect->isVisible(), DoctorQueryActive);
        w->chkNamex->setChecked(true);
        w->txtNamex->setText("SMITH");
        w->cmdRetrieve->click();
        w->lstResults->setCurrentItem(w->lstResults->topLevelItem(1));
        messages.answer(MsgAnswer::OK);
        w->cmdSelect->click();
    };

    CurFieldIndex = physician;
    whileModal([] { subsystems::entry().DoctorQueryCheck(); }, choose42);
    EXPECT_EQ(messages.shown().last().text, "You have selected: SMITH, A");
    // The search window itself sets the value text; the grid cell and OK follow from
    // DoctorQueryCheck once the window has closed.
    EXPECT_EQ(entry.calls, (QStringList{"SetValueText(00000042)", "SetGridCell(7,1,00000042)", "PressFieldOk"}));
    EXPECT_EQ(CurFieldValue, "00000042");
    EXPECT_FALSE(DoctorQueryActive);

    // Another field: the id reaches the value box, nothing is accepted.
    entry.calls.clear();
    CurFieldIndex = other;
    whileModal([] { subsystems::entry().DoctorQueryCheck(); }, choose42);
    EXPECT_EQ(entry.calls, QStringList{"SetValueText(00000042)"});

    // Both objects are locals of this test and must not stay installed after it. The casts choose
    // the install overload, which a bare nullptr would leave open.
    subsystems::install(static_cast<EntryScreen *>(nullptr));
    subsystems::install(static_cast<SearchWindows *>(nullptr));
}

TEST_F(ReferenceSearchTest, EachWindowOfTheRoomOpens)
{
    SearchRoom room;
    subsystems::install(&room);
    // Each method is paired with the object name of the window it must show, so a method that
    // opens the wrong window is caught.
    const std::pair<void (SearchWindows::*)(), const char *> windows[] = {
        {&SearchWindows::ShowAbsSearch, "frmAbsSearch"},       {&SearchWindows::ShowDeleteSearch, "frmDeleteSearch"},
        {&SearchWindows::ShowRegistryQuery, "frmRegSearch"},   {&SearchWindows::ShowRQImport, "frmRQImport"},
        {&SearchWindows::ShowDQImport, "frmDQImport"},         {&SearchWindows::ShowHPImport, "frmHPImport"},
        {&SearchWindows::ShowDoctorSearch, "frmDocSearch"},
    };
    for (const auto &[show, name] : windows) {
        SCOPED_TRACE(name);
        QString shown;
        // The binding is copied under its own name because C++17 does not let a lambda capture a
        // structured binding directly.
        whileModal([show = show] { (subsystems::search().*show)(); },
                   [&shown](QWidget *modal) {
                       shown = modal->objectName();
                       // Closing the window ends its modal loop, so the Show method returns and
                       // the next window can be tried.
                       modal->close();
                   });
        EXPECT_EQ(shown, name);
    }
    subsystems::install(static_cast<SearchWindows *>(nullptr));
}
