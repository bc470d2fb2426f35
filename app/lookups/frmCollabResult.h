#pragma once
// The result window of one staging calculation: the library's version, the
// groups the configuration asks for, the AJCC line, the two summary stages
// and the message with the interpretation of the error flags. Its OK writes
// the derived fields into the open abstract and the entry grid.
// One object for the whole run (CollabResult()); each use loads it afresh,
// while its public values keep their contents between runs.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmCollabResult : public QDialog
{
    Q_OBJECT
public:
    explicit frmCollabResult(QWidget *owner = nullptr);

    // The load: lblVersion empty, the three boxes showing CSCalculationPref.
    void Form_Load();
    // Writes the three flags, the nine derived codes and the two versions
    // into the layout and the visible grid rows, then marks the abstract
    // modified. The fields must all be in the layout (see MissingDerivedField).
    void WriteDerivedValuesToFields();
    // txtMessage's text as the computation built it (lines ended by CR LF).
    void setMessage(const QString &text);
    QString message() const { return m_message; }

    QLabel *lblVersion;
    QCheckBox *chkComputeAJCC, *chkComputeSEER1977, *chkComputeSEER2000;
    QLineEdit *txtSS77, *txtSS2000, *txtAjcctnm;
    QPlainTextEdit *txtMessage;
    QPushButton *cmdOk;

    bool m_blnError = false;
    QString m_t, m_tdesc, m_n, m_ndesc, m_m, m_mdesc, m_stage, m_ss77, m_ss2000;

protected:
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void widenToCaptions();
    QString m_message;
};

frmCollabResult &CollabResult();

// The names of the fields the write stores, in its order.
const QStringList &DerivedFieldNames();
// The first of them the current layout lacks; "" when all are there.
QString MissingDerivedField();
