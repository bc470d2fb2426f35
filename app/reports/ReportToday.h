#pragma once
// "Today" for the reports: the system's date, or the one a test fixes.

#include <QDate>

QDate ReportToday();
// An invalid date puts the system's clock back.
void SetReportToday(const QDate &date);
