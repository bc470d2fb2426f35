/*
 * Builds the About box from labels at fixed positions and then stretches it to its texts. The
 * constructor reads the library versions, creates the widgets at their design places, fills in
 * versions and captions, and ends with FitToTexts and CentreOnScreen. That order matters: fitting
 * measures the texts already set, and centring needs the final size.
 */
#include "frmCompany.h"

#include "LibraryVersions.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "TextRoutines.h"
#include "WindowGeometry.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int LabelLeft = 360;
// Equal margins on both sides: 4965 - 720 = 4245 twips.
constexpr int LabelWidth = 4965 - 2 * LabelLeft;

QLabel *makeLabel(QWidget *parent, const char *name, int top, const QString &designText = QString())
{
    auto *label = new QLabel(designText, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(TwipsRect(LabelLeft, top, LabelWidth, 240));
    return label;
}

QString libraryVersionLine(const QByteArray &buffer)
{
    return QStringLiteral("Version ") + QString::fromLatin1(CutAtNull(buffer));
}

} // namespace

frmCompany::frmCompany(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // Read first: a missing library stops the box before anything is shown.
    const QByteArray staging = ReadStagingVersion();
    // Only the first 16 bytes of the conversion library's buffer are used; libraryVersionLine then
    // applies CutAtNull to them.
    const QByteArray conversion = ReadConversionVersion().left(16);

    setObjectName(QStringLiteral("frmCompany"));
    setFixedSize(Twips(4965), Twips(5295));
    Label9 = makeLabel(this, "Label9", 240);
    Label6 = makeLabel(this, "Label6", 480);
    Label1 = makeLabel(this, "Label1", 960);
    Label3 = makeLabel(this, "Label3", 1200);
    Label8 = makeLabel(this, "Label8", 1680);
    Label2 = makeLabel(this, "Label2", 1920);
    Label4 = makeLabel(this, "Label4", 2400, QStringLiteral("Collaborative Staging Algorithm"));
    lblCSVersion = makeLabel(this, "lblCSVersion", 2640);
    lblNAACCRConversion = makeLabel(this, "lblNAACCRConversion", 3000, QStringLiteral("NAACCR Conversion"));
    lblNAACCRConversionVersion = makeLabel(this, "lblNAACCRConversionVersion", 3240);
    lblVetra = makeLabel(this, "lblVetra", 3600, QStringLiteral("Vetra dll "));
    lblVetraver = makeLabel(this, "lblVetraver", 3840);
    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    // Starting 15 above 4440 with a height of 30 puts the line's middle at 4440.
    Line1->setGeometry(TwipsRect(LabelLeft, 4440 - 15, 4680 - LabelLeft, 30));
    cmdOk = new QPushButton(this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setGeometry(TwipsRect(3480, 4680, 1005, 375));
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);

    lblCSVersion->setText(libraryVersionLine(staging));
    lblNAACCRConversionVersion->setText(libraryVersionLine(conversion));
    SetCaptions();
    // Text 123 ends in a blank: these two lines read "Version", two blanks, the version.
    Label6->setText(TextByNumber(123) + QLatin1Char(' ') + AppVersion);
    lblVetraver->setText(TextByNumber(123) + QLatin1Char(' ') + EngineVersion);
    FitToTexts();
    CentreOnScreen(this);
}

// Starts from the design width, so the box can grow but not shrink. If that width is 283 pixels
// and the longest text measures 320 with no margin, widest is 322 and extra 39: the labels become
// 322 wide, and the box, the line and the button take up the 39. Run it once, after the texts are
// set; a second run would add extra again.
void frmCompany::FitToTexts()
{
    const QList<QLabel *> labels = findChildren<QLabel *>();
    int widest = Twips(LabelWidth);
    for (const QLabel *label : labels)
        widest = qMax(widest, label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin() + 2);
    const int extra = widest - Twips(LabelWidth);
    // Done before the early return because a taller font can need more height even where no text
    // is too wide. The tops stay where they are.
    for (QLabel *label : labels)
        label->resize(widest, qMax(label->height(), label->fontMetrics().height()));
    if (extra <= 0)
        return;
    setFixedSize(width() + extra, height());
    // Line1 is a plain QFrame, so the search for QLabel children did not include it.
    Line1->resize(Line1->width() + extra, Line1->height());
    cmdOk->move(cmdOk->x() + extra, cmdOk->y());
}

void frmCompany::SetCaptions()
{
    setWindowTitle(TextByNumber(121));
    cmdOk->setText(TextByNumber(268));
    Label9->setText(TextByNumber(126));
    Label1->setText(TextByNumber(125));
    Label3->setText(TextByNumber(122));
    Label8->setText(TextByNumber(127));
    Label2->setText(TextByNumber(124));
}
