#pragma once
// The three date bounds of a configuration as the user types them: the
// display form of the language (MM/DD/YYYY, or DD/MM/YYYY in Spanish) with
// all eight digits, a month from 1 to 12 and a day from 1 to 31. The year
// and the length of the month are left to the engine.

#include <QString>

// 0 when the text is a complete bound, else the number of the text that
// says what is wrong: 926 digits missing, 927 month, 928 day.
int BoundDateFault(const QString &text);

// The title of a bound's messages: 929 lower bound, 930 upper bound of
// diagnosis dates, 931 upper bound of follow-up dates (which 1, 2, 3).
int BoundDateTitle(int which);
