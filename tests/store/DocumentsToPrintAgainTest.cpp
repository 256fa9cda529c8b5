// The documents to print again: marked when a sale joins them on paper,
// judged against the register of issued documents, so that a print made
// (under the same number or another) takes the mark away, and nothing else
// does.

#include "TestSupport.h"

#include "core/Globals.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"
#include "store/DocumentsToPrintAgain.h"
#include "store/IssuedDocuments.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class DocumentsToPrintAgainTest : public ::testing::Test {
protected:
    void SetUp() override {
        openDay("20241213");
        // On paper on the day: 00101's DDT 111 and invoice 10, Rossi's
        // account 72; on the day before, 00101's DDT 90.
        ASSERT_TRUE(ClearDocumentsForPaper(
            {{IssuedKind::TransportDoc, 111, "00101", QByteArray(20, 'a')},
             {IssuedKind::Invoice, 10, "00101", QByteArray(20, 'b')},
             {IssuedKind::ConsignmentAccount, 72, "Pescheria Rossi", QByteArray(20, 'c')}}));
        openDay("20241212");
        ASSERT_TRUE(
            ClearDocumentsForPaper({{IssuedKind::TransportDoc, 90, "00102", QByteArray(20, 'd')}}));
        openDay("20241213");
    }
    void openDay(const QString& key) {
        Day().DayKey = key;
        Day().YearFolder = dir.file("2024");
        Day().DayFilePath = dir.file("2024/" + key + ".txt");
        QDir().mkpath(Day().YearFolder);
    }
    static QStringList marked() {
        QStringList out;
        for (const DocumentToPrintAgain& d : DocumentsToPrintAgain())
            out << d.named;
        return out;
    }
    TempAppFolder dir;
};

TEST_F(DocumentsToPrintAgainTest, AMarkStaysUntilTheDocumentIsPrintedAgain) {
    MarkToPrintAgain(IssuedKind::TransportDoc, "00101", "DDT 111 di Gino (00101)");
    MarkToPrintAgain(IssuedKind::Invoice, "00101", "fattura 00010 di Gino (00101)");
    // The register names the supplier as the account printed him.
    MarkToPrintAgain(IssuedKind::ConsignmentAccount, " pescheria  ROSSI",
                     "conto vendita 72 di Pescheria Rossi");
    // Not on paper on the day: nothing to print again.
    MarkToPrintAgain(IssuedKind::TransportDoc, "00102", "DDT 90 di Faro (00102)");
    MarkToPrintAgain(IssuedKind::CreditNote, "00101", "nota di accredito di Gino (00101)");
    // A second sale joining a marked document keeps one mark.
    MarkToPrintAgain(IssuedKind::TransportDoc, "00101", "DDT 111 di Gino (00101)");
    EXPECT_EQ(marked(),
              (QStringList{"fattura 00010 di Gino (00101)", "conto vendita 72 di Pescheria Rossi",
                           "DDT 111 di Gino (00101)"}));
    const QList<DocumentToPrintAgain> marks = DocumentsToPrintAgain();
    EXPECT_TRUE(IsToPrintAgain(marks, IssuedKind::ConsignmentAccount, "Pescheria Rossi"));
    EXPECT_FALSE(IsToPrintAgain(marks, IssuedKind::Invoice, "Pescheria Rossi"));
    EXPECT_EQ(PrintAgainListLine("Gino | 111", marks, IssuedKind::TransportDoc, "00101"),
              "Gino | 111" + kPrintAgainMark);
    EXPECT_EQ(PrintAgainListLine("Faro | 090", marks, IssuedKind::TransportDoc, "00102"),
              "Faro | 090");

    // Another document's print changes nothing; a print whose question was
    // answered Cancel leaves the register, and the marks, as they were.
    ASSERT_TRUE(
        ClearDocumentsForPaper({{IssuedKind::TransportDoc, 115, "00103", QByteArray(20, 'e')}}));
    plat::DialogScript::answer(plat::vbCancel);
    EXPECT_FALSE(
        ClearDocumentsForPaper({{IssuedKind::TransportDoc, 111, "00101", QByteArray(20, 'f')}}));
    EXPECT_EQ(marked().size(), 3);

    // The DDT printed again with the sale; the account printed again under
    // another number.
    plat::DialogScript::answer(plat::vbOK);
    ASSERT_TRUE(
        ClearDocumentsForPaper({{IssuedKind::TransportDoc, 111, "00101", QByteArray(20, 'f')}}));
    ASSERT_TRUE(ClearDocumentsForPaper(
        {{IssuedKind::ConsignmentAccount, 73, "Pescheria Rossi", QByteArray(20, 'g')}}));
    EXPECT_EQ(marked(), QStringList{"fattura 00010 di Gino (00101)"});

    // Another day opened: its documents are not this day's.
    openDay("20241214");
    EXPECT_TRUE(marked().isEmpty());
}

} // namespace
