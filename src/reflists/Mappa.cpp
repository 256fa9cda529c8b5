#include "reflists/Mappa.h"

// The Mediterranean picture stands 30 twips left of and 90 twips above the
// client area's corner, as laid out.
Mappa::Mappa()
    : ZoneMapForm(ZoneMapKind::Mediterranean, QStringLiteral("Mappa"),
                  QStringLiteral("Mediterraneo"), 13110, 6750, QPoint(-2, -6),
                  QStringLiteral("Label1")) {}
