/*
 * Gives each test a database of its own, copied from the master, with one connection serving as
 * both registry and control. The gateway needs its connection manager before it can load the
 * layout. The library settings are global, so they are reset before and after each test.
 */
#include "AbstractFixture.h"

#include "HLError.h"

#include <QFile>

qint32 componentNumber(int code)
{
    // Added as unsigned numbers, so the sum wraps instead of overflowing.
    return qint32(quint32(hl::ComponentErrorBase) + quint32(code));
}

void AbstractFixture::SetUp()
{
    hl::settings() = hl::LibrarySettings();
    const QString path = dir.filePath("TAVRIN.MDB");
    ASSERT_TRUE(QFile::copy(TAVRIN_APP_DIR "/MDBS/MASTER.MDB", path));
    // The copy takes over the master's permissions, which may be read-only.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    registry = db::Connection::create();
    registry.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path);
    manager = std::make_shared<hl::HLConnection>();
    manager->setRegistry(registry);
    manager->setControl(registry);
    gateway.SetConnectionManager(manager);
    L = gateway.GetNAACCRLayout(-1, "Description");
    gateway.SetNAACCRLayout(L);
}

void AbstractFixture::TearDown()
{
    hl::settings() = hl::LibrarySettings();
}

void AbstractFixture::storeAbstract(qint32 id, const QMap<QString, QVariant> &values)
{
    auto a = gateway.GetAbstract();
    a->AddNew(id);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        a->setFields(it.key(), it.value());
    a->Update();
}

QMap<QString, QVariant> AbstractFixture::fullValues(int seed) const
{
    QMap<QString, QVariant> values;
    for (int i = 1; i <= L->FieldsCount(); ++i) {
        QString v;
        if (L->FieldJustification(i) == "D") {
            // Days stop at 28, so every month is valid: i = 1 and seed = 1 give "19920302".
            v = QString("%1%2%3").arg(1990 + (i + seed) % 20).arg(1 + (i + seed) % 12, 2, 10, QChar('0')).arg(1 + i % 28, 2, 10, QChar('0'));
        } else {
            const QString alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
            for (int k = 0; k < L->FieldLength(i); ++k)
                v += alphabet[(i * 7 + k * 3 + seed) % alphabet.size()];
        }
        values.insert(L->FieldName(i), v);
    }
    return values;
}

QString AbstractFixture::column(const QString &table, const QString &name, qint32 id)
{
    // Reads by plain SQL, apart from the selection under test.
    return registry.scalar("SELECT " + name + " FROM " + table + " WHERE AbsRefID = ?", {id}).toString();
}
