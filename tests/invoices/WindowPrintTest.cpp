// What both invoice windows put on paper is what their questions promise.
// "Stampa Fat+Na" puts on paper every document its question lists, and the
// register of issued documents holds exactly those: every combination of
// the window's boxes for the command ("Tutte" or one document, "Stampa",
// "2 x pagina", the plain page files or a custom layout, "Completa"), on a
// day of two invoices and one credit note numbered with "Numera Tutto".
// A print that will be refused says so before any question.

#include "core/Form.h"
#include "core/LastNumbers.h"
#include "InvoiceFixture.h"
#include "invoices/OperatorRecord.h"
#include "invoices/PageFiles.h"
#include "invoices/ZFatture.h"
#include "invoices/ZFattureQUBEX.h"
#include "platform/AtomicBatch.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/PrinterRecording.h"
#include "platform/Printers.h"
#include "store/DayBook.h"
#include "store/IssuedDocuments.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>

namespace {

using plat::DialogScript;

// How a test names a document: "FAT 41", "NAC 7".
QString docName(bool creditNote, qint32 number) {
    return (creditNote ? QStringLiteral("NAC ") : QStringLiteral("FAT ")) + QString::number(number);
}

// Every document whose heading stands on the paper the recording printer
// printed whole (a document it refused or failed is not on paper), whatever
// layout drew it: graphic ("Fattura n. 00041"), the operator's, or page
// files printed alone or two to a sheet ("FATTURA N.00041"), "NOTA CREDITO
// N. NA007" of the custom layout.
QSet<QString> documentsOnPaper(const plat::RecordingPrinterDevice& rec) {
    static const QRegularExpression heading(
        QStringLiteral("(FATTURA|NOTA DI CREDITO|NOTA CREDITO) N\\.\\s*(NA)?(\\d+)"),
        QRegularExpression::CaseInsensitiveOption);
    QSet<QString> out;
    for (const plat::RecordedDocument& d : rec.documents())
        if (d.state == plat::RecordedDocument::Ended)
            for (const QString& t : d.texts())
                for (auto it = heading.globalMatch(t); it.hasNext();) {
                    const QRegularExpressionMatch m = it.next();
                    out << docName(m.captured(1).toUpper() != "FATTURA", m.captured(3).toInt());
                }
    return out;
}

QSet<QString> documentsInRegister() {
    QSet<QString> out;
    for (const IssuedDocument& d : IssuedDocumentsOfDay(Day().DayKey))
        out << docName(d.kind == IssuedKind::CreditNote, d.number);
    return out;
}

// The documents the operator window's record of printed documents holds.
QSet<QString> documentsInOperatorRecord() {
    QSet<QString> out;
    QList<OperatorDocument> docs;
    if (const QString path = OperatorRecordPath(); plat::FileExists(path)) {
        EXPECT_TRUE(ReadOperatorRecord(path, &docs));
    }
    for (const OperatorDocument& d : docs)
        out << docName(d.Kind == DocumentKind::CreditNote,
                       DocumentNumberValue(d.Number).value_or(-1));
    return out;
}

QSet<QString> documentsInPageFiles(const QString& folder) {
    QSet<QString> out;
    for (const QString& kind : {QStringLiteral("FAT"), QStringLiteral("NAC")})
        for (const ListedDocument& d : ListDocumentPageFiles(folder, kind))
            out << docName(kind == "NAC", DocumentNumberValue(d.Number).value_or(-1));
    return out;
}

QString listed(const QSet<QString>& docs) {
    QStringList l(docs.begin(), docs.end());
    l.sort();
    return l.join(", ");
}

// The window's boxes for the command.
struct Boxes {
    bool all = true;          // "Tutte"
    bool print = false;       // "Stampa"
    bool twoPerSheet = false; // "2 x pagina"
    bool custom = false;      // "Personalizzata"
    bool custom2 = false;     // "Personalizzata 2"
    bool complete = false;    // "Completa"
};

struct WindowRun {
    const char* name;
    bool operatorWindow;
    std::function<bool()> open;
    std::function<void()> numberAll;
    std::function<void(const Boxes&)> set;
    std::function<void()> run;
    // A double click on the customer's entry of the kind's list.
    std::function<void(DocumentKind, const QString&)> printOne;
    std::function<void()> unload;
};

template <class W> WindowRun runOf(const char* name) {
    constexpr bool invoiceWindow = std::is_same_v<W, ZFatture>;
    return {name,
            !invoiceWindow,
            [] { return TheForm<W>().Form_Load(); },
            [] { TheForm<W>().MenuNumeraTutto_Click(); },
            [](const Boxes& b) {
                W& w = TheForm<W>();
                w.Tutte->setChecked(b.all);
                if constexpr (invoiceWindow) {
                    w.Stampale->setChecked(b.print);
                    w.Paginax2->setChecked(b.twoPerSheet);
                    w.Personalizzata->setChecked(b.custom);
                    w.Check1->setChecked(b.custom2);
                    w.Completa->setChecked(b.complete);
                }
            },
            [] { TheForm<W>().Command3_Click(); },
            [](DocumentKind kind, const QString& code) {
                W& w = TheForm<W>();
                const bool invoice = kind == DocumentKind::Invoice;
                if constexpr (invoiceWindow) w.Stampale->setChecked(true);
                invoice ? w.ShowInvoiceMode() : w.ShowCreditNoteMode();
                QListWidget* list = invoice ? w.MList2 : w.ListNA;
                list->setCurrentRow(
                    EntryOfCustomer(invoice ? w.InvoiceEntries : w.CreditNoteEntries, code) - 1);
                invoice ? w.MList2_DblClick() : w.ListNA_DblClick();
            },
            [] { UnloadForm<W>(); }};
}

const WindowRun kWindows[] = {runOf<ZFatture>("invoice window"),
                              runOf<ZFattureQUBEX>("operator window")};

class WindowPrint : public ::testing::Test {
protected:
    InvoiceDay fx;
    plat::RecordingPrinterDevice* rec = &plat::UseRecordingPrinter();

