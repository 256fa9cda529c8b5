#include "TransportFixture.h"

#include "core/LastNumbers.h"
#include "core/Numbers.h"
#include "platform/AtomicBatch.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/IssuedDocuments.h"
#include "store/TableHelpers.h"
#include "store/YearLedger.h"
#include "transport/DocNumbers.h"
#include "transport/DocPrintFlow.h"
#include "transport/Zsani.h"
#include "transport/Zsani1R.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>

#include <functional>

namespace {

using plat::DialogScript;

// A market day of four customers whose transport documents 019-022 are
// printed: Bianchi 019, Mare Nostrum 020, GINO 021 (two rows), Verdi 022.
class PrintFlow : public TransportTest {
protected:
    void SetUp() override {
        TransportTest::SetUp();
        rec = &plat::UseRecordingPrinter();
        Data().Customers = TableOf({Customer("00101", "Mare Nostrum"), Customer("00102", "Bianchi"),
                                    Customer("00103", "GINO"), Customer("00104", "Verdi")},
                                   CustomerField::Count);
        const auto sale = NumberedSale;
        Data().DayBookTable =
            TableOf({sale("Bianchi", "00102", "019", "L1"),
                     sale("Mare Nostrum", "00101", "020", "L1"), sale("GINO", "00103", "021", "L1"),
                     sale("GINO", "00103", "021", "L2"), sale("Verdi", "00104", "022", "L3")});
        for (int r = 1; r <= Data().DayBookTable.rowCount(); ++r)
            Data().DayBookTable(DayField::RowNumber, r) =
                QStringLiteral("%1").arg(r, 4, 10, QLatin1Char('0'));
        Numbers().LastTransportDocNumber = 22;
        ASSERT_TRUE(SaveDayBookWithLastNumbers());
        Data().DayBookChanged = false;
    }

    // The documents of the day as the whole-day window holds them.
    static TransportDocs dayDocs() {
        TransportDocs docs;
        docs.rows = DocumentWindowRows(Data().DayBookTable);
        docs.index = CustomerRowIndex(docs.rows);
        docs.setDocuments(BuildDocumentList(docs.rows), true);
        return docs;
    }
    static TransportPrintRequest request(const QStringList& keys) {
        TransportPrintRequest r;
        r.keys = keys;
        r.choice.transportDoc = true;
        r.choice.layout = DocLayout::New;
        return r;
    }
    static QString key(const char* code) { return DocumentKey(code, QString()); }

    // Field 20 of every day-book row, in row order.
    static QStringList dayNumbers() {
        QStringList out;
        for (int r = 1; r <= Data().DayBookTable.rowCount(); ++r)
            out.append(Data().DayBookTable(DayField::TransportDocNumber, r));
        return out;
    }
    struct Disk {
        QByteArray day, counter, issued;
        bool operator==(const Disk&) const = default;
    };
    Disk disk() const {
        return {app.read("2026/20261211.txt"), app.read("_2020_ncv.txt"),
                app.read("2026/_Documenti_emessi.txt")};
    }

    // The day file and the counter as at `start`, no register, all read anew.
    void putBack(const Disk& start) {
        app.write("2026/20261211.txt", start.day);
        app.write("_2020_ncv.txt", start.counter);
        QFile::remove(app.file("2026/_Documenti_emessi.txt"));
        ForgetIssuedDocumentsRegister();
        // The year as a fresh program finds it: a register gone from under
        // the running program would be named.
        QFile::remove(LedgerIndexFileIn(app.file("2026")));
        ForgetYearLedgers();
        LoadLastNumbers();
        ASSERT_TRUE(LoadDayBook());
    }

    // Every document of the list, as transport documents ("print all").
    static TransportPrintRequest wholeDay(const TransportDocs& docs) {
        TransportPrintRequest all = request({});
        for (int r = 1; r <= docs.documents.rowCount(); ++r)
            all.keys.append(docs.keyOf(r));
        all.wholeDay = true;
        return all;
    }
    // Prints every document of the day as transport documents.
    void printWholeDay() {
        TransportDocs docs = dayDocs();
        ASSERT_EQ(PrintTransportDocuments(docs, wholeDay(docs)).outcome,
                  TransportPrintResult::Printed);
    }

    plat::RecordingPrinterDevice* rec = nullptr;
};

// After "print all", the one-row document of one of GINO's rows typed 020
// (Mare Nostrum's printed number): refused before any question, naming both
// documents, though every question would be answered OK. Nothing may
// change: not the window's list, not the day book in memory, not the day
// file, the counter or the register; and the window, closing, has nothing
// to save and asks nothing.
TEST_F(PrintFlow, AnotherCustomersPrintedNumberTypedInTheOneRowWindowChangesNothing) {
    {
        Zsani whole;
        whole.show();
        whole.Check4->setChecked(true);
        whole.Check1->setChecked(true);
        whole.Command1_Click();
        ASSERT_EQ(rec->documents().size(), 4);
        whole.Command2->click(); // "&Chiudi": everything is recorded, nothing is asked
        EXPECT_FALSE(whole.isVisible());
        EXPECT_TRUE(DialogScript::messages().isEmpty())
            << DialogScript::messages().join(" | ").toStdString();
    }
    const Disk before = disk();
    ASSERT_FALSE(before.issued.isEmpty());
    const QStringList memoryBefore = dayNumbers();
    ASSERT_EQ(memoryBefore[2], "021 (ddt)");

    Modes().SelectedRowData = Data().DayBookTable.row(3).toList(); // GINO's first row
    Modes().SanitaryDocForRow = kTrue;
    Zsani1R one;
    one.show();
    one.Check4->setChecked(true);
    const QStringList listBefore = {one.MList2->item(0)->text()};
    one.Text1[2]->setText("020");
    DialogScript::clear();
    for (int i = 0; i < 4; ++i)
        DialogScript::answer(plat::vbOK);
    one.Command1_Click();
    const QStringList shown = DialogScript::messages();
    ASSERT_EQ(shown.size(), 1) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown[0].contains("DDT 020 per GINO (00103): è già di Mare Nostrum (00101)"))
        << shown[0].toStdString();
    EXPECT_EQ(rec->documents().size(), 4);
    // The window closes after its print command, as from the editor, with
    // no question: nothing is left to save.
    EXPECT_FALSE(one.isVisible());
    EXPECT_EQ(DialogScript::messages().size(), 1)
        << DialogScript::messages().join(" | ").toStdString();
    DialogScript::clear();
    EXPECT_EQ(QStringList{one.MList2->item(0)->text()}, listBefore);
    EXPECT_EQ(one.DocumentTable(DocListField::Number, 1), "021 (ddt)");
    EXPECT_EQ(dayNumbers(), memoryBefore);
    EXPECT_TRUE(disk() == before);
}

