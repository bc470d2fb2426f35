#pragma once
// Runs one command of a window under the program's error rule: an
// unexpected error is reported in a message box that names the routine and
// gives the error's number and description, and the command returns; a step
// that ended the program (ProgramEnd) ends it in order.

#include <QString>

#include <exception>
#include <functional>

void RunCommand(const QString &routine, const std::function<void()> &command);

// "Error occurred in <routine>." CR LF description "(" number ")", critical
// icon, titled with the program's name.
void ReportRoutineError(const QString &routine, const std::exception &error);

// An error that nothing handles and that therefore ends the program:
// "Run-time error 'N':" and the description, titled with the program's name.
void ReportRunTimeError(const std::exception &error);
