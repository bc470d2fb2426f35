#pragma once
// The About box: the program's name and origin and the versions of the
// program, the staging and conversion libraries and the validation engine.
// Building it reads the two libraries' versions; a missing library throws
// std::runtime_error to the About command.

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

class frmCompany : public QDialog
{
    Q_OBJECT
public:
    explicit frmCompany(QWidget *parent = nullptr);

    QLabel *Label9, *Label6, *Label1, *Label3, *Label8, *Label2;
    QLabel *Label4, *lblCSVersion;
    QLabel *lblNAACCRConversion, *lblNAACCRConversionVersion;
    QLabel *lblVetra, *lblVetraver;
    QFrame *Line1;
    QPushButton *cmdOk;

private:
    void SetCaptions();
    // Widens the box (and its lines) where a text in the current language
    // is wider than the design, so that no line is cut.
    void FitToTexts();
};