// Cancel at each question of a typed number's print (the printed number
// changing, the number at or below the last, the print itself, the
// register: 018 was on GINO's paper of the day, with other lines),
// the ones before it answered OK: the list, the day book, the files and the
// register stay as they were. The list holds GINO's document alone, as the
// one-row window's does.
TEST_F(PrintFlow, CancelAtAnyQuestionOfATypedNumberChangesNothing) {
    printWholeDay();
    app.write("2026/_Documenti_emessi.txt", app.read("2026/_Documenti_emessi.txt") +
                                                "DDT\t18\t00103\t" + QByteArray(40, 'a') +
                                                "\t20261211\r\n");
    ForgetIssuedDocumentsRegister();
    const Disk before = disk();
    const QStringList memoryBefore = dayNumbers();
    const auto ginoAlone = [] {
        TransportDocs docs;
        docs.rows = DocumentWindowRows(Data().DayBookTable);
        docs.index = CustomerRowIndex(docs.rows);
        TextTable list = BuildDocumentList(docs.rows);
        for (int r = list.rowCount(); r >= 1; --r)
            if (list(DocListField::Code, r) != "00103") RemoveTableRow(list, r);
        docs.setDocuments(list, true);
        return docs;
    };
    for (int cancelAt = 0; cancelAt < 4; ++cancelAt) {
        SCOPED_TRACE(cancelAt);
        TransportDocs docs = ginoAlone();
        const TextTable listBefore = docs.documents;
        TransportPrintRequest one = request({key("00103")});
        one.typedNumber = QStringLiteral("018");
        DialogScript::clear();
        for (int q = 0; q <= cancelAt; ++q)
            DialogScript::answer(q == cancelAt ? plat::vbCancel : plat::vbOK);
        EXPECT_EQ(PrintTransportDocuments(docs, one).outcome, TransportPrintResult::Cancelled);
        const QStringList asked = DialogScript::messages();
        ASSERT_EQ(asked.size(), cancelAt + 1) << asked.join(" | ").toStdString();
        // Each question names the document and its customer.
        const char* named[] = {"DDT 021 (ddt) del 11/12/2026 per GINO (00103): diventa 018", "18",
                               "DDT 018 del 11/12/2026 per GINO (00103)", "DDT 018 (00103)"};
        EXPECT_TRUE(asked.last().contains(named[cancelAt])) << asked.last().toStdString();
        EXPECT_EQ(DialogScript::pending(), 0);
        EXPECT_EQ(rec->documents().size(), 4);
        EXPECT_EQ(docs.documents.rows(), listBefore.rows());
        EXPECT_FALSE(docs.numbersUnsaved());
        EXPECT_EQ(dayNumbers(), memoryBefore);
        EXPECT_TRUE(disk() == before);
    }
}

// A document the register holds as printed is printed even where its list
// line lost its print mark (a stop between the register and the mark):
// renumbering it is named like any printed one.
TEST_F(PrintFlow, ARegisteredDocumentWithoutItsMarkIsStillPrinted) {
    printWholeDay();
    TextTable unmarked = dayDocs().documents;
    for (int r = 1; r <= unmarked.rowCount(); ++r)
        unmarked(DocListField::Number, r) = unmarked(DocListField::Number, r).left(3);
    TextTable renumbered = unmarked;
    for (int r = 1; r <= renumbered.rowCount(); ++r)
        if (renumbered(DocListField::Code, r) == "00102")
            renumbered(DocListField::Number, r) = "030";
    EXPECT_EQ(PrintedNumberChanges(unmarked, renumbered),
              QStringList{"DDT 019 del 11/12/2026 per Bianchi (00102): diventa 030"});
}

// In the whole day's list a number typed that is another document's (another
// customer's, or the customer's own paper of another day) is refused before
// any question, naming both, and nothing changes.
TEST_F(PrintFlow, ATypedNumberAnotherCustomersDocumentCarriesIsRefused) {
    printWholeDay();
    // 020 is Mare Nostrum's paper of the day; 018 GINO's own of the day
    // before, another document than the one printed now.
    struct Case {
        const char* typed;
        QByteArray registered; // added to the register first
        const char* named;
    };
    const Case cases[] = {
        {"020",
         {},
         "DDT 020 per GINO (00103): è già di Mare Nostrum (00101), stampato il 11/12/2026"},
        {"018", "DDT\t18\t00103\t" + QByteArray(40, 'a') + "\t20261210\r\n",
         "DDT 018 per GINO (00103): è stato stampato il 10/12/2026 per GINO (00103)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        app.write("2026/_Documenti_emessi.txt",
                  app.read("2026/_Documenti_emessi.txt") + c.registered);
        ForgetIssuedDocumentsRegister();
        const Disk before = disk();
        const QStringList memoryBefore = dayNumbers();
        TransportDocs docs = dayDocs();
        const TextTable listBefore = docs.documents;
        TransportPrintRequest one = request({key("00103")});
        one.typedNumber = QString::fromLatin1(c.typed);
        DialogScript::clear();
        EXPECT_NE(PrintTransportDocuments(docs, one).outcome, TransportPrintResult::Printed);
        ASSERT_EQ(DialogScript::messages().size(), 1);
        EXPECT_TRUE(DialogScript::messages()[0].contains(QString::fromUtf8(c.named)))
            << DialogScript::messages()[0].toStdString();
        EXPECT_EQ(rec->documents().size(), 4);
        EXPECT_EQ(docs.documents.rows(), listBefore.rows());
        EXPECT_EQ(dayNumbers(), memoryBefore);
        EXPECT_TRUE(disk() == before);
    }
}

