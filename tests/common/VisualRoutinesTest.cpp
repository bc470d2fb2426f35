/*
 * Exercises the window, pointer, colour, process, message and printer routines by reading the
 * results back from real Qt objects. The caption tests go through program-wide variables such as
 * TextLanguage, AbstractOpen and AbstractChanged, so their fixture resets that state around every
 * test. Tests that switch the language or PATH put it back themselves, because later tests in the
 * same process would otherwise inherit the change.
 */
#include "QtPrinters.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "QtTranslations.h"
#include "VisualRoutines.h"
#include "PrinterSetupDialog.h"
#include "ScriptedMessages.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QMessageBox>
#include <QPageSize>
#include <QPrinter>
#include <QRadioButton>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A stand-in for the data-entry window: what the caption routines touch.
struct EntryWindow {
    QDialog window;
    // Owned by the window as its Qt parent and deleted with it.
    QLabel *pnlCase;
    EntryWindow()
    {
        // The caption routines are passed no window, so these object names must stay as they are.
        window.setObjectName("frmAbsGrid");
        pnlCase = new QLabel(&window);
        pnlCase->setObjectName("pnlCase");
        // Starts disabled so that a test can see ShowCaseCaption enable it.
        window.setEnabled(false);
    }
};

class CaseCaption : public ::testing::Test
{
protected:
    // The variables outlive a test, so they are reset on both sides: before, against leftovers
    // from other tests, and after, for the tests that follow.
    void SetUp() override { ResetProgramState(); }
    void TearDown() override { ResetProgramState(); }
    EntryWindow grid;
};

TEST_F(CaseCaption, ShowsTheLabelTheNumberAndTheMark)
{
    for (const int language : {1033, 1034}) {
        TextLanguage = language;
        ShowCaseCaption(17, 1);
        EXPECT_TRUE(grid.window.isEnabled());
        // Modes 1 to 3 take texts 1767 to 1769. The last character is a place for the change mark:
        // a blank in mode 1, an asterisk in modes 2 and 3.
        EXPECT_EQ(grid.pnlCase->text(), TextByNumber(1767) + " 17 ");
        ShowCaseCaption(18, 2);
        EXPECT_EQ(grid.pnlCase->text(), TextByNumber(1768) + " 18*");
        ShowCaseCaption(19, 3);
        EXPECT_EQ(grid.pnlCase->text(), TextByNumber(1769) + " 19*");
    }
    TextLanguage = 1033;
    // The checks above compare TextByNumber with itself, so one literal makes sure that it returns
    // real text.
    EXPECT_EQ(TextByNumber(1767), " Abstract No. ");
}

TEST_F(CaseCaption, OtherModesOnlyEnableTheWindow)
{
    grid.pnlCase->setText("kept");
    for (const int mode : {0, 4, -1}) {
        // Disabled again in each round, or the first call would hide a mode that enables nothing.
        grid.window.setEnabled(false);
        ShowCaseCaption(5, mode);
        EXPECT_TRUE(grid.window.isEnabled());
        EXPECT_EQ(grid.pnlCase->text(), "kept");
    }
}

TEST_F(CaseCaption, SetModifiedMarksTheLastCharacter)
{
    ShowCaseCaption(17, 1);
    const QString saved = grid.pnlCase->text();
    AbstractOpen = true;
    SetModified(true);
    // The mark overwrites the final blank instead of being appended: " 17 " becomes " 17*" at the
    // same length. That is why a second call still leaves a single asterisk and clearing restores
    // the saved caption exactly.
    EXPECT_EQ(grid.pnlCase->text(), saved.left(saved.size() - 1) + "*");
    EXPECT_TRUE(AbstractChanged);
    SetModified(true);
    EXPECT_EQ(grid.pnlCase->text().count('*'), 1);
    // The flag is a QVariant, and a numeric zero counts as false.
    SetModified(QVariant(0));
    EXPECT_EQ(grid.pnlCase->text(), saved);
    EXPECT_FALSE(AbstractChanged);

    // Mode 2 starts with the asterisk already set, so clearing must turn it into a blank: " 18*"
    // becomes " 18 ".
    ShowCaseCaption(18, 2);
    SetModified(false);
    EXPECT_TRUE(grid.pnlCase->text().endsWith(" 18 "));
}

TEST_F(CaseCaption, SetModifiedDoesNothingWithoutAnOpenAbstract)
{
    ShowCaseCaption(17, 1);
    const QString saved = grid.pnlCase->text();
    // Neither the caption nor AbstractChanged may move while this is false.
    AbstractOpen = false;
    SetModified(true);
    EXPECT_EQ(grid.pnlCase->text(), saved);
    EXPECT_FALSE(AbstractChanged);
}

TEST(IsFormLoaded, FindsLoadedWindowsByNameInAnyCase)
{
    EXPECT_FALSE(IsFormLoaded("frmExport"));
    {
        // The window is never shown, so being loaded means existing, not being visible. The inner
        // block destroys it before the last check.
        QDialog exportWindow;
        exportWindow.setObjectName("frmExport");
        EXPECT_TRUE(IsFormLoaded("FRMEXPORT"));
        EXPECT_EQ(FindLoadedForm("frmexport"), &exportWindow);
        EXPECT_FALSE(IsFormLoaded("frmImport"));
    }
    EXPECT_FALSE(IsFormLoaded("frmExport")) << "a destroyed window is no longer loaded";
}

