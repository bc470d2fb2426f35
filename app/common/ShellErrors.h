#pragma once
// The number and description of a failure caught by the shell, as its
// messages show them ("Error code:" and "Error Description:").

#include <QString>
#include <exception>

struct ErrorInfo {
    int number = 0;
    QString description;
};

// db::DbError and hl::HLError keep their numbers; any other failure (a file that cannot be
// copied or renamed) is the classic "Path/File access error", 75.
ErrorInfo DescribeError(const std::exception &e);