    void SetUp() override {
        // The operator window writes its record of the documents beside them.
        StartVals().QuorReportFolder = fx.app.file("_ReportQuor");
        Settings().QuorReport = kTrue;
    }
    void TearDown() override {
        for (const WindowRun& w : kWindows)
            w.unload();
    }

    // The day on disk before any print: two invoices and one credit note
    // (-9,87), and the rows `more`; nothing issued, no page file.
    void freshDay(const QList<SaleRow>& more = {}) {
        for (const WindowRun& w : kWindows)
            w.unload();
        QDir(fx.app.file("2024_fat")).removeRecursively();
        QFile::remove(IssuedDocumentsFilePath());
        ForgetIssuedDocumentsRegister();
        Data().DayBookTable = DayBookOf({
            {"0001", "Bar Marino", "00123", "Spigola", "37.2", "1,5", "12", "10", "2", "L2", "D1"},
            {"0002", "Trattoria Lido", "00205", "Gamberi", "37.1", "1", "30", "22", "1", "L3",
             "D2"},
            {"0003", "Zeta Pesca", "00300", "Orata", "37.2", "1", "-9,87", "10", "1", "L1"},
        });
        for (const SaleRow& row : more)
            Data().DayBookTable.appendRow(DayRow(row));
        DayBookRowCount() = Data().DayBookTable.rowCount();
        ASSERT_TRUE(SaveDayBook());
        Numbers() = LastNumbers{0, 0, 6, 40};
        ASSERT_TRUE(SaveLastNumbers());
        rec->clear();
        DialogScript::clear();
    }

