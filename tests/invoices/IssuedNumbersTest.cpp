// A number reaches paper or a page file only once the day file and the
// stored last numbers hold it. Every print path of both invoice windows is
// stopped, as a kill would stop it, at each of its steps (the print of each
// document included); the program then starts again on what the disk holds,
// opens the window and prints again. Paper, page files, report, day file and
// counter must then agree, and no number may stand for two documents.
// Also: issued documents are not renumbered or annulled without a question,
// and the counter is settled with the day on opening.

#include "core/Form.h"
#include "core/LastNumbers.h"
#include "core/Numbering.h"
#include "InvoiceFixture.h"
#include "invoices/InvoiceWindowFlows.h"
#include "invoices/OperatorRecord.h"
#include "invoices/PageFiles.h"
#include "invoices/ZFatture.h"
#include "invoices/ZFattureQUBEX.h"
#include "platform/AtomicBatch.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/PrinterRecording.h"
#include "platform/Printers.h"
#include "platform/TextFile.h"
#include "store/DayBook.h"
#include "store/IssuedDocuments.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>

#include <gtest/gtest.h>

#include <functional>

namespace {

using plat::DialogScript;

struct Killed {};

const QMap<QString, QString> kCodeOfName = {
    {"Bar Marino", "00123"}, {"Trattoria Lido", "00205"}, {"Zeta Pesca", "00300"}};

// "FAT 00123" / "NAC 00300" keys.
QString keyOf(bool creditNote, const QString& code) {
    return (creditNote ? QStringLiteral("NAC ") : QStringLiteral("FAT ")) + code;
}

// One print path of one window.
struct PrintPath {
    const char* name;
    bool operatorWindow;
    // Sets the window up for the path (after the lists are numbered).
    std::function<void()> prepare;
    // Runs the print (its confirmation answered).
    std::function<void()> run;
    bool pageFiles;  // the path writes page files
    bool wholeLists; // every document of both lists (else: the first invoice)
};

template <class W> W& window() {
    return TheForm<W>();
}

// The list row (from 0) of the customer's entry.
int rowOf(const TextTable& entries, const QString& code) {
    for (int r = 1; r <= EntryCount(entries); ++r)
        if (entries(EntryField::Code, r).trimmed() == code) return r - 1;
    return -1;
}

// The number field 21 of the customer's invoice rows holds.
QString invoiceMark(const QString& code) {
    const TextTable& t = Data().DayBookTable;
    for (int r = 1; r <= t.rowCount(); ++r)
        if (t(DayField::CustomerCode, r) == code && !t(DayField::Price, r).startsWith('-'))
            return t(DayField::InvoiceNumber, r);
    return "?";
}

const PrintPath kPaths[] = {
    {"invoice window, page files", false, [] { window<ZFatture>().Tutte->setChecked(true); },
     [] { window<ZFatture>().Command3_Click(); }, true, true},
    {"invoice window, graphic batch", false,
     [] {
         window<ZFatture>().Personalizzata->setChecked(true);
         window<ZFatture>().Tutte->setChecked(true);
     },
     [] { window<ZFatture>().Command3_Click(); }, false, true},
    {"invoice window, one graphic print", false,
     [] {
         ZFatture& w = window<ZFatture>();
         w.Personalizzata->setChecked(true);
         w.Stampale->setChecked(true);
         w.ShowInvoiceMode();
         w.MList2->setCurrentRow(rowOf(w.InvoiceEntries, "00123"));
     },
     [] { window<ZFatture>().MList2_DblClick(); }, false, false},
    {"operator window, batch", true, [] { window<ZFattureQUBEX>().Tutte->setChecked(true); },
     [] { window<ZFattureQUBEX>().Command3_Click(); }, false, true},
    {"operator window, one print", true,
     [] {
         ZFattureQUBEX& w = window<ZFattureQUBEX>();
         w.ShowInvoiceMode();
         w.MList2->setCurrentRow(rowOf(w.InvoiceEntries, "00123"));
     },
     [] { window<ZFattureQUBEX>().MList2_DblClick(); }, false, false},
};

class IssuedNumbers : public ::testing::Test {
protected:
    InvoiceDay fx;
    plat::RecordingPrinterDevice* rec = &plat::UseRecordingPrinter();
    // (key, number) of every document that reached paper, over all runs.
    QList<QPair<QString, QString>> paper;

