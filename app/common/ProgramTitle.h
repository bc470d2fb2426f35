#pragma once
// The program's name as its windows and message boxes show it in their
// title bar (the text numbered 2, the same in every language).

#include <QString>

QString ProgramTitle();
