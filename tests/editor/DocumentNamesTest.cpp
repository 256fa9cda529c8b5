// The names the editor's printouts carry in the queue and as PDF files: a
// label after its row and customer, the code lists after what they list,
// each with the day.

#include "EditorTestSupport.h"
#include "TestSupport.h"

#include "core/Globals.h"
#include "editor/Labels.h"
#include "editor/ListPrintouts.h"

#include <gtest/gtest.h>

namespace {

TEST(EditorDocumentNames, EachPrintoutIsNamedAfterWhatItHolds) {
    Day().DayKey = QStringLiteral("20240315");
    auto label = [](const QString& row, const QString& customer) {
        EntryBoxes b = ValidSale();
        b[box::RowNumber] = row;
        b[box::CustomerName] = customer;
        return b;
    };
    ExpectEachPrintNamed({
        {[&] {
             PrintProductLabel(label(QStringLiteral("0007"), QStringLiteral("Ristorante Mare")));
         },
         QStringLiteral("Etichette_0007_Ristorante-Mare_20240315")},
        // Accents dropped, the apostrophe and blanks one "-".
        {[&] {
             PrintProductLabel(label(QStringLiteral("0012"), QStringLiteral("Caffè dell'Arco")));
         },
         QStringLiteral("Etichette_0012_Caffe-dell-Arco_20240315")},
        {[] { PrintLists(); }, QStringLiteral("Lista_Specie-e-zone_20240315")},
    });
}

} // namespace
