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
    // A section chosen (by the user, or for the current field by the grid's
    // click): the display type's stored field order is renumbered, the
    // section's rows are highlighted and, when the user chose it, its first
    // row becomes current.
    void cmbSections_Click();
    // The chooser follows the field the program made current (an edit
    // message, a save): unless its section holds the field of the grid's
    // current row, it shows that field's first section, highlighted. The
    // current row stays and nothing is stored.
    void ShowSectionOfCurrentRow();
    // A configuration chosen: its settings become the program's, it becomes
    // the start-up default, its display type is applied and the record
    // edits of an existing abstract run again.
    void cmbConfig_Click();
    // The configuration's name in an entry of cmbConfig ("name   - description").
    static QString ConfigNameOfEntry(const QString &entry);

    // The screen's work area changed: a window of the program that no longer
    // fits is pulled inside it (nothing while this window is maximised).
    void sysDetectOS_Change();

    // ---- The value panel (AbsGridValuePanel.cpp) ----
    // The one acceptance path: tests the text of msktxtItem for the current
    // field (pick list, fill to length, date), runs the field edits, stores
    // it in the layout, the grid, the engine and the work file, fills the
    // age when so set and moves to the next row.
    void cmdFldOk_Click();
    void cmdFldCancel_Click();
    void cmdFldErase_Click();
    void msktxtItem_Change();
    // A typed character: upper-cased, Enter accepts, keys outside the
    // field's key class are dropped. Returns the character to let through,
    // 0 for none.
    int msktxtItem_KeyPress(int keyAscii);
    // The physician search; for a field whose values come from it, its
    // choice is accepted as the field's value.
    void DoctorQueryCheck();
    // The value box's text as the user sees it: the empty date mask reads
    // "__/__/____".
    QString ValueBoxText() const;
    bool HasDateMask() const;

    // ---- The pick list (AbsGridPickList.cpp) ----
    void LoadListRtn();
    void lstItems_Click();
    void lstItems_DblClick();
    void cmdFldHelp_Click();

    // ---- Keys (AbsGridKeys.cpp) ----
    // The window's key handling, seen before the focused control: F4, F5
    // and the movement keys. True when the key was taken here.
    bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);

    // ---- Free-text items (AbsGridTextItems.cpp) ----
    void tabMainText_Click();
    void lstTextItems_Click();
    void txtAllText_Change();
    void txtAllText_LostFocus();
    // Position of the shown text item in lstTextItems and its length.
    int CurTextListIndex = -1;
    int CurTextMaxLength = 0;
    bool TextTabFilled[3] = {false, false, false};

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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void connectValuePanel();
    void watchKeys();
    QString activeControlName() const;
    void focusValueBoxOrOk();
    void setListLook(bool highlighted, bool bold);
    void searchPickList(const QString &typed);
    void moveGrid(int row);
    bool textItemKey(int key);
    bool stagingKey();
    void ageKey();
    void selectFieldSection();
    // Highlights the chosen section's rows; its first grid row, 0 none.
    int highlightSection(const QString &chosen);
    // A click on the title column's heading while the grid has the focus.
    void gridHeadingClick();
    bool m_inKeyPress = false;
    bool m_inSectionClick = false;
    bool m_storingText = false;
    void offerDisplayDefaults();
    void computeGridPageSize();
};

// Puts a text into the main window's status panel (nothing while it is not
// loaded).
void ShowMainWindowStatus(const QString &text);
