/*
 * Tells failures apart by their dynamic type, so callers must catch by reference: a copy sliced to
 * std::exception would lose its number.
 */
#include "ShellErrors.h"

#include "DbError.h"
#include "HLError.h"

ErrorInfo DescribeError(const std::exception &e)
{
    if (const auto *dbError = dynamic_cast<const db::DbError *>(&e))
        return {dbError->number(), dbError->description()};
    if (const auto *hlError = dynamic_cast<const hl::HLError *>(&e))
        return {hlError->number(), hlError->description()};
    return {75, QString::fromUtf8(e.what())};
}
