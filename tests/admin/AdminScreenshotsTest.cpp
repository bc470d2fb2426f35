// Pictures of the administration windows in English and Spanish for review
// (<build>/screenshots/<window>-<language>.png); each must show its controls
// whole at its own size.
#include "AdminDataFixture.h"

#include "CriticalFields.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "frmCritFlds.h"
#include "frmDispProp.h"
#include "frmDispType.h"
#include "frmGrdFlds.h"
#include "frmProjects.h"
#include "DragFieldList.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <memory>

// Builds each administration window with a few rows of data and saves its picture once per
// language. The data is the same for both, so two pictures of a window differ only in their texts.
class AdminScreenshotsTest : public AdminDataFixture
{
protected:
    void SetUp() override
    {
        AdminDataFixture::SetUp();
        // The tests make their own projects, the shipped one among them.
        RegistryConnection.Execute("DELETE FROM PROJECTS");
    }
    // The window has to be shown, sized and given its pending events before the grab, or the
    // picture could show an unfinished layout. The size is the larger of the hint and the minimum,
    // so no control is squeezed.
    void shoot(QWidget &window, const QString &name, const QString &language)
    {
        window.show();
        window.resize(window.sizeHint().expandedTo(window.minimumSizeHint()));
        QApplication::processEvents();
        const QImage shot = window.grab().toImage();
        EXPECT_GE(shot.width(), window.minimumSizeHint().width()) << name.toStdString();
        const QString folder = QDir(TAVRIN_BUILD_DIR).filePath("screenshots");
        ASSERT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(shot.save(QDir(folder).filePath(name + "-" + language + ".png")));
        window.hide();
    }
};

TEST_F(AdminScreenshotsTest, WindowsInBothLanguages)
{
    RegistryConnection.Execute("INSERT INTO PROJECTS (PROJECTID, PROJECTNAME) VALUES (1, 'SEER'), (2, 'NCDB'), (10, 'STATE')");
    RegistryConnection.Execute("INSERT INTO CRITICALFIELDS (PROJECTID, NAACCR_Item_No) VALUES (1, 400), (1, 390)");
    // The masks were built in SetUp, before these rows existed, so they are built again.
    LoadCritFieldCheck();
    for (const auto &[id, language] : {std::pair<int, QString>{1033, "en"}, {1034, "es"}}) {
        // Both settings change before any window is constructed, and each window lives only in its
        // own block, so none carries texts over from the other language.
        TextLanguage = id;
        LanguageID = id;
        {
            frmProjects w;
            w.lstProjects->setCurrentRow(0);
            shoot(w, "frmProjects", language);
        }
        {
            frmCritFlds w;
            w.lstProjects->setCurrentRow(0);
            shoot(w, "frmCritFlds", language);
        }
        {
            frmDispType w;
            shoot(w, "frmDispType", language);
        }
        {
            frmGrdFlds w;
            // The properties window works on this list, so a row is chosen first, and w must live
            // on while properties is open.
            w.lstTo->setCurrentRow(1);
            shoot(w, "frmGrdFlds", language);
            frmDispProp properties(w.lstTo);
            shoot(properties, "frmDispProp", language);
        }
    }
}