// The register fingerprints the paper: a reprint under the same number asks,
// naming the document, exactly when what the paper shows is other; Cancel
// prints nothing. A change the paper does not show (the price while prices
// are not printed) and the kind printed (sanitary or transport document)
// ask nothing.
TEST_F(PrintFlow, AReprintAsksExactlyWhenThePaperShowsOtherContents) {
    struct Case {
        const char* what;
        std::function<void(TransportDocs&, TransportPrintRequest&)> change;
        bool asks;
    };
    const auto row = [](TransportDocs& docs, int field, const char* value) {
        for (int r : docs.index.rowsOf(DocumentKey("00103", QString())))
            if (docs.rows(DayField::Lot, r) == "L2") docs.rows(field, r) = value;
    };
    const Case cases[] = {
        {"the same paper again", [](TransportDocs&, TransportPrintRequest&) {}, false},
        {"as a sanitary document",
         [](TransportDocs&, TransportPrintRequest& r) { r.choice.transportDoc = false; }, false},
        {"a price not printed",
         [&](TransportDocs& d, TransportPrintRequest&) { row(d, DayField::Price, "6,00"); }, false},
        {"a price printed",
         [&](TransportDocs& d, TransportPrintRequest& r) {
             r.choice.prices = true;
             row(d, DayField::Price, "6,00");
         },
         true},
        {"prices printed", [](TransportDocs&, TransportPrintRequest& r) { r.choice.prices = true; },
         true},
        {"a weight",
         [&](TransportDocs& d, TransportPrintRequest&) { row(d, DayField::Weight, "11"); }, true},
        {"a lot written with a dot",
         [&](TransportDocs& d, TransportPrintRequest&) { row(d, DayField::Lot, "L2.1"); }, true},
        {"a row left out",
         [](TransportDocs& d, TransportPrintRequest&) {
             d.rows = DocumentWindowRows(TableOf({Data().DayBookTable.row(3).toList()}));
             d.index = CustomerRowIndex(d.rows);
         },
         true},
        {"another destination",
         [](TransportDocs&, TransportPrintRequest& r) {
             r.choice.layout = DocLayout::New;
             r.choice.useDefaultAddress = false;
             r.choice.destinationHeading = QStringLiteral("Vettore:");
             r.choice.destinationLines = {QStringLiteral("Corriere Ittico"), QString(), QString()};
         },
         true},
        {"another date",
         [](TransportDocs&, TransportPrintRequest&) {
             Day().DayDateText = QStringLiteral("12/12/2026");
         },
         true},
        {"another address of the customer",
         [](TransportDocs&, TransportPrintRequest&) {
             Data().Customers(CustomerField::Street, 3) = QStringLiteral("Via Nuova 1");
         },
         true},
        {"in the allergen layout",
         [](TransportDocs&, TransportPrintRequest& r) { r.choice.layout = DocLayout::Allergens; },
         false},
        {"in the old layout",
         [](TransportDocs&, TransportPrintRequest& r) { r.choice.layout = DocLayout::Old; }, false},
        {"after the day's other documents",
         [this](TransportDocs&, TransportPrintRequest&) {
             TransportDocs others = dayDocs();
             TransportPrintRequest rest = request({key("00102"), key("00101"), key("00104")});
             ASSERT_EQ(PrintTransportDocuments(others, rest).outcome,
                       TransportPrintResult::Printed);
         },
         false},
        {"another sanitary footer",
         [](TransportDocs&, TransportPrintRequest&) {
             Settings().SanitaryDocFooter2 = QStringLiteral("piede nuovo");
         },
         true},
        {"another sanitary title",
         [](TransportDocs&, TransportPrintRequest&) {
             Settings().SanitaryDocTitle = QStringLiteral("DOCUMENTO COMMERCIALE");
         },
         true},
        {"another approval mark",
         [](TransportDocs&, TransportPrintRequest&) {
             Settings().ApprovalMark = QStringLiteral("IT 9Z CE");
         },
         true},
        {"another heading line",
         [](TransportDocs&, TransportPrintRequest&) {
             Firm().DocHeader[2] = QStringLiteral("Via Nuova del Porto 1");
         },
         true},
        {"the oval taken off",
         [](TransportDocs&, TransportPrintRequest&) { Settings().PrintOval = kFalse; }, true},
    };
    const Disk start = disk();
    const TextTable customers = Data().Customers;
    Settings().PrintOval = kTrue;
    const SettingsRecord settings = Settings();
    const auto firm = Firm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        putBack(start);
        Data().Customers = customers;
        Settings() = settings;
        Firm() = firm;
        Day().DayDateText = QStringLiteral("11/12/2026");
        DialogScript::clear();
        TransportDocs first = dayDocs();
        ASSERT_EQ(PrintTransportDocuments(first, request({key("00103")})).outcome,
                  TransportPrintResult::Printed);
        ASSERT_TRUE(DialogScript::messages().isEmpty())
            << DialogScript::messages().join(" | ").toStdString();
        const QByteArray issued = app.read("2026/_Documenti_emessi.txt");

        TransportDocs again = dayDocs();
        TransportPrintRequest reprint = request({key("00103")});
        c.change(again, reprint);
        const qsizetype beforeReprint = rec->documents().size();
        if (c.asks) DialogScript::answer(plat::vbCancel);
        const TransportPrintResult result = PrintTransportDocuments(again, reprint);
        EXPECT_EQ(DialogScript::pending(), 0);
        if (c.asks) {
            ASSERT_EQ(DialogScript::messages().size(), 1);
            EXPECT_TRUE(DialogScript::messages()[0].contains("DDT 021 (00103)"))
                << DialogScript::messages()[0].toStdString();
            EXPECT_EQ(result.outcome, TransportPrintResult::Cancelled);
            EXPECT_EQ(rec->documents().size(), beforeReprint);
            EXPECT_EQ(app.read("2026/_Documenti_emessi.txt"), issued);
        } else {
            // The old layout's own notice is no question.
            QStringList asked = DialogScript::messages();
            asked.removeAll(QStringLiteral("doc pravon "));
            EXPECT_TRUE(asked.isEmpty()) << asked.join(" | ").toStdString();
            EXPECT_EQ(result.outcome, TransportPrintResult::Printed);
            EXPECT_EQ(rec->documents().size(), beforeReprint + 1);
            EXPECT_TRUE(rec->lastDocument().texts().contains("GINO"));
        }
    }
}

