// Temporary: PDF pages to look at.
#include "NotesTestSupport.h"
#include "TestSupport.h"

#include "core/Globals.h"
#include "core/Settings.h"
#include "notes/NotePrint.h"
#include "platform/Printers.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// Prints one supplier note and copies the PDF files to a fixed folder. GoogleTest skips tests
// whose name starts with DISABLED_ unless told to run them; this one checks only that printing
// succeeds, not what the pages look like.
TEST(LookPdf, DISABLED_Write) {
    TempAppFolder app;
    Paths().AppFolder = app.path();
    ASSERT_TRUE(plat::SelectPrinter(plat::PdfPrinterName()));
    SettingsRecord& s = Settings();
    s.DocumentFontName = "Arial";
    s.DocumentFontSize = 11;
    s.PrintSideOffset = 5;
    s.PrintTopOffset = 3;
    s.NoteSignatureChoice = 1;
    s.ConsignmentCity = "Cerreto Alto";
    Firm().FirmName = "ITTICA MARCHETTI s.r.l.";
    // The header lines are filled from index 1 to 7; index 0 is not set here.
    for (int i = 1; i <= 7; ++i)
        Firm().FirmHeader[size_t(i)] = QStringLiteral("Riga di intestazione %1").arg(i);
    QList<QStringList> rows;
    // Weights with three decimals and of different lengths, to see how the columns take them.
    const char* w[] = {"7,333", "59,999", "1234,567"};
    for (int k = 0; k < 3; ++k)
        rows << Sale(QStringLiteral("000%1").arg(k + 1), "Pescheria Rossi", "IT Italia",
                     QStringLiteral("Orata %1").arg(k), w[k], "11,10");
    // Supplier and origin repeat the values given to the sales above.
    NotePrintContext c;
    c.supplier = "Pescheria Rossi";
    c.origin = "IT Italia";
    ASSERT_TRUE(PrintSupplierNote(TableOf(rows), QString(), c));
    QDir().mkpath("/tmp/h6pdf/note");
    for (const QString& f : QDir(plat::PdfFolder()).entryList(QDir::Files))
        QFile::copy(plat::PdfFolder() + "/" + f, "/tmp/h6pdf/note/" + f);
    plat::ResetPrinters();
}
