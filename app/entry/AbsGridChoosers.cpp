// The choosers over the grid: the configuration chooser and the section
// chooser with the highlight of a section's rows.

#include "frmAbsGrid.h"

#include "ConfigSettings.h"
#include "DisplayTypeStore.h"
#include "HLFlexGrid.h"
#include "ListRoutines.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "NAACCRLayout.h"
#include "Recordset.h"
#include "Subsystems.h"

#include <QComboBox>
#include <QLabel>

#include <algorithm>
#include <utility>

#include <vector>

namespace {

const QColor SectionColour(0xFF, 0xFF, 0xC0); // the chooser's own back colour

// One DISPLAYFIELDS row as the section chooser needs it: where to write it back, and the order and
// section it is to have.
struct SectionRow {
    qint64 rowid;
    // Kept as a variant so that Null, no section at all, stays distinct from an empty text.
    QVariant section;
    bool invisible;
    // Position counted from 1, assigned after the query; for a visible row it matches the grid
    // row, as row 0 is the heading.
    int sequence = 0;
    bool named = false; // stored with a section, not given "SYSTEM FIELDS" here
};

// The display type's field rows with their sections, visible rows first
// in their order, then the invisible ones: the sequence of a visible row is
// then its grid row.
std::vector<SectionRow> sectionRows(qint16 displayId)
{
    std::vector<SectionRow> rows;
    db::Recordset rs;
    // rowid settles the order of rows that share a FieldSequence, so repeated reads number them
    // alike.
    rs.OpenWith(QStringLiteral("SELECT rowid AS r, Sectionname, Invisible FROM DISPLAYFIELDS WHERE displayid = ? "
                               "ORDER BY Invisible, FieldSequence, rowid"),
                {displayId}, RegistryConnection, db::adOpenStatic, db::adLockReadOnly);
    for (; !rs.EOF_(); rs.MoveNext())
        rows.push_back({rs.value(QStringLiteral("r")).toLongLong(), rs.value(QStringLiteral("Sectionname")),
                        rs.value(QStringLiteral("Invisible")).toInt() != 0, 0,
                        !rs.value(QStringLiteral("Sectionname")).isNull()});
    // Numbering takes two passes over the same counter. With three visible and two hidden rows,
    // the visible ones get 1 to 3 and the hidden ones 4 and 5.
    int sequence = 0;
    for (SectionRow &row : rows)
        if (!row.invisible)
            row.sequence = ++sequence;
    for (SectionRow &row : rows)
        if (row.invisible) {
            row.sequence = ++sequence;
            // Hidden rows without a section are given one here, while visible ones keep their
            // Null. The named flag was set from the stored value and stays false.
            if (row.section.isNull())
                row.section = QStringLiteral("SYSTEM FIELDS");
        }
    return rows;
}

// Looks at stored names alone. "SYSTEM FIELDS" given by sectionRows does not count until
// cmbSections_Click has written it to the table.
bool holdsSection(const std::vector<SectionRow> &rows, const QString &chosen)
{
    return std::any_of(rows.begin(), rows.end(), [&chosen](const SectionRow &row) {
        return row.named && row.section.toString() == chosen;
    });
}

// The first and last grid rows of the chosen section's first run (0 none).
std::pair<int, int> sectionSpan(const std::vector<SectionRow> &rows, const QString &chosen)
{
    // The run ends at the first row with another section or none, and later runs of the same name
    // are ignored. For sections A, A, B, A numbered 1 to 4, A gives 1 and 2, B gives 3 and 3.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].section.isNull() || rows[i].section.toString() != chosen)
            continue;
        int lastRow = rows[i].sequence;
        for (std::size_t j = i + 1;
             j < rows.size() && !rows[j].section.isNull() && rows[j].section.toString() == chosen; ++j)
            lastRow = rows[j].sequence;
        return {rows[i].sequence, lastRow};
    }
    return {0, 0};
}

} // namespace

// Repaints column 0 and returns the section's first row, which can lie beyond GridRowCount when
// its rows are hidden; callers that move the cursor must check that.
int frmAbsGrid::highlightSection(const QString &chosen)
{
    const auto [firstRow, lastRow] = sectionSpan(sectionRows(DisplayTypeIdByName(CurrentConfig.DisplayName)), chosen);
    // Row 0 is the heading, so this is also the index of the last row.
    GridRowCount = grdAbstract->Rows() - 1;
    AbstractGridModel &model = *grdAbstract->gridModel();
    const QColor plain = palette().color(QPalette::Button);
    for (int r = 0; r <= GridRowCount; ++r)
        model.setCellBackground(r, 0, plain);
    // A section whose rows are all hidden lies past the grid: nothing shows.
    for (int r = firstRow; firstRow > 0 && r <= lastRow && r <= GridRowCount; ++r)
        model.setCellBackground(r, 0, SectionColour);
    return firstRow;
}

