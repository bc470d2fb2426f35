// The controls of the data-entry window and where they stand. Captions come
// from LoadCaptions; behaviour from frmAbsGrid.cpp.

#include "frmAbsGrid.h"
#include "DateMask.h"
#include "HelpButton.h"

#include "HLFlexGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Both lstItems and the section chooser start in this colour; setListLook later switches the list
// between the same yellow and the window's own background.
const QColor LightYellow(0xFF, 0xFF, 0xC0); // the section chooser's and the pick list's back colour

// Makes a control as a child of parent, so Qt deletes it along with that parent. The object name
// matters beyond lookup: activeControlName returns it, and Form_KeyDown compares it with strings
// such as "msktxtItem" or "lstItems" to choose what a key does. Change a name here and those
// comparisons must change with it.
template <typename T>
T *named(QWidget *parent, const char *name)
{
    auto *w = new T(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

// A raised 3-D panel with a caption.
QLabel *panel(QWidget *parent, const char *name)
{
    auto *label = named<QLabel>(parent, name);
    label->setFrameStyle(QFrame::Panel | QFrame::Raised);
    label->setMargin(2);
    label->setWordWrap(false);
    return label;
}

// The default shape draws a visible border; the tab pages and plain holders pass NoFrame, so they
// group controls without a line around them.
QFrame *frame(QWidget *parent, const char *name, QFrame::Shape shape = QFrame::StyledPanel)
{
    auto *f = named<QFrame>(parent, name);
    f->setFrameShape(shape);
    return f;
}

// Sets two palette roles because widgets differ in what they paint from: a list fills its rows
// from Base, while a combo box may draw its closed face from Button. palette() returns a copy, so
// the change takes effect only through setPalette.
void setBackground(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Button, colour);
    w->setPalette(p);
}

QPushButton *button(QWidget *parent, const char *name)
{
    return named<QPushButton>(parent, name);
}

} // namespace

