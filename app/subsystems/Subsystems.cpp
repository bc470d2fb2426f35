/*
 * Holds one process-wide pointer per interface and gives the rest of the program its only way to
 * set and reach them. An install overload stores the caller's pointer, the accessor of the same
 * interface dereferences it on each call, and missing() reports which pointers are still null.
 * Installing therefore has to come before the first access, and missing() lets the start test that
 * without ending the program.
 */
#include "Subsystems.h"

#include <QtGlobal>

namespace {

// One place per interface: the implementation a room installed, or nothing.
template <class Interface>
struct Slot {
    // Printed by the fatal message and returned by missing(), so it must match the class name.
    const char *name;
    Interface *installed = nullptr;

    // Const covers the pointer alone, so a const slot still hands out a modifiable object.
    Interface &current() const
    {
        // Every room is installed before the first window opens, so this is
        // a fault of the start (or of a test's set-up), never of a user.
        if (!installed)
            qFatal("No implementation of %s is installed: install its room (or the fakes) at start.", name);
        return *installed;
    }
};

// Constant initialisers set these slots before any constructor of a static object runs, so an
// early install is not overwritten.
Slot<AbstractCommands> abstractSlot{"AbstractCommands"};
Slot<EntryScreen> entrySlot{"EntryScreen"};
Slot<ValidationBridge> validationSlot{"ValidationBridge"};
Slot<CodeLookups> lookupSlot{"CodeLookups"};
Slot<ExchangeWindows> exchangeSlot{"ExchangeWindows"};
Slot<SearchWindows> searchSlot{"SearchWindows"};
Slot<ReportCommands> reportSlot{"ReportCommands"};
Slot<AdminWindows> adminSlot{"AdminWindows"};
Slot<DesktopServices> desktopSlot{"DesktopServices"};

template <class Interface>
void noteMissing(QStringList &names, const Slot<Interface> &slot)
{
    if (!slot.installed)
        names << QLatin1String(slot.name);
}

} // namespace

namespace subsystems {

AbstractCommands &abstracts() { return abstractSlot.current(); }
EntryScreen &entry() { return entrySlot.current(); }
ValidationBridge &validation() { return validationSlot.current(); }
CodeLookups &lookups() { return lookupSlot.current(); }
ExchangeWindows &exchange() { return exchangeSlot.current(); }
SearchWindows &search() { return searchSlot.current(); }
ReportCommands &reports() { return reportSlot.current(); }
AdminWindows &admin() { return adminSlot.current(); }
DesktopServices &desktop() { return desktopSlot.current(); }

// The pointer's static type picks the slot; a bare nullptr is ambiguous and needs a cast to the
// interface.
void install(AbstractCommands *implementation) { abstractSlot.installed = implementation; }
void install(EntryScreen *implementation) { entrySlot.installed = implementation; }
void install(ValidationBridge *implementation) { validationSlot.installed = implementation; }
void install(CodeLookups *implementation) { lookupSlot.installed = implementation; }
void install(ExchangeWindows *implementation) { exchangeSlot.installed = implementation; }
void install(SearchWindows *implementation) { searchSlot.installed = implementation; }
void install(ReportCommands *implementation) { reportSlot.installed = implementation; }
void install(AdminWindows *implementation) { adminSlot.installed = implementation; }
void install(DesktopServices *implementation) { desktopSlot.installed = implementation; }

// The list is kept by hand: a slot not named here would never be reported.
QStringList missing()
{
    QStringList names;
    noteMissing(names, abstractSlot);
    noteMissing(names, entrySlot);
    noteMissing(names, validationSlot);
    noteMissing(names, lookupSlot);
    noteMissing(names, exchangeSlot);
    noteMissing(names, searchSlot);
    noteMissing(names, reportSlot);
    noteMissing(names, adminSlot);
    noteMissing(names, desktopSlot);
    return names;
}

} // namespace subsystems
