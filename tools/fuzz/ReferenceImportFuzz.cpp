// A registry-query or doctor-query reference file from outside through its
// import window, as the registrar runs it: choose the file, then Import.
// The first byte of the input picks the import; the rest is the file.
#include "FuzzDataFolder.h"
#include "ImportFileDialog.h"
#include "frmDQImport.h"
#include "frmRQImport.h"

#include <QPushButton>
#include <cstdint>

namespace {

class ScratchFile : public ImportFileDialog
{
public:
    QString path;
    QString chooseFile(const QString &, const QString &, const QString &) override { return path; }
};

} // namespace

// The data folder is made before the clock of the first input starts.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    OpenFuzzDataFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0) return 0;
    static ScratchFile dialog;
    static bool installed = false;
    if (!installed) {
        installImportFileDialog(&dialog);
        installed = true;
    }
    dialog.path = FuzzScratchFile(QStringLiteral("reference.txt"));
    if (!WriteFuzzScratch(dialog.path, reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1))) return 0;

    auto run = [](ReferenceImportWindow &window) {
        window.cmdSelect->click();
        if (window.cmdImport->isEnabled()) window.cmdImport->click();
    };
    if (data[0] % 2 == 0) {
        frmRQImport window;
        run(window);
    } else {
        frmDQImport window;
        run(window);
    }
    return 0;
}
