#pragma once
// The zone map of the Mediterranean and the Black Sea, FAO area 37
// (ZoneMapForm.h).

#include "reflists/ZoneMapForm.h"

class Mappa : public ZoneMapForm {
    Q_OBJECT
public:
    Mappa();
};
