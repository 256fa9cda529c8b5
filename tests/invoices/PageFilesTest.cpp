// Text page files: names, page contents and breaks, the listing of a day's
// documents from the names, reprints and the report of issued documents.

#include "invoices/PageFiles.h"
#include "core/Files.h"
#include "core/Money.h"
#include "core/TextHelpers.h"
#include "InvoiceFixture.h"
#include "platform/AtomicBatch.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

DocumentPrintData document(int lines, double price = 8, const QString& number = "00042") {
    DocumentPrintData d;
    d.DateText = "15/01/2024";
    d.NumberText = number;
    d.TransportRefsText = "D1";
    for (int i = 0; i < lines; ++i) {
        DocumentLine l;
        l.SpeciesText = QStringLiteral("Orata %1").arg(i + 1);
        l.Origin = "Italia";
        l.Lot = "L1";
        l.Weight = 2;
        l.Price = price;
        l.VatRate = 10;
        l.Amount = 2 * price;
        l.LatinName = "Sparus aurata";
        d.Lines.append(l);
        d.Taxable1 += l.Amount;
    }
    d.Vat1 = 0.1 * d.Taxable1;
    d.TaxableTotal = d.Taxable1;
    d.DocumentTotal = 1.1 * d.Taxable1;
    return d;
}

TextPageContext context() {
    TextPageContext c;
    c.CustCode = "00123";
    c.CustName = "Bar Marino";
    c.CustStreet = "Via del Porto 3";
    c.CustTown = "48100 Orvanta";
    c.CustVatNumber = "01234567890";
    c.FirmHeader1 = "Ittica Velmo";
    c.FirmHeader2 = "s.r.l.";
    c.AgentCode = "00077";
    c.DayDateText = "15/01/2024";
    c.ApprovalText = "IT 123 CE";
    return c;
}

TEST(PageFiles, NamesOfInvoicesAndCreditNotes) {
    InvoiceDay fx;
    DocumentPrintData d;
    d.NumberText = "42";
    d.DocumentTotal = 152.30;
    EXPECT_EQ(FileNameOfPath(DocumentPageFileName("00123", DocumentKind::Invoice, d)),
              "00123_FAT_00042_20240115_00077_15230_11.txt");
    EXPECT_EQ(FolderOfPath(DocumentPageFileName("00123", DocumentKind::Invoice, d)), fx.folder());
    d.CreditNoteNumberText = "NA003";
    d.DocumentTotal = -12.2;
    EXPECT_EQ(FileNameOfPath(DocumentPageFileName("00123", DocumentKind::CreditNote, d)),
              "00123_NAC_NA003_20240115_00077_-1220_11.txt");
}

TEST(PageFiles, OutsideTextsNeverBuildAPath) {
    InvoiceDay fx;
    DocumentPrintData d;
    d.CreditNoteNumberText = "NA003";
    const struct {
        const char* name;
        const char* code;
        const char* creditNote;
        const char* dayKey;
        const char* agent;
    } cases[] = {
        {"number with a path", "00123", "../../x", "20240115", "00077"},
        {"number not NA", "00123", "N003", "20240115", "00077"},
        {"number with an underscore", "00123", "NA_3", "20240115", "00077"},
        {"empty code", "", "NA003", "20240115", "00077"},
        {"day that is no date", "00123", "NA003", "20240231", "00077"},
        {"day not eight digits", "00123", "NA003", "2024011", "00077"},
        {"agent with a dot", "00123", "NA003", "20240115", "0.077"},
    };
    for (const auto& c : cases) {
        Day().DayKey = c.dayKey;
        Firm().AgentCode = c.agent;
        d.CreditNoteNumberText = c.creditNote;
        QString problem;
        EXPECT_TRUE(DocumentPageFileName(c.code, DocumentKind::CreditNote, d, &problem).isEmpty())
            << c.name;
        EXPECT_FALSE(problem.isEmpty()) << c.name;
    }
    Day().DayKey = "20241301";
    EXPECT_TRUE(DayInvoiceFolder().isEmpty());
    EXPECT_TRUE(IssuedDocumentsReportPath().isEmpty());
}

TEST(PageFiles, PageBreaksAndLineCounts) {
    const struct {
        int lines, pages;
        QList<int> lineCounts;
        int totalsLine; // 1-based, on the last page
    } cases[] = {{1, 1, {53}, 49},
                 {15, 1, {53}, 49},
                 {16, 1, {55}, 51},
                 {17, 2, {55, 53}, 49},
                 {32, 2, {55, 55}, 51}};
    for (const auto& c : cases) {
        const DocumentPrintData d = document(c.lines);
        ASSERT_EQ(TextPageCount(c.lines), c.pages) << c.lines;
        for (int p = 1; p <= c.pages; ++p) {
            const QStringList page = DocumentPageLines(d, DocumentKind::Invoice, context(), p);
            EXPECT_EQ(page.size(), c.lineCounts[p - 1]) << c.lines << " lines, page " << p;
            for (int i = 4; i < page.size() - 2; ++i)
                if (!page[i].startsWith(" |Continua")) {
                    EXPECT_EQ(page[i].size(), 132)
                        << c.lines << " lines, page " << p << " line " << i + 1;
                }
            EXPECT_TRUE(page[1].endsWith(QStringLiteral("pag. %1/%2").arg(p).arg(c.pages)));
            if (p < c.pages) {
                EXPECT_EQ(page[50], " |Continua ...");
            }
        }
        const QStringList last = DocumentPageLines(d, DocumentKind::Invoice, context(), c.pages);
        EXPECT_TRUE(last[c.totalsLine - 1].startsWith(" |IMPONIBILE4    IVA4%")) << c.lines;
    }
    EXPECT_EQ(TextPageCount(0), 0);
}