// The flow acts on the documents chosen by their keys, wherever the list
// has put them since; a document the list no longer holds prints nothing and
// the agent is told.
TEST_F(PrintFlow, DocumentsAreFoundByTheirKeys) {
    TransportDocs docs = dayDocs();
    SortDocumentList(docs.documents, DocListField::Customer, false);
    TransportPrintRequest gino = request({key("00103")});
    ASSERT_EQ(PrintTransportDocuments(docs, gino).outcome, TransportPrintResult::Printed);
    ASSERT_EQ(rec->documents().size(), 1);
    EXPECT_TRUE(rec->lastDocument().texts().contains("GINO"));
    EXPECT_EQ(docs.documents(DocListField::Number, docs.rowOf(key("00103"))), "021 (ddt)");

    const Disk before = disk();
    TransportPrintRequest gone = request({key("00109")});
    DialogScript::clear();
    EXPECT_EQ(PrintTransportDocuments(docs, gone).outcome, TransportPrintResult::Cancelled);
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages()[0].contains("non è più nella lista"));
    EXPECT_EQ(rec->documents().size(), 1);
    EXPECT_TRUE(disk() == before);
}

// A whole day composed before the first paper: each paper still shows its
// own customer's address, marks are saved, and the register holds the run.
TEST_F(PrintFlow, EachPaperOfARunShowsItsOwnCustomer) {
    // What each customer's paper must show: one goods line per lot of its
    // sales, with the weight of the sale (GINO's second sale weighs more,
    // so a line lost or merged shows).
    Data().DayBookTable(DayField::Weight, 4) = QStringLiteral("7,5");
    QMap<QString, QStringList> sold; // by customer name: "lot weight" of each sale
    for (const TextRow& r : Data().DayBookTable.rows())
        sold[r.value(DayField::CustomerName - 1)].append(
            r.value(DayField::Lot - 1) + " " +
            FormatWeight(r.value(DayField::Weight - 1).replace(',', '.').toDouble()));
    printWholeDay();
    const QStringList names = {"Bianchi", "Mare Nostrum", "GINO", "Verdi"}; // 019..022
    ASSERT_EQ(rec->documents().size(), 4);
    for (const plat::RecordedDocument& d : rec->documents()) {
        const QString texts = d.texts().join("\n");
        for (int k = 0; k < names.size(); ++k) {
            const bool numbered =
                texts.contains(QStringLiteral("no. %1 del").arg(19 + k, 3, 10, QLatin1Char('0')));
            EXPECT_EQ(texts.contains("Via " + names[k] + " - 47910 Orvanta"), numbered)
                << texts.toStdString();
        }
        // The goods lines on paper: each description is followed by its
        // weight's text in drawing order (packages, weight, description).
        QStringList onPaper;
        const QStringList drawn = d.texts();
        for (int i = 2; i < drawn.size(); ++i)
            if (drawn[i].startsWith('L') && drawn[i].contains(" - ORATA"))
                onPaper.append(drawn[i].section(' ', 0, 0) + " " + drawn[i - 1]);
        for (const QString& name : names)
            if (drawn.contains(name)) {
                EXPECT_EQ(onPaper, sold.value(name)) << name.toStdString();
                break;
            }
    }
    EXPECT_EQ(dayNumbers(),
              (QStringList{"019 (ddt)", "020 (ddt)", "021 (ddt)", "021 (ddt)", "022 (ddt)"}));
    EXPECT_TRUE(plat::DecodeCp1252(app.read("2026/20261211.txt")).contains("\t021 (ddt)\t"));
    const QString issued = plat::DecodeCp1252(app.read("2026/_Documenti_emessi.txt"));
    for (const char* code : {"00101", "00102", "00103", "00104"})
        EXPECT_TRUE(issued.contains(code)) << code;
}

// A run longer than the documents composed at once, printed twice: each
// paper carries its own customer's number, address, lot and weight, in list
// order, in both copies.
TEST_F(PrintFlow, EveryPaperOfALongRunIsItsOwnCustomersInBothCopies) {
    constexpr int kCustomers = 70;
    QList<QStringList> customers, sales;
    for (int k = 1; k <= kCustomers; ++k) {
        const QString n = QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
        customers.append(Customer("002" + n, "Cliente " + n));
        sales.append(SaleRow("Cliente " + n, "5,00",
                             {{DayField::CustomerCode, "002" + n},
                              {DayField::TransportDocNumber, "0" + n},
                              {DayField::Lot, "L" + n},
                              {DayField::Weight, QString::number(k) + ",5"}}));
    }
    Data().Customers = TableOf(customers, CustomerField::Count);
    Data().DayBookTable = TableOf(sales);
    Numbers().LastTransportDocNumber = kCustomers;
    ASSERT_TRUE(SaveDayBookWithLastNumbers());
    ASSERT_TRUE(LoadDayBook());
    TransportDocs docs = dayDocs();
    TransportPrintRequest all = wholeDay(docs);
    all.copies = 2;
    rec->clear();
    ASSERT_EQ(PrintTransportDocuments(docs, all).outcome, TransportPrintResult::Printed);
    ASSERT_EQ(rec->documents().size(), 2 * kCustomers);
    const QStringList onPaper = NumbersOnPaper(*rec);
    ASSERT_EQ(onPaper.size(), 2 * kCustomers);
    for (int i = 0; i < onPaper.size(); ++i) {
        const int r = i % kCustomers + 1;
        const QString number = plat::Trim(docs.documents(DocListField::Number, r)).left(3);
        EXPECT_EQ(onPaper[i], number) << i;
        const QString n = number.right(2);
        const QStringList texts = rec->documents()[i].texts();
        EXPECT_TRUE(texts.contains("Via Cliente " + n + " - 47910 Orvanta")) << i;
        const auto lot = std::find_if(texts.begin(), texts.end(),
                                      [](const QString& t) { return t.contains(" - ORATA"); });
        ASSERT_NE(lot, texts.end()) << i;
        EXPECT_TRUE(lot->startsWith("L" + n + " - ORATA")) << lot->toStdString();
        EXPECT_EQ(*(lot - 1), FormatWeight(n.toInt() + 0.5)) << i;
    }
}

