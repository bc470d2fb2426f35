/*
 * Keeps one slot per subsystem interface and routes every accessor call through it: install()
 * stores a pointer in the slot, and the accessor of the same interface reads it on its next call.
 * The slots are plain globals without locking.
 */
#include "Subsystems.h"

namespace {

// The stand-ins are the interfaces' own behaviour: one plain object each.
template <class Interface>
struct Slot {
    // Held by value, so Interface must stay default-constructible and free of pure virtual
    // functions; adding one would stop this from compiling.
    Interface standIn;
    Interface *installed = nullptr;
    // Chosen afresh on each call, so a reference kept from before an install() still points to the
    // earlier object.
    Interface &current() { return installed ? *installed : standIn; }
};

Slot<AbstractCommands> abstractSlot;
Slot<EntryScreen> entrySlot;
Slot<ValidationBridge> validationSlot;
Slot<CodeLookups> lookupSlot;
Slot<ExchangeWindows> exchangeSlot;
Slot<SearchWindows> searchSlot;
Slot<ReportCommands> reportSlot;
Slot<AdminWindows> adminSlot;
Slot<DesktopServices> desktopSlot;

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

// The overload follows the pointer's static type, so a bare nullptr is ambiguous; to reset this
// slot pass static_cast<AbstractCommands *>(nullptr). An installed object must be replaced or
// reset before it is destroyed, as the slot would otherwise dangle.
void install(AbstractCommands *implementation) { abstractSlot.installed = implementation; }
void install(EntryScreen *implementation) { entrySlot.installed = implementation; }
void install(ValidationBridge *implementation) { validationSlot.installed = implementation; }
void install(CodeLookups *implementation) { lookupSlot.installed = implementation; }
void install(ExchangeWindows *implementation) { exchangeSlot.installed = implementation; }
void install(SearchWindows *implementation) { searchSlot.installed = implementation; }
void install(ReportCommands *implementation) { reportSlot.installed = implementation; }
void install(AdminWindows *implementation) { adminSlot.installed = implementation; }
void install(DesktopServices *implementation) { desktopSlot.installed = implementation; }

} // namespace subsystems
