/*
 * Keeps one QPrinter, created on the first call, for the whole run.
 */
#include "ProgramPrinter.h"

#include <QPrinter>

QPrinter &ProgramPrinter()
{
    static QPrinter printer;
    return printer;
}
