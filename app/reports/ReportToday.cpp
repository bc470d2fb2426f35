/*
 * Gives the stored date while it is valid, otherwise the system's.
 */
#include "ReportToday.h"

namespace {
QDate fixed;
}

QDate ReportToday()
{
    return fixed.isValid() ? fixed : QDate::currentDate();
}

void SetReportToday(const QDate &date)
{
    fixed = date;
}
