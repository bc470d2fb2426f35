/*
 * Carries the parts of the address at diagnosis over to another address of the open abstract. Both
 * entry points hand copyAddress a list of field index pairs, and it writes each value to the
 * layout and, where the target has a row, to the grid. Both return an empty string on every path.
 */
#include "AddressCopy.h"

#include "NAACCRLayout.h"
#include "ProgramState.h"
#include "Subsystems.h"

#include <utility>
#include <vector>

namespace {

// Field indexes start at 1; without a layout none passes, so this test has to come before a field
// is read.
bool onLayout(int index) { return CurrentLayout && index >= 1 && index <= CurrentLayout->FieldsCount(); }

// Each (source, target) pair in address order, the street first.
void copyAddress(const std::vector<std::pair<int, int>> &parts)
{
    // Only a blank street stops the copy: a blank city still overwrites the target's city.
    if (!onLayout(IdxDxStreet) || CurrentLayout->fieldvalue(IdxDxStreet).trimmed().isEmpty())
        return;
    EntryScreen &entry = subsystems::entry();
    for (const auto &[source, target] : parts) {
        if (!onLayout(source) || !onLayout(target))
            continue; // a part the layout lacks is passed over
        const QString value = CurrentLayout->fieldvalue(source);
        const int row = CurrentLayout->FieldRow(target);
        if (row >= 0) {
            entry.SetGridCurrentRow(row);
            entry.SetGridCell(row, 1, value);
        }
        CurrentLayout->setFieldvalue(target, value);
    }
}

} // namespace

QString CopyDxAddressToCurrent()
{
    copyAddress({{IdxDxStreet, IdxCurrStreet},
                 {IdxDxCity, IdxCurrCity},
                 {IdxDxCounty, IdxCurrCounty},
                 {IdxDxState, IdxCurrState},
                 {IdxDxPostalCode, IdxCurrPostalCode},
                 {IdxDxSupplement, IdxCurrSupplement}});
    return QString();
}

QString CopyDxAddressToFollowUp()
{
    copyAddress({{IdxDxStreet, IdxFuStreet},
                 {IdxDxCity, IdxFuCity},
                 {IdxDxState, IdxFuState},
                 {IdxDxPostalCode, IdxFuPostalCode},
                 {IdxDxSupplement, IdxFuSupplement}});
    return QString();
}
