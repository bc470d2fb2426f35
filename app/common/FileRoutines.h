#pragma once
#include <QString>

// True when the path names an ordinary file (not a folder, not a hidden
// file). The file name is matched without regard to case, as the data
// folder's files are named in several spellings; "*" and "?" in the file
// name match any file. False on any error (an empty path, a missing folder).
bool FileExists(const QString &path);