// The numbers and marks of a run live in the list, the day book and the day
// file; the window's rows, read from the day file, stay as read: a row
// written to takes its own texts, which on a maximum day would double the
// memory the day takes while its papers are made. Whether the numbers are
// given by the run or were saved before.
TEST_F(PrintFlow, ARunLeavesTheWindowsRowsAsRead) {
    for (const bool numbersGiven : {false, true}) {
        SCOPED_TRACE(numbersGiven ? "numbers given by the run" : "numbers saved before");
        ASSERT_TRUE(LoadDayBook());
        TransportDocs docs = dayDocs();
        if (numbersGiven) NumberDocumentsFrom(docs.documents, 30);
        const std::vector<TextRow> before = docs.rows.rows();
        for (const TextRow& row : before)
            ASSERT_TRUE(row.readsLine());
        rec->clear();
        ASSERT_EQ(PrintTransportDocuments(docs, wholeDay(docs)).outcome,
                  TransportPrintResult::Printed);
        EXPECT_EQ(rec->documents().size(), 4);
        ASSERT_EQ(docs.rows.rowCount(), int(before.size()));
        for (int r = 1; r <= docs.rows.rowCount(); ++r) {
            EXPECT_TRUE(docs.rows.row(r).readsLine()) << r;
            EXPECT_EQ(docs.rows.row(r), before[size_t(r - 1)]) << r;
        }
        for (const QString& number : dayNumbers())
            EXPECT_TRUE(number.endsWith(" (ddt)")) << number.toStdString();
        EXPECT_EQ(docs.documents(DocListField::Number, 1).endsWith(" (ddt)"), true);
        EXPECT_FALSE(docs.numbersUnsaved());
    }
}

// The print marks go to the day file with the numbers and the register when
// those must be saved before the paper, else after it. Either way, when the
// printer fails at the second document of "print all", only the first keeps
// its mark, in the list, the day book and the day file; the others keep
// their numbers, unmarked, and the register holds every document cleared
// for paper.
TEST_F(PrintFlow, APaperFailureLeavesTheMarkOnlyOnTheDocumentsPrinted) {
    struct Case {
        const char* what;
        std::function<void(TransportDocs&)> prepare;
        QStringList numbers; // the documents' numbers, in list order
    };
    const Case cases[] = {
        {"numbers given anew, not saved",
         [](TransportDocs& docs) { CheckNumbering(docs.documents, 23); },
         {"023", "024", "025", "026"}},
        {"numbers saved, the register new", [](TransportDocs&) {}, {}},
        {"numbers saved and registered, the marks lost",
         [this](TransportDocs& docs) {
             printWholeDay();
             for (int r = 1; r <= Data().DayBookTable.rowCount(); ++r)
                 Data().DayBookTable(DayField::TransportDocNumber, r) =
                     Data().DayBookTable(DayField::TransportDocNumber, r).left(3);
             ASSERT_TRUE(SaveDayBook());
             docs = dayDocs();
             rec->clear();
         },
         {}},
    };
    const Disk start = disk();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        putBack(start);
        rec->clear();
        rec->setRefuseDocuments(false);
        TransportDocs docs = dayDocs();
        c.prepare(docs);
        QStringList before; // the numbers as listed, without marks
        for (int r = 1; r <= docs.documents.rowCount(); ++r)
            before << docs.documents(DocListField::Number, r).left(3);
        TransportPrintRequest all = wholeDay(docs);
        int shown = 0;
        all.showing = [&](const QString&) {
            if (++shown == 2) rec->setRefuseDocuments(true);
        };
        DialogScript::clear();
        EXPECT_EQ(PrintTransportDocuments(docs, all).outcome, TransportPrintResult::Failed);
        rec->setRefuseDocuments(false);
        ASSERT_EQ(DialogScript::messages().size(), 1);
        EXPECT_TRUE(DialogScript::messages()[0].contains("non è stato stampato"))
            << DialogScript::messages()[0].toStdString();
        ASSERT_EQ(rec->documents().size(), 1);

        const QStringList onPaper = NumbersOnPaper(*rec);
        ASSERT_EQ(onPaper.size(), 1);
        const auto markedAsPrinted = [&onPaper](const QString& number) {
            return number.left(3) == onPaper[0] ? onPaper[0] + " (ddt)" : number.left(3);
        };
        QStringList listed;
        for (int r = 1; r <= docs.documents.rowCount(); ++r) {
            const QString number = docs.documents(DocListField::Number, r);
            EXPECT_EQ(number, markedAsPrinted(number));
            listed << number.left(3);
        }
        EXPECT_EQ(listed, c.numbers.isEmpty() ? before : c.numbers);
        for (const QString& number : dayNumbers())
            EXPECT_EQ(number, markedAsPrinted(number));
        EXPECT_FALSE(docs.numbersUnsaved());
        const QString day = plat::DecodeCp1252(app.read("2026/20261211.txt"));
        EXPECT_EQ(day.count("(ddt)"), day.count("\t" + onPaper[0] + " (ddt)\t"))
            << day.toStdString();
        EXPECT_GE(day.count("\t" + onPaper[0] + " (ddt)\t"), 1) << day.toStdString();
        EXPECT_EQ(IssuedDocumentsOfDay(Day().DayKey).size(), 4);
    }
}

