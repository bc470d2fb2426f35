#pragma once
// The pick list of the county items (90 at diagnosis, 1840 current): the
// counties of the state of the same address from COUNTYTAB with the codes
// offered with every state ("*"), or two hint lines when that state is blank
// or "XX" (CountyListUnavailable is then set and the acceptance takes any
// typed county).

class QListWidget;

// Whether the state has counties of its own.
enum class CountyListNotice { None, NoCountiesOfState };

// A state without counties of its own is told once for the field and state
// (the field is prepared more than once as it is reached); the list then
// holds the codes offered with every state, which the acceptance takes.
CountyListNotice LoadCountyList(QListWidget *list);
// The field left the county items: the next reach tells again.
void ForgetCountyNotice();
