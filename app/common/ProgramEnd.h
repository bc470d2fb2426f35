#pragma once
// Ending the program from deep inside a start-up step. The step shows its
// message first and then calls EndProgram, which throws ProgramEnd: the
// event-loop entry that started the step (main, the main window's load)
// catches it, closes what is open and leaves with the exit code. Tests catch
// it to see that the program would have ended. Catch handlers of the shell
// never swallow it: it does not derive from std::exception.

#include <QString>

struct ProgramEnd {
    int exitCode = 1;
    QString reason; // what ended the program, for logs and tests
};

[[noreturn]] void EndProgram(int exitCode, const QString &reason);
