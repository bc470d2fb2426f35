#pragma once
// HLDataSets: the gateway and factory of the data-object library. It holds
// a connection manager, one NAACCR layout and a cursor location, and builds
// from them the layouts of NAACCR versions, the selections of abstracts,
// patients and tumours, NAACCR record buffers, new rows and counter ids and
// display definitions.

#include "Recordset.h"

#include <QString>
#include <QVariant>
#include <memory>

namespace hl {

class Abstract;
class AbstractRecordStore;
class Display;
class HLConnection;
class NAACCRLayout;
class Patient;
class Tumor;

class HLDataSets
{
public:
    HLDataSets();
    ~HLDataSets();

    // Builds the layout of a NAACCR version (-1: the current one) from the
    // control database, ordered by the named control-table column, and makes
    // it the gateway's layout. Errors 1104 (no parameters row) and 1115
    // (no NAACCR Versions row); the loader's error 1500 passes through.
    std::shared_ptr<NAACCRLayout> GetNAACCRLayout(int iVersion = -1,
                                                  const QString &strOrderBy = QStringLiteral("ColumnStart"));
    void SetNAACCRLayout(std::shared_ptr<NAACCRLayout> objNAACCRLayout);

    // The folder that holds the library's own file.
    QString AppPath() const;

    qint16 CursorLocation() const { return m_cursorLocation; }
    void setCursorLocation(qint16 location) { m_cursorLocation = location; }

    void SetConnectionManager(std::shared_ptr<HLConnection> con);

    // Selections (HLDataSetsSelections.cpp). An id of 0 or more selects by
    // that id (the last id given wins); otherwise strWhere is the condition,
    // a text of the program whose ? marks take whereValues. GetAbstract with
    // no arguments gives empty tables ready for AddNew, with the id 0 every
    // abstract, with the id -2 the whole tables for index seeks. Errors 1100,
    // 1101 and 1103 wrap any failure.
    std::shared_ptr<Abstract> GetAbstract(qint32 lAbsRefID = -1, qint32 lPatientID = -1, qint32 lMedRefID = -1,
                                          const QString &strWhere = QString(), const QVariantList &whereValues = {});
    std::shared_ptr<Patient> GetPatient(qint32 lPatientID = -1, const QString &strWhere = QString(),
                                        const QVariantList &whereValues = {});
    std::shared_ptr<Tumor> GetTumor(qint32 lMedRefID = -1, qint32 lPatientID = -1, const QString &strWhere = QString(),
                                    const QVariantList &whereValues = {});
    // The record sets of every table of each kind, shared by the thread.
    void OpenGlobalRecordsets();
    void CloseGlobalRecordsets();
    // An open record set of any query on the abstracts database.
    db::Recordset GetRecordset(const QString &strSQL, const QVariant &iCursorType = 0, const QVariant &iLockType = 1,
                               const QVariantList &values = {});
    // Copies the values of the first abstract of a GetXML text into the
    // gateway's layout and returns the layout.
    std::shared_ptr<NAACCRLayout> GetAbstractXML(const QString &strXML);

    // NAACCR record buffers (HLDataSetsBuffers.cpp).
    QString CreateFacilityNAACCRBuffer(Abstract &hlAbstract);
    QString CreateConsolidatedNAACCRBuffer(Patient &hlPatient, Tumor &hlTumor);
    // Stores the fields of a record into an abstract's rows, in one
    // transaction: a failure leaves the abstract as it was.
    void UpdateAbstract(qint32 lAbsRefID, const QString &strBuffer);

    // New rows and counter ids (HLDataSetsRows.cpp).
    // Inserts an abstract taken from a NAACCR record as one row in each
    // abstract table, in one transaction; the id -1 when none is given. The
    // project arguments are accepted and not used; the result is always empty.
    std::shared_ptr<Abstract> AddAbstract(const QString &strNAACCRRec, bool blnUseDefaultProject,
                                          const QVector<qint16> &importprojects, qint32 AbsRefID = -1);
    // Kept in the interface; they do nothing.
    std::shared_ptr<Patient> AddPatient(Abstract &) { return nullptr; }
    std::shared_ptr<Tumor> AddTumor(Abstract &) { return nullptr; }
    // The next value of the counter `base` in BaseIDs, 0 when there is no
    // such counter. One atomic increment: two programs never get one value.
    qint32 NewBaseId(const QString &base);
    qint32 BaseID(const QString &strTable) { return NewBaseId(strTable); }

    // Display definitions (HLDataSetsDisplay.cpp): a display and its fields
    // from the tables Display and displayfields; empty when there is none.
    std::shared_ptr<Display> LoadDisplay(qint16 iDisplayID);
    // Reserved: writes nothing and returns 0.
    qint16 SaveDisplay(const std::shared_ptr<Display> &) { return 0; }

    // The gateway's layout; a new, empty one when none was set or built.
    std::shared_ptr<NAACCRLayout> layout();
    // The connection manager, or the object-not-set error.
    HLConnection &manager() const;

private:
    // Hands the layout and the table record sets to a new selection.
    template <typename S>
    static std::shared_ptr<S> handOver(std::shared_ptr<NAACCRLayout> layout, const QVector<db::Recordset> &tables);

    // What the facility record takes of each field, worked out once per layout.
    struct BufferPlan;
    const BufferPlan &bufferPlan(const std::shared_ptr<NAACCRLayout> &layout);

    std::shared_ptr<HLConnection> m_manager;
    std::shared_ptr<NAACCRLayout> m_layout;
    std::shared_ptr<const BufferPlan> m_bufferPlan;
    // How UpdateAbstract stores a record, worked out once per layout.
    std::shared_ptr<AbstractRecordStore> m_recordStore;
    qint16 m_cursorLocation = 3;
};

} // namespace hl
