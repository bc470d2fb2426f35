/*
 * Shows the outcome of a staging calculation and, on Ok, stores the derived values in the current
 * layout and in the entry grid. Form_Load empties the display and shows the calculation
 * preferences, whose bits later decide which values are stored. WriteDerivedValuesToFields pairs
 * the names from DerivedFieldNames with its own list of values by position, so both lists must
 * keep the same order. CollabResult hands out one shared window.
 */
#include "frmCollabResult.h"

#include "LayoutLookups.h"
#include "ProgramState.h"
#include "Subsystems.h"
#include "VisualRoutines.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

// Bits of CSCalculationPref that can be combined: 5 means AJCC and Summary Stage 1977 without
// 2000.
constexpr int AjccBit = 4, SS1977Bit = 1, SS2000Bit = 2;

// Twips of the design to pixels (15 twips to a pixel at 96 dots an inch).
QRect twips(int left, int top, int width, int height) { return QRect(left / 15, top / 15, width / 15, height / 15); }

template <typename W>
W *place(QWidget *parent, const char *name, QRect at)
{
    // The parent owns the new control and deletes it with the window.
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(at);
    return w;
}

QLabel *label(QWidget *parent, const char *name, const char *text, QRect at)
{
    auto *l = place<QLabel>(parent, name, at);
    l->setText(QLatin1String(text));
    return l;
}

QCheckBox *box(QWidget *parent, const char *name, const char *text, QRect at)
{
    auto *b = place<QCheckBox>(parent, name, at);
    b->setText(QLatin1String(text));
    // The boxes only report the preference; the user cannot change it here.
    b->setEnabled(false);
    return b;
}

QLineEdit *display(QWidget *parent, const char *name, QRect at)
{
    auto *e = place<QLineEdit>(parent, name, at);
    e->setEnabled(false);
    return e;
}

// Stores one value as the write does: into the layout, and into the grid
// row of the field when it has one.
void store(int index, const QString &value)
{
    CurrentLayout->setFieldvalue(index, value);
    const int row = CurrentLayout->FieldRow(index);
    // A field without a grid row is stored in the layout alone.
    if (row > 0) {
        EntryScreen &entry = subsystems::entry();
        entry.SetGridCurrentRow(row);
        entry.SetGridCell(row, 1, value);
    }
}

} // namespace

frmCollabResult::frmCollabResult(QWidget *owner) : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmCollabResult"));
    setWindowTitle(QStringLiteral("Collaborative Staging Result"));
    // Without tracking, move events come only while a button is held, and mouseMoveEvent could not
    // reset the cursor on a plain move.
    setMouseTracking(true);
    label(this, "Label1", "CStage Version:", twips(240, 240, 1575, 255));
    lblVersion = place<QLabel>(this, "lblVersion", twips(1920, 240, 1815, 255));
    label(this, "Label4", "Calculation Preference:", twips(240, 600, 1695, 375))->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    chkComputeAJCC = box(this, "chkComputeAJCC", "Compute AJCC", twips(2040, 600, 1455, 255));
    chkComputeSEER1977 = box(this, "chkComputeSEER1977", "Compute SEER 1977", twips(3480, 600, 2055, 255));
    chkComputeSEER2000 = box(this, "chkComputeSEER2000", "Compute SEER 2000", twips(2040, 960, 2055, 255));
    label(this, "Label11", "SEER Summary Stage 1977", twips(240, 1560, 2175, 255));
    txtSS77 = display(this, "txtSS77", twips(2520, 1560, 855, 285));
    label(this, "Label7", "SEER Summary Stage  2000", twips(240, 2040, 2175, 255));
    txtSS2000 = display(this, "txtSS2000", twips(2520, 2040, 855, 285));
    label(this, "Label2", "AJCC TNM 6th ed.", twips(240, 2520, 2055, 255));
    txtAjcctnm = display(this, "txtAjcctnm", twips(2520, 2520, 2775, 285));
    label(this, "Label3", "Message", twips(240, 3120, 1575, 375))->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    txtMessage = place<QPlainTextEdit>(this, "txtMessage", twips(240, 3480, 5175, 1815));
    txtMessage->setReadOnly(true);
    txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cmdOk = place<QPushButton>(this, "cmdOk", twips(2040, 5640, 1095, 375));
    cmdOk->setText(QStringLiteral("Ok"));
    // Must follow the creation of all controls, since it measures and moves those that exist.
    widenToCaptions();
    // Only this button stores the values, and it does so before the dialog closes; closing by the
    // title bar skips the write.
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        WriteDerivedValuesToFields();
        accept();
    });
}

