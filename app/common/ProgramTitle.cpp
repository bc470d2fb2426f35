/*
 * Supplies the fixed title and builds the vendor text from AppVersion.
 */
#include "ProgramTitle.h"

#include "ProgramState.h"

QString ProgramTitle()
{
    return QStringLiteral("Tavrin");
}

QString VendorValue()
{
    // The prefix takes 3 of the 10 characters: "2.3.0 (02/01/2008)" gives "TV 2.3.0 (".
    return (QStringLiteral("TV ") + AppVersion).left(10);
}
