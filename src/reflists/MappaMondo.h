#pragma once
// The zone map of the world (ZoneMapForm.h).

#include "reflists/ZoneMapForm.h"

class MappaMondo : public ZoneMapForm {
    Q_OBJECT
public:
    MappaMondo();
};
