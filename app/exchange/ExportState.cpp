#include "ExportState.h"

std::shared_ptr<hl::Abstract> ExportAbstracts;
QString SelectionTypes;
QString ExportOrder;
int ExportTypeID = -1;
bool ExtractCancel = false;
QDateTime ExportStamp;

void ResetExportState()
{
    ExportAbstracts.reset();
    SelectionTypes.clear();
    ExportOrder.clear();
    ExportTypeID = -1;
    ExtractCancel = false;
    ExportStamp = QDateTime();
}
