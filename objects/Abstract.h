#pragma once
// Abstract: a selection of abstracts over the abstract tables Abstracts,
// Abstracts_2 and Abstracts_3, joined one to one on AbsRefID. Besides what
// every split selection does, it keeps the abstract's text items (the
// layout fields of type "X") in a text array, split from the Remarks column
// of table 1 at every move and joined back into it by Update.

#include "SplitSelection.h"

namespace hl {

class Abstract : public SplitSelection
{
public:
    Abstract();

    // Seeks table 1 on the index set through setIndex; the split tables are
    // fetched again on their next use.
    void SeekRecord(const QVariant &vValue) override;
    // Does nothing.
    void Filter(const QString &) {}
    // Reads as the empty text; writing does nothing.
    QString FieldsByNAACCRNum(int) const { return QString(); }
    void setFieldsByNAACCRNum(int, const QString &) {}

    // Whether a critical field of the current abstract is empty.
    bool CriticalFieldsMissing();

    // Copies of this selection only: the layout keeps its own values.
    qint16 FieldRow(int Index) const;
    void setFieldRow(int Index, qint16 value);
    qint16 FieldStart(int Index) const;
    void setFieldStart(int Index, qint16 value);
    QString FieldType(int Index) const;
    void setFieldType(int Index, const QString &value);

    // The text items by field index (0..TextFieldsCount).
    const QStringList &textItems() const { return m_text; }

protected:
    void SetRecordsets(const QVector<db::Recordset> &tables) override;
    int tableCount() const override;
    bool isLayoutMember(int) const override { return true; }
    bool holdsTextItem(int i) const override;
    QVariant readTextItem(int i) const override;
    void writeTextItem(int i, const QVariant &value) override;
    void afterReposition() override;
    void beforeSave() override;
    bool hasPendingText() const override { return m_textChanged; }
    void pendingTextSettled() override { m_textChanged = false; }
    void onNameWrite(const QString &name, const QVariant &value) override;

private:
    void loadTextItems();
    QStringList m_text;
    bool m_textChanged = false; // a text item was written since the last load or save
};

} // namespace hl
