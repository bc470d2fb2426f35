#pragma once
#include <QHash>
#include <QString>

// The store of the program's texts by number, in English (1033) and Spanish
// (1034). Texts come from the tab-separated files compiled in under
// ":/strings" (number, English, Spanish; \n \r \t \\ escapes in cells).
class MlStringTable
{
public:
    static constexpr int English = 1033;
    static constexpr int Spanish = 1034;

    // Makes the compiled-in tables the source of later GetString calls.
    // Throws std::runtime_error naming the file and line of a malformed row
    // or a number given twice.
    void LoadFromInstance();
    // Loads one table file (used by LoadFromInstance, and by tests).
    void LoadFile(const QString &path);

    // The text of a number in a language. A number without a text in that
    // language gives its English text (some texts are fixed fragments that
    // both languages share); a number without any text gives "".
    QString GetString(int number, int language) const;
    bool HasEnglish(int number) const;
    QList<int> Numbers() const;

private:
    struct Entry {
        QString english;
        QString spanish;
    };
    QHash<int, Entry> m_entries;
};

// Decodes the \n \r \t \\ escapes of a table cell.
QString decodeTextCell(const QString &cell);
