/*
 * Loads the entry form and keeps its grid in step with the field layout. Choosing a display type
 * decides which fields get rows, fills in their values, offers the type's defaults and goes back
 * to the first row. The layout's FieldRow links the two sides: it holds a field's grid row, or -1
 * when the field is not shown, so values are stored in the layout first and copied to a cell only
 * if there is one. The configuration, row count and page size are program-wide state that these
 * methods read or set.
 */
#include "frmAbsGrid.h"

#include "DateForms.h"
#include "DisplayTypeApply.h"
#include "DisplayTypeConfigList.h"
#include "DisplayTypeStore.h"
#include "GridScrolling.h"
#include "HLFlexGrid.h"
#include "ListRoutines.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "NAACCRLayout.h"
#include "ProgramState.h"
#include "ProjectTables.h"
#include "ProgramTitle.h"
#include "Recordset.h"
#include "ScreenScaling.h"
#include "ShellErrors.h"
#include "Subsystems.h"
#include "VisualRoutines.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QApplication>
#include <QScreen>
#include <QTabWidget>

#include <stdexcept>

namespace {

constexpr int VendorNameItem = 2170;
// Column widths of the grid, in twips: title, value, item number, index.
constexpr int ColumnTwips[AbstractGridModel::ColumnCount] = {1498, 5000, 1, 1};

// Throws when no layout is loaded, so callers can use the reference without a test. Form_Load
// turns such an error into a message, while cmbDisplay_Click swallows it.
hl::NAACCRLayout &openLayout()
{
    if (!CurrentLayout)
        throw std::runtime_error("No field layout is loaded.");
    return *CurrentLayout;
}

// The first letter alone decides, in either case; an empty type stays off the grid.
bool shownOnGridByDefault(const QString &fieldType)
{
    const QString kind = fieldType.left(1).toUpper();
    return kind == QLatin1String("S") || kind == QLatin1String("T") || kind == QLatin1String("F")
           || kind == QLatin1String("M");
}

} // namespace

void ShowMainWindowStatus(const QString &text)
{
    if (QWidget *status = FindLoadedForm(QStringLiteral("pnlStatus")))
        status->setProperty("text", text);
}

frmAbsGrid::frmAbsGrid(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAbsGrid"));
    buildControls();
    connect(grdAbstract, &HLFlexGrid::cellClicked, this, [this] { grdAbstract_Click(); });
    // Only the title column's heading, clicked while the grid has the focus,
    // takes the heading's own way; any other heading click reselects the field.
    connect(grdAbstract, &HLFlexGrid::headingClicked, this, [this](int column) {
        if (column == AbstractGridModel::TitleColumn && grdAbstract->hasFocus())
            gridHeadingClick();
        else
            grdAbstract_Click();
    });
    // The page size follows the grid's height.
    connect(grdAbstract, &HLFlexGrid::resized, this, [this] { computeGridPageSize(); });
    connectValuePanel();
    watchKeys();
}

