#pragma once
// The zone map of the North-East Atlantic, FAO area 27 (ZoneMapForm.h).

#include "reflists/ZoneMapForm.h"

class Mappa27 : public ZoneMapForm {
    Q_OBJECT
public:
    Mappa27();
};
