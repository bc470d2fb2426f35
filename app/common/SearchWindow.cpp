/*
 * Gives the search windows their common frame and life cycle. A derived window makes its controls,
 * stores the command buttons and status label in the public members, and then calls
 * connectCommands, commandColumn and arrange, which use those pointers unchecked. The first show
 * event calls its Form_Activate, and the query button its cmdRetrieve_Click. The outcome leaves
 * through the program-wide SearchSql.
 */
#include "SearchWindow.h"

#include "CriterionBoxes.h"
#include "ProgramState.h"
#include "WindowGeometry.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

SearchWindow::SearchWindow(const char *name, Qt::WindowFlags flags, int widthTwips, int heightTwips, QWidget *parent)
    : QDialog(parent, flags), m_boxes(new CriterionBoxes(this))
{
    setObjectName(QLatin1String(name));
    setModal(true);
    resize(Twips(widthTwips), Twips(heightTwips));
}

void SearchWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_activated) {
        // Set before the call, so that a show event arriving while Form_Activate runs does not
        // start it again.
        m_activated = true;
        Form_Activate();
    }
}

void SearchWindow::cmdCancel_Click()
{
    // The dialog ends as accepted after a cancel too, so its result code does not mark one; the
    // emptied SearchSql does.
    SearchSql.clear();
    accept();
}

void SearchWindow::connectCommands()
{
    connect(cmdRetrieve, &QPushButton::clicked, this, [this] { cmdRetrieve_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

QGridLayout *SearchWindow::commandColumn(std::initializer_list<std::initializer_list<QWidget *>> rows, QWidget *caption)
{
    auto *grid = new QGridLayout;
    int row = 0;
    for (const auto &buttons : rows) {
        // A lone entry must be a real button, as null is skipped only in longer rows. With three
        // rows given, the caption lands in grid row 3, the status line in row 4 and the stretch in
        // row 5.
        if (buttons.size() == 1) {
            grid->addWidget(*buttons.begin(), row, 0, 1, 2);
        } else {
            int column = 0;
            for (QWidget *button : buttons) {
                if (button)
                    grid->addWidget(button, row, column);
                ++column;
            }
        }
        ++row;
    }
    grid->addWidget(caption, row, 0, 1, 2);
    grid->addWidget(lblQueryStatus, row + 1, 0, 1, 2);
    grid->setRowStretch(row + 2, 1);
    return grid;
}

QVBoxLayout *SearchWindow::arrange(QWidget *criteria, QLayout *commands, QWidget *results)
{
    auto *upper = new QHBoxLayout;
    upper->addWidget(criteria, 2);
    upper->addLayout(commands, 1);
    // This installs the window's layout, and a widget takes only one, so call it once.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(upper);
    layout->addWidget(results, 1);
    return layout;
}

void SearchWindow::clearCriteria(std::initializer_list<QLineEdit *> boxes, std::initializer_list<QCheckBox *> flags)
{
    // Clearing a filled box emits textChanged; whatever is connected to it runs before the flags
    // and the status line are reset.
    for (QLineEdit *box : boxes)
        box->clear();
    for (QCheckBox *flag : flags)
        flag->setChecked(false);
    lblQueryStatus->clear();
}
