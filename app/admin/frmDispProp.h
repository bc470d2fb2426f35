#pragma once
// The properties of one field of the display type being edited: protected,
// invisible and its default value. OK checks the default against the
// field, then changes the working copy (DispProtected, DispInvisible,
// DispDefault) and the field's entry in the display fields list.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmDispProp : public QDialog
{
public:
    // fields: the display fields window's lstTo, whose selected entry is the field.
    explicit frmDispProp(QListWidget *fields, QWidget *parent = nullptr);

    QCheckBox *chkProtected = nullptr, *chkInvisible = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *txtDefault = nullptr;
    QPushButton *cmdOK = nullptr, *cmdCanx = nullptr;

    void cmdOK_Click();

private:
    void activate();
    QListWidget *m_fields;
    int m_entry = -1;
};

// The entry of a field whose properties were set here: the description, a
// TAB, "p," "i," and " =" with the default as they apply, a final comma dropped.
QString PropertiesEntryText(const QString &description, bool isProtected, bool invisible, const QString &defaultValue);
