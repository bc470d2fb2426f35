#pragma once
// F5 on a street item copies the address at diagnosis (street, city,
// county, state, postal code, supplement) into the current address (item
// 2350) or the follow-up contact's address (item 2392, which has no
// county). Values go as they stand into the layout and into the grid rows
// of the fields shown; nothing is marked modified. Nothing is copied while
// the street at diagnosis is blank.

#include <QString>

QString CopyDxAddressToCurrent();
QString CopyDxAddressToFollowUp();