// Handles a pick in the section chooser: checks that the section exists, stores the renumbered
// fields, paints the section and selects a grid row.
void frmAbsGrid::cmbSections_Click()
{
    const QString chosen = cmbSections->currentText();
    const std::vector<SectionRow> rows = sectionRows(DisplayTypeIdByName(CurrentConfig.DisplayName));
    if (!holdsSection(rows, chosen)) {
        MsgBox(TextByNumber(380), MsgStyle::Exclamation, TextByNumber(381));
        return;
    }
    {
        // The rows are renumbered in one transaction, as a partly written order would mix old and
        // new sequence numbers.
        db::Transaction transaction(RegistryConnection);
        for (const SectionRow &row : rows)
            RegistryConnection.Execute(
                QStringLiteral("UPDATE DISPLAYFIELDS SET FieldSequence = ?, Sectionname = ? WHERE rowid = ?"),
                {row.sequence, row.section, row.rowid});
        transaction.commit();
    }

    const int keptRow = CurGridRow;
    const int firstRow = highlightSection(chosen);
    if (firstRow == 0)
        return;
    // A pick by the user jumps to the section's first row if the grid shows it; otherwise the
    // current row is selected again. With 50 grid rows, a section starting at 51 leaves the cursor
    // where it was.
    const int target = SectionPickByUser && firstRow <= GridRowCount ? firstRow : keptRow;
    CurGridRow = target;
    grdAbstract->setRow(target);
    grdAbstract_Click();
    SectionPickByUser = false;
}

// The reverse direction: makes the chooser follow the current grid row. It paints the section but
// neither renumbers fields nor moves the cursor.
void frmAbsGrid::ShowSectionOfCurrentRow()
{
    if (m_inSectionClick || !cmbSections->isEnabled() || cmbSections->count() == 0)
        return;
    const int row = grdAbstract->Row();
    // The heading row and a row past the end belong to no field.
    if (row < 1 || row >= grdAbstract->Rows())
        return;
    // An item can have several rows in a display type, hence a list; the first by rowid is chosen
    // if the present section is not among them.
    QStringList sections;
    {
        db::Recordset rs;
        rs.OpenWith(QStringLiteral("SELECT f.Sectionname FROM DISPLAYFIELDS f JOIN DisplayTypes t ON t.DisplayID = "
                                   "f.displayid WHERE t.DisplayName = ? AND f.NAACCR_Item_No = ? ORDER BY f.rowid"),
                    {cmbDisplay->currentText(), grdAbstract->TextMatrix(row, 2).trimmed().toInt()},
                    RegistryConnection, db::adOpenStatic, db::adLockReadOnly);
        for (; !rs.EOF_(); rs.MoveNext())
            sections << rs.value(QStringLiteral("Sectionname")).toString();
    }
    // A section that holds the field stays, the one the user picked too.
    if (sections.isEmpty() || sections.contains(cmbSections->currentText()))
        return;
    const int entry = cmbSections->findText(sections.first(), Qt::MatchExactly);
    if (entry < 0)
        return;
    {
        // Without the blocker the new index would be signalled like a user's pick, for which
        // cmbSections_Click rewrites the table and can move the cursor.
        const QSignalBlocker quiet(cmbSections);
        cmbSections->setCurrentIndex(entry);
    }
    highlightSection(sections.first());
}

QString frmAbsGrid::ConfigNameOfEntry(const QString &entry)
{
    // Configuration names hold no "-": the name ends four characters
    // before the first one.
    const int dash = entry.indexOf(QLatin1Char('-'));
    // The index of the dash less 3 is the length of the name: in "MAIN   - X" the dash is at 7,
    // which leaves the 4 characters of "MAIN". A dash nearer the start than 3 gives an empty name,
    // and an entry without one is the name itself.
    return dash < 0 ? entry : entry.left(std::max(0, dash - 3));
}