    void TearDown() override {
        plat::AtomicBatch::SetStepHook({});
        UnloadForm<ZFatture>();
        UnloadForm<ZFattureQUBEX>();
    }

    // The day on disk before any print: two invoices and one credit note.
    void freshDay() {
        QDir(fx.app.file("2024_fat")).removeRecursively();
        Data().DayBookTable = DayBookOf({
            {"0001", "Zeta Pesca", "00300", "Orata", "37.2", "2", "10", "10", "1", "L1", "D3"},
            {"0002", "Bar Marino", "00123", "Spigola", "37.2", "1", "12", "10", "2", "L2", "D1"},
            {"0003", "Bar Marino", "00123", "Spigola", "37.2", "1", "-12", "10", "1", "L2"},
        });
        DayBookRowCount() = 3;
        ASSERT_TRUE(SaveDayBook());
        Numbers() = LastNumbers{0, 0, 6, 40};
        ASSERT_TRUE(SaveLastNumbers());
        // Nothing issued yet: the register goes with the rest of the day.
        QFile::remove(IssuedDocumentsFilePath());
        ForgetIssuedDocumentsRegister();
        rec->clear();
        paper.clear();
    }

    // Opens the path's window, numbers what is not numbered from the stored
    // last numbers + 1, and runs the path.
    void openAndPrint(const PrintPath& p) {
        DialogScript::clear();
        if (p.operatorWindow) {
            ASSERT_TRUE(window<ZFattureQUBEX>().Form_Load());
        } else {
            ASSERT_TRUE(window<ZFatture>().Form_Load());
        }
        TextTable& invoices = p.operatorWindow ? window<ZFattureQUBEX>().InvoiceEntries
                                               : window<ZFatture>().InvoiceEntries;
        TextTable& notes = p.operatorWindow ? window<ZFattureQUBEX>().CreditNoteEntries
                                            : window<ZFatture>().CreditNoteEntries;
        // A single print numbers only what it prints; the others stay as
        // they are (numbering them anew would ask about the printed one).
        const bool numbered =
            !invoices(EntryField::Number, rowOf(invoices, "00123") + 1).trimmed().isEmpty();
        if (!(numbered && !p.wholeLists) && FirstUnnumberedEntry(invoices) > 0) {
            DialogScript::input(QString::number(Numbers().LastInvoiceNumber + 1));
            p.operatorWindow ? window<ZFattureQUBEX>().MenuNumAuto_Click()
                             : window<ZFatture>().MenuNumAuto_Click();
        }
        if (!(numbered && !p.wholeLists) && FirstUnnumberedEntry(notes) > 0) {
            DialogScript::input(QString::number(Numbers().LastCreditNoteNumber + 1));
            p.operatorWindow ? window<ZFattureQUBEX>().MenuAutoNA_Click()
                             : window<ZFatture>().MenuAutoNA_Click();
        }
        ASSERT_EQ(DialogScript::pending(), 0);
        p.prepare();
        DialogScript::answer(plat::vbOK); // the confirmation
        p.run();
    }

    // What reached paper since the last look.
    void collectPaper() {
        for (const plat::RecordedDocument& d : rec->documents()) {
            const QStringList texts = d.texts();
            QString heading, code;
            for (const QString& t : texts) {
                const QString upper = t.toUpper();
                if (heading.isEmpty() &&
                    (upper.startsWith("FATTURA N.") || upper.startsWith("NOTA DI CREDITO N.") ||
                     upper.startsWith("NOTA CREDITO N.")))
                    heading = upper;
                // The code where the layout prints it, else the name.
                for (auto it = kCodeOfName.begin(); it != kCodeOfName.end(); ++it)
                    if (code.isEmpty() && (t == it.value() || t == it.key())) code = it.value();
            }
            if (heading.isEmpty()) continue; // a sheet of page files
            EXPECT_FALSE(code.isEmpty()) << texts.join('|').toStdString();
            const bool note = heading.startsWith("NOTA");
            paper.append({keyOf(note, code), heading.mid(heading.indexOf("N.") + 2).trimmed()});
        }
        rec->clear();
    }

    // A kill: the window goes without closing, and what was only in memory
    // is lost; the program starts again on the disk.
    void killAndRestart() {
        plat::AtomicBatch::SetStepHook({});
        collectPaper();
        UnloadForm<ZFatture>();
        UnloadForm<ZFattureQUBEX>();
        DialogScript::clear();
        fx.restart();
        rec = &plat::UseRecordingPrinter();
        LoadLastNumbers();
        ASSERT_TRUE(LoadDayBook());
    }