// Creates the controls and their layouts from the outside in: window, left and right halves, then
// the tab pages. It has to run once, before anything uses the control members. A second call would
// build the controls again, and Qt refuses a second layout on the same window. It must also come
// before watchKeys, which puts the event filter on just those children that exist at that moment.
void frmAbsGrid::buildControls()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);

    // Top: the case caption and the three choosers over the grid.
    pnlMain = frame(this, "pnlMain", QFrame::NoFrame);
    // Three columns, one per chooser, with its heading in row 1 and the chooser in row 2. The case
    // caption in row 0 spans all three. Stretch 3:2:2 shares out the width, so 700 pixels give
    // about 300, 200 and 200 when no minimum width interferes.
    auto *top = new QGridLayout(pnlMain);
    top->setContentsMargins(0, 0, 0, 0);
    pnlCase = panel(pnlMain, "pnlCase");
    QFont caseFont = pnlCase->font();
    caseFont.setBold(true);
    pnlCase->setFont(caseFont);
    pnlSection = panel(pnlMain, "pnlSection");
    SSPanel10 = panel(pnlMain, "SSPanel10");
    SSPanel3 = panel(pnlMain, "SSPanel3");
    cmbSections = named<QComboBox>(pnlMain, "cmbSections");
    setBackground(cmbSections, LightYellow);
    cmbDisplay = named<QComboBox>(pnlMain, "cmbDisplay");
    // A dynamic property: QComboBox does not act on it, so setting it puts no entries in order.
    cmbDisplay->setProperty("sorted", true);
    cmbDisplay->setEnabled(false);
    cmbConfig = named<QComboBox>(pnlMain, "cmbConfig");
    cmbConfig->setEditable(true);
    // With this policy the preferred width follows the minimum contents length set below, not the
    // longest entry, so filling a chooser later does not change the layout.
    for (QComboBox *chooser : {cmbSections, cmbDisplay, cmbConfig})
        chooser->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Room for most names; a longer one is cut rather than widening the
    // window past a 1024-pixel screen.
    cmbSections->setMinimumContentsLength(18);
    cmbDisplay->setMinimumContentsLength(12);
    cmbConfig->setMinimumContentsLength(12);
    top->addWidget(pnlCase, 0, 0, 1, 3);
    top->addWidget(pnlSection, 1, 0);
    top->addWidget(SSPanel10, 1, 1);
    top->addWidget(SSPanel3, 1, 2);
    top->addWidget(cmbSections, 2, 0);
    top->addWidget(cmbDisplay, 2, 1);
    top->addWidget(cmbConfig, 2, 2);
    top->setColumnStretch(0, 3);
    top->setColumnStretch(1, 2);
    top->setColumnStretch(2, 2);

    auto *body = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(pnlMain);
    // The stretch of 1 gives the grid the height that pnlMain leaves over, so a taller window
    // shows more rows.
    grdAbstract = named<HLFlexGrid>(this, "grdAbstract");
    left->addWidget(grdAbstract, 1);
    body->addLayout(left, 11);

    // Right: the value panel over the tabs.
    auto *right = new QVBoxLayout;
    pnlFldUpdate = panel(this, "pnlFldUpdate");
    pnlFldUpdate->setAlignment(Qt::AlignCenter);
    right->addWidget(pnlFldUpdate);
    pnlFldValues = frame(this, "pnlFldValues");
    auto *values = new QGridLayout(pnlFldValues);
    Label1 = named<QLabel>(pnlFldValues, "Label1");
    Label2 = named<QLabel>(pnlFldValues, "Label2");
    // Holds the two value boxes in one cell beside both labels. A hidden widget takes no room in a
    // layout, so while txtItem is hidden msktxtItem has the whole place to itself.
    picitems = frame(pnlFldValues, "picitems", QFrame::NoFrame);
    auto *boxes = new QVBoxLayout(picitems);
    boxes->setContentsMargins(0, 0, 0, 0);
    msktxtItem = named<QLineEdit>(picitems, "msktxtItem");
    StartTypingAtFirstBlank(msktxtItem); // a date field's mask
    txtItem = named<QLineEdit>(picitems, "txtItem");
    txtItem->setFrame(false);
    txtItem->setEnabled(false);
    // An explicit hide is needed: a child that was never hidden appears together with its parent
    // when the window is shown.
    txtItem->hide();
    boxes->addWidget(msktxtItem);
    boxes->addWidget(txtItem);
    cmdFldErase = button(pnlFldValues, "cmdFldErase");
    cmdFldOk = button(pnlFldValues, "cmdFldOk");
    cmdFldCancel = button(pnlFldValues, "cmdFldCancel");
    lstItems = named<QListWidget>(pnlFldValues, "lstItems");
    // One selected row at most, which fits lstItems_Click: it takes its code from the single
    // current item.
    lstItems->setSelectionMode(QAbstractItemView::SingleSelection);
    setBackground(lstItems, LightYellow);
    SSPanel9 = frame(pnlFldValues, "SSPanel9");
    auto *help = new QHBoxLayout(SSPanel9);
    help->setContentsMargins(2, 2, 2, 2);
    cmdFldHelp = button(SSPanel9, "cmdFldHelp");
    help->addWidget(cmdFldHelp, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdFldErase);
    buttons->addStretch(1);
    buttons->addWidget(cmdFldOk);
    buttons->addWidget(cmdFldCancel);
    values->addWidget(Label1, 0, 0);
    values->addWidget(Label2, 1, 0);
    values->addWidget(picitems, 0, 1, 2, 1);
    values->addLayout(buttons, 2, 0, 1, 2);
    values->addWidget(lstItems, 3, 0, 1, 2);
    values->addWidget(SSPanel9, 4, 0, 1, 2);
    // The pick list's row takes the spare height, so the labels, value box and buttons keep their
    // natural size when the window grows.
    values->setRowStretch(3, 1);
    values->setColumnStretch(1, 1);
    // The value panel and the tabs below it share the height 5 to 6.
    right->addWidget(pnlFldValues, 5);

    tabAbstrEdits = named<QTabWidget>(this, "tabAbstrEdits");
    right->addWidget(tabAbstrEdits, 6);

    // Tab 0: the text items.
    pnlAbstract = frame(tabAbstrEdits, "pnlAbstract", QFrame::NoFrame);
    auto *text = new QGridLayout(pnlAbstract);
    // Serves as a bare tab strip: its three pages stay empty, and the list and text box below it
    // are siblings in pnlAbstract rather than page contents. Changing the tab therefore swaps no
    // controls by itself.
    tabMainText = named<QTabWidget>(pnlAbstract, "tabMainText");
    for (int i = 0; i < 3; ++i)
        tabMainText->addTab(new QWidget(tabMainText), QString());
    // Cuts the widget down to its tab bar, so the empty pages take no space; a bar 24 pixels high
    // gives a limit of 28. It has to follow the loop above, because the bar's size hint is worked
    // out from the tabs it holds.
    tabMainText->setMaximumHeight(tabMainText->tabBar()->sizeHint().height() + 4);
    lstTextItems = named<QListWidget>(pnlAbstract, "lstTextItems");
    QFont textItemsFont(QStringLiteral("Arial"));
    // The fractional size needs setPointSizeF; setPointSize takes whole points only.
    textItemsFont.setPointSizeF(8.25);
    textItemsFont.setBold(true);
    lstTextItems->setFont(textItemsFont);
    QPalette grey = lstTextItems->palette();
    grey.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    lstTextItems->setPalette(grey);
    pnlText = panel(pnlAbstract, "pnlText");
    pnlTextPercent = panel(pnlAbstract, "pnlTextPercent");
    txtAllText = named<QTextEdit>(pnlAbstract, "txtAllText");
    txtAllText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Formatted text from the clipboard is pasted as plain text, so the box holds no fonts or
    // colours from elsewhere.
    txtAllText->setAcceptRichText(false);
    text->addWidget(tabMainText, 0, 0, 1, 2);
    text->addWidget(lstTextItems, 1, 0, 3, 1);
    text->addWidget(pnlText, 1, 1);
    text->addWidget(txtAllText, 2, 1);
    text->addWidget(pnlTextPercent, 3, 1);
    text->setColumnStretch(1, 2);
    text->setColumnStretch(0, 1);
    // The order of the addTab calls on tabAbstrEdits gives the pages their indexes, 0 to 3.
    // Inserting a page between them shifts the later ones, which matters to code that selects a
    // page or sets a caption by index.
    tabAbstrEdits->addTab(pnlAbstract, QString());

    // Tab 1: the edit results.
    pnlEdits = frame(tabAbstrEdits, "pnlEdits", QFrame::NoFrame);
    auto *edits = new QGridLayout(pnlEdits);
    SSEdRsltHdr = panel(pnlEdits, "SSEdRsltHdr");
    cmbErrors = named<QComboBox>(pnlEdits, "cmbErrors");
    cmbErrors->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbErrors->setMinimumContentsLength(20);
    // The object names carry the index in brackets, "cbMoveErr(0)" for element 0, so a search by
    // name must use that spelling. Both buttons start hidden and take no cell in the grid below.
    cbMoveErr[0] = button(pnlEdits, "cbMoveErr(0)");
    cbMoveErr[1] = button(pnlEdits, "cbMoveErr(1)");
    for (QPushButton *step : cbMoveErr)
        step->hide();
    lbErrMsg = named<QLabel>(pnlEdits, "lbErrMsg");
    lbEditSet = named<QLabel>(pnlEdits, "lbEditSet");
    for (QLabel *label : {lbErrMsg, lbEditSet}) {
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        // Without this the label would not fill its own background: the black set below would not
        // appear, and the white text would stand on the page's colour.
        label->setAutoFillBackground(true);
        QPalette inverse = label->palette();
        inverse.setColor(QPalette::Window, Qt::black);
        inverse.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(inverse);
        label->setWordWrap(true);
    }
    Label3 = named<QLabel>(pnlEdits, "Label3");
    lstFields = named<QListWidget>(pnlEdits, "lstFields");
    cbReRunEdits[0] = button(pnlEdits, "cbReRunEdits(0)");
    cbReRunEdits[1] = button(pnlEdits, "cbReRunEdits(1)");
    cbEditDesc2 = button(pnlEdits, "cbEditDesc(2)");
    cbEditHelp2 = button(pnlEdits, "cbEditHelp(2)");
    cmdHelpEd = button(pnlEdits, "cmdHelpEd");
    SetHelpCaption(cmdHelpEd);
    edits->addWidget(SSEdRsltHdr, 0, 0, 1, 3);
    edits->addWidget(cmbErrors, 1, 0, 1, 3);
    edits->addWidget(lbErrMsg, 2, 0, 1, 3);
    edits->addWidget(lbEditSet, 3, 0, 1, 3);
    edits->addWidget(Label3, 4, 0);
    // The field list spans rows 5 to 8, level with the button rows beside it. The re-run buttons
    // cover columns 1 and 2, which the description and help buttons share in row 7.
    edits->addWidget(lstFields, 5, 0, 4, 1);
    edits->addWidget(cbReRunEdits[0], 5, 1, 1, 2);
    edits->addWidget(cbReRunEdits[1], 6, 1, 1, 2);
    edits->addWidget(cbEditDesc2, 7, 1);
    edits->addWidget(cbEditHelp2, 7, 2);
    edits->addWidget(cmdHelpEd, 8, 2);
    // Spare height goes to the error message, whose wrapped text may need several lines.
    edits->setRowStretch(2, 1);
    edits->setColumnStretch(0, 1);
    tabAbstrEdits->addTab(pnlEdits, QString());

    // Tab 2: the edit information.
    pnlEditInfo = frame(tabAbstrEdits, "pnlEditInfo", QFrame::NoFrame);
    auto *info = new QGridLayout(pnlEditInfo);
    lbEditName = named<QLabel>(pnlEditInfo, "lbEditName");
    cmdExpand = button(pnlEditInfo, "cmdExpand");
    tabHelpDesc = named<QTabWidget>(pnlEditInfo, "tabHelpDesc");
    txtCorrect = named<QTextEdit>(tabHelpDesc, "txtCorrect");
    txtDescript = named<QTextEdit>(tabHelpDesc, "txtDescript");
    for (QTextEdit *box : {txtCorrect, txtDescript}) {
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Lines keep their own breaks and are not folded at the box's edge, so a long one is
        // reached with the horizontal scroll bar.
        box->setLineWrapMode(QTextEdit::NoWrap);
    }
    tabHelpDesc->addTab(txtCorrect, QString());
    tabHelpDesc->addTab(txtDescript, QString());
    info->addWidget(lbEditName, 0, 0);
    info->addWidget(cmdExpand, 0, 1);
    info->addWidget(tabHelpDesc, 1, 0, 1, 2);
    info->setColumnStretch(0, 1);
    tabAbstrEdits->addTab(pnlEditInfo, QString());

    // Tab 3: the projects and the completion status.
    SSPanel15 = frame(tabAbstrEdits, "SSPanel15", QFrame::NoFrame);
    auto *projects = new QGridLayout(SSPanel15);
    Shape1 = frame(SSPanel15, "Shape1", QFrame::Box);
    // The selector goes by object name, so "Shape1" must match the name given above or the border
    // is lost. It also keeps the border off Label5, which a rule without a selector would reach as
    // a child of this frame.
    Shape1->setStyleSheet(QStringLiteral("#Shape1 { border: 2px solid #000080; border-radius: 8px; }"));
    auto *shape = new QVBoxLayout(Shape1);
    Label5 = named<QLabel>(Shape1, "Label5");
    Label5->setWordWrap(true);
    shape->addWidget(Label5);
    SSFrame1 = named<QGroupBox>(SSPanel15, "SSFrame1");
    auto *status = new QVBoxLayout(SSFrame1);
    auto *statusHolder = new QWidget(SSFrame1);
    // Disabling the holder disables both radio buttons, and enabling one of them alone has no
    // effect while the holder is off. The group box stays enabled, so its title is not greyed. The
    // shared parent also makes the two buttons exclude each other.
    statusHolder->setEnabled(false);
    auto *options = new QVBoxLayout(statusHolder);
    options->setContentsMargins(0, 0, 0, 0);
    optAbsComplete = named<QRadioButton>(statusHolder, "optAbsComplete");
    optAbsNotComplete = named<QRadioButton>(statusHolder, "optAbsNotComplete");
    options->addWidget(optAbsComplete);
    options->addWidget(optAbsNotComplete);
    status->addWidget(statusHolder);
    chkAbsManHeld = named<QCheckBox>(SSPanel15, "chkAbsManHeld");
    Label4 = named<QLabel>(SSPanel15, "Label4");
    lstProjects = named<QListWidget>(SSPanel15, "lstProjects");
    // Added items are placed in text order, so a row number does not tell in which order the
    // projects were added.
    lstProjects->setSortingEnabled(true);
    lstProjects->setSelectionMode(QAbstractItemView::MultiSelection);
    QFont projectFont(QStringLiteral("Arial"));
    projectFont.setPointSizeF(8.25);
    lstProjects->setFont(projectFont);
    cmdHelpProj = button(SSPanel15, "cmdHelpProj");
    SetHelpCaption(cmdHelpProj);
    projects->addWidget(Shape1, 0, 0, 1, 2);
    projects->addWidget(SSFrame1, 1, 0);
    projects->addWidget(chkAbsManHeld, 2, 0);
    projects->addWidget(Label4, 1, 1);
    projects->addWidget(lstProjects, 2, 1, 2, 1);
    projects->addWidget(cmdHelpProj, 3, 0, Qt::AlignLeft | Qt::AlignBottom);
    projects->setColumnStretch(1, 1);
    tabAbstrEdits->addTab(SSPanel15, QString());

    // Stretch 9 here against 11 for the left half gives the grid side about 55 per cent of the
    // width.
    body->addLayout(right, 9);
    outer->addLayout(body, 1);

    // Longer captions (Spanish) never widen the window past a small screen:
    // tab strips scroll, and the panel headings and hints are cut instead.
    for (QTabWidget *tabs : {tabAbstrEdits, tabMainText, tabHelpDesc}) {
        tabs->setUsesScrollButtons(true);
        // Tabs keep their natural width instead of being stretched to fill the strip.
        tabs->tabBar()->setExpanding(false);
    }
    // A minimum of 1, not 0: Qt treats 0 as not set and falls back to the label's size hint, which
    // for an unwrapped label is the full width of its text. With 1 the layout may shrink the
    // heading and cut the caption.
    for (QLabel *heading : {pnlFldUpdate, pnlSection, SSPanel10, SSPanel3, SSEdRsltHdr})
        heading->setMinimumWidth(1);
    lstItems->setMinimumWidth(1);
}
