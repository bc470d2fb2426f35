#pragma once
// The cached layout indexes of 27 NAACCR items (IdxDxDate and its kin,
// ProgramState.h), taken once from the current layout at start-up.

#include <functional>

// Sets each cached index, in a fixed order, to what `indexByItemNo` gives for
// its NAACCR item number (the layout's IndexByNAACCRItemNo: -1 when the
// layout lacks the item).
void CacheFieldIndexes(const std::function<int(int itemNo)> &indexByItemNo);
