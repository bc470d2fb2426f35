// A date in a year after the current one is refused on every way into a
// date column (formatted writes, a record stored into an abstract, a new
// abstract from a record): nothing is stored, and the column never holds
// the marker "H".

#include "AbstractFixture.h"
#include "HLError.h"

#include <QDate>

using hl::HLError;

class FutureDates : public AbstractFixture
{
protected:
    int dx() { return L->IndexByNAACCRItemNo(390); }
    QString record(const QString &digits)
    {
        QString r(6694, ' ');
        r.replace(L->FieldStart(dx()) - 1, 8, digits);
        return r;
    }
    const int nextYear = QDate::currentDate().year() + 1;
};

TEST_F(FutureDates, EveryWriteRefusesAYearAfterTheCurrentOne)
{
    const QString display = QString("01/15/%1").arg(nextYear), digits = QString("0115%1").arg(nextYear);
    struct Case {
        const char *path;
        std::function<void()> write;
        qint32 number;
    };
    auto formatted = [&] {
        auto a = gateway.GetAbstract(1);
        a->setAutoFormatValues(true);
        return a;
    };
    const std::vector<Case> cases = {
        {"by index", [&] { QVariant v = display; formatted()->setFieldsByIndex(dx(), v); }, componentNumber(1201)},
        {"by name", [&] { QVariant v = display; formatted()->setFieldsByName("DxDate", v); }, componentNumber(1232)},
        {"UpdateAbstract", [&] { gateway.UpdateAbstract(1, record(digits)); }, hl::PlatformError::InvalidArgument},
        {"AddAbstract", [&] { gateway.AddAbstract(record(digits), true, {}, 2); }, hl::PlatformError::InvalidArgument},
    };
    storeAbstract(1, {{"DxDate", "20000101"}});
    for (const Case &c : cases) {
        try {
            c.write();
            ADD_FAILURE() << c.path << " stored a future date";
        } catch (const HLError &e) {
            EXPECT_EQ(e.number(), c.number) << c.path;
            EXPECT_TRUE(e.description().contains("DxDate")) << c.path;
        }
        EXPECT_EQ(column("Abstracts", "DxDate", 1), "20000101") << c.path;
        EXPECT_EQ(registry.scalar("SELECT count(*) FROM Abstracts").toInt(), 1) << c.path;
    }
    // The current year and the unknown year 9999 still pass.
    gateway.UpdateAbstract(1, record(QString("0115%1").arg(nextYear - 1)));
    EXPECT_EQ(column("Abstracts", "DxDate", 1), QString("%1").arg(nextYear - 1) + "0115");
    gateway.UpdateAbstract(1, record("99999999"));
    EXPECT_EQ(column("Abstracts", "DxDate", 1), "99999999");
}
