// F1 in the value panel of the entry window opens the topic of the field
// being entered, in the program's language, and follows the field chosen.
#include "EntryFixture.h"

#include "EntryWindow.h"
#include "HLFlexGrid.h"
#include "HelpKey.h"
#include "HelpRoom.h"
#include "NAACCRLayout.h"
#include "ProgramState.h"
#include "frmAbsGrid.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class EntryFieldHelpTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        subsystems::install(&desk);
        InstallHelpKey();
        entry = std::make_unique<EntryWindow>();
        frmAbsGrid &form = entry->form();
        form.resize(1200, 800);
        form.show();
        QApplication::setActiveWindow(&form);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        entry.reset();
        subsystems::install(static_cast<DesktopServices *>(nullptr));
        EntryFixture::TearDown();
    }
    void useLanguage(const char *lang)
    {
        LanguageID = QByteArray(lang) == "es" ? 1034 : 1033;
        HelpFile = QDir(TAVRIN_APP_DIR).filePath(QString("HLHELP/tavrin-%1.qch").arg(lang));
    }
    // Makes the field current through the grid, as a click on its row does.
    void selectField(int item)
    {
        frmAbsGrid &form = entry->form();
        form.grdAbstract->setRow(CurrentLayout->FieldRow(fieldOf(item)));
        form.grdAbstract_Click();
    }
    // F1 pressed on the named control of the entry window; the topic shown.
    QString f1On(const char *control)
    {
        auto *widget = entry->form().findChild<QWidget *>(control);
        EXPECT_NE(widget, nullptr) << control;
        if (!widget)
            return {};
        QApplication::setActiveWindow(&entry->form());
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_F1);
        return desk.window() ? desk.window()->topicTitle() : QString();
    }

    HelpDesk desk;
    std::unique_ptr<EntryWindow> entry;
};

TEST_F(EntryFieldHelpTest, F1OnTheValuePanelOpensTheTopicOfTheFieldBeingEntered)
{
    struct Case {
        const char *lang;
        int item;
        const char *control;
        const char *title;
    };
    const Case cases[] = {
        {"en", 220, "msktxtItem", "Sex (220)"},
        {"en", 400, "msktxtItem", "Primary Site (400)"},
        {"en", 522, "lstItems", "Histologic Type ICD-O-3 (522)"},
        {"en", 160, "cmdFldOk", "Race 1 (160)"},
        {"en", 220, "cmdFldCancel", "Sex (220)"},
        {"en", 400, "cmdFldErase", "Primary Site (400)"},
        {"en", 160, "cmdFldHelp", "Race 1 (160)"},
        {"es", 220, "msktxtItem", "Sexo (220)"},
        {"es", 522, "cmdFldHelp", "Tipo histológico CIE-O-3 (522)"},
    };
    for (const Case &c : cases) {
        useLanguage(c.lang);
        selectField(c.item);
        EXPECT_EQ(f1On(c.control).toStdString(), c.title) << c.lang << " " << c.item << " " << c.control;
    }
    EXPECT_TRUE(messages.shown().isEmpty());
}

} // namespace
