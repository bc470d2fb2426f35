#include "LibraryVersionReaders.h"

#include "LibraryVersions.h"
#include "NaaccrConverter.h"
#include "StagingCalls.h"

void InstallLibraryVersionReaders()
{
    // The staging library, csdllvb in the program's folder, read at the
    // first call; a missing library or function is reported by name.
    if (!StagingVersionReader)
        StagingVersionReader = [] { return staging::ReadVersion(10); };
    if (!ConversionVersionReader)
        ConversionVersionReader = [] {
            const nconv::DllInfo info = nconv::hlGet_nconv_dll_info();
            return QByteArray(info.version, sizeof info.version);
        };
}
