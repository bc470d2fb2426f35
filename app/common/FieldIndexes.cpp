/*
 * Fills the program's cached field indexes by walking one table that pairs the address of each
 * index variable with its item number. The lookup is passed in, so this code needs no layout of
 * its own.
 */
#include "FieldIndexes.h"

#include "ProgramState.h"

namespace {

// The pointer aims at a global of ProgramState.h, so writing through it changes what the whole
// program reads.
struct CachedIndex {
    int *variable;
    int itemNo;
};

// In the order in which the start-up writes them.
const CachedIndex cachedIndexes[] = {
    {&IdxAgeAtDx, 230},          {&IdxDxDate, 390},           {&IdxBirthDate, 240},
    {&IdxDateCaseCompleted, 2090}, {&IdxDateCaseLastChanged, 2100}, {&IdxBehaviorIcdO2, 430},
    {&IdxBehaviorIcdO3, 523},    {&IdxDxState, 80},           {&IdxCurrState, 1820},
    {&IdxHistologyIcdO3, 522},   {&IdxPrimarySite, 400},      {&IdxDxCity, 70},
    {&IdxDxCounty, 90},          {&IdxDxStreet, 2330},        {&IdxDxSupplement, 2335},
    {&IdxDxPostalCode, 100},     {&IdxCurrCity, 1810},        {&IdxCurrCounty, 1840},
    {&IdxCurrStreet, 2350},      {&IdxCurrSupplement, 2355},  {&IdxCurrPostalCode, 1830},
    {&IdxFuCity, 1842},          {&IdxFuState, 1844},         {&IdxFuStreet, 2392},
    {&IdxFuSupplement, 2393},    {&IdxFuPostalCode, 1846},    {&IdxAbstractedBy, 570},
};

} // namespace

void CacheFieldIndexes(const std::function<int(int itemNo)> &indexByItemNo)
{
    // The answer is stored unchecked, -1 included, so a reader must test an index before using it.
    for (const CachedIndex &c : cachedIndexes)
        *c.variable = indexByItemNo(c.itemNo);
}