// An error inside the try block skips all the remaining steps and ends in one message, so the form
// can stay partly loaded.
void frmAbsGrid::Form_Load()
{
    LoadCaptions();
    try {
        // Must be cleared before cmbDisplay_Click runs below, as offerDisplayDefaults offers the
        // display type's defaults only while this flag is set.
        ConfigChanged = false;
        SectionPickByUser = false;
        DisplayListChange.clear();
        ShowMainWindowStatus(TextByNumber(358));
        ResizeContents(this, ScreenScaleFactors(MetricsOfScreen(this)));
        // Listens to the screen the form is on at this moment, not to one it is moved to later.
        connect(screen(), &QScreen::availableGeometryChanged, this, [this] { sysDetectOS_Change(); });
        FillProjectList(lstProjects, 2);

        cmbConfig->setEditText(CurrentConfig.ConfigName);
        FillConfigList(cmbConfig);
        cmbConfig->lineEdit()->setCursorPosition(0); // the name first, not the end of the description
        // cmbDisplay_Click keeps errors in building the grid to itself, so loading goes on after
        // one.
        if (FillDisplayTypeList(cmbDisplay, true) >= 0)
            cmbDisplay_Click();

        db::Recordset type;
        // If several display types share the name, the one with the lowest rowid is used.
        type.OpenWith(QStringLiteral("SELECT DisplayID FROM DisplayTypes WHERE DisplayName = ? ORDER BY rowid"),
                      {CurrentConfig.DisplayName}, RegistryConnection, db::adOpenStatic, db::adLockReadOnly);
        if (type.EOF_())
            throw std::runtime_error("No display type is named \"" + CurrentConfig.DisplayName.toStdString() + "\".");
        LoadSectionList(type.value(QStringLiteral("DisplayID")).toInt());
        type.Close();

        tabAbstrEdits->setCurrentIndex(0);
        FieldMoveGuard = -2;
        if (EngineReady) {
            // A configured name that is missing from the list falls back to the first entry.
            if (SelectListItemByText(cmbDisplay, CurrentConfig.DisplayName) == -1)
                cmbDisplay->setCurrentIndex(0);
            lbEditSet->setText(TextByNumber(342) + QLatin1Char(' ') + CurrentConfig.EditSetName);
            if (QWidget *preferences = FindLoadedForm(QStringLiteral("mnuPreferences")))
                preferences->setEnabled(true);
        } else {
            MsgCount = 0;
            CurMsgNo = 0;
            cmbErrors->clear();
            cmbErrors->addItem(TextByNumber(361));
            cmbErrors->setCurrentIndex(0);
            lbErrMsg->clear();
            lbEditSet->clear();
            ShowMainWindowStatus(TextByNumber(360));
        }
        // Comes last because the count depends on the scaled height and on the rows now in the
        // grid.
        computeGridPageSize();
    } catch (const std::exception &error) {
        MsgBox(QStringLiteral("Error displaying fields, check Display Type. Correct and close application. '")
                   + DescribeError(error).description + QLatin1Char('\''),
               MsgStyle::OKOnly, ProgramTitle());
    }
}

// Walks down from the top row to the first one that is not visible or to the last row. With rows 1
// to 10 visible in a longer grid, r stops at 11 and the page size is 10 - 1 - 1 = 8, so a page
// move keeps some rows in view.
void frmAbsGrid::computeGridPageSize()
{
    const int top = grdAbstract->TopRow();
    int r = top;
    while (grdAbstract->RowIsVisible(r) && r < grdAbstract->Rows() - 1)
        ++r;
    GridPageSize = (r - 1) - top - 1;
}

void frmAbsGrid::InitAbstractGrid()
{
    // Going to the heading clears the selection before the rows are laid out anew.
    grdAbstract->setRow(0);
    // The last two columns are 1 twip wide, which comes to less than two pixels, so they are
    // hidden while their cells can still be read.
    for (int c = 0; c < AbstractGridModel::ColumnCount; ++c)
        grdAbstract->setColWidth(c, ColumnTwips[c]);
    grdAbstract->setTextMatrix(0, 0, TextByNumber(440));
    grdAbstract->setTextMatrix(0, 1, TextByNumber(441));
}

// Gives grid rows to the fields shown by default, in layout order. If fields 1 and 3 qualify and
// field 2 does not, their FieldRow values become 1, -1 and 2.
void frmAbsGrid::SetAbstractGrid()
{
    SetHourglassPointer();
    InitAbstractGrid();
    hl::NAACCRLayout &fields = openLayout();
    QVector<int> shown;
    const int count = fields.FieldsCount();
    for (int i = 1; i <= count; ++i) {
        if (shownOnGridByDefault(fields.FieldType(i))) {
            shown.append(i);
            // The size is taken after the append, so the first field gets row 1 and row 0 stays
            // free for the heading.
            fields.setFieldRow(i, qint16(shown.size()));
        } else {
            fields.setFieldRow(i, -1);
        }
    }
    grdAbstract->setRows(int(shown.size()) + 1);
    grdAbstract->gridModel()->setFieldRows(1, shown, fields);
    GridRowCount = int(shown.size());
    SetDefaultPointer();
}