    // The documents on paper, which the register, and the operator
    // window's record of printed documents, hold and no others.
    QSet<QString> expectRecordedAsOnPaper(const WindowRun& w) const {
        const QSet<QString> paper = documentsOnPaper(*rec);
        EXPECT_EQ(documentsInRegister(), paper)
            << "recorded: " << listed(documentsInRegister()).toStdString()
            << "; on paper: " << listed(paper).toStdString();
        if (w.operatorWindow) {
            EXPECT_EQ(documentsInOperatorRecord(), paper)
                << listed(documentsInOperatorRecord()).toStdString();
        }
        return paper;
    }
    // The run once more, the printer taking all: every document reaches
    // paper under the number its rows kept, and all was done.
    void expectAllDoneWhenRunAgain(const WindowRun& w, const QSet<QString>& all) {
        rec->clear();
        DialogScript::clear();
        DialogScript::answer(plat::vbOK); // the question
        DialogScript::answer(plat::vbOK); // the last word
        w.run();
        EXPECT_EQ(DialogScript::messages().last(), "quanto richiesto è stato fatto....")
            << DialogScript::messages().join("\n|").toStdString();
        EXPECT_EQ(documentsOnPaper(*rec), all);
        EXPECT_EQ(expectRecordedAsOnPaper(w), all);
    }
};

TEST_F(WindowPrint, EveryDocumentTheRunListsIsOnPaperAndOnlyThoseAreRecorded) {
    const QSet<QString> all = {"FAT 41", "FAT 42", "NAC 7"};
    struct Case {
        const char* what;
        Boxes boxes;
        bool invoiceWindowOnly;
        // What the run does: refuses (nothing recorded), prints every
        // document, or writes them to page files only.
        enum { Refused, Paper, PagesOnly } outcome;
    };
    const Case cases[] = {
        {"one document at a time", {.all = false}, false, Case::Refused},
        {"one document at a time, Stampa", {.all = false, .print = true}, true, Case::Refused},
        {"Tutte", {}, false, Case::PagesOnly},
        {"Tutte, Stampa", {.print = true}, true, Case::Paper},
        {"Tutte, Stampa, 2 x pagina", {.print = true, .twoPerSheet = true}, true, Case::Paper},
        {"Tutte, 2 x pagina", {.twoPerSheet = true}, true, Case::PagesOnly},
        {"Tutte, Personalizzata", {.custom = true}, true, Case::Paper},
        {"Tutte, Stampa, Personalizzata", {.print = true, .custom = true}, true, Case::Paper},
        {"Tutte, Stampa, 2 x pagina, Personalizzata",
         {.print = true, .twoPerSheet = true, .custom = true},
         true,
         Case::Paper},
        {"Tutte, Personalizzata 2", {.custom2 = true}, true, Case::Paper},
        {"Tutte, Stampa, Personalizzata 2", {.print = true, .custom2 = true}, true, Case::Paper},
        {"Tutte, Personalizzata, Completa", {.custom = true, .complete = true}, true, Case::Paper},
        {"Tutte, Stampa, Personalizzata 2, Completa",
         {.print = true, .custom2 = true, .complete = true},
         true,
         Case::Paper},
        {"Tutte, Completa alone", {.complete = true}, true, Case::Refused},
        {"Tutte, Stampa, Completa alone", {.print = true, .complete = true}, true, Case::Refused},
    };
    for (const WindowRun& w : kWindows) {
        for (const Case& c : cases) {
            if (c.invoiceWindowOnly && w.operatorWindow) continue;
            SCOPED_TRACE(std::string(w.name) + ": " + c.what);
            freshDay();
            ASSERT_TRUE(w.open());
            DialogScript::input("41");
            DialogScript::input("7");
            w.numberAll();
            ASSERT_EQ(DialogScript::pending(), 0)
                << DialogScript::messages().join("\n").toStdString();
            DialogScript::clear();
            w.set(c.boxes);
            // The operator window prints every batch on paper.
            const auto outcome =
                w.operatorWindow && c.outcome == Case::PagesOnly ? Case::Paper : c.outcome;
            if (outcome != Case::Refused) DialogScript::answer(plat::vbOK); // the question
            DialogScript::answer(plat::vbOK);                               // the last word
            w.run();
            const QStringList m = DialogScript::messages();
            EXPECT_EQ(DialogScript::pending(), 0) << m.join("\n").toStdString();
            const QSet<QString> paper = documentsOnPaper(*rec);
            const QSet<QString> recorded = documentsInRegister();
            if (outcome == Case::Refused) {
                EXPECT_EQ(m.size(), 1) << m.join("\n").toStdString();
                EXPECT_TRUE(recorded.isEmpty()) << listed(recorded).toStdString();
                EXPECT_TRUE(paper.isEmpty()) << listed(paper).toStdString();
                continue;
            }
            if (m.size() != 2) {
                ADD_FAILURE() << m.join("\n").toStdString();
                continue;
            }
            EXPECT_TRUE(m[0].contains("NA007 Zeta Pesca (00300)")) << m[0].toStdString();
            // The question says what the run does: print, or write to disk.
            EXPECT_EQ(m[0].contains("Stampa "), outcome == Case::Paper) << m[0].toStdString();
            EXPECT_EQ(m[0].contains("Salva su disco"), outcome == Case::PagesOnly)
                << m[0].toStdString();
            EXPECT_EQ(m[1], "quanto richiesto è stato fatto....");
            EXPECT_EQ(recorded, all) << listed(recorded).toStdString();
            if (outcome == Case::Paper) {
                EXPECT_EQ(paper, recorded) << "on paper: " << listed(paper).toStdString()
                                           << "; recorded: " << listed(recorded).toStdString();
            } else {
                EXPECT_TRUE(paper.isEmpty()) << listed(paper).toStdString();
            }
            if (!w.operatorWindow && !c.boxes.custom && !c.boxes.custom2) {
                EXPECT_EQ(documentsInPageFiles(fx.folder()), recorded);
            }
            EXPECT_EQ(Numbers().LastCreditNoteNumber, 7);
        }
    }
}

// A document the printer does not take is named and not recorded as
// issued: the register holds exactly the documents on paper, and the run
// does not say that all was done. Printed again, every document reaches
// paper under the number its rows kept.
TEST_F(WindowPrint, ADocumentThePrinterDoesNotTakeIsNotRecorded) {
    const QSet<QString> all = {"FAT 41", "FAT 42", "NAC 7"};
    const struct {
        const char* what;
        Boxes boxes;
        int printedBeforeFailing; // -1: every document fails as it ends
    } cases[] = {
        {"Tutte, Stampa: the printer refuses after one document", {.print = true}, 1},
        {"Tutte, Stampa: every document fails", {.print = true}, -1},
        {"Tutte, Personalizzata: the printer refuses after two documents", {.custom = true}, 2},
        {"Tutte, Personalizzata 2: every document fails", {.custom2 = true}, -1},
    };
    const WindowRun& w = kWindows[0];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshDay();
        ASSERT_TRUE(w.open());
        DialogScript::input("41");
        DialogScript::input("7");
        w.numberAll();
        w.set(c.boxes);
        DialogScript::clear();
        for (int k = 0; k < 4; ++k)
            DialogScript::answer(plat::vbOK); // the question, the failure, the last word
        rec->setRefuseAfterEnded(c.printedBeforeFailing);
        rec->setFailAtEnd(c.printedBeforeFailing < 0);
        w.run();
        rec->setRefuseAfterEnded(-1);
        rec->setFailAtEnd(false);
        const QStringList m = DialogScript::messages();
        EXPECT_TRUE(m.last().startsWith("Non tutto è stato fatto")) << m.join("\n|").toStdString();
        const QSet<QString> paper = expectRecordedAsOnPaper(w);
        EXPECT_EQ(paper.size(), std::max(0, c.printedBeforeFailing)) << listed(paper).toStdString();
        expectAllDoneWhenRunAgain(w, all);
    }
}

