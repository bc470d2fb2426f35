#pragma once
// Installs the version readers of LibraryVersions.h that the About box asks:
// the staging library's (csdllvb beside the program) and the conversion
// library's. A reader already installed (a test's) is kept.
void InstallLibraryVersionReaders();