namespace {

void configurationUpdateAvailable()
{
    MsgBox(QStringLiteral("Exit program to update configurations"), MsgStyle::OKOnly,
           QStringLiteral("Configuration Update Available"));
}

// The chosen configuration becomes the one start-up default row. A row
// removed since the window loaded leaves the first row of the table as the
// default and the configuration in use.
void makeDefaultConfiguration(const QString &chosen)
{
    db::Transaction transaction(RegistryConnection);
    db::Recordset marked;
    marked.OpenWith(QStringLiteral("SELECT ConfigName FROM Preferences WHERE TVDefault <> 0 ORDER BY rowid"), {},
                    RegistryConnection, db::adOpenStatic, db::adLockReadOnly);
    // The first marked row already being the chosen one, nothing is written.
    if (!marked.EOF_() && marked.value(QStringLiteral("ConfigName")).toString() == chosen)
        return;
    marked.Close();
    // All marks are cleared before one name is marked, so an earlier default cannot remain beside
    // the new one.
    RegistryConnection.Execute(QStringLiteral("UPDATE Preferences SET TVDefault = 0 WHERE TVDefault <> 0"));
    db::Recordset row;
    row.OpenWith(QStringLiteral("SELECT ConfigName FROM Preferences WHERE ConfigName = ? ORDER BY rowid"), {chosen},
                 RegistryConnection, db::adOpenStatic, db::adLockReadOnly);
    QString name = chosen;
    if (row.EOF_()) {
        configurationUpdateAvailable();
        db::Recordset first;
        first.Open(QStringLiteral("SELECT ConfigName FROM Preferences ORDER BY rowid LIMIT 1"), RegistryConnection,
                   db::adOpenStatic, db::adLockReadOnly);
        if (first.EOF_())
            return; // no configuration is left at all
        name = first.value(QStringLiteral("ConfigName")).toString();
        // Keeps the configuration in use the same as the row about to be marked.
        CurrentConfig.ConfigName = name;
    }
    RegistryConnection.Execute(QStringLiteral("UPDATE Preferences SET TVDefault = -1 WHERE ConfigName = ?"), {name});
    transaction.commit();
}

} // namespace

// Switches settings when the chosen name differs from the one in use. The grid, its values and the
// section list are rebuilt in either case, so choosing the same entry again refreshes the window.
void frmAbsGrid::cmbConfig_Click()
{
    const QString chosen = ConfigNameOfEntry(cmbConfig->currentText());
    if (chosen != CurrentConfig.ConfigName) {
        // Pending changes are handed over for saving first, while CurrentConfig still describes
        // the configuration they were made under.
        if (AbstractChanged)
            subsystems::abstracts().prepFrmSave(0);
        ConfigChanged = true;
        cmbSections->setEnabled(true);
        SectionPickByUser = true;
        CurrentConfig.ConfigName = chosen;
        db::Recordset rows;
        rows.OpenRows(db::RowQuery::of(QStringLiteral("Preferences"), QString(), {}, QStringLiteral("rowid")), RegistryConnection,
                      db::adOpenStatic, db::adLockReadOnly);
        // Position counts table rows in rowid order. If the chosen name is found at another place
        // than its chooser entry, the table has changed since the list was filled, and the user is
        // told; the settings found are still used.
        for (int position = 0; !rows.EOF_(); rows.MoveNext(), ++position) {
            if (rows.value(QStringLiteral("ConfigName")).toString() != chosen)
                continue;
            if (cmbConfig->currentIndex() != position)
                configurationUpdateAvailable();
            CurrentConfig.EditSetName = rows.value(QStringLiteral("EditSetName")).toString();
            lbEditSet->setText(TextByNumber(342) + QLatin1Char(' ') + CurrentConfig.EditSetName);
            CurrentConfig.DisplayName = rows.value(QStringLiteral("DisplayName")).toString();
            TakeConfigSettings(rows);
            // The indicator's selection applies the type and loads the
            // configuration into the engine.
            if (SelectListItemByText(cmbDisplay, CurrentConfig.DisplayName) >= 0)
                cmbDisplay_Click();
        }
        makeDefaultConfiguration(chosen);
    }

    // Taken after the switch above, so it belongs to the new display type. A type without fields
    // falls back to SetAbstractGrid.
    const qint16 id = DisplayTypeIdByName(CurrentConfig.DisplayName);
    if (DisplayTypeHasFields(id))
        ApplyDisplayType(id);
    else
        SetAbstractGrid();
    // Counted anew because the grid has just been rebuilt.
    GridRowCount = grdAbstract->Rows() - 1;
    grdAbstract->gridModel()->fillValues(*CurrentLayout);
    LoadSectionList(id);
    AbstractGridModel &model = *grdAbstract->gridModel();
    const QColor plain = palette().color(QPalette::Button);
    // Removes the section highlight, which need not fit the new order of rows.
    for (int r = 0; r < grdAbstract->Rows(); ++r)
        model.setCellBackground(r, 0, plain);
    // A new abstract skips the edits. For a stored one, the first message is shown if there are
    // any, and the return keeps the selection below from moving the cursor away.
    if (!AbstractIsNew) {
        subsystems::validation().RunRecordEdits(1);
        if (MsgCount > 0) {
            subsystems::validation().ShowEditMessage(1);
            return;
        }
    }
    // A grid with nothing but its heading has no field to select.
    if (grdAbstract->Rows() > 1) {
        grdAbstract->setRow(1);
        grdAbstract->setCol(1);
        grdAbstract_Click();
    }
}
