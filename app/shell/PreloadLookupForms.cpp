// The preloading of pick-list windows at start-up: every layout field whose
// lookup entry says "preload" has its pick-list window filled now,
// hidden, so that its first use is quick.

#include "ProgramState.h"
#include "NAACCRLayout.h"
#include "Subsystems.h"
#include "VisualRoutines.h"
#include "frmTavrin.h"

namespace {

struct LookupSpec {
    QString name;     // before "("
    QString argument; // between "(" and ")", cut before its first ","
};

// The closing bracket is searched for after the opening one. "SPECIALGENERIC(ABC,preload)" has
// them at 14 and 26, so the name is the first 14 characters and the 11 characters between,
// "ABC,preload", are cut to "ABC". A spec lacking either bracket becomes the name as a whole, with
// an empty argument.
LookupSpec splitSpec(const QString &spec)
{
    const int open = spec.indexOf(QLatin1Char('('));
    const int close = spec.indexOf(QLatin1Char(')'), open + 1);
    if (open < 0 || close < 0)
        return {spec, QString()};
    return {spec.left(open), spec.mid(open + 1, close - open - 1).section(QLatin1Char(','), 0, 0)};
}

} // namespace

void frmTavrin::PreloadLookupForms()
{
    if (!CurrentLayout)
        return;
    const hl::NAACCRLayout &layout = *CurrentLayout;
    CodeLookups &lookups = subsystems::lookups();
    // Several layout fields can name the same pick list. std::exchange returns the old flag while
    // setting it, so the first such field fills the window and later ones skip it.
    bool histology2Filled = false, histology3Filled = false, sitesFilled = false;
    for (int i = 1; i <= layout.FieldsCount(); ++i) {
        const QString spec = layout.FieldPromptIndex(i);
        if (!spec.contains(QLatin1String("preload"), Qt::CaseInsensitive))
            continue;
        const LookupSpec lookup = splitSpec(spec);
        SetHourglassPointer();
        // Case and outer blanks are levelled for the name alone; the argument goes to the lookups
        // as it was written. A name that matches no branch below is passed over silently.
        const QString name = lookup.name.trimmed().toUpper();
        if (name == QLatin1String("HISTOLOGY2")) {
            if (!std::exchange(histology2Filled, true))
                lookups.OpenHistology2Lookup(true, false, QStringLiteral("Histology2"));
        } else if (name == QLatin1String("HISTOLOGY3")) {
            if (!std::exchange(histology3Filled, true))
                lookups.OpenHistology3Lookup(true, false, QStringLiteral("Histology3"));
        } else if (name == QLatin1String("PRIMARYSITE")) {
            if (!std::exchange(sitesFilled, true))
                lookups.OpenPSitesLookup(true, false, QStringLiteral("HLSites"));
        } else if (name == QLatin1String("SPECIALGENERIC")) {
            if (!lookups.HasGenericLookup(lookup.argument))
                lookups.OpenGridLookup(lookup.argument, true, false, QString::number(layout.FieldNumber(i)));
        }
    }
}
