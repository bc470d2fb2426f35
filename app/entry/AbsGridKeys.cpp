// The window's keys, seen before the control that has the focus: F4 opens
// the current field's lookup, F5 computes a derived value, the movement
// keys move through the grid, the text items or the pick list. Every key
// press reaches this handling once: only at the control that has the focus.

#include "frmAbsGrid.h"

#include "AddressCopy.h"
#include "AgeAtDiagnosis.h"
#include "GridMoves.h"
#include "HLFlexGrid.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "NAACCRLayout.h"
#include "ProgramState.h"
#include "ProgramTitle.h"
#include "FieldPrompting.h"
#include "Subsystems.h"
#include "VisualRoutines.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>

#include <optional>

namespace {

constexpr int AgeItem = 230, CurrStreetItem = 2350, FollowUpStreetItem = 2392;

std::optional<GridMove> movementOf(int key)
{
    switch (key) {
    case Qt::Key_Down: return GridMove::Down;
    case Qt::Key_Up: return GridMove::Up;
    case Qt::Key_Home: return GridMove::Home;
    case Qt::Key_End: return GridMove::End;
    case Qt::Key_PageUp: return GridMove::PageUp;
    case Qt::Key_PageDown: return GridMove::PageDown;
    default: return std::nullopt;
    }
}

QString layoutValue(int index)
{
    return CurrentLayout && index >= 1 && index <= CurrentLayout->FieldsCount() ? CurrentLayout->fieldvalue(index)
                                                                                : QString();
}

} // namespace

