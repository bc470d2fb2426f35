/*
 * Puts one error boundary around a window command: errors derived from std::exception become a
 * critical message box and the program goes on, while ProgramEnd leads to an orderly exit.
 */
#include "CommandRunner.h"

#include "ExitSequence.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramEnd.h"
#include "ProgramTitle.h"
#include "ShellErrors.h"

void ReportRoutineError(const QString &routine, const std::exception &error)
{
    const ErrorInfo info = DescribeError(error);
    MsgBox(QStringLiteral("Error occurred in %1.\r\n%2(%3)").arg(routine, info.description).arg(info.number),
           MsgStyle::Critical, ProgramTitle());
}

void ReportRunTimeError(const std::exception &error)
{
    const ErrorInfo info = DescribeError(error);
    MsgBox(QStringLiteral("Run-time error '%1':\n\n%2").arg(info.number).arg(info.description), MsgStyle::Critical,
           ProgramTitle());
}

void RunCommand(const QString &routine, const std::function<void()> &command)
{
    // ProgramEnd has its own handler ahead of the general one, so a deliberate end is not reported
    // as an error and its exit code is passed on.
    try {
        command();
    } catch (const ProgramEnd &end) {
        EndProgramNow(end.exitCode);
    } catch (const std::exception &error) {
        ReportRoutineError(routine, error);
    }
}
