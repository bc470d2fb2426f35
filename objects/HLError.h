#pragma once
// The one exception type of the data-object library. A member raises its own
// numbered error: the component error base 0x80040000 plus the member's
// number (for example 1300 becomes 0x80040514), a fixed source text naming
// the library, class and member, and a description. A few errors are plain
// numbers (1500 after a failed layout load, 1115 for a missing NAACCR
// version), and the small set of "platform" errors below keep the classic
// run-time numbers, so a caller can tell the common cases apart.

#include <QString>
#include <exception>
#include <functional>
#include <stdexcept>

namespace hl {

constexpr qint32 ComponentErrorBase = qint32(0x80040000u);

// Classic run-time error numbers that the library raises unchanged.
namespace PlatformError {
enum : qint32 {
    InvalidArgument = 5,      // "Invalid procedure call or argument"
    Overflow = 6,             // a value does not fit a 16-bit integer
    SubscriptOutOfRange = 9,  // an index outside an array
    DivisionByZero = 11,      // kept for the empty-selection case of the loader
    TypeMismatch = 13,        // a value that is not a number where one is needed
    ObjectNotSet = 91,        // an object reference that was never set
    InvalidUseOfNull = 94,    // a Null where a value is needed
};
}

class HLError : public std::runtime_error
{
public:
    HLError(qint32 number, const QString &source, const QString &description);

    // Number counted from the component error base: component(1300, ...)
    // carries 0x80040514.
    static HLError component(int code, const QString &source, const QString &description);
    // A classic run-time error with the library's name as its source.
    static HLError platform(qint32 number, const QString &description);

    qint32 number() const { return m_number; }
    const QString &source() const { return m_source; }
    const QString &description() const { return m_description; }
    // The member's own number (1300) for a component error, else the number.
    qint32 code() const;
    bool isComponentError() const;

private:
    qint32 m_number;
    QString m_source;
    QString m_description;
};

// The number and description of any failure that reaches a trap.
struct FailureInfo {
    qint32 number = 0;
    QString description;
};
FailureInfo describeFailure(std::exception_ptr failure);

// Runs `body`; any failure inside it becomes error `code` with `source` and
// the description of the failure (the convention of a member that traps
// every failure and raises its own error).
template <typename F>
auto trapAs(int code, const QString &source, F &&body) -> decltype(body())
{
    try {
        return body();
    } catch (...) {
        throw HLError::component(code, source, describeFailure(std::current_exception()).description);
    }
}

} // namespace hl