void frmAbsGrid::watchKeys()
{
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

QString frmAbsGrid::activeControlName() const
{
    for (QWidget *w = focusWidget(); w && w != this; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            return w->objectName();
    return QString();
}

bool frmAbsGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && watched == txtAllText) {
        txtAllText_LostFocus();
    } else if (event->type() == QEvent::FocusIn && watched == cmbSections) {
        SectionPickByUser = true;
    } else if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget() && !m_inKeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (Form_KeyDown(key->key(), key->modifiers()))
            return true;
        const QString text = key->text();
        const int code = text.size() == 1 ? text.at(0).unicode() : 0;
        if (watched == msktxtItem || watched == txtItem) {
            if (code == '\r' || code == 8 || (code >= 32 && code != 127)) {
                const int passed = msktxtItem_KeyPress(code);
                if (passed == 0)
                    return true;
                if (passed != code) {
                    // The upper-case key takes the typed one's place.
                    QKeyEvent upper(QEvent::KeyPress, key->key(), key->modifiers(), QString(QChar(passed)));
                    m_inKeyPress = true;
                    QCoreApplication::sendEvent(watched, &upper);
                    m_inKeyPress = false;
                    return true;
                }
            }
        } else if (watched == txtAllText && code != 0 && code != 8 && (code < 32 || code > 126)) {
            // Only printable characters enter a text item; any other one,
            // Enter included, becomes a blank.
            txtAllText->insertPlainText(QStringLiteral(" "));
            return true;
        } else if (watched == cmbSections && code >= 32) {
            SectionPickByUser = true;
            return true; // no type-ahead in the section chooser
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool frmAbsGrid::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (!AbstractOpen || key == Qt::Key_F1)
        return false;
    modifiers &= ~Qt::KeyboardModifiers(Qt::KeypadModifier);
    const QString active = activeControlName();
    const bool valueBox = active == QLatin1String("msktxtItem");

    if (key == Qt::Key_F4) {
        if (!valueBox)
            return false;
        if (subsystems::lookups().OpenFieldLookup())
            return true;
        const PromptSpec spec = ParsePromptSpec(CurFieldPromptIndex);
        // The lookups room opens every other lookup, staging tables included.
        if (spec.name == QLatin1String("DOCTORQUERY"))
            DoctorQueryCheck();
        return true;
    }

    if (key == Qt::Key_F5) {
        bool taken = false;
        if (valueBox && CurItemNo == AgeItem && AutoFillAgePref == 2) {
            ageKey();
            taken = true;
        }
        if (valueBox && CopyDxPref && (CurItemNo == CurrStreetItem || CurItemNo == FollowUpStreetItem)) {
            const int streetRow = grdAbstract->Row();
            if (CurItemNo == CurrStreetItem)
                CopyDxAddressToCurrent();
            else
                CopyDxAddressToFollowUp();
            // The copy moved the grid through the rows it wrote: the street
            // becomes current again, its panel showing the copied value.
            grdAbstract->setRow(streetRow);
            grdAbstract_Click();
            taken = true;
        }
        if (subsystems::lookups().IsCsDerivedItem(CurItemNo)) {
            if (CSCalculationPref > 0)
                taken = stagingKey();
            else {
                // The computation is off: say so, and where it is switched on.
                ShowMainWindowStatus(TextByNumber(2234));
                taken = true;
            }
        }
        return taken;
    }

    const std::optional<GridMove> move = movementOf(key);
    if (!move)
        return false;
    if (active == QLatin1String("txtAllText"))
        return textItemKey(key);
    static const QStringList handledByThemselves = {
        QStringLiteral("lstItems"),   QStringLiteral("lstProjects"), QStringLiteral("lstFields"),
        QStringLiteral("cmbErrors"),  QStringLiteral("txtDescript"),
        // The choosers move through their own entries.
        QStringLiteral("cmbSections"), QStringLiteral("cmbConfig")};
    if (handledByThemselves.contains(active))
        return false;
    if (modifiers == Qt::NoModifier) {
        const int target = GridMoveTarget(*move, CurGridRow, grdAbstract->Rows() - 1, GridPageSize);
        if (target > 0 && (*move != GridMove::Down || CurGridRow < GridRowCount))
            moveGrid(target);
    } else if (modifiers == Qt::AltModifier && (*move == GridMove::Down || *move == GridMove::Up)) {
        const int row = lstItems->currentRow();
        if (*move == GridMove::Down && row < lstItems->count() - 1)
            lstItems->setCurrentRow(row + 1);
        else if (*move == GridMove::Up && row > 0)
            lstItems->setCurrentRow(row - 1);
    }
    return true; // other modifiers do nothing, in the grid too
}

void frmAbsGrid::moveGrid(int row)
{
    grdAbstract->setRow(row);
    if (!grdAbstract->RowIsVisible(row) && row < grdAbstract->TopRow())
        grdAbstract->setTopRow(row);
    grdAbstract_Click();
}

void frmAbsGrid::ageKey()
{
    if (layoutValue(IdxBirthDate).isEmpty()) {
        MsgBox(TextByNumber(415), MsgStyle::Information, ProgramTitle());
        return;
    }
    if (layoutValue(IdxDxDate).isEmpty()) {
        MsgBox(TextByNumber(416), MsgStyle::Information, ProgramTitle());
        return;
    }
    const QString age = GetAgeDXStatus();
    msktxtItem->setText((QStringLiteral("000") + age).right(3));
}

bool frmAbsGrid::stagingKey()
{
    // The staging room asks for site and histology, computes, reloads the
    // engine's record and reports a diagnosis date that allows no staging.
    const bool inputsMissing = layoutValue(IdxPrimarySite).isEmpty() || layoutValue(IdxHistologyIcdO3).isEmpty();
    subsystems::lookups().ComputeStagingFromEntry();
    if (inputsMissing) {
        // Nothing was computed: the next save computes nothing either.
        CSInputChanged = false;
        if (msktxtItem->isEnabled())
            msktxtItem->setFocus();
    }
    return true;
}

bool frmAbsGrid::textItemKey(int key)
{
    txtAllText_LostFocus();
    txtAllText->setFocus();
    const int row = lstTextItems->currentRow();
    const int last = lstTextItems->count() - 1;
    int target = row;
    if (key == Qt::Key_Down && row < last)
        target = row + 1;
    else if (key == Qt::Key_Up && row > 0)
        target = row - 1;
    else if (key == Qt::Key_Home || key == Qt::Key_PageUp)
        target = 0;
    else if (key == Qt::Key_End || key == Qt::Key_PageDown)
        target = last;
    if (target != row && target >= 0)
        lstTextItems->setCurrentRow(target);
    return true;
}
