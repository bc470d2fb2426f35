/*
 * Turns an exception into number and text; those other than DbError get number 75.
 */
#include "ShellErrors.h"

#include "DbError.h"

ErrorInfo DescribeError(const std::exception &e)
{
    if (const auto *dbError = dynamic_cast<const db::DbError *>(&e))
        return {dbError->number(), dbError->description()};
    return {75, QString::fromUtf8(e.what())};
}
