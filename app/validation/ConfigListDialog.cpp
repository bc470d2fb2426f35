/*
 * Builds the window that lets the user choose a configuration by name, and finds the list entry a
 * name belongs to. The constructor leaves the list empty and cmdOK without a caption; filling the
 * one, labelling the other and handling OK are left to the derived class. The default mark is part
 * of an entry's text, so both lookups strip it with NameOfEntry before they compare.
 */
#include "ConfigListDialog.h"

#include "ConfigStore.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "Recordset.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

ConfigListDialog::ConfigListDialog(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    body = new QVBoxLayout(this);
    Label1 = new QLabel(TextByNumber(277), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ConfigName = new QLineEdit(TextByNumber(275), this);
    ConfigName->setObjectName(QStringLiteral("ConfigName"));
    ConfigName->setMaxLength(50);
    Configs = new QListWidget(this);
    Configs->setObjectName(QStringLiteral("Configs"));
    Configs->setSortingEnabled(true);
    Label2 = new QLabel(TextByNumber(276), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    cmdOK = new QPushButton(this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(TextByNumber(269), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    body->addWidget(Label1);
    body->addWidget(ConfigName);
    body->addWidget(Configs, 1);
    body->addWidget(Label2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    body->addLayout(buttons);
    resize(380, 320);

    connect(Configs, &QListWidget::itemClicked, this, &ConfigListDialog::Configs_Click);
    // The name is taken over first, so cmdOK_Click finds the double-clicked entry in ConfigName.
    connect(Configs, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        Configs_Click(item);
        cmdOK_Click();
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString ConfigListDialog::NameOfEntry(const QString &entry)
{
    // "Second*" has its star at 6 and gives "Second"; an entry without a star is returned whole.
    const int star = entry.indexOf(QLatin1Char('*'));
    return star < 0 ? entry : entry.left(star);
}

int ConfigListDialog::ListedAt(const QString &name) const
{
    for (int i = 0; i < Configs->count(); ++i)
        if (NameOfEntry(Configs->item(i)->text()) == name)
            return i;
    return -1;
}

// Finds "Second" for "second", which ListedAt misses.
int ConfigListDialog::StoredAs(const QString &name) const
{
    for (int i = 0; i < Configs->count(); ++i)
        if (SameStoredConfigName(NameOfEntry(Configs->item(i)->text()), name))
            return i;
    return -1;
}

void ConfigListDialog::FillList()
{
    Configs->clear();
    db::Recordset rows;
    rows.OpenRows(db::RowQuery::of(QStringLiteral("Preferences")), RegistryConnection, db::adOpenStatic, db::adLockReadOnly);
    // Without a DefaultColumn the marks come from TVDefault; if the table lacks the column, no
    // entry is marked.
    const QString defaultColumn =
        CurrentConfig.DefaultColumn.isEmpty() ? QStringLiteral("TVDefault") : CurrentConfig.DefaultColumn;
    for (; !rows.EOF_(); rows.MoveNext()) {
        QString entry = rows.value(QStringLiteral("ConfigName")).toString();
        if (rows.HasField(defaultColumn) && rows.value(defaultColumn).toInt() != 0)
            entry += QLatin1Char('*');
        Configs->addItem(entry);
    }
    // Sorting moves entries as they are added, so the row is looked up only once the list is
    // complete. A loaded name that is not stored selects nothing, and selecting here does not
    // touch ConfigName, which follows clicks only.
    const int loaded = ListedAt(CurrentConfig.ConfigName);
    if (loaded >= 0)
        Configs->setCurrentRow(loaded);
}

void ConfigListDialog::Configs_Click(QListWidgetItem *item)
{
    if (item)
        ConfigName->setText(NameOfEntry(item->text()));
}
