#pragma once
// The pick list of the county items (90 at diagnosis, 1840 current): the
// counties of the state of the same address from COUNTYTAB, or two hint
// lines when that state is blank or "XX" (CountyListUnavailable is then set
// and the acceptance takes any typed county).

class QListWidget;

void LoadCountyList(QListWidget *list);