bool frmAbsGrid::ApplyDisplayType(int displayId)
{
    // The leading :: picks the free function; without it the method would call itself. When it
    // yields no list, the grid is left as it was.
    const std::optional<QVector<int>> shown = ::ApplyDisplayType(qint16(displayId));
    if (!shown)
        return false;
    InitAbstractGrid();
    grdAbstract->setRows(int(shown->size()) + 1);
    grdAbstract->gridModel()->setFieldRows(1, *shown, openLayout());
    return true;
}

// Stores a value in the layout, then passes it to the grid and the validation engine. A positive
// fldrow is used as the field's index in the layout, not as a grid row; otherwise the first field
// with the number fldnum is taken.
void frmAbsGrid::UpdateGridField(const QString &FldStr, const QString &fldnum, int fldrow)
{
    hl::NAACCRLayout &fields = openLayout();
    int k = 0;
    if (fldrow > 0) {
        k = fldrow;
    } else {
        // The numbers are compared as text: " 400 " matches field 400 after trimming, but "0400"
        // does not.
        for (int i = 1; i <= fields.FieldsCount(); ++i)
            if (QString::number(fields.FieldNumber(i)) == fldnum.trimmed()) {
                k = i;
                break;
            }
    }
    // The layout keeps a slot 0 of its own: no field found must not write there.
    if (k < 1 || k > fields.FieldsCount())
        throw std::runtime_error("No field of the layout has the item number " + fldnum.toStdString() + ".");
    // Text longer than the field is cut here. The later steps read the value back from the layout,
    // so the grid and the engine get what was stored.
    fields.setFieldvalue(k, FldStr.left(fields.FieldLength(k)));
    if (fields.FieldRow(k) >= 0)
        grdAbstract->setTextMatrix(fields.FieldRow(k), 1, fields.fieldvalue(k));
    grdAbstract->Refresh();
    // Runs for fields without a grid row as well, since the engine needs their values too.
    subsystems::validation().UpdateEngineField(k, fields.fieldvalue(k), 0);
}

void frmAbsGrid::HighLightProjects()
{
    lstProjects->clearSelection();
    for (int i = 0; i < lstProjects->count(); ++i) {
        const int project = lstProjects->item(i)->data(ItemDataRole).toInt();
        // The item's number is checked against the size of ProjectFlags before it is used as an
        // index; a flag of -1 marks a project to select.
        if (project >= 0 && project < int(ProjectFlags.size()) && ProjectFlags[project] == -1)
            lstProjects->item(i)->setSelected(true);
    }
}

void frmAbsGrid::LoadSectionList(int displayId)
{
    db::Recordset rs;
    rs.OpenWith(QStringLiteral("SELECT Sectionname FROM DISPLAYFIELDS WHERE displayid = ? ORDER BY fieldsequence, rowid"),
                {displayId}, RegistryConnection, db::adOpenStatic, db::adLockReadOnly);
    // With no sections found, the list keeps its former entries.
    if (rs.EOF_())
        return;
    // Holds back the combo box's signals, so that clearing and refilling it does not look like a
    // choice by the user.
    const QSignalBlocker quiet(cmbSections);
    cmbSections->clear();
    QString remembered;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QVariant section = rs.value(QStringLiteral("Sectionname"));
        if (section.isNull())
            continue;
        // Drops repeats that follow each other, not all duplicates: A, A, B, A is listed as A, B,
        // A.
        if (section.toString() != remembered)
            cmbSections->addItem(section.toString());
        remembered = section.toString();
    }
}

void frmAbsGrid::MiniPrepAbstract()
{
    subsystems::validation().ClearEditMessages();
    // A grid with nothing but the heading has no row 1, and setRow(1) would throw.
    if (grdAbstract->Rows() > 1) {
        grdAbstract->setRow(1);
        grdAbstract->setTopRow(1);
    }
    grdAbstract_Click();
}

