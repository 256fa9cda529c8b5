/*
 * Turns a code list kind from 1 to 7 into its caption, labels, help text and the editor box that
 * takes a pick. The table is built on the first call and kept, so callers hold the returned
 * pointer without owning it.
 */
#include "reflists/CodeListKinds.h"

#include "store/EditorBoxes.h"

namespace {

const QString kHelpA =
    QStringLiteral("Il codice XXX non va in fattura e può  essere cambiato/aggiunto a piacere.");
const QString kHelpB =
    QStringLiteral("I codici vanno in fattura e devono essere queli ufficciali.");
const QString kHelpC =
    QStringLiteral("I codici NON vanno in fattura e possono essere cambiati/aggiunti a piacere.");
const QString kHelpD = QStringLiteral(
    "I codici vanno in fattura e e devono essere queli ufficciali. Il codice OTH è a piacere.");

} // namespace

const CodeListInfo* CodeListKindInfo(int kind) {
    // The place of a row is its kind, so Pezzatura, the second row, is kind 2. Moving or inserting
    // rows renumbers the lists.
    static const CodeListInfo info[] = {
        {QStringLiteral("Attrezzo di Pesca"), QStringLiteral("Attrezzo di Pesca "), kHelpA,
         box::FishingGear},
        {QStringLiteral("Pezzatura"), QStringLiteral("Pezzatura"), kHelpA, box::Size},
        {QStringLiteral("Stato Fisico"), QStringLiteral("Stato Fisico"), kHelpB,
         box::PhysicalState},
        {QStringLiteral("Presentazione (Lavorazione)"),
         QStringLiteral("Lavorazione (non va in fattura)"), kHelpC, box::Processing},
        {QStringLiteral("Preparazione"), QStringLiteral("Presentazione"), kHelpD,
         box::Presentation},
        {QStringLiteral("Primo Imbarco"), QStringLiteral("Barca"), kHelpC, box::FirstLanding},
        {QStringLiteral("Allergeni"), QStringLiteral("Allergeni"), kHelpC, box::Allergens},
    };
    // Kinds count from 1 and the array from 0: kind 7 reads info[6], while 0 and 8 give nullptr.
    if (kind < 1 || kind > 7) return nullptr;
    return &info[kind - 1];
}