// A document the printer refuses, wherever it stands in the run (the
// credit notes print first, then the invoices), is named, and the register
// holds under its number what it held before: nothing, on a day with
// nothing issued. The run does not say that all was done. Both windows
// alike: the operator window on its own paper (and its record of printed
// documents leaves it out too), the invoice window in its custom layout.
// With "2 x pagina" a sheet the printer refuses is named with the documents
// it held (the invoices' first pages, then the credit notes'), and none of
// them is recorded. Printed again, every document reaches paper under the
// number its rows kept, and now all was done.
TEST_F(WindowPrint, ARefusedDocumentOrSheetAnywhereInTheRunIsNamedAndNotRecorded) {
    const struct {
        const char* what;
        bool sheets;        // the invoice window's "Stampa" with "2 x pagina"
        QList<int> refused; // the documents (or sheets) refused, by their place in the run
    } cases[] = {
        {"the first credit note, first of the run", false, {1}},
        {"the second credit note", false, {2}},
        {"the first invoice, in the middle of the run", false, {3}},
        {"the last invoice", false, {4}},
        {"the first credit note and the last invoice", false, {1, 4}},
        {"every document", false, {1, 2, 3, 4}},
        {"2 x pagina: the invoices' sheet, first of the run", true, {1}},
        {"2 x pagina: the credit notes' sheet, last of the run", true, {2}},
        {"2 x pagina: every sheet", true, {1, 2}},
    };
    // "NA007" -> "NAC 7", "00041" -> "FAT 41".
    auto named = [](const QString& number) {
        const bool creditNote = number.startsWith("NA");
        return docName(creditNote, number.mid(creditNote ? 2 : 0).toInt());
    };
    const QSet<QString> all = {"NAC 7", "NAC 8", "FAT 41", "FAT 42"};
    for (const WindowRun& w : kWindows) {
        for (const auto& c : cases) {
            if (c.sheets && w.operatorWindow) continue;
            SCOPED_TRACE(std::string(w.name) + ": " + c.what);
            // A second credit note, for Bar Marino.
            freshDay(
                {{"0004", "Bar Marino", "00123", "Spigola", "37.2", "1", "-5", "10", "1", "L2"}});
            ASSERT_TRUE(w.open());
            DialogScript::input("41");
            DialogScript::input("7");
            w.numberAll();
            w.set(w.operatorWindow ? Boxes{}
                  : c.sheets       ? Boxes{.print = true, .twoPerSheet = true}
                                   : Boxes{.custom = true});
            DialogScript::clear();
            for (int k = 0; k < 4; ++k)
                DialogScript::answer(plat::vbOK); // the question, the failure, the last word
            // Each document, or each sheet, is a step of the run: the
            // printer refuses the ones of the case.
            int place = 0;
            QStringList refused; // the numbers of the documents refused
            plat::AtomicBatch::SetStepHook([&](const QString& step) {
                QStringList numbers;
                if (step.startsWith("stampa "))
                    numbers << step.mid(7);
                else if (step.startsWith("foglio "))
                    for (const QString& page : step.mid(7).split(" + "))
                        numbers << ParsePageFileName(page).Number;
                else
                    return;
                const bool refuse = c.refused.contains(++place);
                if (refuse) refused << numbers;
                rec->setRefuseDocuments(refuse);
            });
            w.run();
            plat::AtomicBatch::SetStepHook({});
            rec->setRefuseDocuments(false);
            ASSERT_EQ(place, c.sheets ? 2 : 4);
            const QStringList m = DialogScript::messages();
            const QString told = m.join("\n|");
            EXPECT_TRUE(m.last().startsWith("Non tutto è stato fatto")) << told.toStdString();
            QSet<QString> expected = all;
            for (const QString& number : refused) {
                EXPECT_TRUE(told.contains(" " + number + " del cliente "))
                    << number.toStdString() << " not named: " << told.toStdString();
                expected.remove(named(number));
            }
            EXPECT_EQ(refused.size(), all.size() - expected.size());
            const QSet<QString> paper = expectRecordedAsOnPaper(w);
            EXPECT_EQ(paper, expected) << listed(paper).toStdString();
            expectAllDoneWhenRunAgain(w, all);
            EXPECT_EQ(Numbers().LastInvoiceNumber, 42);
            EXPECT_EQ(Numbers().LastCreditNoteNumber, 8);
        }
    }
}