TEST(Pointer, HourglassUntilTheDefaultComesBack)
{
    SetHourglassPointer();
    // Qt stacks override cursors, and one restore removes just one of them. Two calls here show
    // that SetDefaultPointer empties the whole stack.
    SetHourglassPointer();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    SetDefaultPointer();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "one call undoes any number of hourglasses";
    SetDefaultPointer();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(FocusColors, NavyWhileFocusedWhiteAfter)
{
    QLineEdit box;
    SetFocusColors(&box);
    EXPECT_EQ(box.palette().color(QPalette::Base), QColor(0, 0, 128));
    EXPECT_EQ(box.palette().color(QPalette::Text), QColor(255, 255, 255));
    ResetFocusColors(&box);
    EXPECT_EQ(box.palette().color(QPalette::Base), QColor(255, 255, 255));
    EXPECT_EQ(box.palette().color(QPalette::Text), QColor(0, 0, 0));
    SetFocusColors(nullptr); // a control that is gone: nothing to colour
}

TEST(RunAndWait, ReturnsTheExitCode)
{
    const QString shell = QStandardPaths::findExecutable("sh");
    ASSERT_FALSE(shell.isEmpty());
    // The quoted part must reach the shell as one argument; split at the blank, the shell would
    // run a bare exit and return 0.
    EXPECT_EQ(RunAndWait(shell + " -c \"exit 7\""), 7);
    EXPECT_EQ(RunAndWait(shell + " -c true"), 0);
    // A program that cannot be started gives -1, as does an empty command.
    EXPECT_EQ(RunAndWait("no-such-program-tavrin-test"), -1);
    EXPECT_EQ(RunAndWait(""), -1);
}

TEST(RunAndWait, WaitsForTheProgramToEnd)
{
    const QString shell = QStandardPaths::findExecutable("sh");
    // The process id keeps test runs going on at the same time from sharing a marker file.
    const QString marker = QDir::temp().filePath("tavrin-runandwait-" + QString::number(QCoreApplication::applicationPid()));
    QFile::remove(marker);
    // The file appears only after the pause, so a call that returned early would find no marker.
    EXPECT_EQ(RunAndWait(shell + " -c \"sleep 0.2; touch '" + marker + "'\""), 0);
    EXPECT_TRUE(QFile::exists(marker));
    QFile::remove(marker);
}

} // namespace

// Message boxes of a Spanish start show Qt's buttons in Spanish.
TEST(QtTranslations, StandardButtonsFollowTheLanguage)
{
    // Builds a new box on every call, because a button gets its text when it is created and an
    // existing box would keep the old language.
    auto yesText = [] {
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        return box.button(QMessageBox::Yes)->text();
    };
    UseQtTranslations(1034);
    EXPECT_EQ(yesText(), QString::fromUtf8("&Sí"));
    UseQtTranslations(1033);
    EXPECT_EQ(yesText(), "&Yes");
}

TEST(RunNotepad, SaysSoWhenNoEditorIsFound)
{
    ScriptedMessages messages;
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir empty;
    // An empty directory as the whole search path guarantees that no editor is found.
    qputenv("PATH", empty.path().toLocal8Bit());
    RunNotepad();
    // Restored before the assertions, since a failing ASSERT leaves the test at once and later
    // tests need the path to find their shell.
    qputenv("PATH", path);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, TextByNumber(1965));
    EXPECT_EQ(messages.shown()[0].icon(), MsgStyle::Exclamation);
}

// Printer Setup sets the printer up, in the program's language, and prints nothing.
TEST(PrinterSetupDialog, SetsUpThePrinterWithoutPrinting)
{
    for (const int language : {1033, 1034}) {
        SCOPED_TRACE(language);
        TextLanguage = language;
        QPrinter printer;
        printer.setPageOrientation(QPageLayout::Portrait);
        PrinterSetupDialog dialog(printer);
        EXPECT_EQ(dialog.windowTitle(), TextByNumber(1966));
        // The ampersand marks the shortcut letter and may stand inside a word, so it is removed
        // before the search.
        for (const QPushButton *button : dialog.findChildren<QPushButton *>())
            EXPECT_FALSE(button->text().remove('&').contains(language == 1033 ? "Print" : "Imprimir"))
                << button->text().toStdString();
        EXPECT_EQ(dialog.cmdOk->text(), TextByNumber(1779));

        // Cancel changes nothing; OK stores the choice.
        dialog.optLandscape->setChecked(true);
        dialog.cmbPaper->setCurrentIndex(dialog.cmbPaper->findData(int(QPageSize::A4)));
        dialog.cmdCancel->click();
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
        // Chosen again, so the test does not depend on what Cancel leaves in the controls.
        dialog.optLandscape->setChecked(true);
        dialog.cmbPaper->setCurrentIndex(dialog.cmbPaper->findData(int(QPageSize::A4)));
        dialog.cmbPrinter->setCurrentIndex(dialog.cmbPrinter->count() - 1); // the PDF file, always listed
        dialog.cmdOk->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
        EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
        EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
        EXPECT_TRUE(printer.outputFileName().isEmpty()) << "nothing is written";
    }
    TextLanguage = 1033;
}