    QMap<QString, QString> dayFileNumbers() const {
        QStringList lines;
        EXPECT_TRUE(plat::ReadLines(Day().DayFilePath, &lines));
        QMap<QString, QString> out;
        for (const QString& line : lines) {
            const QStringList f = ParseDayBookLine(line);
            out[keyOf(f[DayField::Price - 1].startsWith('-'), f[DayField::CustomerCode - 1])] =
                f[DayField::InvoiceNumber - 1];
        }
        return out;
    }

    // After a kill, a restart and a second print: everything agrees.
    void expectAgreement(const PrintPath& p) {
        const QMap<QString, QString> day = dayFileNumbers();
        const QStringList printedKeys = p.wholeLists
                                            ? QStringList{"FAT 00123", "FAT 00300", "NAC 00123"}
                                            : QStringList{"FAT 00123"};
        // Each number stands for one document, on paper and on disk.
        QMap<QString, QString> owner;
        auto own = [&](const QString& key, const QString& number) {
            const QString n = (key.startsWith("FAT") ? "F" : "N") +
                              QString::number(DocumentNumberValue(number).value_or(-1));
            if (owner.contains(n)) {
                EXPECT_EQ(owner[n], key) << "number " << n.toStdString() << " given twice";
            }
            owner[n] = key;
        };
        QMap<QString, QString> lastOnPaper;
        for (const auto& [key, number] : paper) {
            own(key, number);
            lastOnPaper[key] = number;
        }
        QMap<QString, QString> pages;
        for (const QString& kind : {QStringLiteral("FAT"), QStringLiteral("NAC")})
            for (const ListedDocument& d : ListDocumentPageFiles(fx.folder(), kind)) {
                const QString key = kind + " " + d.Code;
                EXPECT_FALSE(pages.contains(key)) << key.toStdString() << " has two documents";
                pages[key] = d.Number;
                own(key, d.Number);
            }
        for (const QString& key : printedKeys) {
            SCOPED_TRACE(key.toStdString());
            ASSERT_FALSE(day.value(key).isEmpty());
            if (p.pageFiles) {
                EXPECT_EQ(pages.value(key), day.value(key));
            } else {
                EXPECT_EQ(lastOnPaper.value(key), day.value(key));
            }
        }
        // The counter on disk is not behind any number given.
        Numbers() = {};
        LoadLastNumbers();
        for (auto it = owner.begin(); it != owner.end(); ++it)
            EXPECT_LE(it.key().mid(1).toInt(), it.key().startsWith('F')
                                                   ? Numbers().LastInvoiceNumber
                                                   : Numbers().LastCreditNoteNumber);
        // The report lists each issued document once, with its number.
        const QString report =
            QString::fromLatin1(fx.app.read("2024_fat/Report/20240115_00077_RepFat.txt"));
        for (const QString& key : printedKeys) {
            const QString line = (key.startsWith("FAT") ? "Fat n." : "Nac n.") + day.value(key) +
                                 " a: " + key.mid(4);
            EXPECT_EQ(report.count(line), 1) << line.toStdString() << "\n" << report.toStdString();
        }
        EXPECT_EQ(report.count("Fat n."), printedKeys.filter("FAT").size()) << report.toStdString();
        EXPECT_EQ(report.count("Nac n."), printedKeys.filter("NAC").size()) << report.toStdString();
    }
};

TEST_F(IssuedNumbers, AKillAtAnyStepOfAnyPrintPathThenAReprintAgree) {
    for (const PrintPath& p : kPaths) {
        SCOPED_TRACE(p.name);
        // The steps of the path, counted on a run that goes through.
        freshDay();
        int steps = 0;
        plat::AtomicBatch::SetStepHook([&](const QString&) { ++steps; });
        openAndPrint(p);
        plat::AtomicBatch::SetStepHook({});
        killAndRestart();
        ASSERT_GT(steps, 3);

        for (int kill = 0; kill <= steps; ++kill) {
            SCOPED_TRACE(kill);
            freshDay();
            int step = 0;
            plat::AtomicBatch::SetStepHook([&](const QString&) {
                if (step++ == kill) throw Killed{};
            });
            try {
                openAndPrint(p);
            } catch (const Killed&) {
            }
            killAndRestart();
            openAndPrint(p);
            killAndRestart();
            expectAgreement(p);
        }
    }
}

class IssuedDocumentQuestions : public IssuedNumbers {
protected:
    // The invoice window on a day whose batch wrote 41-42 and NA007.
    ZFatture& printedDay() {
        freshDay();
        openAndPrint(kPaths[0]);
        killAndRestart();
        DialogScript::clear();
        ZFatture& w = window<ZFatture>();
        EXPECT_TRUE(w.Form_Load());
        return w;
    }
    QStringList pageFiles() const { return plat::ListFolder(fx.folder(), "*.txt"); }
};

TEST_F(IssuedDocumentQuestions, RenumberingAnnullingOrCorrectingAnIssuedDocumentAsksFirst) {
    struct Case {
        const char* what;
        std::function<void(ZFatture&)> act;
        int answer;
        const char* firstInvoiceAfter; // "" when unchanged is expected
        bool leavesGap = false;        // the typed first number is past the next
    };
    const Case cases[] = {
        {"numbering again, Cancel",
         [](ZFatture& w) {
             DialogScript::input("50");
             w.MenuNumAuto_Click();
         },
         plat::vbCancel, "00041", true},
        {"numbering again, OK",
         [](ZFatture& w) {
             DialogScript::input("50");
             w.MenuNumAuto_Click();
         },
         plat::vbOK, "00050", true},
        {"annulling, Cancel", [](ZFatture& w) { w.MenuZepa2_Click(); }, plat::vbCancel, "00041"},
        {"annulling, OK", [](ZFatture& w) { w.MenuZepa2_Click(); }, plat::vbOK, ""},
        {"a correction, Cancel",
         [](ZFatture& w) {
             w.ShowInvoiceMode();
             w.MList2->setCurrentRow(0);
             w.Text1[3]->setText("60");
             w.ModificaFAT_Click();
         },
         plat::vbCancel, "00041", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZFatture& w = printedDay();
        const QStringList pagesBefore = pageFiles();
        const QByteArray dayBefore = fx.app.read("2024/20240115.txt");
        ASSERT_EQ(w.InvoiceEntries(EntryField::Number, 1), "00041");
        if (c.leavesGap) DialogScript::answer(plat::vbOK); // "lascia vuoti i numeri 43–..."
        DialogScript::answer(c.answer);
        c.act(w);
        ASSERT_GE(DialogScript::log().size(), 1);
        const QString asked = DialogScript::messages().last();
        EXPECT_TRUE(asked.startsWith("Alcuni documenti sono già stati stampati"))
            << asked.toStdString();
        // The document named with its customer's name and its day.
        EXPECT_TRUE(asked.contains("fattura 00041 del cliente 00123 (Bar Marino) del 15/01/2024"))
            << asked.toStdString();
        EXPECT_EQ(w.InvoiceEntries(EntryField::Number, 1), c.firstInvoiceAfter);
        if (c.answer == plat::vbCancel) {
            EXPECT_EQ(fx.app.read("2024/20240115.txt"), dayBefore);
            EXPECT_EQ(invoiceMark("00123"), "00041");
        }
        // Nothing removes the pages of an issued document on the way.
        EXPECT_EQ(pageFiles(), pagesBefore);
        EXPECT_EQ(DialogScript::pending(), 0);
        UnloadForm<ZFatture>();
    }
}

TEST_F(IssuedDocumentQuestions, NumbersPastTheFieldAreRefusedNeverClamped) {
    freshDay();
    ZFatture& w = window<ZFatture>();
    ASSERT_TRUE(w.Form_Load());
    // Each refusal names the documents and customers it concerns, and
    // says that nothing changed.
    DialogScript::input("99999"); // two invoices: 99999 and 100000
    w.MenuNumAuto_Click();
    EXPECT_EQ(DialogScript::messages().last(),
              "Con il primo numero 99999 l'ultimo numero di fattura sarebbe 100000, oltre il "
              "massimo 99999.\r\nI numeri andrebbero a: la fattura 99999 del 15/01/2024 di Bar "
              "Marino (00123), la fattura 100000 del 15/01/2024 di Zeta Pesca (00300)\r\nLa "
              "numerazione non è stata cambiata.");
    EXPECT_EQ(w.InvoiceEntries(EntryField::Number, 1), "");
    DialogScript::input("41");
    w.MenuNumAuto_Click();
    w.ShowInvoiceMode();
    w.MList2->setCurrentRow(0);
    w.Text1[3]->setText("123456");
    w.ModificaFAT_Click();
    EXPECT_EQ(DialogScript::messages().last(),
              "Il numero 123456 supera il massimo 99999.\r\nLa correzione non è stata fatta.\r\n"
              "Resta com'era: la fattura 00041 del 15/01/2024 di Bar Marino (00123).");
    EXPECT_EQ(w.InvoiceEntries(EntryField::Number, 1), "00041");
}

TEST_F(IssuedNumbers, OpeningWritesNothing) {
    struct Case {
        const char* what;
        const char* pageFile; // left in the day's folder; "" for none
        const char* mark;     // field 21 of the invoice rows of 00123
        const char* record;   // a line of the operator record; "" for none
        qint32 invoicesAfter;
        qint32 notesAfter;
    };
    // Stored: invoices 40, credit notes 6. The counters follow the
    // documents at the commands that give or save them (the day's save
    // carries its mark); opening the window changes no byte and says
    // nothing, whatever the day's folder holds.
    const Case cases[] = {
        {"all agree", "00123_FAT_00040_20240115_00077_1320_11.txt", "00040", "", 40, 6},
        {"a page file above the counter", "00123_FAT_00047_20240115_00077_1320_11.txt", "", "", 40,
         6},
        {"a credit note's page above", "00123_NAC_NA009_20240115_00077_-1320_11.txt", "", "", 40,
         6},
        {"a day mark above the counter", "", "00044", "", 44, 6},
        {"an operator record above", "", "", "FAT;00300;00052;1100", 40, 6},
        {"below the counter", "00123_FAT_00012_20240115_00077_1320_11.txt", "00011", "", 40, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshDay();
        if (*c.pageFile) fx.app.write(QStringLiteral("2024_fat/20240115/") + c.pageFile, "x");
        if (*c.record)
            fx.app.write("2024_fat/20240115/Operatore/20240115_00077_Documenti.txt",
                         QByteArray(c.record) + "\r\n");
        Data().DayBookTable(DayField::InvoiceNumber, 2) = c.mark;
        ASSERT_TRUE(SaveDayBook());
        killAndRestart();
        const QByteArray counters = fx.app.read("_2020_ncv.txt");
        DialogScript::clear();
        ASSERT_TRUE(window<ZFatture>().Form_Load());
        EXPECT_EQ(Numbers().LastInvoiceNumber, c.invoicesAfter);
        EXPECT_EQ(Numbers().LastCreditNoteNumber, c.notesAfter);
        EXPECT_TRUE(DialogScript::messages().filter("L'ultimo numero di").isEmpty());
        EXPECT_EQ(fx.app.read("_2020_ncv.txt"), counters);
        UnloadForm<ZFatture>();
    }
}

} // namespace

// The day's market export made before a document this run issued is out of
// date; made after it, it is not.
TEST(MarketExport, OutOfDateOnlyWhenOlderThanTheLastDocumentIssued) {
    InvoiceDay fx;
    fx.restart(); // nothing issued in this run yet
    QDir().mkpath(fx.app.file("xBanca"));
    const QString file = fx.app.file("xBanca/20240115.txt");
    ASSERT_TRUE(plat::WriteBytes(file, "export\r\n", nullptr));
    const TextTable invoices = BuildDocumentEntries(DayBookOf({}), DocumentKind::Invoice);
    const TextTable creditNotes = BuildDocumentEntries(DayBookOf({}), DocumentKind::CreditNote);
    EXPECT_FALSE(MarketExportPredatesDocuments(invoices, creditNotes)) << "nothing issued";
    NoteIssuedDocument(DocumentKind::Invoice, "00123", "00041");
    const QDateTime issued = QDateTime::currentDateTime();
    struct Case {
        qint64 seconds; // the file's time against the issue
        bool outOfDate;
    };
    for (const Case c : {Case{-3600, true}, Case{-2, true}, Case{2, false}, Case{3600, false}}) {
        SCOPED_TRACE(c.seconds);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(issued.addSecs(c.seconds), QFileDevice::FileModificationTime));
        f.close();
        EXPECT_EQ(MarketExportPredatesDocuments(invoices, creditNotes), c.outOfDate);
    }
}