// A double click on a document the print would refuse (no number, a
// customer the registry no longer has) tells why and asks nothing: no
// "OK per stampare ..." before a refusal.
TEST_F(WindowPrint, APrintThatWillBeRefusedAsksNothing) {
    const struct {
        const char* what;
        DocumentKind kind;
        const char* code;
        bool numbered;
        bool unknownCustomer;
        const char* told;
    } cases[] = {
        {"invoice without a number", DocumentKind::Invoice, "00123", false, false,
         "Mancano numeri di fattura"},
        {"credit note without a number", DocumentKind::CreditNote, "00300", false, false,
         "Manca il numero di nota di accredito"},
        {"invoice of a customer no longer in the registry", DocumentKind::Invoice, "00205", true,
         true, "Il cliente 00205 non è stato trovato..."},
    };
    for (const WindowRun& w : kWindows) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(w.name) + ": " + c.what);
            freshDay();
            ASSERT_TRUE(w.open());
            if (c.numbered) {
                DialogScript::input("41");
                DialogScript::input("7");
                w.numberAll();
            }
            if (c.unknownCustomer)
                for (int r = 1; r <= Data().Customers.rowCount(); ++r)
                    if (Data().Customers(CustomerField::Code, r) == c.code)
                        Data().Customers(CustomerField::Code, r) = "00399";
            DialogScript::clear();
            DialogScript::answer(plat::vbOK); // the refusal
            w.printOne(c.kind, c.code);
            const QStringList m = DialogScript::messages();
            EXPECT_EQ(DialogScript::pending(), 0);
            EXPECT_EQ(m.size(), 1) << m.join("\n|").toStdString();
            EXPECT_TRUE(m.value(0).startsWith(c.told)) << m.value(0).toStdString();
            EXPECT_TRUE(documentsOnPaper(*rec).isEmpty());
            EXPECT_TRUE(documentsInRegister().isEmpty());
            fx.setUp(); // the registry as it was
        }
    }
}

} // namespace
