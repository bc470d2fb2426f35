// Field selection: the grid's current row becomes the current field, whose
// value panel is then set up (PrepTxtItem), and the physician search.

#include "frmAbsGrid.h"

#include "HLFlexGrid.h"
#include "GridScrolling.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "NAACCRLayout.h"
#include "ProgramState.h"
#include "ProgramTitle.h"
#include "Recordset.h"
#include "ShellErrors.h"
#include "Subsystems.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <stdexcept>

namespace {

const QString DateMask = QStringLiteral("00/00/0000;_");

void showSelectionFailure(const std::exception &error)
{
    MsgBox(QStringLiteral("Error displaying fields, check Display Type. Correct and close application. '")
               + DescribeError(error).description + QLatin1Char('\''),
           MsgStyle::OKOnly, ProgramTitle());
}

} // namespace

void frmAbsGrid::grdAbstract_Click()
{
    SectionPickByUser = false;
    if (!cmbSections->isEnabled() && GridClickCount == 0) {
        cmbSections->setEnabled(true);
        cmbConfig->setEnabled(true);
    }
    if (grdAbstract->Row() < 1)
        return;
    try {
        CurGridRow = grdAbstract->Row();
        grdAbstract->setCol(2);
        GridItemNo = grdAbstract->Text().trimmed().toInt();
        if (!CurrentLayout)
            throw std::runtime_error("No field layout is loaded.");
        CurFieldIndex = CurrentLayout->IndexByNAACCRItemNo(GridItemNo);
        msktxtItem->selectAll();
        grdAbstract->setCol(3);
        PrepTxtItem();
        if (!cmbSections->isEnabled())
            return;
        if (!SectionPickByUser)
            selectFieldSection();
        lstItems->update();
        CurFieldValue.clear();
    } catch (const std::exception &error) {
        showSelectionFailure(error);
    }
}

// The heading of the title column: the grid's rows may stand in another
// order afterwards, so each field's row is read again from the item numbers
// and the current field kept. The section and configuration lists stay off
// until the third such click since the last reset, which also selects the
// field again as a row click does.
void frmAbsGrid::gridHeadingClick()
{
    SectionPickByUser = false;
    cmbSections->setEnabled(false);
    cmbConfig->setEnabled(false);
    if (GridClickBusy++ == 0)
        ++GridClickCount;
    QCoreApplication::processEvents();
    try {
        if (!CurrentLayout)
            throw std::runtime_error("No field layout is loaded.");
        for (int r = 1; r < grdAbstract->Rows(); ++r) {
            const int itemNo = grdAbstract->TextMatrix(r, 2).trimmed().toInt();
            const int k = CurrentLayout->IndexByNAACCRItemNo(itemNo);
            if (k >= 0)
                CurrentLayout->setFieldRow(k, r);
            if (itemNo == GridItemNo)
                grdAbstract->setRow(r);
        }
        grdAbstract->setCol(2);
        GridItemNo = grdAbstract->Text().trimmed().toInt();
        grdAbstract->setCol(3);
        CurFieldIndex = CurrentLayout->IndexByNAACCRItemNo(GridItemNo);
        PrepTxtItem();
        SectionPickByUser = true;
        QCoreApplication::processEvents();
        if (GridClickCount == 3) {
            GridClickCount = 0;
            cmbSections->setEnabled(true);
            cmbConfig->setEnabled(true);
            SectionPickByUser = false;
            grdAbstract_Click();
        }
    } catch (const std::exception &error) {
        showSelectionFailure(error);
    }
    CurGridRow = grdAbstract->Row();
    GridClickBusy = 0;
}

