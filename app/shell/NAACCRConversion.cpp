#include "NAACCRConversion.h"

#include "MessageSeam.h"

bool ConvertAbstractsToNAACCR11()
{
    // The abstract selections and record buffers of the data-object library
    // that the conversion reads and writes through are not built yet.
    MsgBox("The stored abstracts cannot be converted to another NAACCR version by this build.", MsgStyle::Critical,
           "Tavrin");
    return false;
}
