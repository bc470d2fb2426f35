// Every window of the program opens wholly inside the available area of
// the screen, at its final size and with its contents not squeezed below
// their minimum, in English and in Spanish. CTest runs this program once
// per screen size (an offscreen screen of 1280x1024 and one of 1024x768);
// frames aside, since the offscreen platform draws none.
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ScratchDataFolder.h"
#include "ScriptedMessages.h"
#include "DatabaseOpening.h"
#include "LookupWindow.h"
#include "PrinterSetupDialog.h"
#include "UpgradeClient.h"
#include "frmAbsSearch.h"
#include "frmAdmin.h"
#include "frmAuthorize.h"
#include "frmBeta.h"
#include "frmCompany.h"
#include "frmCritFlds.h"
#include "frmDQImport.h"
#include "frmDispProp.h"
#include "frmDispType.h"
#include "frmDocSearch.h"
#include "frmEdSetCnfg.h"
#include "frmEdSetOptions.h"
#include "frmEdSetRslt.h"
#include "frmExpDtLog.h"
#include "frmExport.h"
#include "frmExportLog.h"
#include "frmExtract.h"
#include "frmGrdFlds.h"
#include "frmHPImport.h"
#include "frmImport.h"
#include "frmImportLog.h"
#include "frmPause.h"
#include "frmPrint.h"
#include "frmProjects.h"
#include "frmRegSearch.h"
#include "frmRestore.h"
#include "frmRptSearch.h"
#include "frmRptStatus.h"
#include "frmTavrin.h"
#include "frmUpgrade.h"
#include "frmUserID.h"
#include "frmWizard.h"
#include "frmZIP.h"
#include "DragFieldList.h"

#include <QApplication>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryDir>
#include <QVersionNumber>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A window under test and whatever it needs kept alive beside it.
struct Opened {
    std::shared_ptr<QObject> owner;
    QWidget *window = nullptr;
};

template <typename W, typename... Args>
Opened make(Args &&...args)
{
    auto *w = new W(std::forward<Args>(args)...);
    return {std::shared_ptr<QObject>(w), w};
}

enum class Place { Centred, DockedRight };

struct WindowCase {
    const char *name;
    Place place;
    std::function<Opened()> open;
};

const std::vector<WindowCase> &windowCases()
{
    static QPrinter printer;
    static upgrade::UpgradeClient client(QString(), QVersionNumber(1, 0));
    static const std::vector<WindowCase> cases = {
        {"frmTavrin", Place::Centred, [] { return make<frmTavrin>(); }},
        {"frmCompany", Place::Centred, [] { return make<frmCompany>(); }},
        {"frmBeta", Place::Centred, [] { return make<frmBeta>(); }},
        {"frmUpgrade", Place::Centred, [] { return make<frmUpgrade>(client); }},
        {"frmPause", Place::Centred, [] { return make<frmPause>(); }},
        {"PrinterSetupDialog", Place::Centred, [] { return make<PrinterSetupDialog>(printer); }},
        {"frmAdmin", Place::Centred, [] { return make<frmAdmin>(); }},
        {"frmAuthorize", Place::Centred, [] { return make<frmAuthorize>(); }},
        {"frmUserID", Place::Centred, [] { return make<frmUserID>(); }},
        {"frmProjects", Place::Centred, [] { return make<frmProjects>(); }},
        {"frmCritFlds", Place::Centred, [] { return make<frmCritFlds>(); }},
        {"frmDispType", Place::Centred, [] { return make<frmDispType>(); }},
        {"frmGrdFlds", Place::Centred, [] { return make<frmGrdFlds>(); }},
        {"frmDispProp", Place::Centred,
         [] {
             auto fields = std::make_shared<frmGrdFlds>();
             fields->lstTo->setCurrentRow(0);
             auto *properties = new frmDispProp(fields->lstTo, fields.get());
             return Opened{fields, properties};
         }},
        {"frmWizard", Place::Centred, [] { return make<frmWizard>(); }},
        {"frmZIP", Place::Centred, [] { return make<frmZIP>(BackupOptions()); }},
        {"frmRestore", Place::Centred, [] { return make<frmRestore>(); }},
        {"frmAbsSearch", Place::Centred, [] { return make<frmAbsSearch>(); }},
        {"frmDocSearch", Place::Centred, [] { return make<frmDocSearch>(); }},
        {"frmRegSearch", Place::Centred, [] { return make<frmRegSearch>(); }},
        {"frmDQImport", Place::Centred, [] { return make<frmDQImport>(); }},
        {"frmHPImport", Place::Centred, [] { return make<frmHPImport>(); }},
        {"frmExport", Place::Centred, [] { return make<frmExport>(); }},
        {"frmExpDtLog", Place::Centred,
         [] {
             auto exporter = std::make_shared<frmExport>();
             return Opened{exporter, new frmExpDtLog(exporter.get())};
         }},
        {"frmExtract", Place::Centred, [] { return make<frmExtract>(); }},
        {"frmExportLog", Place::Centred, [] { return make<frmExportLog>(); }},
        {"frmImport", Place::Centred, [] { return make<frmImport>(); }},
        {"frmImportLog", Place::Centred, [] { return make<frmImportLog>(); }},
        {"frmEdSetOptions", Place::Centred, [] { return make<frmEdSetOptions>(); }},
        {"frmEdSetCnfg", Place::Centred, [] { return make<frmEdSetCnfg>(); }},
        {"frmEdSetRslt", Place::Centred, [] { return make<frmEdSetRslt>(); }},
        {"frmPrint", Place::Centred, [] { return make<frmPrint>(); }},
        {"frmRptStatus", Place::Centred, [] { return make<frmRptStatus>(); }},
        {"frmRptSearch", Place::Centred, [] { return make<frmRptSearch>(); }},
        {"frmPSites", Place::DockedRight, [] { return make<LookupWindow>(PSitesKind(), nullptr); }},
        {"frmHistology2", Place::DockedRight, [] { return make<LookupWindow>(Histology2Kind(), nullptr); }},
        {"frmHistology3", Place::DockedRight, [] { return make<LookupWindow>(Histology3Kind(), nullptr); }},
        {"frmGridLookup", Place::DockedRight, [] { return make<LookupWindow>(GridLookupKind(), nullptr); }},
    };
    return cases;
}

QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class WindowPlacementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_FALSE(StartScratchDataFolder(root.path()).isEmpty());
        area = QGuiApplication::primaryScreen()->availableGeometry();
    }
    void TearDown() override { EndScratchDataFolder(); }

    QTemporaryDir root;
    ScriptedMessages messages; // a window that asks gets its first button
    QRect area;
};

// The screen is the one CTest asked for: a platform that ignored its
// configuration would pass every other check on a screen of its own size.
TEST_F(WindowPlacementTest, TheScreenIsTheSizeAskedFor)
{
    const QByteArray asked = qgetenv("TAVRIN_TEST_SCREEN");
    ASSERT_FALSE(asked.isEmpty()) << "run through CTest, which sets the screen";
    EXPECT_EQ(QString::fromLatin1(asked), QStringLiteral("%1x%2").arg(area.width()).arg(area.height()));
}

TEST_F(WindowPlacementTest, EveryWindowOpensInsideTheScreenInBothLanguages)
{
    for (const int language : {1033, 1034}) {
        TextLanguage = LanguageID = language;
        for (const WindowCase &c : windowCases()) {
            SCOPED_TRACE(std::string(c.name) + (language == 1034 ? " (Spanish)" : " (English)"));
            const Opened opened = c.open();
            QWidget *w = opened.window;
            w->show();
            QApplication::processEvents();
            const QRect placed = w->geometry();
            EXPECT_TRUE(area.contains(placed)) << rectText(placed).toStdString() << " outside "
                                               << rectText(area).toStdString();
            // Not squeezed: the layout has the room its contents need.
            const QSize least = w->minimumSizeHint();
            EXPECT_GE(placed.width(), least.width());
            EXPECT_GE(placed.height(), least.height());
            if (c.place == Place::Centred) {
                EXPECT_LE((placed.center() - area.center()).manhattanLength(), 2)
                    << rectText(placed).toStdString() << " is not centred";
            } else { // docked: right edge on the screen's, down to the bottom of the area
                EXPECT_EQ(placed.right(), area.right());
                EXPECT_EQ(placed.bottom(), area.bottom());
            }
            w->hide();
        }
    }
}

// The lookup windows start at the main window's top and end at the bottom
// of the available area; a main window in the lower half leaves them the
// whole height.
TEST_F(WindowPlacementTest, LookupWindowsTakeTheHeightBelowTheMainWindowsTop)
{
    struct Case {
        int mainTop;
        int expectedTop; // -1: the area's top
    } cases[] = {{0, -1}, {120, 120}, {area.height() / 2 - 10, area.height() / 2 - 10}, {area.height() - 100, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mainTop);
        QWidget main;
        main.setObjectName("frmTavrin");
        main.setGeometry(area.left() + 10, area.top() + c.mainTop, 400, 300);
        LookupWindow lookup(PSitesKind(), nullptr);
        lookup.show();
        QApplication::processEvents();
        const int top = area.top() + (c.expectedTop < 0 ? 0 : c.expectedTop);
        EXPECT_EQ(lookup.geometry().top(), top);
        EXPECT_EQ(lookup.geometry().bottom(), area.bottom());
        EXPECT_EQ(lookup.geometry().right(), area.right());
        EXPECT_TRUE(lookup.geometry().contains(lookup.findChild<QWidget *>("grdList")->geometry().translated(
            lookup.geometry().topLeft())))
            << "the list ends inside the window";
    }
}
