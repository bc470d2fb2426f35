/*
 * Fills the county pick list for whichever county item is current, at diagnosis or current
 * address. The state of the same address decides the outcome: a blank or "XX" state leaves two
 * hint lines and an early return, any other is looked up in COUNTYTAB together with the shared "*"
 * rows. The row matching the stored county is selected. toldFor outlives the call, so the message
 * about a state without counties is not repeated until it is cleared.
 */
#include "CountyList.h"

#include "ListRoutines.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "NAACCRLayout.h"
#include "ProgramState.h"
#include "Recordset.h"

#include <QListWidget>

namespace {
constexpr int CountyAtDxItem = 90;
constexpr int CountyNameChars = 48;
const QString EveryState = QStringLiteral("*");

// The item and state last told that the state has no counties of its own.
QString toldFor;
} // namespace

void ForgetCountyNotice()
{
    toldFor.clear();
}

CountyListNotice LoadCountyList(QListWidget *list)
{
    list->clear();
    CountyListUnavailable = false;
    const bool atDiagnosis = CurItemNo == CountyAtDxItem;
    const int stateIndex = atDiagnosis ? IdxDxState : IdxCurrState;
    // Without a layout the state reads as blank and the next test returns, so the later use of
    // CurrentLayout is reached only when there is one.
    const QString state = CurrentLayout && stateIndex >= 1 ? CurrentLayout->fieldvalue(stateIndex) : QString();
    const QString stateName = atDiagnosis ? QStringLiteral("DxState") : QStringLiteral("CurrState");
    if (state.trimmed().isEmpty()) {
        CountyListUnavailable = true;
        list->addItem(TextByNumber(atDiagnosis ? 1332 : 1338));
        list->addItem(TextByNumber(1333));
        return CountyListNotice::None;
    }
    if (state.trimmed() == QLatin1String("XX")) {
        CountyListUnavailable = true;
        list->addItem(stateName + QStringLiteral(" is 'XX' therefore unable to display County list choices."));
        list->addItem(QStringLiteral("You may manually enter a 3-digit country code."));
        return CountyListNotice::None;
    }
    db::Recordset rows;
    rows.OpenWith(QStringLiteral("SELECT CountyNum, CountyName, COUNTYSTATE FROM COUNTYTAB WHERE COUNTYSTATE = ? "
                                 "OR COUNTYSTATE = ? ORDER BY CountyName"),
                  {state, EveryState}, CatvalsConnection, db::adOpenStatic, db::adLockReadOnly);
    bool currentIsNumber = false;
    const double current = CurrentLayout->fieldvalue(CurFieldIndex).trimmed().toDouble(&currentIsNumber);
    int selected = -1;
    bool ownCounties = false;
    for (; !rows.EOF_(); rows.MoveNext()) {
        // Rows of "*" come back for every state, so only a row with another COUNTYSTATE proves
        // that the state has counties of its own.
        ownCounties = ownCounties || rows.value(QStringLiteral("COUNTYSTATE")).toString() != EveryState;
        const QString number = rows.value(QStringLiteral("CountyNum")).toString();
        const QString name = rows.value(QStringLiteral("CountyName")).toString().left(CountyNameChars);
        auto *line = new QListWidgetItem(QLatin1Char(' ') + number + QLatin1Char('\t') + name, list);
        line->setData(ItemDataRole, number.trimmed().toInt());
        bool isNumber = false;
        const double county = number.trimmed().toDouble(&isNumber);
        // Compared as numbers, so a stored "005" finds county 5; a blank or non-numeric value
        // matches nothing and leaves no row selected.
        if (currentIsNumber && isNumber && county == current)
            selected = list->count() - 1; // the last match wins
    }
    list->setCurrentRow(selected);
    if (ownCounties) {
        toldFor.clear();
        return CountyListNotice::None;
    }
    const QString told = QString::number(CurItemNo) + QLatin1Char('|') + state;
    // The key joins item and state, so the same state under the other county item is told
    // separately. It is set before the box opens, so a call made meanwhile stays quiet.
    if (toldFor != told) {
        toldFor = told;
        MsgBox(TextByNumber(atDiagnosis ? 1336 : 1339) + QLatin1Char(' ') + state + QLatin1Char('.'),
               MsgStyle::Critical, QStringLiteral("Dx County"));
    }
    return CountyListNotice::NoCountiesOfState;
}