// The chooser shows the section of the current field (of the display type
// shown) and highlights it without moving the current row.
void frmAbsGrid::selectFieldSection()
{
    db::Recordset row;
    row.OpenWith(QStringLiteral("SELECT f.Sectionname FROM DISPLAYFIELDS f JOIN DisplayTypes t ON t.DisplayID = "
                                "f.displayid WHERE t.DisplayName = ? AND f.NAACCR_Item_No = ? ORDER BY f.rowid"),
                 {cmbDisplay->currentText(), CurItemNo}, RegistryConnection, db::adOpenStatic, db::adLockReadOnly);
    if (row.EOF_())
        return;
    if (cmbSections->count() == 0) {
        cmbSections->setEnabled(false);
        return;
    }
    const QString section = row.value(QStringLiteral("Sectionname")).toString();
    for (int i = 0; i < cmbSections->count(); ++i)
        if (cmbSections->itemText(i) == section) {
            {
                const QSignalBlocker quiet(cmbSections);
                cmbSections->setCurrentIndex(i);
            }
            // The chooser's handling selects the field again, which must
            // not choose the section once more.
            if (!m_inSectionClick) {
                m_inSectionClick = true;
                cmbSections_Click();
                m_inSectionClick = false;
            }
            break;
        }
}

void frmAbsGrid::PrepTxtItem()
{
    if (!CurrentLayout)
        throw std::runtime_error("No field layout is loaded.");
    hl::NAACCRLayout &fields = *CurrentLayout;
    const int k = CurFieldIndex;
    CurFieldName = fields.FieldName(k); // an index no field has fails here
    CurFieldJustification = fields.FieldJustification(k);
    CurFieldLength = fields.FieldLength(k);
    CurFieldType = fields.FieldType(k).left(1).toUpper();
    CurItemNo = fields.FieldNumber(k);
    CurFieldPromptIndex = fields.FieldPromptIndex(k);

    const QString value = fields.fieldvalue(k);
    {
        msktxtItem->setInputMask(QString());
        if (CurFieldJustification.toUpper() != QLatin1String("D")) {
            if (CurFieldLength < 64)
                msktxtItem->setMaxLength(CurFieldLength);
            msktxtItem->setText(value);
        } else {
            // The layout holds a date in the display order already: it is
            // shown as it stands, never read again in another order.
            msktxtItem->setText(QString());
            msktxtItem->setInputMask(DateMask);
            if (!value.trimmed().isEmpty())
                msktxtItem->setText(value.trimmed());
        }
    }

    // Shown as plain text: an "&" in a description reads as itself.
    const QString description = fields.FieldDescription(k);
    QString caption = description;
    const bool isProtected = fields.FieldProtected(k);
    if (isProtected)
        caption += TextByNumber(442);
    picitems->setEnabled(!isProtected);
    CurFieldProtected = isProtected ? -1 : 0;
    if (fields.FieldRow(k) == -1) {
        if (isProtected)
            caption = description + TextByNumber(445);
        else if (CurFieldType == QLatin1String("X"))
            caption += TextByNumber(1943);
        else
            caption += TextByNumber(446);
    } else {
        grdAbstract->setRow(fields.FieldRow(k));
        CurGridRow = fields.FieldRow(k);
    }
    grdAbstract->Refresh();
    pnlFldUpdate->setTextFormat(Qt::PlainText);
    pnlFldUpdate->setText(caption);

    CurFieldOldValue = value;
    ScrollToCurrentRow(*grdAbstract);
    LoadListRtn();
    grdAbstract->setCol(1);

    if (FieldMoveGuard < 0) {
        ++FieldMoveGuard;
    } else if (FieldMoveGuard == 0 && CurrentConfig.RunOnMove && MoveEditArmed) {
        subsystems::validation().RunFieldEdits(CurFieldOldValue.leftJustified(100, QLatin1Char(' '), true), 1);
        tabAbstrEdits->setCurrentIndex(1);
    }
    MoveEditArmed = false;

    if (isActiveWindow()) {
        if (isProtected) {
            if (isVisible())
                cmdFldOk->setFocus();
        } else {
            msktxtItem->setEnabled(true);
            msktxtItem->setFocus();
            msktxtItem->selectAll();
        }
    }
}

void frmAbsGrid::DoctorQueryCheck()
{
    if (CurFieldType == QLatin1String("F") && AbstractOpen) {
        CurFieldValue.clear();
        DoctorQueryActive = true;
        subsystems::search().ShowDoctorSearch();
        DoctorQueryActive = false;
        // The grid cell is written by the acceptance, and only when the
        // value is taken.
        cmdFldOk_Click();
    } else {
        subsystems::search().ShowDoctorSearch();
    }
}