// Each document goes to paper composed anew, one at a time, and only as it
// was registered: a customer's address changed in the registry while the
// run prints stops the run at that document, told, and the documents not
// printed lose the run's mark, as after a paper failure.
TEST_F(PrintFlow, ADocumentThatNoLongerComposesAsRegisteredIsNotPrinted) {
    TransportDocs docs = dayDocs();
    TransportPrintRequest all = wholeDay(docs);
    QString second;
    int shown = 0;
    all.showing = [&](const QString& key) {
        if (++shown != 2) return;
        second = key;
        TextTable& customers = Data().Customers;
        for (int r = 1; r <= customers.rowCount(); ++r)
            customers(CustomerField::Street, r) = QStringLiteral("Via Nuova 2");
    };
    DialogScript::clear();
    EXPECT_EQ(PrintTransportDocuments(docs, all).outcome, TransportPrintResult::Failed);
    ASSERT_EQ(rec->documents().size(), 1);
    EXPECT_FALSE(rec->documents()[0].texts().join("\n").contains("Via Nuova"));
    ASSERT_EQ(DialogScript::messages().size(), 1);
    const QString told = DialogScript::messages()[0];
    const int row = docs.rowOf(second);
    ASSERT_GT(row, 0);
    EXPECT_TRUE(told.contains("è cambiato dopo la registrazione")) << told.toStdString();
    EXPECT_TRUE(told.contains(plat::Trim(docs.documents(DocListField::Customer, row))))
        << told.toStdString();
    const QStringList onPaper = NumbersOnPaper(*rec);
    ASSERT_EQ(onPaper.size(), 1);
    for (const QString& number : dayNumbers())
        EXPECT_EQ(number.contains("(ddt)"), number.startsWith(onPaper[0])) << number.toStdString();
    EXPECT_EQ(IssuedDocumentsOfDay(Day().DayKey).size(), 4);
}

// A save before the paper that fails (a full disk) prints nothing and
// leaves no print mark anywhere: the numbers given in the window stay in
// memory, unmarked, to be saved; the disk is as it was.
TEST_F(PrintFlow, AFailedSaveBeforeThePaperMarksNothing) {
    const Disk before = disk();
    TransportDocs docs = dayDocs();
    CheckNumbering(docs.documents, 23);
    DialogScript::clear();
    {
        plat::WriteFault full(plat::WriteStage::Write);
        EXPECT_EQ(PrintTransportDocuments(docs, wholeDay(docs)).outcome,
                  TransportPrintResult::Failed);
    }
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages()[0].contains("salvataggio"));
    EXPECT_EQ(rec->documents().size(), 0);
    QStringList listed;
    for (int r = 1; r <= docs.documents.rowCount(); ++r)
        listed << docs.documents(DocListField::Number, r);
    EXPECT_EQ(listed, (QStringList{"023", "024", "025", "026"}));
    EXPECT_TRUE(docs.numbersUnsaved());
    EXPECT_FALSE(dayNumbers().join(" ").contains("(ddt)")) << dayNumbers().join(" ").toStdString();
    EXPECT_TRUE(disk() == before);
}

// Two documents of one run under one number: refused before either is
// printed, naming both, and nothing is written.
TEST_F(PrintFlow, TwoDocumentsOfOneRunUnderOneNumberAreRefused) {
    TransportDocs docs = dayDocs();
    docs.documents(DocListField::Number, docs.rowOf(key("00103"))) = QStringLiteral("020");
    TransportPrintRequest both = request({key("00101"), key("00103")});
    DialogScript::answer(plat::vbOK);
    EXPECT_EQ(PrintTransportDocuments(docs, both).outcome, TransportPrintResult::Cancelled);
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages()[0].startsWith(
        "Un numero di documento non può essere dato a due clienti:"));
    EXPECT_TRUE(DialogScript::messages()[0].contains("DDT 020 per Mare Nostrum (00101)") &&
                DialogScript::messages()[0].contains("GINO (00103)"))
        << DialogScript::messages()[0].toStdString();
    DialogScript::clear();
    EXPECT_EQ(rec->documents().size(), 0);
    EXPECT_FALSE(app.exists("2026/_Documenti_emessi.txt"));
}

// A number the list holds past the highest a document can carry (a day
// damaged or written by another program) is no number: refused before
// anything goes to paper, naming it, alone or in a run, and nothing is
// written.
TEST_F(PrintFlow, ANumberPastTheHighestIsNeverPrinted) {
    for (const char* number : {"2147483652", "99999999999999999999"}) {
        for (bool alone : {true, false}) {
            SCOPED_TRACE(std::string(number) + (alone ? ", alone" : ", in a run"));
            TransportDocs docs = dayDocs();
            docs.documents(DocListField::Number, docs.rowOf(key("00103"))) =
                QString::fromLatin1(number);
            const TransportPrintRequest r =
                alone ? request({key("00103")}) : request({key("00101"), key("00103")});
            DialogScript::answer(plat::vbOK);
            EXPECT_EQ(PrintTransportDocuments(docs, r).outcome, TransportPrintResult::Cancelled);
            ASSERT_EQ(DialogScript::messages().size(), 1);
            EXPECT_TRUE(DialogScript::messages()[0].contains(
                QStringLiteral("\"%1\" di GINO non è un numero da 1 a").arg(number)))
                << DialogScript::messages()[0].toStdString();
            DialogScript::clear();
            EXPECT_EQ(rec->documents().size(), 0);
            EXPECT_FALSE(app.exists("2026/_Documenti_emessi.txt"));
        }
    }
}

