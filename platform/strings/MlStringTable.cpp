/*
 * Loads numbered texts in two languages from tab-separated tables into one hash and looks them up.
 * Loading checks each row strictly and throws at the first bad one, while lookups never throw and
 * fall back to English or an empty text. Entries from several files add up, so a number must be
 * unique across all files loaded into one object.
 */
#include "MlStringTable.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

QString decodeTextCell(const QString &cell)
{
    QString out;
    out.reserve(cell.size());
    for (int i = 0; i < cell.size(); ++i) {
        const QChar c = cell[i];
        // A backslash at the very end has nothing to escape and stays as it is.
        if (c != '\\' || i + 1 == cell.size()) {
            out += c;
            continue;
        }
        // Taking the second character here keeps it from starting another escape: two backslashes
        // followed by n give one backslash and the letter n, not a line break.
        const QChar n = cell[++i];
        if (n == 'n')
            out += '\n';
        else if (n == 'r')
            out += '\r';
        else if (n == 't')
            out += '\t';
        else if (n == '\\')
            out += '\\';
        else {
            // An unknown escape keeps both characters.
            out += '\\';
            out += n;
        }
    }
    return out;
}

void MlStringTable::LoadFromInstance()
{
    const QDir dir(":/strings");
    // Sorting by name fixes the load order, so a number repeated in two files is reported in the
    // later one.
    const QStringList files = dir.entryList({"*.tsv"}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        throw std::runtime_error("The program's text table is missing.");
    for (const QString &f : files)
        LoadFile(dir.filePath(f));
}

void MlStringTable::LoadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("Text table " + path + " cannot be read.").toStdString());
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    for (int i = 1; i < lines.size(); ++i) { // line 1 is the header
        QString line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QStringList cells = line.split('\t');
        bool ok = false;
        const int number = cells.value(0).toInt(&ok);
        const QString where = path + ":" + QString::number(i + 1);
        // A row without Spanish text still needs its second tab to make three cells.
        if (!ok || cells.size() != 3)
            throw std::runtime_error(("Text table row " + where + " is malformed.").toStdString());
        if (m_entries.contains(number))
            throw std::runtime_error(
                ("Text table row " + where + " repeats number " + cells[0] + ".").toStdString());
        m_entries.insert(number, {decodeTextCell(cells[1]), decodeTextCell(cells[2])});
    }
}

QString MlStringTable::GetString(int number, int language) const
{
    const auto it = m_entries.constFind(number);
    if (it == m_entries.cend())
        return QString();
    if (language == Spanish && !it->spanish.isEmpty())
        return it->spanish;
    return it->english;
}

bool MlStringTable::HasEnglish(int number) const
{
    const auto it = m_entries.constFind(number);
    return it != m_entries.cend() && !it->english.isEmpty();
}

QList<int> MlStringTable::Numbers() const
{
    QList<int> n = m_entries.keys();
    // QHash keeps no order, so the keys are sorted to give a stable ascending list.
    std::sort(n.begin(), n.end());
    return n;
}
