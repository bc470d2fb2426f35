#pragma once
// The printer the program prints on: the one the Printer Setup command
// chose (the system's default until then). Reports print on it.

class QPrinter;

QPrinter &ProgramPrinter();
