#pragma once
// Shared data of the editor tests: a complete, valid sale line, the day-book
// field titles and a small supplier registry.

#include "core/Globals.h"
#include "editor/EntryRules.h"

#include <QStringList>

inline QStringList StandardFieldTitles() {
    return {QStringLiteral("Num."),
            QStringLiteral("Fornitore"),
            QStringLiteral("Cliente"),
            QStringLiteral("Codice"),
            QStringLiteral("Specie"),
            QStringLiteral("ZonaP"),
            QStringLiteral("Peso"),
            QStringLiteral("Prezzo"),
            QStringLiteral("Iva"),
            QStringLiteral("Colli"),
            QStringLiteral("NCV"),
            QStringLiteral("data CV"),
            QStringLiteral("DDT_CV"),
            QStringLiteral("S.Ant"),
            QStringLiteral("%"),
            QStringLiteral("C"),
            QStringLiteral("Codice"),
            QStringLiteral("Prov."),
            QStringLiteral("Lotti"),
            QStringLiteral("DDT"),
            QStringLiteral("FAT"),
            QStringLiteral("Nome Latino"),
            QStringLiteral("Famiglia"),
            QStringLiteral("Nome Comune Vortane"),
            QStringLiteral("Cod. Num. Vortane"),
            QStringLiteral("Metodo di Pesca"),
            QStringLiteral("Alfa"),
            QStringLiteral("Pezzatura"),
            QStringLiteral("StatoFisico"),
            QStringLiteral("Lavorazione"),
            QStringLiteral("Preparazione"),
            QStringLiteral("Codici per consolidare"),
            QStringLiteral("Commento (solo in fattura)"),
            QStringLiteral("Primo Imb"),
            QStringLiteral("Allegeni")};
}

// Two suppliers: "Pescheria Rossi" (commission "8,5", lot code "ROS") and
// "Ittica Bianchi" (commission "7.0", lot code "BIA").
inline void FillSuppliers() {
    TextTable& s = Data().Suppliers;
    s.resize(9, 0);
    s.appendRow({QStringLiteral("0001"), QStringLiteral("Pescheria Rossi"), QString(),
                 QStringLiteral("Via Porto 1"), QStringLiteral("60100 Ancona"),
                 QStringLiteral("01234567890"), QStringLiteral("8,5"), QStringLiteral("ROS"),
                 QString()});
    s.appendRow({QStringLiteral("0002"), QStringLiteral("Ittica Bianchi"), QString(),
                 QStringLiteral("Via Molo 2"), QStringLiteral("60100 Ancona"),
                 QStringLiteral("09876543210"), QStringLiteral("7.0"), QStringLiteral("BIA"),
                 QString()});
}

// A sale line that passes every check.
inline EntryBoxes ValidSale() {
    EntryBoxes b;
    using namespace box;
    b[Supplier] = QStringLiteral("Pescheria Rossi");
    b[CustomerName] = QStringLiteral("Ristorante Mare");
    b[CustomerCode] = QStringLiteral("C0012");
    b[Species] = QStringLiteral("Orata");
    b[Zone] = QStringLiteral("A0237 - Mediterraneo");
    b[Weight] = QStringLiteral("20");
    b[Price] = QStringLiteral("12");
    b[Vat] = QStringLiteral("10");
    b[Packages] = QStringLiteral("4");
    b[Origin] = QStringLiteral("IT Italia");
    b[Lot] = QStringLiteral("ROS240101");
    b[LatinName] = QStringLiteral("Sparus aurata");
    b[Family] = QStringLiteral("Sparidae");
    b[CommonName] = QStringLiteral("Orata");
    b[FishingGear] = QStringLiteral("GNS Reti da posta");
    b[Fao] = QStringLiteral("SBG");
    b[Size] = QStringLiteral("002 Media");
    b[PhysicalState] = QStringLiteral("FRE Fresco");
    b[Processing] = QStringLiteral("NON Non lavorato");
    b[Presentation] = QStringLiteral("WHL Intero");
    b[FirstLanding] = QStringLiteral("MARIA");
    return b;
}