// The design's sizes fit its 8-point font: with the font in use the window
// widens as a whole, by the factor its longest caption needs, so every
// caption shows whole and the controls keep their places to each other.
void frmCollabResult::widenToCaptions()
{
    // Starting at 1 means the window never shrinks. A caption that needs 126 pixels in a label of
    // 105 gives a factor of 1.2, and the window widens from 378 to 454.
    double factor = 1.0;
    // Direct children only, so the inner parts of the message box are left to the box itself.
    for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (qobject_cast<QLabel *>(w) || qobject_cast<QCheckBox *>(w))
            factor = std::max(factor, double(w->sizeHint().width()) / std::max(1, w->width()));
    for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        const QRect at = w->geometry();
        // Only horizontal places and widths are scaled. Heights grow just for line edits and check
        // boxes whose font needs it, while the tops stay put.
        w->setGeometry(int(at.x() * factor), at.y(), int(std::ceil(at.width() * factor)),
                       std::max(at.height(), qobject_cast<QLineEdit *>(w) || qobject_cast<QCheckBox *>(w) ? w->sizeHint().height() : 0));
    }
    setFixedSize(int(std::ceil(5670 / 15 * factor)), 6150 / 15);
}

void frmCollabResult::Form_Load()
{
    // This label is also the source of the version that WriteDerivedValuesToFields stores, so it
    // has to be filled after Form_Load and before Ok. The stage values in the members are not
    // reset here.
    lblVersion->clear();
    setMessage(QString());
    txtSS77->clear();
    txtSS2000->clear();
    txtAjcctnm->clear();
    chkComputeAJCC->setChecked(CSCalculationPref & AjccBit);
    chkComputeSEER1977->setChecked(CSCalculationPref & SS1977Bit);
    chkComputeSEER2000->setChecked(CSCalculationPref & SS2000Bit);
    cmdOk->setDefault(true);
}

const QStringList &DerivedFieldNames()
{
    // The position is the link to the values: a name added or moved here needs the same change in
    // WriteDerivedValuesToFields, and CSVer1st must stay first.
    static const QStringList names = {
        QStringLiteral("CSVer1st"),         QStringLiteral("CSVerLatest"),     QStringLiteral("DerivedTNMFlag"),
        QStringLiteral("DerivedSS77Flag"),  QStringLiteral("DerivedSS2000Flag"), QStringLiteral("DerivedT"),
        QStringLiteral("DerivedTDescrip"),  QStringLiteral("DerivedN"),        QStringLiteral("DerivedNDescrip"),
        QStringLiteral("DerivedM"),         QStringLiteral("DerivedMDescrip"), QStringLiteral("DerivedStageGroup"),
        QStringLiteral("DerivedSS1977"),    QStringLiteral("DerivedSS2000")};
    return names;
}

QString MissingDerivedField()
{
    // Gives the first name the layout lacks, or an empty string when all are present.
    // WriteDerivedValuesToFields uses the indexes without this test.
    for (const QString &name : DerivedFieldNames())
        if (FieldIndexByName(name) < 1)
            return name;
    return QString();
}

void frmCollabResult::WriteDerivedValuesToFields()
{
    const QString version = lblVersion->text();
    const int pref = CSCalculationPref;
    // Three outcomes: empty after an error, "1" for a calculation that was chosen, a single space
    // for one that was not. A preference of 5 without an error gives "1", "1" and " ".
    auto flag = [&](int bit) { return m_blnError ? QString() : (pref & bit) ? QStringLiteral("1") : QStringLiteral(" "); };
    // Unlike the flags, a value that was not chosen is stored as empty, not as a space, which also
    // clears what an earlier calculation left.
    auto code = [&](int bit, const QString &value) { return !m_blnError && (pref & bit) ? value : QString(); };
    const QStringList values = {QString(), // CSVer1st: only when empty, below
                                version,
                                flag(AjccBit),
                                flag(SS1977Bit),
                                flag(SS2000Bit),
                                code(AjccBit, m_t),
                                code(AjccBit, m_tdesc),
                                code(AjccBit, m_n),
                                code(AjccBit, m_ndesc),
                                code(AjccBit, m_m),
                                code(AjccBit, m_mdesc),
                                code(AjccBit, m_stage),
                                code(SS1977Bit, m_ss77),
                                code(SS2000Bit, m_ss2000)};
    const QStringList &names = DerivedFieldNames();
    for (int k = 0; k < names.size(); ++k) {
        const int index = FieldIndexByName(names[k]);
        if (k == 0) {
            // The first version is written once and then kept, so a later calculation changes only
            // CSVerLatest. Neither version depends on the error flag.
            if (CurrentLayout->fieldvalue(index).isEmpty())
                store(index, version);
            continue;
        }
        store(index, values[k]);
    }
    SetModified(true);
}

void frmCollabResult::setMessage(const QString &text)
{
    // The member keeps the text with its original line ends; only the displayed copy is changed.
    m_message = text;
    QString shown = text;
    txtMessage->setPlainText(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void frmCollabResult::mouseMoveEvent(QMouseEvent *event)
{
    unsetCursor();
    QDialog::mouseMoveEvent(event);
}

frmCollabResult &CollabResult()
{
    // Lives for the whole run, centred on the main window; made again only
    // when the main window that owned it has gone.
    static QPointer<frmCollabResult> window;
    // The pointer turns null by itself when the owner deletes the window, so this test covers both
    // the first call and a lost owner.
    if (!window)
        window = new frmCollabResult(FindLoadedForm(QStringLiteral("frmTavrin")));
    return *window;
}
