/*
 * Ends the program by an exception, so that local objects are destroyed on the way out.
 */
#include "ProgramEnd.h"

void EndProgram(int exitCode, const QString &reason)
{
    throw ProgramEnd{exitCode, reason};
}
