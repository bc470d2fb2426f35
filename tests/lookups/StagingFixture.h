#pragma once
// The staging tests: the shipped layout with a breast case in it, the
// staging calls answered by the recording fake (or the built library), an
// entry screen that records its grid and a validation bridge that records
// its engine copies, and the modal result window acted on once it shows.

#include "LookupFixture.h"

#include "StagingCalls.h"

#include <QTimer>

#include <functional>
#include <memory>

class frmCollabResult;

// How many calls of that function the fake saw.
int callsOfName(const staging::RecordingCalls &calls, const QByteArray &name);

// The entry screen's grid as the write reaches it: "row:text" per cell set.
class GridEntry : public RecordingEntry
{
public:
    void SetGridCurrentRow(int row) override { currentRow = row; }
    void SetGridCell(int row, int column, const QString &text) override
    {
        cells << QStringLiteral("%1,%2:%3").arg(row).arg(column).arg(text);
        EXPECT_EQ(row, currentRow) << "the row is made current first";
    }
    int currentRow = 0;
    QStringList cells;
};

class RecordingBridge : public FakeValidationBridge
{
public:
    void LoadAbstractIntoEngine(int mode) override { loads << mode; }
    QList<int> loads;
};

class StagingFixture : public ShippedDataFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A breast case diagnosed on that date (display form).
    void breastCase(const QString &dxDate = QStringLiteral("03/15/2005"));
    QString field(const QString &name) const;
    void setField(const QString &name, const QString &value);
    // Acts on the result window when it shows modally (once).
    void whenResultShown(const std::function<void(frmCollabResult &)> &act);
    // Presses OK (true) or closes the window with its close box (false).
    void answerResult(bool ok);
    // The card as the library answers it: flags, message and codes.
    QByteArray answerCard(int32_t flags, const QByteArray &message = {}) const;
    // Texts the modal wait saw in the window.
    QString shownAjcc, shownSS77, shownSS2000, shownVersion, shownMessage;
    bool resultShown = false;

    staging::RecordingCalls calls;
    GridEntry grid;
    RecordingBridge bridge;
    std::unique_ptr<QTimer> watch;
};
