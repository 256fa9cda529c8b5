#pragma once
// Where the species windows place themselves: the primary screen's area
// (1280 x 1024 when there is no screen).

#include <QRect>

QRect PrimaryScreenRect();