TEST(PageFiles, PageContentsColumnByColumn) {
    DocumentPrintData d = document(1, 1234.5);
    d.Paper.City = "Orvanta";
    const QStringList page = DocumentPageLines(d, DocumentKind::Invoice, context(), 1);
    EXPECT_EQ(page[0], QString(125, ' ') + "00123");
    EXPECT_EQ(page[1], (" MERCATO ITTICO ALL'INGROSSO" + QString(10, ' ') +
                        "FATTURA N.00042 del  15/01/2024 Rif. Doc. D1")
                               .leftJustified(123, ' ') +
                           "pag. 1/1");
    EXPECT_EQ(page[2], "                  di ORVANTA");
    EXPECT_EQ(page[3], "   (IT 123 CE)");
    EXPECT_EQ(page[4], " " + QString(131, '-'));
    EXPECT_EQ(page[7].mid(2, 20), "Ittica Velmo s.r.l. ");
    EXPECT_EQ(page[7][67], '|');
    EXPECT_EQ(page[8].mid(68, 10), "Bar Marino");
    EXPECT_EQ(page[11].mid(68, 20), "PART. IVA 0123456789");
    EXPECT_EQ(page[12].mid(68, 9), "cod. 0012");
    EXPECT_EQ(page[16].left(11), " | PRODOTTO");
    // First product line: species, origin, lot, then the numbers.
    const QString row = page[18];
    EXPECT_EQ(row.mid(0, 34), QString(" |Orata 1").leftJustified(34, ' '));
    EXPECT_EQ(row.mid(34, 6), "Italia");
    EXPECT_EQ(row.mid(68, 2), "L1");
    EXPECT_EQ(row.mid(97, 9), QString("2,000").leftJustified(9));
    EXPECT_EQ(row.mid(106, 9), QString("1.234,50").leftJustified(9));
    EXPECT_EQ(row.mid(115, 6), "10%   ");
    EXPECT_EQ(row.mid(121, 9), QString("2.469,00").leftJustified(9));
    EXPECT_EQ(row.right(2), " |");
    EXPECT_EQ(page[19].mid(0, 17), " |  Sparus aurata");
    // Totals: the exempt column keeps its decimal point.
    const QString totals = page[49];
    EXPECT_EQ(totals.mid(0, 17), QString(" |0,00").leftJustified(17));
    EXPECT_EQ(totals.mid(27, 17), QString("2.469,00").leftJustified(17));
    EXPECT_EQ(totals.mid(44, 10), QString("246,90").leftJustified(10));
    EXPECT_EQ(totals.mid(81, 20), QString("0.00").leftJustified(20));
    EXPECT_EQ(totals.mid(101, 31), QString("2.715,90 Euro").leftJustified(30) + "|");
    EXPECT_EQ(page[51],
              "(*) Vedi Legenda CE sulla identificazione del pesce. Reg. CE Nr. 104/2000 art. 4");
    EXPECT_EQ(page[52], "");
}

TEST(PageFiles, CreditNoteTitleAndLongTexts) {
    DocumentPrintData d = document(1, -5);
    d.TransportRefsText.clear();
    d.CreditNoteNumberText = "NA003";
    d.Lines[0].SpeciesText = QString(40, 'S');
    d.Lines[0].Origin = QString(34, 'O');
    TextPageContext c = context();
    c.CustName = QString(70, 'N');
    const QStringList page = DocumentPageLines(d, DocumentKind::CreditNote, c, 1);
    EXPECT_TRUE(page[1].contains("NOTA di CREDITO N.NA003 del  15/01/2024 "));
    EXPECT_FALSE(page[1].contains("Rif. Doc."));
    // A long name goes on on the next line of its half of the box, whole;
    // the block takes one more line.
    EXPECT_EQ(page[8].size(), 132);
    EXPECT_EQ(page[8].mid(68, 63), QString(63, 'N'));
    EXPECT_EQ(page[9].mid(68, 63), QString(7, 'N').leftJustified(63));
    EXPECT_EQ(page[9].size(), 132);
    // A long product name shows 31 characters and a blank; a full origin
    // gives up one character and the row one column.
    EXPECT_EQ(page[19].mid(2, 32), QString(31, 'S') + " ");
    EXPECT_EQ(page[19].mid(34, 34), QString(33, 'O') + "L");
    EXPECT_EQ(page[19].size(), 131);
    EXPECT_TRUE(page[19].contains("-5,00"));
}

