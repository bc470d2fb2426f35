/*
 * Works out the age at diagnosis from two display dates and stores it in the open abstract.
 * GetAgeDXStatus reads both dates from the layout, AgeFromDates splits them and fills in missing
 * parts, and the result goes to the grid field padded to three digits. A part that is not a number
 * travels as an exception up to GetAgeDXStatus, which shows it.
 */
#include "AgeAtDiagnosis.h"

#include "MessageSeam.h"
#include "MlStringModule.h"
#include "NAACCRLayout.h"
#include "ProgramState.h"
#include "Subsystems.h"

#include <stdexcept>

namespace {

struct DateParts {
    int month = 0, day = 0, year = 0;
};

int number(const QString &text, const char *date)
{
    // Blank text fails the conversion too, so a date with an empty part throws.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument(std::string("The ") + date + " is not a date: \"" + text.toStdString() + "\".");
    return value;
}

// Characters 1-2 and 4-5 hold month and day in the language's order, 7-10 the year.
DateParts partsOf(const QString &value, int languageId, const char *date)
{
    const QString first = value.mid(0, 2), second = value.mid(3, 2);
    const bool dayFirst = languageId == 1034;
    DateParts parts;
    parts.month = number(dayFirst ? second : first, date);
    parts.day = number(dayFirst ? first : second, date);
    parts.year = number(value.mid(6, 4), date);
    return parts;
}

QString layoutValue(int index)
{
    // An index outside the layout reads as an empty date, which ends in an empty age and nothing
    // stored.
    if (!CurrentLayout || index < 1 || index > CurrentLayout->FieldsCount())
        return QString();
    return CurrentLayout->fieldvalue(index);
}

} // namespace

QString AgeFromDates(const QString &birthDate, const QString &diagnosisDate, int languageId)
{
    if (birthDate.isEmpty() || diagnosisDate.isEmpty())
        return QString();
    DateParts birth = partsOf(birthDate, languageId, "birth date");
    DateParts dx = partsOf(diagnosisDate, languageId, "date of diagnosis");
    if (birth.year == 9999 || dx.year == 9999)
        return QStringLiteral("999");
    // A missing month replaces the day as well, so this must run before the day checks: 99/20/2000
    // becomes July 1st, 2000.
    if (dx.month == 99) {
        dx.month = 7;
        dx.day = 1;
    }
    if (birth.month == 99) {
        birth.month = 7;
        birth.day = 1;
    }
    if (dx.day == 99)
        dx.day = 15;
    if (birth.day == 99)
        birth.day = 15;
    // One year comes off when the birthday is not yet reached: born 07/01/1950, diagnosed
    // 03/10/2000 gives 50, then 49.
    int age = dx.year - birth.year;
    if (dx.month < birth.month || (dx.month == birth.month && dx.day < birth.day))
        --age;
    return QString::number(age);
}

QString GetAgeDXStatus()
{
    try {
        const QString age = AgeFromDates(layoutValue(IdxBirthDate), layoutValue(IdxDxDate), LanguageID);
        if (age.isEmpty())
            return age;
        // "7" becomes "0007" and then "007"; "999" stays as it is.
        const QString stored = (QStringLiteral("000") + age).right(3);
        subsystems::entry().UpdateGridField(stored, QStringLiteral("0"), IdxAgeAtDx);
        return age;
    } catch (const std::exception &error) {
        MsgBox(TextByNumber(1488) + QLatin1Char(' ') + QLatin1Char('\n') + TextByNumber(1318)
                   + QString::fromStdString(error.what()) + QLatin1Char('\n') + TextByNumber(1319)
                   + QString::number(13) + QLatin1Char('\n') + TextByNumber(1320) + QLatin1Char('0'),
               MsgStyle::Exclamation, TextByNumber(1487));
        return QString();
    }
}
