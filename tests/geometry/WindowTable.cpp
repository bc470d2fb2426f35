/*
 * Builds the program's windows on demand for the callers that walk the table. Each entry pairs a
 * name and an expected place with a function that builds a new window when called, so nothing is
 * opened by fetching the table. The result of such a call carries an owning pointer beside the
 * window, and the caller has to hold it for as long as it uses the window. PrepareForWindows sets
 * program-wide hooks and a library path that the windows read, so it belongs before the first
 * entry is opened.
 */
#include "WindowTable.h"

#include "DragFieldList.h"
#include "EngineLibrary.h"
#include "LibraryVersions.h"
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

#include <QDir>
#include <QPrinter>
#include <QVersionNumber>

namespace {

// Builds a W from the arguments given. The shared pointer is made from a W pointer, so it deletes
// the object as a W although its type says QObject.
template <typename W, typename... Args>
Opened make(Args &&...args)
{
    auto *w = new W(std::forward<Args>(args)...);
    // Owner and window are the same object here. Once the last copy of the owner goes, the window
    // pointer dangles.
    return {std::shared_ptr<QObject>(w), w};
}

} // namespace

// The statics are built on the first call, not at program start, because a QPrinter needs the
// application object to exist. Later calls return the same table.
const std::vector<WindowCase> &WindowCases()
{
    static QPrinter printer;
    // The functions in the table use the printer and this client without capturing them, which
    // works because both are static and outlive each window built from them.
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
             // This window works on the list of another form, so that form is built first and
             // becomes the owner. It stays alive, without being shown here, while the result is
             // held.
             auto fields = std::make_shared<frmGrdFlds>();
             // The first row is made current before the list is handed over, so the properties
             // window is built with a field already chosen.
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
             // The log window is given the export form, so the form is the owner and must last as
             // long as the log is in use.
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

void PrepareForWindows()
{
    // One function serves both readers. It opens no library and returns ten zero bytes, so the
    // array has size 10 and isEmpty() is false for it.
    StagingVersionReader = ConversionVersionReader = [] { return QByteArray(10, '\0'); };
    // The edit activity review reads the edit set from the engine, which
    // lives in the built program's folder.
    SetEngineLibraryPath(QDir(TAVRIN_APP_DIR).filePath(QStringLiteral("vetra32")));
}
