/*
 * Passes each version request to its installed reader.
 */
#include "LibraryVersions.h"

#include <stdexcept>

LibraryVersionReader StagingVersionReader;
LibraryVersionReader ConversionVersionReader;

QByteArray ReadStagingVersion()
{
    // Calling an empty std::function would throw std::bad_function_call, which is no
    // std::runtime_error and would slip past a handler for that type.
    if (!StagingVersionReader)
        throw std::runtime_error("The Collaborative Staging library (csdllvb) is not available.");
    return StagingVersionReader();
}

QByteArray ReadConversionVersion()
{
    if (!ConversionVersionReader)
        throw std::runtime_error("The NAACCR conversion library (nconv) is not available.");
    return ConversionVersionReader();
}
