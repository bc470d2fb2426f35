#pragma once
// HLDataSets: the gateway and factory of the data-object library. It holds
// a connection manager, one NAACCR layout and a cursor location, and builds
// from them the layouts of NAACCR versions, the selections of abstracts,
// patients and tumours, NAACCR record buffers, new rows and counter ids and
// display definitions.

#include <QString>
#include <memory>

namespace hl {

class HLConnection;
class NAACCRLayout;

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

    // The gateway's layout; a new, empty one when none was set or built.
    std::shared_ptr<NAACCRLayout> layout();
    // The connection manager, or the object-not-set error.
    HLConnection &manager() const;

private:
    std::shared_ptr<HLConnection> m_manager;
    std::shared_ptr<NAACCRLayout> m_layout;
    qint16 m_cursorLocation = 3;
};

} // namespace hl
