/*
 * Asks for a date range and starts the status report that Tag names. Dates are checked twice: the
 * event filter tests a box as the focus leaves it, and cmdOk_Click tests both boxes again, more
 * strictly, before a report runs. Both read the boxes through shown(), which hides the input mask,
 * and convert the text with ConvertDate. The caller has to set Tag before OK is pressed, since the
 * constructor leaves it empty.
 */
#include "frmRptStatus.h"
#include "DateMask.h"
#include "HelpButton.h"

#include "DateForms.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramTitle.h"
#include "RecordsSummary.h"
#include "ReportToday.h"
#include "StatusReports.h"
#include "Subsystems.h"
#include "VisualRoutines.h"
#include "WindowGeometry.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Tag is compared with these texts exactly, so a caller must use the same spelling and case.
const QString SummaryTag = QStringLiteral("Summary Status Report");
const QString MonthlyTag = QStringLiteral("Monthly Status Report");

// A typed date that the reports can use: "" when it does not convert or
// lies in a later year.
QString usable(const QString &shown)
{
    const QString stored = ConvertDate(shown, QStringLiteral("M"));
    // "H" is folded into the empty string, so callers have a single unusable result to test for.
    return stored == QLatin1String("H") ? QString() : stored;
}

} // namespace

frmRptStatus::frmRptStatus(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmRptStatus"));
    setModal(true);
    setWindowTitle(TextByNumber(321));
    auto *grid = new QGridLayout(this);
    Label1 = new QLabel(TextByNumber(323), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setAlignment(Qt::AlignHCenter);
    grid->addWidget(Label1, 0, 0, 1, 3);

    // Builds one caption, box and example row. The box comes in as a reference to the member
    // pointer, so the lambda itself sets txtStartDate or txtEndDate.
    const auto dateRow = [&](int row, int caption, int example, QLineEdit *&box, const char *name) {
        grid->addWidget(new QLabel(TextByNumber(caption), this), row, 0);
        box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        // Untyped places appear as underscores, which shown() turns back into spaces.
        box->setInputMask(QStringLiteral("99/99/9999;_"));
        StartTypingAtFirstBlank(box);
        box->setFixedWidth(Twips(1500));
        box->installEventFilter(this);
        grid->addWidget(box, row, 1);
        grid->addWidget(new QLabel(TextByNumber(example), this), row, 2);
    };
    dateRow(1, 324, 325, txtStartDate, "txtStartDate");
    dateRow(2, 326, 327, txtEndDate, "txtEndDate");

    chkAllCases = new QCheckBox(TextByNumber(322), this);
    chkAllCases->setObjectName(QStringLiteral("chkAllCases"));
    chkAllCases->setFont(bold);
    grid->addWidget(chkAllCases, 3, 0, 1, 3);

    auto *buttons = new QHBoxLayout;
    cmdOk = new QPushButton(TextByNumber(268), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel = new QPushButton(TextByNumber(269), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdHelp = new QPushButton(this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    SetHelpCaption(cmdHelp);
    cmdRecords = new QPushButton(TextByNumber(2308), this);
    cmdRecords->setObjectName(QStringLiteral("cmdRecords"));
    for (QPushButton *b : {cmdOk, cmdCancel, cmdRecords, cmdHelp}) {
        // With autoDefault off, pressing Enter in a date box does not press one of these buttons.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, 4, 0, 1, 3);

    // In 2024 this gives 01/01/2024; the slashes and two-digit parts fit the mask.
    txtStartDate->setText(QStringLiteral("01/01/") + QString::number(ReportToday().year()));
    txtEndDate->setText(FormatDisplayDate(ReportToday()));
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    connect(cmdRecords, &QPushButton::clicked, this, [this] { cmdRecords_Click(); });
    adjustSize();
    CentreOnScreen(this);
}

// Reads displayText because it holds the mask's blanks as the user sees them. An untouched
// "__/__/____" has no digit and gives an empty string, while "1_/__/____" gives "1 /  /". The
// replace changes the very string being walked, which is fine just because the function returns at
// once.
QString frmRptStatus::shown(const QLineEdit *box)
{
    QString text = box->displayText();
    for (const QChar c : text)
        if (c.isDigit())
            return text.replace(QLatin1Char('_'), QLatin1Char(' ')).trimmed();
    return QString();
}

bool frmRptStatus::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (box && event->type() == QEvent::FocusIn)
        SetFocusColors(box);
    if (box && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        ResetFocusColors(box);
        const QString text = shown(box);
        // Losing the focus to another window or a popup is not leaving the field, so nothing is
        // checked then. An empty box also passes here and is refused by cmdOk_Click, as is a later
        // year, whose "H" is not empty.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !text.isEmpty()
            && ConvertDate(text, QStringLiteral("M")).isEmpty()) {
            MsgBox(TextByNumber(1002), MsgStyle::Critical, TextByNumber(1173));
            // The focus is still moving while this event is handled, so it is taken back from the
            // event loop afterwards. Passing box as the context drops the call if the box is gone
            // by then.
            QTimer::singleShot(0, box, [box] { box->setFocus(Qt::OtherFocusReason); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmRptStatus::cmdOk_Click()
{
    const QString start = shown(txtStartDate), end = shown(txtEndDate);
    if (start.isEmpty() || end.isEmpty()) {
        MsgBox(TextByNumber(1170), MsgStyle::Critical, TextByNumber(100));
        return;
    }
    // A date the reports cannot use (not a date, or in a later year) is
    // refused here rather than counting everything or nothing.
    for (QLineEdit *box : {txtStartDate, txtEndDate})
        if (usable(shown(box)).isEmpty()) {
            MsgBox(TextByNumber(1002), MsgStyle::Critical, TextByNumber(1173));
            box->setFocus();
            return;
        }
    // Compares the converted dates as whole numbers, which gives the right order as long as the
    // digits run year, month, day. Equal dates pass, so a range of one day is allowed.
    if (usable(end).toLongLong() < usable(start).toLongLong()) {
        MsgBox(TextByNumber(1171), MsgStyle::Critical, ProgramTitle());
        return;
    }
    // Two empty strings stand for all cases. The checks above come first, so the boxes must hold a
    // usable range even when all cases are chosen.
    QString from = chkAllCases->isChecked() ? QString() : start;
    QString to = chkAllCases->isChecked() ? QString() : end;
    if (Tag == SummaryTag)
        SummaryStatusReport(from, to);
    else if (Tag == MonthlyTag)
        MonthlyStatusReport(from, to);
}

void frmRptStatus::cmdHelp_Click()
{
    // Any Tag other than the summary one, an empty Tag included, opens topic 10280.
    subsystems::desktop().ShowHelpContext(Tag == SummaryTag ? 10255 : 10280);
}

void frmRptStatus::cmdRecords_Click()
{
    ShowRecordsSummary(this);
}