void frmAbsGrid::cmbDisplay_Click()
{
    if (cmbDisplay->currentIndex() < 0)
        return;
    // The type is looked up by the name in CurrentConfig, not by the entry picked in the list, so
    // that name must be set before this call. The lookup stands outside the try block, and an
    // error in it reaches the caller.
    const qint16 id = DisplayTypeIdByName(CurrentConfig.DisplayName);
    try {
        lbEditSet->setText(TextByNumber(342) + QLatin1Char(' ') + CurrentConfig.EditSetName);
        // A display type without fields of its own gets the default selection of fields.
        if (DisplayTypeHasFields(id))
            ApplyDisplayType(id);
        else
            SetAbstractGrid();
        // Set here for both branches, because ApplyDisplayType does not set it itself.
        GridRowCount = grdAbstract->Rows() - 1;
        // Values go in before the defaults are offered, so that an accepted default overwrites its
        // cell and is not overwritten in turn.
        grdAbstract->gridModel()->fillValues(openLayout());
        // The all-fields entry sets no display defaults: none are left from
        // the type shown before.
        if (cmbDisplay->currentData(ItemDataRole).toInt() == AllFieldsDisplayId)
            for (int i = 1; i <= openLayout().FieldsCount(); ++i)
                openLayout().setFieldDefaultVal(i, QString());
        offerDisplayDefaults();
        MiniPrepAbstract();
        subsystems::validation().FillConfig(CurrentConfig.ConfigName, QString());
    } catch (...) {
        // Ends silently, as the handler always has.
    }
}

// Goes through all fields of the layout, shown or not. A new abstract takes each differing default
// without a question; for an existing one the user is asked field by field.
void frmAbsGrid::offerDisplayDefaults()
{
    hl::NAACCRLayout &fields = openLayout();
    for (int i = 1; i <= fields.FieldsCount(); ++i) {
        bool taken = false;
        // The vendor's value goes in whether or not the configuration has changed, but for new
        // abstracts only.
        if (AutoFillVendorPref && AbstractIsNew && fields.FieldNumber(i) == VendorNameItem) {
            fields.setFieldDefaultVal(i, VendorValue());
            fields.setFieldvalue(i, VendorValue());
            taken = true;
        }
        const QString defaultValue = fields.FieldDefaultVal(i);
        // A default that is empty or equal to the present value needs no action, which also spares
        // the user a needless question.
        if (ConfigChanged && !defaultValue.isEmpty() && defaultValue != fields.fieldvalue(i)) {
            bool take = AbstractIsNew;
            if (!take) {
                const QString quoted = QLatin1Char('"') + fields.FieldDescription(i) + QLatin1Char('"');
                const QString question = TextByNumber(367) + QLatin1Char(' ') + quoted + TextByNumber(368)
                                         + QLatin1String("\n\n") + TextByNumber(369) + QLatin1Char(' ')
                                         + fields.fieldvalue(i) + QLatin1Char('\n') + TextByNumber(370)
                                         + QLatin1Char(' ') + defaultValue + QLatin1String("\n\n")
                                         + TextByNumber(371) + QLatin1Char(' ') + quoted + TextByNumber(372);
                // The question shows the present value before the proposed one; any answer other
                // than Yes keeps the present value.
                take = MsgBox(question, MsgStyle::YesNo | MsgStyle::Question,
                              TextByNumber(373) + QLatin1Char(' ') + fields.FieldName(i))
                       == MsgAnswer::Yes;
            }
            if (take) {
                fields.setFieldvalue(i, defaultValue);
                taken = true;
            }
        }
        // A field off the grid is changed in the layout alone.
        if (taken && fields.FieldRow(i) >= 0)
            grdAbstract->setTextMatrix(fields.FieldRow(i), 1, fields.fieldvalue(i));
    }
}

void frmAbsGrid::sysDetectOS_Change()
{
    if (isMaximized() || isMinimized())
        return;
    QWidget *active = QApplication::activeWindow();
    // The active window is null when another program is in front, and nothing is then moved.
    if (!active)
        return; // no window to fit
    active->setGeometry(FitToWorkArea(active->geometry(), active->screen()->availableGeometry()));
}