// A name or address longer than the addressee's half goes on on the next
// line, broken at a blank, with no word lost; every line of the heading
// keeps both borders, however many lines the addressee takes.
TEST(PageFiles, ALongAddresseeGoesOnOnTheNextLinesWhole) {
    const struct {
        const char* what;
        QString name, street;
        QStringList addressee; // the right half's lines from "Spett.le Ditta"
    } cases[] = {
        {"a name that fits",
         "Bar Marino",
         "Via del Porto 3",
         {"Spett.le Ditta", "Bar Marino", "Via del Porto 3"}},
        {"a long name",
         "Ristorante Al Vecchio Molo di Bianchi Lorenzo e Figli S.a.s. Pescheria",
         "Via del Porto 3",
         {"Spett.le Ditta", "Ristorante Al Vecchio Molo di Bianchi Lorenzo e Figli S.a.s.",
          "Pescheria", "Via del Porto 3"}},
        {"a long name and a long street",
         "Ristorante Al Vecchio Molo di Bianchi Lorenzo e Figli S.a.s. Pescheria",
         "Lungomare della Repubblica Marinara di Orvanta angolo Via dei Pescatori 123",
         {"Spett.le Ditta", "Ristorante Al Vecchio Molo di Bianchi Lorenzo e Figli S.a.s.",
          "Pescheria", "Lungomare della Repubblica Marinara di Orvanta angolo Via dei",
          "Pescatori 123"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TextPageContext ctx = context();
        ctx.CustName = c.name;
        ctx.CustStreet = c.street;
        const QStringList page = DocumentPageLines(document(1), DocumentKind::Invoice, ctx, 1);
        QStringList right;
        int first = -1;
        for (int i = 0; i < page.size(); ++i) {
            if (page[i].size() != 132 || page[i].mid(1, 1) != "|" || page[i].mid(67, 1) != "|")
                continue;
            EXPECT_EQ(page[i].right(1), "|") << page[i].toStdString();
            const QString text = page[i].mid(68, 63).trimmed();
            if (text == "Spett.le Ditta") first = int(right.size());
            right << text;
        }
        ASSERT_GE(first, 0);
        EXPECT_EQ(right.mid(first, c.addressee.size()), c.addressee);
        EXPECT_EQ(right.value(first + int(c.addressee.size())), "48100 Orvanta");
        EXPECT_EQ(PageAddresseeName(page), c.addressee.value(1));
    }
}

// The title line names what the document refers to under the right word:
// an invoice its transport documents, a credit note the invoice it corrects,
// once, whatever prefix the editor gave the reference; the page counter
// keeps its columns (124 on), which the page printer and other programs read.
TEST(PageFiles, TitleLineNamesTheReferenceUnderItsOwnWord) {
    const struct {
        const char* name;
        DocumentKind kind;
        QString transportRefs;
        QStringList invoiceRefs; // the credit-note lines' references
        QString reference;       // what follows the date in the title
    } cases[] = {
        {"fattura", DocumentKind::Invoice, "019 (ddt)", {}, "Rif. Doc. 019"},
        {"fattura senza DDT", DocumentKind::Invoice, "", {}, ""},
        {"nota di credito",
         DocumentKind::CreditNote,
         "Rif.Fat. 9 - 12/12/26",
         {"Rif.Fat. 9 - 12/12/26"},
         "Riferimento fattura: 9 - 12/12/26"},
        {"forma breve dell'editor",
         DocumentKind::CreditNote,
         "R.Fat. 1234 - 12/01/2026",
         {"R.Fat. 1234 - 12/01/2026"},
         "Riferimento fattura: 1234 - 12/01/2026"},
        // Two invoices do not fit the caption: the editor's short word.
        {"due fatture",
         DocumentKind::CreditNote,
         "Rif.Fat. 9 - 12/12/2026",
         {"Rif.Fat. 9 - 12/12/2026", "Rif.Fat. 11 - 13/12/2026", "Rif.Fat. 9 - 12/12/2026"},
         "Rif.Fat. 9 - 12/12/2026, 11 - 13/12/2026"},
        {"nota senza fattura", DocumentKind::CreditNote, "", {""}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool credit = c.kind == DocumentKind::CreditNote;
        DocumentPrintData d = document(std::max(1, int(c.invoiceRefs.size())), credit ? -5 : 5);
        d.TransportRefsText = c.transportRefs;
        d.CreditNoteNumberText = "NA002";
        for (int i = 0; i < c.invoiceRefs.size(); ++i)
            d.Lines[i].CreditReference = c.invoiceRefs[i];
        const QString title = DocumentPageLines(d, c.kind, context(), 1)[1];
        const QString heading = QString(" MERCATO ITTICO ALL'INGROSSO") + QString(10, ' ') +
                                (credit ? "NOTA di CREDITO N.NA002" : "FATTURA N.00042") +
                                " del  15/01/2024 " + c.reference;
        EXPECT_EQ(title, heading.leftJustified(123, ' ') + "pag. 1/1");
    }
}

TEST(PageFiles, ExtendedInvoicesShowMergeCodes) {
    DocumentPrintData d = document(1);
    d.Lines[0].MergeCodes = "OTB T2 FRE*INT WHL";
    TextPageContext c = context();
    c.Extended = true;
    const QStringList page = DocumentPageLines(d, DocumentKind::Invoice, c, 1);
    EXPECT_TRUE(page[16].contains("ZONA (*) (**)"));
    EXPECT_EQ(page[19].mid(34, 20), "OTB T2 FRE*INT WHL  ");
    EXPECT_EQ(page[19].mid(68, 7), "INT WHL");
    EXPECT_TRUE(page[52].startsWith("(**) Vedi Legenda Codici"));
}

TEST(PageFiles, WritingPagesReplacesAnEarlierPrintOfTheSameDocument) {
    InvoiceDay fx;
    const TextPageContext c = context();
    // First print: 17 lines, two pages, another amount.
    DocumentPrintData big = document(17);
    big.NumberText = "42";
    const QString first = DocumentPageFileName("00123", DocumentKind::Invoice, big);
    ASSERT_TRUE(WriteDocumentPages(first, DocumentKind::Invoice, big, c));
    // Another customer's document stays.
    const QString other = DocumentPageFileName("00205", DocumentKind::Invoice, big);
    ASSERT_TRUE(WriteDocumentPages(other, DocumentKind::Invoice, big, c));
    // Reprint after a correction: one page.
    DocumentPrintData small = document(3);
    small.NumberText = "42";
    const QString second = DocumentPageFileName("00123", DocumentKind::Invoice, small);
    ASSERT_TRUE(WriteDocumentPages(second, DocumentKind::Invoice, small, c));
    EXPECT_EQ(plat::ListFolder(fx.folder(), "00123_*.txt"), QStringList{FileNameOfPath(second)});
    EXPECT_EQ(plat::ListFolder(fx.folder(), "00205_*.txt").size(), 2);
    // Bytes: CP1252 with CR LF.
    const QByteArray bytes = fx.app.read("2024_fat/20240115/" + FileNameOfPath(second));
    EXPECT_TRUE(bytes.startsWith(QByteArray(125, ' ') + "00123\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), 53);
}

// A run keeps each document's pages as the bytes of its files until they go
// in place: they must be the files the single writer makes of the same
// document, page by page, at a page break and past it, in either kind.
TEST(PageFiles, PagesQueuedInABatchAreTheFilesTheWriterWrites) {
    InvoiceDay fx;
    struct Case {
        int lines;
        DocumentKind kind;
        bool extended;
        const char* name;
    } cases[] = {
        {1, DocumentKind::Invoice, false, "Bar Marino"},
        {kTextRowsPerPage, DocumentKind::Invoice, true, "Pescheria Città"},
        {kTextRowsPerPage + 1, DocumentKind::CreditNote, false, "Bar Marè"},
        {3 * kTextRowsPerPage + 5, DocumentKind::Invoice, true, "Trattoria Lido"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.lines);
        DocumentPrintData d = document(k.lines, 7.35, "00041");
        d.CreditNoteNumberText = "NA004";
        TextPageContext c = context();
        c.CustName = k.name;
        c.Extended = k.extended;
        const QString name = DocumentPageFileName("00123", k.kind, d);
        ASSERT_FALSE(name.isEmpty());
        const QString single = fx.app.file("single/") + FileNameOfPath(name);
        const QString queued = fx.app.file("queued/") + FileNameOfPath(name);
        ASSERT_TRUE(WriteDocumentPages(single, k.kind, d, c, nullptr, false));
        plat::AtomicBatch batch;
        QList<int> files;
        ASSERT_TRUE(QueueDocumentPages(batch, queued, k.kind, d, c, &files));
        ASSERT_TRUE(batch.commit());
        const int pages = TextPageCount(k.lines);
        ASSERT_EQ(files.size(), pages);
        for (int p = 1; p <= pages; ++p) {
            QFile a(PageFilePath(single, pages, p)), b(PageFilePath(queued, pages, p));
            ASSERT_TRUE(a.open(QIODevice::ReadOnly)) << p;
            ASSERT_TRUE(b.open(QIODevice::ReadOnly)) << p;
            const QByteArray bytes = b.readAll();
            EXPECT_EQ(bytes, a.readAll()) << p;
            EXPECT_EQ(bytes, plat::EncodeCp1252(
                                 DocumentPageLines(d, k.kind, c, p).join(QStringLiteral("\r\n")) +
                                 QStringLiteral("\r\n")))
                << p;
        }
    }
}

// Every code the customer registry takes makes a page file: one that a file
// name cannot hold as it is gets a name inside the day's folder that reads
// back as the code, so the listing, the pages of the document, a reprint,
// the report and the keys of the invoice windows all find it.
TEST(PageFiles, ACodeNoFileNameHoldsAsItIsIsWrittenSafelyAndReadBack) {
    InvoiceDay fx;
    const struct {
        QString code;
        const char* part;
    } cases[] = {
        {"D'AMICO", "D-0027AMICO"}, {"ROSSI 2", "ROSSI-00202"},          {"PESCÀ", "PESC-00C0"},
        {"00/23", "00-002F23"},     {"..\\_x", "-002E-002E-005C-005Fx"}, {"00123", "00123"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        EXPECT_EQ(PageFileCode(c.code), c.part);
        EXPECT_EQ(CodeOfPageFileCode(c.part), c.code);
        DocumentPrintData big = document(17);
        const QString first = DocumentPageFileName(c.code, DocumentKind::Invoice, big);
        ASSERT_EQ(FolderOfPath(first), fx.folder());
        EXPECT_EQ(FileNameOfPath(first), QString(c.part) + "_FAT_00042_20240115_00077_" +
                                             Cents::Round(big.DocumentTotal).digits() + "_11.txt");
        ASSERT_TRUE(WriteDocumentPages(first, DocumentKind::Invoice, big, context()));
        EXPECT_EQ(DocumentPageFiles(first).size(), 2);
        const PageFileName parsed = ParsePageFileName(FileNameOfPath(first));
        ASSERT_TRUE(parsed.valid);
        EXPECT_EQ(parsed.Code, c.code);
        EXPECT_EQ(CustomerDocumentKey(parsed), CustomerDocumentKey(DocumentKind::Invoice, c.code));
        // A reprint of another size replaces the earlier pages.
        DocumentPrintData small = document(3);
        const QString second = DocumentPageFileName(c.code, DocumentKind::Invoice, small);
        ASSERT_TRUE(WriteDocumentPages(second, DocumentKind::Invoice, small, context()));
        EXPECT_EQ(plat::ListFolder(fx.folder(), QString(c.part) + "_*.txt"),
                  QStringList{FileNameOfPath(second)});
    }
    const QList<ListedDocument> listed = ListDocumentPageFiles(fx.folder(), "FAT");
    QStringList codes;
    for (const ListedDocument& d : listed)
        codes << d.Code;
    codes.sort();
    EXPECT_EQ(codes, (QStringList{"..\\_x", "00/23", "00123", "D'AMICO", "PESCÀ", "ROSSI 2"}));
    ASSERT_TRUE(WriteIssuedDocumentsReport(fx.folder(), "FAT"));
    const QString report =
        plat::DecodeCp1252(fx.app.read("2024_fat/Report/20240115_00077_RepFat.txt"));
    EXPECT_TRUE(report.contains("numero Fatture emesse = 6")) << report.toStdString();
    EXPECT_TRUE(report.contains("Fat n.00042 a: D'AMICO per euro")) << report.toStdString();
    EXPECT_TRUE(report.contains("Fat n.00042 a: PESCÀ per euro")) << report.toStdString();
    EXPECT_FALSE(report.contains("Escluso")) << report.toStdString();
    // Nothing was written outside the day's folder.
    EXPECT_EQ(plat::ListFolder(fx.folder(), "*.txt").size(), 6);
    EXPECT_EQ(CodeOfPageFileCode("-00"), std::nullopt);
    EXPECT_EQ(CodeOfPageFileCode("-0041"), std::nullopt); // "A" is never escaped
    EXPECT_EQ(CodeOfPageFileCode("-002f"), std::nullopt);
}

TEST(PageFiles, AFailedWriteIsReported) {
    InvoiceDay fx;
    // A file where the day's folder should be.
    fx.app.write("2024_fat/20240115", "x");
    DocumentPrintData d = document(1);
    const QString name = DocumentPageFileName("00123", DocumentKind::Invoice, d);
    QString error;
    EXPECT_FALSE(WriteDocumentPages(name, DocumentKind::Invoice, d, context(), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(PageFiles, ListingReadsNamesBySplittingThem) {
    InvoiceDay fx;
    const QString f = "2024_fat/20240115/";
    for (const char* name :
         {"00123_FAT_00042_20240115_00077_15230_11.txt", "00205_FAT_00043_20240115_00077_99_31.txt",
          "00205_FAT_00043_20240115_00077_99_32.txt", "00205_FAT_00043_20240115_00077_99_33.txt",
          // Twelve pages: only "121" is a first page.
          "1234567_FAT_00044_20240115_00077_123456789_121.txt",
          "1234567_FAT_00044_20240115_00077_123456789_1210.txt",
          "1234567_FAT_00044_20240115_00077_123456789_1211.txt",
          "00123_NAC_NA003_20240115_00077_-1220_11.txt", "note.txt", "00123_FAT_x.txt"})
        fx.app.write(f + name, "x\r\n");
    const QList<ListedDocument> inv = ListDocumentPageFiles(fx.folder(), "FAT");
    ASSERT_EQ(inv.size(), 3);
    EXPECT_EQ(inv[0].FileName, "00123_FAT_00042_20240115_00077_15230_11.txt");
    EXPECT_EQ(inv[1].FileName, "00205_FAT_00043_20240115_00077_99_31.txt");
    EXPECT_EQ(inv[2].Code, "1234567");
    EXPECT_EQ(inv[2].FileName, "1234567_FAT_00044_20240115_00077_123456789_121.txt");
    EXPECT_EQ(inv[2].AmountCents, "123456789");
    const QList<ListedDocument> na = ListDocumentPageFiles(fx.folder(), "NAC");
    ASSERT_EQ(na.size(), 1);
    EXPECT_EQ(na[0].Number, "NA003");
    EXPECT_EQ(na[0].AmountCents, "-1220");
    // Pages of one document in page order.
    const QStringList pages =
        DocumentPageFiles(fx.folder() + "/00205_FAT_00043_20240115_00077_99_11.txt");
    EXPECT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[2].endsWith("_33.txt"));
    const QStringList twelve =
        DocumentPageFiles(fx.folder() + "/1234567_FAT_00044_20240115_00077_123456789_11.txt");
    ASSERT_EQ(twelve.size(), 3);
    EXPECT_TRUE(twelve[0].endsWith("_121.txt"));
    EXPECT_TRUE(twelve[2].endsWith("_1211.txt"));
    // Deleting by kind.
    EXPECT_TRUE(DeleteDocumentPageFiles(fx.folder(), "NAC"));
    EXPECT_TRUE(ListDocumentPageFiles(fx.folder(), "NAC").isEmpty());
    EXPECT_EQ(ListDocumentPageFiles(fx.folder(), "FAT").size(), 3);
    fx.app.write("2024_fat/Report/20240115_00077_RepFat.txt", "r");
    EXPECT_TRUE(DeleteDocumentPageFiles(fx.folder(), "TUTTO"));
    EXPECT_TRUE(plat::ListFolder(fx.folder(), "*.txt").isEmpty());
    EXPECT_TRUE(fx.app.exists("2024_fat/Report/20240115_00077_RepFat.txt"));
}

// Two prints of one customer's invoice on disk, as a crash between the new
// pages and the removal of the old ones leaves them: the note of the latest
// print decides which is listed and which the clean-up removes; without a
// note (a folder from before notes) both stay, and a note touches only its
// own customer, kind and agent.
TEST(PageFiles, TheNoteOfTheLatestPrintDecidesWhichPagesStand) {
    const QString older = "00123_FAT_00042_20240115_00077_15230_11.txt",
                  newer1 = "00123_FAT_00042_20240115_00077_16000_21.txt",
                  newer2 = "00123_FAT_00042_20240115_00077_16000_22.txt",
                  otherAgent = "00123_FAT_00050_20240115_00088_500_11.txt",
                  credit = "00123_NAC_NA003_20240115_00077_-1220_11.txt",
                  otherCustomer = "00205_FAT_00043_20240115_00077_99_11.txt";
    const struct {
        const char* what;
        QString note; // the first page named by 00123's invoice note
        QStringList listed, kept;
    } cases[] = {
        {"no note",
         QString(),
         {older, newer1, otherAgent, otherCustomer},
         {older, newer1, newer2, otherAgent, credit, otherCustomer}},
        {"the new print",
         newer1,
         {newer1, otherAgent, otherCustomer},
         {newer1, newer2, otherAgent, credit, otherCustomer}},
        {"the old print",
         older,
         {older, otherAgent, otherCustomer},
         {older, otherAgent, credit, otherCustomer}},
        // A graphic print names the first page it would have had: every page
        // on disk of that invoice is earlier.
        {"a graphic print",
         "00123_FAT_00042_20240115_00077_17000_11.txt",
         {otherAgent, otherCustomer},
         {otherAgent, credit, otherCustomer}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InvoiceDay fx;
        for (const QString& name : {older, newer1, newer2, otherAgent, credit, otherCustomer})
            fx.app.write("2024_fat/20240115/" + name, "x\r\n");
        if (!c.note.isEmpty()) {
            plat::AtomicBatch batch;
            QueueLatestPrintNote(batch, fx.folder() + "/" + c.note, batch.newGroup());
            ASSERT_TRUE(batch.commit());
            EXPECT_TRUE(fx.app.exists("2024_fat/20240115/Ultima_stampa/FAT_00123_00077.txt"));
        }
        QStringList listed;
        for (const ListedDocument& d : ListDocumentPageFiles(fx.folder(), "FAT"))
            listed << d.FileName;
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(ListDocumentPageFiles(fx.folder(), "NAC").size(), 1);
        EXPECT_TRUE(RemoveSupersededPages(fx.folder()).isEmpty());
        QStringList kept = plat::ListFolder(fx.folder(), "*.txt");
        QStringList expected = c.kept;
        kept.sort();
        expected.sort();
        EXPECT_EQ(kept, expected);
    }
}

// A print is noted only where the folder could list another print of its
// document: a print without a note must never leave two prints of one
// document listed, and one needlessly noted costs a file a document.
TEST(PageFiles, APrintIsNotedWhenTheFolderHoldsOrNotesAnotherPrintOfItsDocument) {
    const QString print = "00123_FAT_00042_20240115_00077_15230_11.txt";
    const struct {
        const char* what;
        QStringList pages; // on disk before the print
        QString note;      // 00123's invoice note before the print, if any
        bool withdrawn;
        bool needed;
    } cases[] = {
        {"an empty folder", {}, {}, false, false},
        {"the same print on disk",
         {"00123_FAT_00042_20240115_00077_15230_21.txt",
          "00123_FAT_00042_20240115_00077_15230_22.txt"},
         {},
         false,
         false},
        {"another amount on disk", {"00123_FAT_00042_20240115_00077_9900_11.txt"}, {}, false, true},
        {"another number on disk",
         {"00123_FAT_00041_20240115_00077_15230_11.txt"},
         {},
         false,
         true},
        {"two prints on disk, one of them this one",
         {"00123_FAT_00042_20240115_00077_15230_11.txt",
          "00123_FAT_00041_20240115_00077_15230_11.txt"},
         {},
         false,
         true},
        {"this print noted, an older one still on disk",
         {"00123_FAT_00041_20240115_00077_15230_11.txt"},
         print,
         false,
         false},
        {"another print noted, its pages gone",
         {},
         "00123_FAT_00041_20240115_00077_15230_11.txt",
         false,
         true},
        {"the document withdrawn", {}, print, true, true},
        {"other customers, kinds and agents only",
         {"00205_FAT_00042_20240115_00077_9900_11.txt",
          "00123_NAC_NA001_20240115_00077_-500_11.txt",
          "00123_FAT_00050_20240115_00088_500_11.txt"},
         {},
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InvoiceDay fx;
        QDir().mkpath(fx.folder());
        for (const QString& name : c.pages)
            fx.app.write("2024_fat/20240115/" + name, "x\r\n");
        if (!c.note.isEmpty()) {
            plat::AtomicBatch batch;
            const QString noted = fx.folder() + "/" + c.note;
            if (c.withdrawn)
                QueueWithdrawnDocumentNote(batch, noted, batch.newGroup());
            else
                QueueLatestPrintNote(batch, noted, batch.newGroup());
            ASSERT_TRUE(batch.commit());
        }
        const PageFolder folder = ReadPageFolder(fx.folder());
        EXPECT_EQ(LatestPrintNoteNeeded(folder, fx.folder() + "/" + print), c.needed);
        // Once the print's pages are there with the note it needed, or
        // without one, the listing names this print alone.
        FolderChange change;
        change.added << print;
        if (c.needed) change.latest << print;
        QStringList listed;
        for (const ListedDocument& d : ListDocumentPageFiles(folder, "FAT", change))
            if (d.Code == "00123" && d.Agent == "00077") listed << d.FileName;
        EXPECT_EQ(listed, QStringList{print});
    }
}

TEST(PageFiles, ReportOfIssuedDocuments) {
    InvoiceDay fx;
    const QString f = "2024_fat/20240115/";
    fx.app.write(f + "00123_FAT_00042_20240115_00077_15230_11.txt", "x");
    fx.app.write(f + "00205_FAT_00043_20240115_00077_1234567_21.txt", "x");
    fx.app.write(f + "00205_FAT_00043_20240115_00077_1234567_22.txt", "x");
    ASSERT_TRUE(WriteIssuedDocumentsReport(fx.folder(), "FAT"));
    ASSERT_TRUE(WriteIssuedDocumentsReport(fx.folder(), "NAC"));
    const QByteArray expected = Cp1252(" \r\n"
                                       "Report Fatture emesse il 15/01/2024 da: Ittica Velmo\r\n"
                                       "numero Fatture emesse = 2\r\n"
                                       " \r\n"
                                       "Fat n.00042 a: 00123 per euro     152,30\r\n"
                                       "Fat n.00043 a: 00205 per euro   12345,67\r\n"
                                       "*************** Totale euro =   12497,97\r\n"
                                       " \r\n"
                                       "Note di credito\r\n"
                                       "numero Note di credito = 0\r\n"
                                       " \r\n"
                                       "*************** Totale euro =       0,00\r\n");
    EXPECT_EQ(fx.app.read("2024_fat/Report/20240115_00077_RepFat.txt"), expected);
    // A new invoice report starts the file again.
    ASSERT_TRUE(WriteIssuedDocumentsReport(fx.folder(), "FAT"));
    EXPECT_EQ(fx.app.read("2024_fat/Report/20240115_00077_RepFat.txt"),
              expected.left(expected.indexOf("Note di credito") - 3));
    EXPECT_TRUE(DeleteIssuedDocumentsReport());
    EXPECT_FALSE(fx.app.exists("2024_fat/Report/20240115_00077_RepFat.txt"));
}

// The report lists each section in number order, whatever order the page
// files and the documents printed without them came in, and numbers are
// compared as numbers ("NA10" after "NA9").
TEST(PageFiles, TheReportListsDocumentsInNumberOrder) {
    const auto doc = [](const char* code, const char* number) {
        return ListedDocument{code, number, "20240115", "00077", "1000", QString()};
    };
    struct Case {
        const char* what;
        const char* kind;
        QList<ListedDocument> docs;
        QStringList expected; // the document lines' numbers, top to bottom
    };
    const Case cases[] = {
        {"a print added after the files",
         "FAT",
         {doc("00101", "00010"), doc("00102", "00011"), doc("00103", "00017"),
          doc("00104", "00016")},
         {"00010", "00011", "00016", "00017"}},
        {"files listed by customer code",
         "FAT",
         {doc("00101", "00016"), doc("00102", "00010"), doc("00103", "00011")},
         {"00010", "00011", "00016"}},
        {"credit notes past nine",
         "NAC",
         {doc("00101", "NA10"), doc("00102", "NA9"), doc("00103", "NA002")},
         {"NA002", "NA9", "NA10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList lines = IssuedDocumentsReportSection(c.kind, c.docs, "15/01/2024", "F");
        QStringList numbers;
        for (const QString& line : lines)
            if (line.startsWith("Fat n.") || line.startsWith("Nac n."))
                numbers << line.mid(6).section(' ', 0, 0);
        EXPECT_EQ(numbers, c.expected);
    }
}

// Only names that read are reported: a page file with an empty or wrong
// number, a bad code, or an amount that is not whole cents within the
// report's column is named on a line of its own and left out of the count
// and the total, never shown as another number.
TEST(PageFiles, TheReportLeavesOutAndNamesFilesWhoseNamesDoNotRead) {
    InvoiceDay fx;
    const QString f = "2024_fat/20240115/";
    fx.app.write(f + "00123_FAT_00042_20240115_00077_15230_11.txt", "x");
    fx.app.write(f + "00123_NAC_NA3_20240115_00077_-500_11.txt", "x");
    const struct {
        const char* name;
        const char* line;
    } bad[] = {
        {"00106_FAT__20240115_00077_1000_11.txt", "Escluso, numero non leggibile: "},
        {"00107_FAT_4x_20240115_00077_1000_11.txt", "Escluso, numero non leggibile: "},
        {"00108_FAT_00044_20240115_00077_12345678901234567890_11.txt",
         "Escluso, importo non leggibile: "},
        {"00109_FAT_00045_20240115_00077_12345678901_11.txt", "Escluso, importo non leggibile: "},
        {"_FAT_00046_20240115_00077_1000_11.txt", "Escluso, codice non leggibile: "},
        {"-002_FAT_00049_20240115_00077_1000_11.txt", "Escluso, codice non leggibile: "},
        {"00110_NAC_00047_20240115_00077_-100_11.txt", "Escluso, numero non leggibile: "},
    };
    for (const auto& b : bad)
        fx.app.write(f + b.name, "x");
    ASSERT_TRUE(WriteIssuedDocumentsReport(fx.folder(), "FAT"));
    ASSERT_TRUE(WriteIssuedDocumentsReport(fx.folder(), "NAC"));
    const QString report =
        QString::fromLatin1(fx.app.read("2024_fat/Report/20240115_00077_RepFat.txt"));
    const QStringList lines = report.split("\r\n");
    EXPECT_TRUE(lines.contains("numero Fatture emesse = 1"));
    EXPECT_TRUE(lines.contains("Fat n.00042 a: 00123 per euro     152,30"));
    EXPECT_TRUE(lines.contains("numero Note di credito = 1"));
    EXPECT_TRUE(lines.contains("Nac n.NA3 a: 00123 per euro      -5,00"));
    EXPECT_TRUE(lines.contains("*************** Totale euro =     152,30"));
    EXPECT_TRUE(lines.contains("*************** Totale euro =      -5,00"));
    for (const auto& b : bad)
        EXPECT_TRUE(lines.contains(QString(b.line) + b.name)) << b.name;
    EXPECT_EQ(lines.filter("Fat n.").size(), 1) << report.toStdString();
    EXPECT_FALSE(report.contains("123456789012346")) << report.toStdString();
    // The widest amount that reads, ten digits of cents, is shown whole.
    fx.app.write(f + "00111_FAT_00048_20240115_00077_9999999999_11.txt", "x");
    ASSERT_TRUE(WriteIssuedDocumentsReport(fx.folder(), "FAT"));
    EXPECT_TRUE(fx.app.read("2024_fat/Report/20240115_00077_RepFat.txt")
                    .contains("Fat n.00048 a: 00111 per euro 99999999,99\r\n"));
}

// A report whose path cannot be made says which part is wrong.
TEST(PageFiles, TheReportNamesTheDayOrTheAgentCodeThatMakesNoPath) {
    InvoiceDay fx;
    QString error;
    Firm().AgentCode = "00/77";
    EXPECT_FALSE(WriteIssuedDocumentsReport(fx.folder(), "FAT", &error));
    EXPECT_EQ(error, "Il codice commissionario \"00/77\" non può comporre un nome di file: "
                     "nessun report scritto.");
    Firm().AgentCode = "00077";
    Day().DayKey = "20240231";
    EXPECT_FALSE(WriteIssuedDocumentsReport(fx.folder(), "FAT", &error));
    EXPECT_EQ(error, "La data del giorno non è valida: nessun report scritto.");
}

TEST(PageFiles, AReportThatCannotBeWrittenIsReported) {
    InvoiceDay fx;
    fx.app.write("2024_fat/Report", "not a folder");
    QString error;
    EXPECT_FALSE(WriteIssuedDocumentsReport(fx.folder(), "FAT", &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
