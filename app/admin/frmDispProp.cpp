/*
 * Edits the protected and invisible marks and the default value of one layout field, the one
 * behind the current entry of the list handed in. The constructor builds the controls and then
 * calls activate, which looks the field up by its description, keeps its index in the shared
 * PropFieldIndex and loads the controls from the working copy. cmdOK_Click checks the typed
 * default first and writes the working copy, the entry and ListChanged only when the checks pass.
 * Cancel leaves all of these as they were.
 */
#include "frmDispProp.h"

#include "MessageSeam.h"
#include "MlStringModule.h"
#include "NAACCRLayout.h"
#include "ProgramState.h"
#include "WindowGeometry.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

// A field that is protected and invisible with the default 9 gives "p,i, =9" after the TAB;
// without a default the last comma goes and "p,i" is left.
QString PropertiesEntryText(const QString &description, bool isProtected, bool invisible, const QString &defaultValue)
{
    QString marks;
    if (isProtected)
        marks += QStringLiteral("p,");
    if (invisible)
        marks += QStringLiteral("i,");
    if (!defaultValue.isEmpty())
        marks += QStringLiteral(" =") + defaultValue;
    if (marks.endsWith(QLatin1Char(',')))
        marks.chop(1);
    return description + QLatin1Char('\t') + marks;
}

// The list is borrowed, not owned, and must outlive the dialog. CurrentLayout must be set
// beforehand, because activate reads it while the dialog is being built.
frmDispProp::frmDispProp(QListWidget *fields, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_fields(fields)
{
    setObjectName(QStringLiteral("frmDispProp"));
    setModal(true);
    setWindowTitle(TextByNumber(280));
    chkProtected = new QCheckBox(TextByNumber(282), this);
    chkProtected->setObjectName(QStringLiteral("chkProtected"));
    chkInvisible = new QCheckBox(TextByNumber(281), this);
    chkInvisible->setObjectName(QStringLiteral("chkInvisible"));
    Label1 = new QLabel(TextByNumber(283), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtDefault = new QLineEdit(this);
    txtDefault->setObjectName(QStringLiteral("txtDefault"));
    cmdOK = new QPushButton(TextByNumber(268), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCanx = new QPushButton(TextByNumber(269), this);
    cmdCanx->setObjectName(QStringLiteral("cmdCanx"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(chkProtected, 0, 0, 1, 3);
    grid->addWidget(chkInvisible, 1, 0, 1, 3);
    grid->addWidget(Label1, 2, 0);
    grid->addWidget(txtDefault, 2, 1, 1, 2);
    grid->addWidget(cmdOK, 3, 1);
    grid->addWidget(cmdCanx, 3, 2);
    // Its design width, or what the texts of the language need when wider.
    setMinimumWidth(qMax(Twips(7200), minimumSizeHint().width()));
    connect(cmdOK, &QPushButton::clicked, this, &frmDispProp::cmdOK_Click);
    connect(cmdCanx, &QPushButton::clicked, this, &QDialog::reject);
    activate();
    CentreOnScreen(this);
}

void frmDispProp::activate()
{
    // The row is remembered so that cmdOK_Click can rewrite the same entry later.
    m_entry = m_fields->currentRow();
    if (m_entry < 0)
        return;
    // An entry may already carry marks after a TAB, so only the part before the first TAB is
    // compared with the layout.
    const QString description = m_fields->item(m_entry)->text().section(QLatin1Char('\t'), 0, 0).trimmed();
    const hl::NAACCRLayout &layout = *CurrentLayout;
    // Layout fields count from 1 and the first match wins. Without a match PropFieldIndex keeps
    // the value the caller set.
    for (int i = 1; i <= layout.FieldsCount(); ++i) {
        if (layout.FieldDescription(i) == description) {
            PropFieldIndex = i;
            break;
        }
    }
    setWindowTitle(TextByNumber(819) + QLatin1Char(' ') + layout.FieldDescription(PropFieldIndex));
    chkProtected->setChecked(DispProtected[PropFieldIndex] != 0);
    chkInvisible->setChecked(DispInvisible[PropFieldIndex] != 0);
    txtDefault->setText(DispDefault[PropFieldIndex]);
}

void frmDispProp::cmdOK_Click()
{
    const hl::NAACCRLayout &layout = *CurrentLayout;
    const int field = PropFieldIndex;
    const QString typed = txtDefault->text();
    // The stored value is trimmed and in capitals, while the length checks below measure the text
    // as typed, outer blanks included.
    const QString value = typed.trimmed().toUpper();
    const int length = layout.FieldLength(field);
    const QString title = QStringLiteral("Default value error");
    if (layout.FieldJustification(field) == QLatin1String("D") && !typed.isEmpty()) {
        // MM/DD/YYYY (DD/MM/YYYY in Spanish) for an eight-character date: its first "/" third.
        if (typed.size() != length + 2 || typed.indexOf(QLatin1Char('/')) != 2) {
            MsgBox(QStringLiteral("Date Field MM/DD/YYYY entry required for ") + layout.FieldName(field),
                   MsgStyle::Critical, title);
            return;
        }
    } else if (typed.size() > length) {
        MsgBox(QStringLiteral("Field length too small to accept default value for ") + layout.FieldName(field),
               MsgStyle::Critical, title);
        return;
    }
    // A protected field needs a default; blanks alone count as none, since the trimmed value is
    // tested.
    if (chkProtected->isChecked() && value.isEmpty()) {
        MsgBox(TextByNumber(1869), MsgStyle::OKOnly, TextByNumber(814));
        return;
    }
    // The flags are stored as -1 for set and 0 for clear; activate reads back anything but 0 as
    // set.
    DispProtected[field] = chkProtected->isChecked() ? -1 : 0;
    DispInvisible[field] = chkInvisible->isChecked() ? -1 : 0;
    DispDefault[field] = value;
    if (m_entry >= 0 && m_entry < m_fields->count())
        m_fields->item(m_entry)->setText(PropertiesEntryText(layout.FieldDescription(field), chkProtected->isChecked(),
                                                             chkInvisible->isChecked(), value));
    ListChanged = true;
    // The keyword stands for an empty default; the entry keeps showing it.
    if (value == TextByNumber(1870).toUpper())
        DispDefault[field].clear();
    accept();
}
