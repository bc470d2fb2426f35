#include "RecordFile.h"

#include "ProgramState.h"

#include <QFile>
#include <stdexcept>

void WriteRecordFile(const QString &path, int count)
{
    const hl::NAACCRLayout &L = *CurrentLayout;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the record file");
    for (int k = 0; k < count; ++k) {
        QByteArray r(6694, ' ');
        for (int i = 1; i <= L.FieldsCount(); ++i) {
            const int length = L.FieldLength(i);
            const QString just = L.FieldJustification(i);
            QByteArray v;
            if (just == QLatin1String("D"))
                v = QByteArray::number(1 + k % 12).rightJustified(2, '0') + "15" + QByteArray::number(1990 + k % 30);
            else if (just == QLatin1String("Y") || just == QLatin1String("Z") || just == QLatin1String("R"))
                v = QByteArray::number(k % 97 + 1).rightJustified(length, '0').right(length);
            else
                v = QByteArray("SMITH JOHN").repeated(length / 10 + 1).left(length);
            const int start = L.FieldStart(i);
            if (start >= 1 && start - 1 + length <= r.size())
                r.replace(start - 1, length, v);
        }
        r[0] = 'A';
        r[18] = CurNAACCRVersion.toLatin1().at(0);
        r.replace(5924, 20, "10000000000000000000");
        if (k % 10 == 9)
            r.replace(4560, 4, "VOID");
        file.write(r);
        file.write("\r\n");
    }
}
