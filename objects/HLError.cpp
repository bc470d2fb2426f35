/*
 * Builds the library's numbered errors and turns a caught exception into a number and a
 * description, of which trapAs keeps the description for the error it raises.
 */
#include "HLError.h"

#include "DbError.h"

namespace hl {

HLError::HLError(qint32 number, const QString &source, const QString &description)
    : std::runtime_error((description + " (" + source + ", " + QString::number(number) + ")").toStdString()),
      m_number(number), m_source(source), m_description(description)
{
}

HLError HLError::component(int code, const QString &source, const QString &description)
{
    return HLError(qint32(quint32(ComponentErrorBase) + quint32(code)), source, description);
}

HLError HLError::platform(qint32 number, const QString &description)
{
    return HLError(number, "HLObjects", description);
}

bool HLError::isComponentError() const
{
    // Compared unsigned because the base is negative as a qint32: 1500 would pass a signed lower
    // bound, but unsigned it lies far below 0x80040000.
    const quint32 n = quint32(m_number);
    return n >= quint32(ComponentErrorBase) && n < quint32(ComponentErrorBase) + 0x10000u;
}

qint32 HLError::code() const
{
    return isComponentError() ? qint32(quint32(m_number) - quint32(ComponentErrorBase)) : m_number;
}

FailureInfo describeFailure(std::exception_ptr failure)
{
    // HLError derives from std::exception, so its handler must come first; otherwise its number
    // would be reported as 0.
    try {
        std::rethrow_exception(failure);
    } catch (const HLError &e) {
        return {e.number(), e.description()};
    } catch (const db::DbError &e) {
        return {e.number(), e.description()};
    } catch (const std::exception &e) {
        return {0, QString::fromLocal8Bit(e.what())};
    } catch (...) {
        return {0, QStringLiteral("Unknown failure")};
    }
}

} // namespace hl