// "Ok per salvare la attuale numerazione dei documenti...." is asked only
// when the list holds numbers not saved, and its default is Cancel.
TEST_F(PrintFlow, TheSaveQuestionOnlyForUnsavedNumbers) {
    struct Case {
        const char* what;
        std::function<void(Zsani&)> before;
        bool close; // "&Chiudi", else Esc
        bool asked;
    };
    const Case cases[] = {
        {"opened and closed", [](Zsani&) {}, true, false},
        {"opened and left with Esc", [](Zsani&) {}, false, false},
        {"printed all",
         [](Zsani& w) {
             w.Check1->setChecked(true);
             w.Command1_Click();
         },
         true, false},
        {"a number changed",
         [](Zsani& w) {
             w.Text1[2]->setText("23");        // the next number: none left empty
             DialogScript::answer(plat::vbOK); // the printed number changes
             w.Command3_Click();
         },
         true, true},
        {"a number changed, Esc",
         [](Zsani& w) {
             w.Text1[2]->setText("23");        // the next number: none left empty
             DialogScript::answer(plat::vbOK); // the printed number changes
             w.Command3_Click();
         },
         false, true},
        {"the numbers cancelled",
         [](Zsani& w) {
             DialogScript::answer(plat::vbOK);
             DialogScript::answer(plat::vbOK);
             w.MenuAnnulla_Click();
         },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Disk before = disk();
        Zsani w;
        w.show();
        c.before(w);
        DialogScript::clear();
        // Enter on the real box: its default answer.
        bool looked = false;
        DialogScript::look([&](QWidget*) {
            looked = true;
            TypeKeyToFocus(Qt::Key_Return);
        });
        if (c.close)
            w.Command2->click();
        else
            w.previewKeyDown(plat::vbKeyEscape, 0);
        EXPECT_EQ(looked, c.asked);
        if (c.asked) {
            ASSERT_FALSE(DialogScript::log().isEmpty());
            EXPECT_TRUE(DialogScript::log().last().text.startsWith(
                "Ok per salvare la attuale numerazione dei documenti...." + Vals().NewLine +
                "Documento sanitario "))
                << DialogScript::log().last().text.toStdString();
            EXPECT_EQ(DialogScript::log().last().buttons & 0x300, plat::vbDefaultButton2);
            // The default saves nothing.
            EXPECT_EQ(disk().day, before.day);
        } else {
            EXPECT_TRUE(DialogScript::log().isEmpty());
            DialogScript::clear(); // the unused look
        }
        w.hide();
        ASSERT_TRUE(SaveDayBookWithLastNumbers()); // the next case starts from the disk
    }
}

// A day of an earlier year, printed, after the new year began (its folder
// made, its counters set back below the day's numbers): its documents are
// on the disk as listed and go on from their own year, so none reads as
// unrecorded, and printing them again, one or all, saves nothing (nor
// reads the day back) and moves no counter of the new year.
TEST_F(PrintFlow, AReprintOnADayOfAnEarlierYearWritesNothing) {
    ASSERT_NO_FATAL_FAILURE(printWholeDay());
    Vals().Today = QDate(2027, 1, 4);
    app.write("2027/.keep", QByteArray());
    ASSERT_TRUE(
        plat::WriteLines(app.file("_2020_ncv.txt"), {LastNumbersTitle(), "1", "3", "0", "2"}));
    LoadLastNumbers();
    ASSERT_TRUE(LoadDayBook());
    const TransportDocs listed = dayDocs();
    QStringList every;
    for (int r = 1; r <= listed.documents.rowCount(); ++r) {
        EXPECT_FALSE(listed.isUnrecorded(ListedDocument(listed.documents, r)))
            << listed.documents(DocListField::Number, r).toStdString();
        every << listed.keyOf(r);
    }
    const struct Case {
        const char* what;
        QStringList keys;
    } cases[] = {{"one document", {key("00103")}}, {"every document", every}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Disk before = disk();
        const std::optional<plat::FileStamp> stamp =
            plat::StampOfFile(app.file("2026/20261211.txt"));
        ASSERT_TRUE(stamp);
        TransportDocs docs = dayDocs();
        DialogScript::clear();
        rec->clear();
        ASSERT_EQ(PrintTransportDocuments(docs, request(c.keys)).outcome,
                  TransportPrintResult::Printed);
        EXPECT_EQ(rec->documents().size(), c.keys.size());
        EXPECT_TRUE(DialogScript::messages().isEmpty())
            << DialogScript::messages().join("|").toStdString();
        EXPECT_TRUE(disk() == before);
        // Not written again (a save would, and read it back).
        EXPECT_EQ(plat::StampOfFile(app.file("2026/20261211.txt")), stamp);
        EXPECT_FALSE(Data().DayBookChanged);
        EXPECT_EQ(LastNumberOf(NumberCounter::TransportDoc), 3);
    }
}

// "Stampa tutti" with the day's documents numbered anew in the window (23 to
// 26, not saved): a kill at any step, from recording the numbers to saving
// the print marks, then a start. Every document on paper has its number in
// the day file and the register, with the last number at or above it, and
// no number went to two documents; printing all again asks nothing and puts
// every document on paper under the number the day file holds.
TEST_F(PrintFlow, AKillAtAnyStepOfPrintAllLosesNoDocumentOnPaper) {
    const Disk start = disk();
    const auto reopen = [] {
        LoadLastNumbers();
        LoadDayBook();
    };
    const auto onPaper = [&] { return NumbersOnPaper(*rec); };
    const auto printAll = [&] {
        TransportDocs docs = dayDocs();
        CheckNumbering(docs.documents, 23);
        return PrintTransportDocuments(docs, wholeDay(docs)).outcome;
    };
    QStringList steps;
    plat::AtomicBatch::SetStepHook([&](const QString& step) { steps << step; });
    ASSERT_EQ(printAll(), TransportPrintResult::Printed);
    plat::AtomicBatch::SetStepHook({});
    ASSERT_EQ(onPaper(), (QStringList{"023", "024", "025", "026"}));
    ASSERT_EQ(steps.filter("stampa del documento").size(), 4);

    for (int k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE(steps[k].toStdString() + " (" + std::to_string(k) + ")");
        app.write("2026/20261211.txt", start.day);
        app.write("_2020_ncv.txt", start.counter);
        app.write("2026/_Documenti_emessi.txt", start.issued);
        reopen();
        rec->clear();
        DialogScript::clear();
        EXPECT_TRUE(KilledAtStep(k, [&] { printAll(); }));
        const QStringList killedPaper = onPaper();

        plat::RemoveSaveLeftovers(app.path());
        reopen();
        QStringList registered;
        for (const IssuedDocument& d : IssuedDocumentsOfDay(Day().DayKey))
            registered << QString::number(d.number).rightJustified(3, '0');
        QStringList inTheDay;
        for (const QString& n : dayNumbers())
            inTheDay << n.left(3);
        for (const QString& number : killedPaper) {
            EXPECT_TRUE(registered.contains(number)) << number.toStdString();
            EXPECT_TRUE(inTheDay.contains(number)) << number.toStdString();
            EXPECT_GE(Numbers().LastTransportDocNumber, number.toInt());
        }

        // Printed again as the day now holds it.
        rec->clear();
        DialogScript::clear();
        TransportDocs docs = dayDocs();
        EXPECT_EQ(PrintTransportDocuments(docs, wholeDay(docs)).outcome,
                  TransportPrintResult::Printed);
        EXPECT_TRUE(DialogScript::messages().isEmpty())
            << DialogScript::messages().join(" | ").toStdString();
        const QStringList again = onPaper();
        EXPECT_EQ(again.size(), 4);
        for (const QString& number : killedPaper)
            EXPECT_TRUE(again.contains(number)) << number.toStdString();
    }
}

// Each value a transport or sanitary document is composed of, changed
// alone, gives another fingerprint, so its reprint under the same number
// asks: the customer and his record on paper (name, address, VAT number),
// the date, the destination, the marks, the firm's lines, the sanitary
// texts, the prices shown and each line's values.
TEST(TransportFingerprint, EachComposedValueAloneChangesIt) {
    TransportPaper base;
    base.issued.party = "00101";
    DocumentPrintInput& in = base.input;
    in.addressee = {"Destinatario:", "Pescheria Da Gino di Bertoni Gino",
                    "Via del Porto 3 - 47910 Orvanta", "P.IVA 01234567890"};
    in.printedHeading = "Destinazione merce:";
    in.printedDestination = {"Deposito Porto Nuovo", "Banchina 3", "47910 Orvanta (OV)"};
    in.date = "15/12/2026";
    in.approvalMark = "IT 1452 CE";
    in.oval = true;
    in.letterhead = {"Ittica Velmo", "Commissionaria", "Mercato Ittico", "0541 700000"};
    in.headingLines = {"Riga 1", "Riga 2", "Riga 3", "Riga 4", "Riga 5", "Riga 6"};
    in.sanitaryTitle = "DOCUMENTO SANITARIO";
    in.sanitaryFooters = {"Piede 1", "Piede 2"};
    in.prices = true;
    ComposedDocument& d = base.doc;
    d.Packages = {2, 1};
    d.Weights = {12.3, 2};
    d.Prices = {10, 13.7};
    d.Descriptions = {"L1 - orata", "L2 - spigola"};
    d.LatinNames = {"Sparus aurata", "Dicentrarchus labrax"};
    d.FirstLandings = {"", ""};
    d.Details = {"SBG", "BSS"};
    d.Origins = {"37.2", "C - Acquacoltura GR Grecia"};
    d.Allergens = {"Allergeni: pesce", "Allergeni: pesce"};
    d.Productions = {"pescato", "allevato"};
    d.Suppliers = {"Fornitore: Pesca Adriatica S.n.c.", "Fornitore: Motopeschereccio"};

    using Change = std::function<void(TransportPaper&)>;
    const std::pair<const char*, Change> cases[] = {
        {"the customer", [](auto& p) { p.issued.party = "00102"; }},
        {"the customer's name", [](auto& p) { p.input.addressee[1] = "Pescheria Da Gino"; }},
        {"the customer's address",
         [](auto& p) { p.input.addressee[2] = "Via del Porto 5 - 47910 Orvanta"; }},
        {"the customer's VAT number", [](auto& p) { p.input.addressee[3] = "P.IVA 01234567891"; }},
        {"the date", [](auto& p) { p.input.date = "16/12/2026"; }},
        {"the destination's heading", [](auto& p) { p.input.printedHeading = "Vettore:"; }},
        {"a destination line", [](auto& p) { p.input.printedDestination[1] = "Banchina 4"; }},
        {"the approval mark", [](auto& p) { p.input.approvalMark = "IT 1453 CE"; }},
        {"the oval", [](auto& p) { p.input.oval = false; }},
        {"a letterhead line", [](auto& p) { p.input.letterhead[3] = "0541 700001"; }},
        {"a heading line", [](auto& p) { p.input.headingLines[5] = "Riga sei"; }},
        {"the sanitary title", [](auto& p) { p.input.sanitaryTitle = "DOC. SANITARIO"; }},
        {"a sanitary footer", [](auto& p) { p.input.sanitaryFooters[1] = "Altro"; }},
        {"the prices shown", [](auto& p) { p.input.prices = false; }},
        {"a line's packages", [](auto& p) { p.doc.Packages[1] = 2; }},
        {"a line's weight", [](auto& p) { p.doc.Weights[1] += 0.001; }},
        {"a line's price", [](auto& p) { p.doc.Prices[1] += 0.01; }},
        {"a line's description", [](auto& p) { p.doc.Descriptions[1] = "L3 - spigola"; }},
        {"a line's Latin name", [](auto& p) { p.doc.LatinNames[1] = "Dicentrarchus"; }},
        {"a line's first landing", [](auto& p) { p.doc.FirstLandings[1] = "Orvanta"; }},
        {"a line's details", [](auto& p) { p.doc.Details[1] = "BSS filetti"; }},
        {"a line's origin", [](auto& p) { p.doc.Origins[1] = "37.1"; }},
        {"a line's allergens", [](auto& p) { p.doc.Allergens[1] = QString(); }},
        {"a line's production", [](auto& p) { p.doc.Productions[1] = "pescato"; }},
        {"a line's supplier", [](auto& p) { p.doc.Suppliers[1] = "Fornitore: Cooperativa"; }},
    };
    auto fingerprint = [](const TransportPaper& p) { return p.composition().fingerprint(); };
    const QByteArray original = fingerprint(base);
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        TransportPaper changed = base;
        change(changed);
        EXPECT_NE(fingerprint(changed), original);
    }
}

} // namespace
