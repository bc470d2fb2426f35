// The results panel of the entry window's edits tab as the validation
// bridge fills it. Captions are shown as plain text, so an "&" or a "<" in
// a field's or an edit's name reads as itself.

#include "EntryWindow.h"
#include "frmAbsGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTextEdit>

namespace {

void setPlainCaption(QLabel *label, const QString &text)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
}

} // namespace

void EntryWindow::SetEditResultsHeader(const QString &caption) { setPlainCaption(form().SSEdRsltHdr, caption); }

void EntryWindow::SetEditMessageList(const QStringList &entries, int selected)
{
    QComboBox *list = form().cmbErrors;
    list->clear();
    list->addItems(entries);
    list->setCurrentIndex(selected >= 0 && selected < entries.size() ? selected : -1);
}

void EntryWindow::SetEditNameText(const QString &text) { setPlainCaption(form().lbEditName, text); }
void EntryWindow::SetEditMessageText(const QString &text) { setPlainCaption(form().lbErrMsg, text); }

void EntryWindow::SetEditFieldList(const QStringList &lines, int selected)
{
    QListWidget *list = form().lstFields;
    list->clear();
    list->addItems(lines);
    if (selected >= 0 && selected < lines.size())
        list->setCurrentRow(selected);
}

void EntryWindow::SetEditDescription(const QString &text) { form().txtDescript->setPlainText(text); }
void EntryWindow::SetEditCorrection(const QString &text) { form().txtCorrect->setPlainText(text); }
QString EntryWindow::EditDescription() { return form().txtDescript->toPlainText(); }
QString EntryWindow::EditCorrection() { return form().txtCorrect->toPlainText(); }
int EntryWindow::EditHelpTab() { return form().tabHelpDesc->currentIndex(); }
