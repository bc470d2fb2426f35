#pragma once
// The data-entry window of the one open abstract: the abstract grid under
// the section, display-type and configuration choosers on the left; on the
// right the value panel of the selected field and the tabs of text items,
// edit results, edit information and projects. Every control carries the
// name the rest of the program knows it by. The window holds no data logic
// of its own: the grid's rows come from the layout and the display type
// (AbstractGridModel, DisplayTypeApply), its view is HLFlexGrid.

#include <QString>
#include <QWidget>

class HLFlexGrid;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextEdit;

class frmAbsGrid : public QWidget
{
    Q_OBJECT
public:
    explicit frmAbsGrid(QWidget *parent = nullptr);

    // The first use of the window: captions, the choosers' fills (which
    // apply the configuration's display type to the grid) and the section
    // list. A failure ends it with the message "Error displaying fields,
    // check Display Type. ..." and the steps after it do not run.
    void Form_Load();
    void LoadCaptions();

    // The grid's columns and headings; the number of rows is the caller's.
    void InitAbstractGrid();
    // The all-fields grid: every field of the kinds S, T, F and M in layout
    // order, the value column empty; other fields get FieldRow -1.
    void SetAbstractGrid();
    // The stored display type on the grid; false, with nothing changed, when
    // the type has no fields.
    bool ApplyDisplayType(int displayId);
    // Stores a computed value (cut to the field's length) into the layout,
    // its grid cell and the engine record; the field is found by its index
    // (fldrow > 0) or else its item number; an item no field has is an
    // error that reaches the caller. Marks nothing modified.
    void UpdateGridField(const QString &FldStr, const QString &fldnum, int fldrow);
    // lstProjects shows ProjectFlags: the entries of the open abstract's projects selected.
    void HighLightProjects();
    // cmbSections: the display type's sections in field order (a section
    // split by another appears again); unchanged for a type without fields.
    void LoadSectionList(int displayId);
    // Back to row 1 without edit messages.
    void MiniPrepAbstract();
    // The field of the grid's current row becomes the current field.
    void grdAbstract_Click();
    // The value panel shows the current field, which is scrolled into view.
    void PrepTxtItem();
    // The configuration's display type applied, the values shown, the
    // vendor and display defaults offered, the configuration loaded again
    // into the engine. Run whenever code selects an entry of cmbDisplay.
    void cmbDisplay_Click();

    // Rows moved by page up and page down.
    int GridPageSize = 0;
    // The section chooser is in the user's hands.
    bool SectionPickByUser = false;
    // -1 while the current field is protected.
    int CurFieldProtected = 0;

    // Controls, by area.
    QFrame *pnlMain = nullptr;
    QLabel *pnlCase = nullptr;
    QLabel *pnlSection = nullptr, *SSPanel10 = nullptr, *SSPanel3 = nullptr;
    QComboBox *cmbSections = nullptr, *cmbDisplay = nullptr, *cmbConfig = nullptr;
    HLFlexGrid *grdAbstract = nullptr;
    QLabel *pnlFldUpdate = nullptr;
    QFrame *pnlFldValues = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr;
    QFrame *picitems = nullptr;
    QLineEdit *msktxtItem = nullptr, *txtItem = nullptr;
    QPushButton *cmdFldErase = nullptr, *cmdFldOk = nullptr, *cmdFldCancel = nullptr;
    QListWidget *lstItems = nullptr;
    QFrame *SSPanel9 = nullptr;
    QPushButton *cmdFldHelp = nullptr;
    QTabWidget *tabAbstrEdits = nullptr;
    QFrame *pnlAbstract = nullptr;
    QTabWidget *tabMainText = nullptr;
    QListWidget *lstTextItems = nullptr;
    QLabel *pnlText = nullptr, *pnlTextPercent = nullptr;
    QTextEdit *txtAllText = nullptr;
    QFrame *pnlEdits = nullptr;
    QLabel *SSEdRsltHdr = nullptr, *lbErrMsg = nullptr, *lbEditSet = nullptr, *Label3 = nullptr;
    QComboBox *cmbErrors = nullptr;
    QPushButton *cbMoveErr[2] = {nullptr, nullptr};
    QListWidget *lstFields = nullptr;
    QPushButton *cbReRunEdits[2] = {nullptr, nullptr};
    QPushButton *cbEditDesc2 = nullptr, *cbEditHelp2 = nullptr, *cmdHelpEd = nullptr;
    QFrame *pnlEditInfo = nullptr;
    QLabel *lbEditName = nullptr;
    QPushButton *cmdExpand = nullptr;
    QTabWidget *tabHelpDesc = nullptr;
    QTextEdit *txtCorrect = nullptr, *txtDescript = nullptr;
    QFrame *SSPanel15 = nullptr;
    QLabel *Label5 = nullptr, *Label4 = nullptr;
    QFrame *Shape1 = nullptr;
    QGroupBox *SSFrame1 = nullptr;
    QRadioButton *optAbsComplete = nullptr, *optAbsNotComplete = nullptr;
    QCheckBox *chkAbsManHeld = nullptr;
    QListWidget *lstProjects = nullptr;
    QPushButton *cmdHelpProj = nullptr;

private:
    void buildControls();
    void offerDisplayDefaults();
    void computeGridPageSize();
};
