#include "TestSupport.h"

#include "core/Globals.h"
#include "core/LastNumbers.h"
#include "core/Numbering.h"
#include "core/Numbers.h"
#include "platform/AtomicBatch.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "store/DayBook.h"
#include "store/IssuedDocuments.h"
#include "store/RecordFields.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <stdexcept>

using plat::DialogScript;

namespace {

QStringList sale(const char* number, const char* customer, const char* species, const char* weight,
                 const char* price) {
    QStringList row(DayField::Count);
    row[DayField::RowNumber - 1] = QString::fromUtf8(number);
    row[DayField::Supplier - 1] = QStringLiteral("Pescheria Adriatica");
    row[DayField::CustomerName - 1] = QStringLiteral("Trattoria al Porto");
    row[DayField::CustomerCode - 1] = QString::fromUtf8(customer);
    row[DayField::Species - 1] = QString::fromUtf8(species);
    row[DayField::Weight - 1] = QString::fromUtf8(weight);
    row[DayField::Price - 1] = QString::fromUtf8(price);
    row[DayField::VatRate - 1] = QStringLiteral("10");
    row[DayField::Packages - 1] = QStringLiteral("2");
    row[DayField::Lot - 1] = QStringLiteral("L1");
    return row;
}

TextTable tableOf(const QList<QStringList>& rows) {
    TextTable t(DayField::Count, 0);
    for (const QStringList& r : rows)
        t.appendRow(r);
    return t;
}

class IssuedDocumentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Day().DayKey = "20241213";
        Day().YearFolder = dir.file("2024");
        Day().DayFilePath = dir.file("2024/20241213.txt");
        QDir().mkpath(Day().YearFolder);
        Paths().LastNumbersFilePath = dir.file("_2020_ncv.txt");
        Data().DayBookTable = tableOf({sale("0001", "00123", "ORATA", "12,5", "8,75"),
                                       sale("0002", "00123", "SPIGOLA", "3", "14"),
                                       sale("0003", "00200", "ORATA", "1", "9")});
        Data().DayBookTable(DayField::CustomerName, 3) = "Osteria del Molo";
        DayBookRowCount() = 3;
        ASSERT_TRUE(SaveDayBook());
    }
    // The invoice of customer 00123 (rows 1 and 2) as the day book holds it.
    IssuedDocument invoice(qint32 number, const char* party = "00123") const {
        const TextTable& t = Data().DayBookTable;
        return {IssuedKind::Invoice, number, QString::fromUtf8(party),
                RowsFingerprint({&t.row(1), &t.row(2)})};
    }
    QByteArray registerFile() const { return dir.read("2024/_Documenti_emessi.txt"); }

    TempAppFolder dir;
};

} // namespace

// The fingerprint names the sales, not where they stand or what numbering
// and printing wrote into them.
TEST(RowsFingerprint, SameSalesSameFingerprintAnyCorrectionAnother) {
    const QStringList a = sale("0001", "00123", "ORATA", "12,5", "8,75");
    const QStringList b = sale("0002", "00123", "SPIGOLA", "3", "14");
    const QByteArray base = RowsFingerprint(tableOf({a, b}));
    struct Case {
        const char* what;
        int field;
        const char* value;
        bool same;
    } cases[] = {
        {"renumbered row", DayField::RowNumber, "0009", true},
        {"transport number and print marks", DayField::TransportDocNumber, "020 (ds)(ddt)", true},
        {"invoice number", DayField::InvoiceNumber, "00041", true},
        {"account number", DayField::AccountNumber, "58", true},
        {"account date", DayField::AccountDate, "13/12/2024", true},
        {"the other decimal character", DayField::Weight, "12.5", true},
        {"blanks around", DayField::Species, " ORATA ", true},
        {"weight", DayField::Weight, "12,6", false},
        {"price", DayField::Price, "8,76", false},
        {"species", DayField::Species, "ORATE", false},
        {"customer", DayField::CustomerCode, "00124", false},
        {"packages", DayField::Packages, "3", false},
        {"lot", DayField::Lot, "L2", false},
        {"lot with the other punctuation", DayField::Lot, "L1.2", false},
        {"VAT rate", DayField::VatRate, "4", false},
    };
    for (const Case& c : cases) {
        QStringList changed = a;
        changed[c.field - 1] = QString::fromUtf8(c.value);
        EXPECT_EQ(RowsFingerprint(tableOf({changed, b})) == base, c.same) << c.what;
    }
    EXPECT_EQ(RowsFingerprint(tableOf({b, a})), base) << "rows in another order";
    // A credit note's reference to its invoice is printed on it.
    QStringList note = sale("0003", "00123", "ORATA", "1", "-8");
    const QByteArray noteBase = RowsFingerprint(tableOf({note}));
    note[DayField::AccountTransportRef - 1] = "Rif.Fat. 9 - 12/12/26";
    EXPECT_NE(RowsFingerprint(tableOf({note})), noteBase) << "a credit note's reference";
    {
        QStringList comma = a, dot = a;
        comma[DayField::Lot - 1] = "L1,2";
        dot[DayField::Lot - 1] = "L1.2";
        EXPECT_NE(RowsFingerprint(tableOf({comma})), RowsFingerprint(tableOf({dot})))
            << "lots L1,2 and L1.2";
    }
    EXPECT_NE(RowsFingerprint(tableOf({a})), base) << "a row left out";
    EXPECT_NE(RowsFingerprint(tableOf({a, b, b})), base) << "a row twice";
}

TEST_F(IssuedDocumentsTest, ANewNumberIsTakenAndRecordedWithTheDayFile) {
    const QByteArray dayBefore = dir.read("2024/20241213.txt");
    Data().DayBookTable(DayField::InvoiceNumber, 1) = "00041";
    ASSERT_TRUE(ClearDocumentsForPaper({invoice(41)}));
    EXPECT_TRUE(DialogScript::log().isEmpty());
    // Its title, the invoice, and the check of the year and of every byte.
    const QStringList lines = plat::DecodeLines(registerFile());
    ASSERT_EQ(lines.size(), 3) << lines.join("|").toStdString();
    EXPECT_TRUE(lines[1].startsWith("FAT\t41\t00123\t"));
    EXPECT_TRUE(lines[1].endsWith("\t20241213"));
    EXPECT_TRUE(lines[2].startsWith("S\t2024\t"));
    EXPECT_TRUE(registerFile().endsWith("\r\n"));
    // Recorded with the day: the day file holds the mark it was cleared with.
    EXPECT_NE(dir.read("2024/20241213.txt"), dayBefore);
    EXPECT_TRUE(dir.read("2024/20241213.txt").contains("00041"));

    // The same document again, read back after a restart: nothing asked,
    // nothing written.
    const QByteArray written = registerFile();
    ForgetIssuedDocumentsRegister();
    EXPECT_TRUE(ClearDocumentsForPaper({invoice(41)}));
    EXPECT_TRUE(DialogScript::log().isEmpty());
    EXPECT_EQ(registerFile(), written);
}

// Another document under an issued number asks once, naming each (Cancel
// the default); Cancel changes nothing, OK takes the new contents for the
// number. Another customer's number is refused before any question (OK
// only), naming both customers by name and code.
TEST_F(IssuedDocumentsTest, OtherContentsUnderAnIssuedNumberAsksFirst) {
    ASSERT_TRUE(ClearDocumentsForPaper({invoice(41), invoice(42, "00200")}));
    const QByteArray issued = registerFile();
    struct Case {
        const char* what;
        std::function<void()> change;
        qint32 number; // of customer 00123's invoice
        const char* named;
        int buttons; // the message's buttons and default
    } cases[] = {
        {"a corrected price", [] { Data().DayBookTable(DayField::Price, 2) = "15"; }, 41,
         "Trattoria al Porto, fattura 41 (00123): stampata il 13/12/2024 con un contenuto "
         "diverso",
         plat::vbOKCancel + plat::vbDefaultButton2},
        {"another customer under the number", [] {}, 42,
         "fattura 42 per Trattoria al Porto (00123): è stata stampata il 13/12/2024 per Osteria "
         "del Molo (00200)",
         plat::vbOKOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TextTable before = Data().DayBookTable;
        c.change();
        const IssuedDocument doc = invoice(c.number);
        DialogScript::clear();
        DialogScript::answer(plat::vbCancel);
        EXPECT_FALSE(ClearDocumentsForPaper({doc}));
        ASSERT_EQ(DialogScript::messages().size(), 1);
        EXPECT_TRUE(DialogScript::messages()[0].contains(QString::fromUtf8(c.named)))
            << DialogScript::messages()[0].toStdString();
        // Enter keeps the number's paper as it is.
        EXPECT_EQ(DialogScript::log().last().buttons & 0x307, c.buttons);
        EXPECT_EQ(registerFile(), issued);
        // Asked again while nothing changed.
        DialogScript::answer(plat::vbCancel);
        EXPECT_FALSE(DocumentsMatchRegister({doc}));
        EXPECT_FALSE(ClearDocumentsForPaper({doc}));
        Data().DayBookTable = before;
    }
    // OK: the number now names the corrected document, asked no more.
    Data().DayBookTable(DayField::Price, 2) = "15";
    DialogScript::clear();
    DialogScript::answer(plat::vbOK);
    EXPECT_TRUE(ClearDocumentsForPaper({invoice(41)}));
    EXPECT_NE(registerFile(), issued);
    DialogScript::clear();
    EXPECT_TRUE(ClearDocumentsForPaper({invoice(41)}));
    EXPECT_TRUE(DialogScript::log().isEmpty());
}

// One number, one party, for every kind on its way to paper: a number the
// register holds as printed for another party on another day, or another
// party's rows of the day carry, is refused before any question (OK only),
// naming both; consignment accounts, each one supplier's, as much as a
// customer's documents. Nothing is registered or written then.
TEST_F(IssuedDocumentsTest, AnotherPartysNumberIsRefusedForEveryKind) {
    Day().DayKey = "20241212";
    ASSERT_TRUE(
        ClearDocumentsForPaper({{IssuedKind::ConsignmentAccount, 41, "OMEGA", QByteArray(20, 'o')},
                                {IssuedKind::TransportDoc, 41, "00200", QByteArray(20, 'd')}}));
    Day().DayKey = "20241213";
    Data().DayBookTable(DayField::AccountNumber, 3) = "43";
    const QByteArray issued = registerFile();
    struct Case {
        const char* what;
        IssuedDocument document;
        const char* heading;
        const char* named;
    } cases[] = {
        {"another supplier's account on paper",
         {IssuedKind::ConsignmentAccount, 41, "ALFA", QByteArray(20, 'a')},
         "Un numero di conto vendita non può essere dato a due fornitori:",
         "conto vendita 41 per ALFA: è stato stampato il 12/12/2024 per OMEGA"},
        {"another supplier's account in the day",
         {IssuedKind::ConsignmentAccount, 43, "ALFA", QByteArray(20, 'a')},
         "Un numero di conto vendita non può essere dato a due fornitori:",
         "conto vendita 43 per ALFA: è già di Pescheria Adriatica, nel giorno 13/12/2024"},
        {"another customer's transport document on paper",
         {IssuedKind::TransportDoc, 41, "00123", QByteArray(20, 'b')},
         "Un numero di documento non può essere dato a due clienti:",
         "DDT 041 per Trattoria al Porto (00123): è stato stampato il 12/12/2024 per Osteria del "
         "Molo (00200)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogScript::clear();
        DialogScript::answer(plat::vbOK);
        EXPECT_FALSE(ClearDocumentsForPaper({c.document}));
        ASSERT_EQ(DialogScript::log().size(), 1);
        const QString said = DialogScript::log()[0].text;
        EXPECT_TRUE(said.startsWith(QString::fromUtf8(c.heading))) << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.named))) << said.toStdString();
        EXPECT_EQ(DialogScript::log()[0].buttons & 0x7, plat::vbOKOnly);
        EXPECT_EQ(registerFile(), issued);
    }
    // The supplier's own account of the day goes to paper.
    DialogScript::clear();
    EXPECT_TRUE(ClearDocumentsForPaper(
        {{IssuedKind::ConsignmentAccount, 43, "Pescheria Adriatica", QByteArray(20, 'p')}}));
    EXPECT_TRUE(DialogScript::log().isEmpty());
}

// A document as composed for paper: the heading in its order, the rows in
// any order; every printed text counts as it stands.
TEST(DocumentFingerprint, HeadingInOrderRowsAsASet) {
    const QStringList heading = {"Pesca Adriatica", "14/12/2026", "provvigione 8,00", "80,75"};
    const QStringList rows = {"ORATA 12,500 8,75 109,38", "SPIGOLA 3,000 14,00 42,00"};
    const QByteArray base = DocumentFingerprint(heading, rows);
    EXPECT_EQ(DocumentFingerprint(heading, {rows[1], rows[0]}), base) << "rows in another order";
    struct Case {
        const char* what;
        QStringList heading, rows;
    } cases[] = {
        {"another date", {"Pesca Adriatica", "15/12/2026", "provvigione 8,00", "80,75"}, rows},
        {"another commission",
         {"Pesca Adriatica", "14/12/2026", "provvigione 12,00", "80,75"},
         rows},
        {"heading in another order",
         {"14/12/2026", "Pesca Adriatica", "provvigione 8,00", "80,75"},
         rows},
        {"a row left out", heading, {rows[0]}},
        {"a row twice", heading, {rows[0], rows[0], rows[1]}},
        {"a lot's dot for a comma", heading, {"ORATA 12,500 8,75 109,38 L1.2", rows[1]}},
        {"a heading text moved to the rows",
         {"Pesca Adriatica", "14/12/2026", "provvigione 8,00"},
         {rows[0], rows[1], "80,75"}},
    };
    for (const Case& c : cases)
        EXPECT_NE(DocumentFingerprint(c.heading, c.rows), base) << c.what;
    EXPECT_NE(DocumentFingerprint(heading, {"ORATA 12,500 8,75 109,38 L1,2", rows[1]}),
              DocumentFingerprint(heading, {"ORATA 12,500 8,75 109,38 L1.2", rows[1]}));
}

// Each text counts as the SHA-1 of its UTF-8 bytes, blanks at both ends
// left out: the fingerprints on disk are made so, whatever the characters.
TEST(DocumentFingerprint, EachTextIsItsTrimmedUtf8) {
    auto sha1 = [](const QByteArray& bytes) {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    };
    auto expected = [&](const QStringList& heading, const QStringList& rows) {
        QList<QByteArray> rowHashes;
        for (const QString& row : rows)
            rowHashes << sha1(row.trimmed().toUtf8());
        std::sort(rowHashes.begin(), rowHashes.end());
        QByteArray all;
        for (const QString& text : heading)
            all += sha1(text.trimmed().toUtf8());
        all += '\x1e';
        for (const QByteArray& one : rowHashes)
            all += one;
        return sha1(all);
    };
    const QStringList texts = {
        "",
        "ORATA 12,500 8,75 109,38",
        "  blanks at both ends \t",
        QString::fromUtf8("\u00a0no-break blanks\u3000"),
        QString::fromUtf8("Caff\u00e8 del Porto"),
        QString::fromUtf8("euro \u20ac 12,00"),
        QString::fromUtf8("ASCII then \u00e0"),
        QString::fromUtf8("\u00e0 then ASCII"),
        QString::fromUtf8("a fish \U0001F41F past the first plane"),
        QString(QChar(0xD800)) + "a lone surrogate",
        QString(130, QLatin1Char('x')) + QString::fromUtf8("\u00f9"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(DocumentFingerprint({text}, {}), expected({text}, {}));
        EXPECT_EQ(DocumentFingerprint({}, {text}), expected({}, {text}));
    }
    // Texts of every length and kind of character, one after another: what
    // one text leaves behind never enters the next one's hash.
    std::mt19937 random(7);
    const QList<char16_t> alphabet = {u'a', u'Z', u'0', u' ', u'\t', 0x00e8, 0x20ac, 0x00a0};
    for (int n = 0; n < 300; ++n) {
        QStringList heading, rows;
        for (QStringList* list : {&heading, &rows})
            for (int t = int(random() % 5); t > 0; --t) {
                QString text;
                for (int c = int(random() % 90); c > 0; --c)
                    text += QChar(alphabet[int(random() % alphabet.size())]);
                *list << text;
            }
        ASSERT_EQ(DocumentFingerprint(heading, rows), expected(heading, rows))
            << heading.join('|').toStdString() << " / " << rows.join('|').toStdString();
    }
}

// Two documents of one call under one number are two documents: named,
// and Cancel takes neither; the same document twice in a call is one.
TEST_F(IssuedDocumentsTest, DocumentsOfOneCallUnderOneNumberAsk) {
    IssuedDocument other = invoice(11, "00200");
    other.fingerprint = RowsFingerprint({&Data().DayBookTable.row(3)});
    DialogScript::answer(plat::vbCancel);
    EXPECT_FALSE(ClearDocumentsForPaper({invoice(11), other}));
    ASSERT_EQ(DialogScript::log().size(), 1);
    EXPECT_TRUE(DialogScript::log()[0].text.contains("00200"));
    EXPECT_TRUE(DialogScript::log()[0].text.contains("00123"));
    EXPECT_FALSE(QFileInfo::exists(dir.file("2024/_Documenti_emessi.txt")));

    DialogScript::clear();
    EXPECT_TRUE(ClearDocumentsForPaper({invoice(12), invoice(12)}));
    EXPECT_TRUE(DialogScript::log().isEmpty());
}

// The same kind, number, party and rows printed for another day is another
// document: asked, naming the day it was printed.
TEST_F(IssuedDocumentsTest, TheSameDocumentOnAnotherDayAsks) {
    ASSERT_TRUE(ClearDocumentsForPaper({invoice(41)}));
    DialogScript::clear();
    Day().DayKey = "20241214";
    DialogScript::answer(plat::vbCancel);
    EXPECT_FALSE(ClearDocumentsForPaper({invoice(41)}));
    ASSERT_EQ(DialogScript::log().size(), 1);
    EXPECT_TRUE(DialogScript::log()[0].text.contains("13/12/2024"));
    DialogScript::clear();
    Day().DayKey = "20241213";
    EXPECT_TRUE(ClearDocumentsForPaper({invoice(41)}));
    EXPECT_TRUE(DialogScript::log().isEmpty());
}

// Kinds number apart: invoice 41 and consignment account 41 are two
// documents; a document without a number is not registered.
TEST_F(IssuedDocumentsTest, KindsNumberApartAndUnnumberedDocumentsPass) {
    ASSERT_TRUE(ClearDocumentsForPaper({invoice(41)}));
    const TextTable& t = Data().DayBookTable;
    for (IssuedKind kind :
         {IssuedKind::ConsignmentAccount, IssuedKind::TransportDoc, IssuedKind::CreditNote})
        EXPECT_TRUE(ClearDocumentsForPaper(
            {{kind, 41, "Pescheria Adriatica", RowsFingerprint({&t.row(3)})}}));
    EXPECT_TRUE(ClearDocumentsForPaper({{IssuedKind::Invoice, 0, "00200", {}}}));
    EXPECT_TRUE(DialogScript::log().isEmpty());
    EXPECT_EQ(registerFile().count('\n'), 6); // with its title and its check
}

// The register goes to the disk in one group with the day file: a crash at
// any step of the save leaves both old or both new, and what is not on the
// disk is not held as issued after the restart.
TEST_F(IssuedDocumentsTest, ACrashAtAnyStepOfTheSaveLeavesRegisterAndDayTogether) {
    int steps = 0;
    plat::AtomicBatch::SetStepHook([&](const QString&) { ++steps; });
    Data().DayBookTable(DayField::InvoiceNumber, 1) = "00041";
    ASSERT_TRUE(ClearDocumentsForPaper({invoice(41)}));
    plat::AtomicBatch::SetStepHook({});
    ASSERT_GE(steps, 2);
    for (int kill = 0; kill < steps; ++kill) {
        SCOPED_TRACE(kill);
        // A new start on the day as it was: nothing issued, no number given.
        ForgetIssuedDocumentsRegister();
        QFile::remove(IssuedDocumentsFilePath());
        QFile::remove(Paths().LastNumbersFilePath);
        LoadLastNumbers();
        Data().DayBookTable(DayField::InvoiceNumber, 1) = "";
        ASSERT_TRUE(SaveDayBook());
        Data().DayBookTable(DayField::InvoiceNumber, 1) = "00041";
        int step = 0;
        plat::AtomicBatch::SetStepHook([&](const QString&) {
            if (step++ == kill) throw std::runtime_error("killed");
        });
        EXPECT_THROW(ClearDocumentsForPaper({invoice(41)}), std::runtime_error);
        plat::AtomicBatch::SetStepHook({});
        plat::AtomicBatch::FinishInterruptedGroups(dir.path(), 2);
        const bool dayNew = dir.read("2024/20241213.txt").contains("00041");
        const bool registerNew = registerFile().contains("FAT\t41\t");
        EXPECT_EQ(dayNew, registerNew);
        // The counter goes first: never behind the day.
        EXPECT_TRUE(!dayNew || dir.read("_2020_ncv.txt").endsWith("\r\n41\r\n"));
    }
}

// A line of the register that does not read is told, naming the file and
// the line, and written back as found; the lines around it still count.
TEST_F(IssuedDocumentsTest, ADamagedRegisterLineIsToldAndKept) {
    ASSERT_TRUE(ClearDocumentsForPaper({invoice(41)}));
    // As a build before the check wrote it, the damaged line second.
    const QByteArray good = registerFile().split('\n').value(1) + '\n';
    ASSERT_TRUE(good.startsWith("FAT\t41\t")) << good.toStdString();
    dir.write("2024/_Documenti_emessi.txt", good + "FAT\t4x\t00200\tzz\t20241213\r\n");
    ForgetIssuedDocumentsRegister();
    DialogScript::clear();
    DialogScript::answer(plat::vbOK);
    EXPECT_TRUE(ClearDocumentsForPaper({invoice(41)}));
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages()[0].contains(IssuedDocumentsFilePath()));
    EXPECT_TRUE(DialogScript::messages()[0].contains("alla riga 2"));
    // Invoice 41 is still known: other rows under it are asked about.
    Data().DayBookTable(DayField::Price, 1) = "9";
    DialogScript::answer(plat::vbCancel);
    EXPECT_FALSE(ClearDocumentsForPaper({invoice(41)}));
    // A new number written with it keeps the damaged line as it was.
    ASSERT_TRUE(ClearDocumentsForPaper({invoice(42, "00200")}));
    EXPECT_TRUE(registerFile().contains("FAT\t4x\t00200\tzz\t20241213\r\n"));
    EXPECT_TRUE(registerFile().contains("FAT\t42\t00200\t"));
}

TEST_F(IssuedDocumentsTest, AFailedSaveOrAnUnreadableRegisterPrintsNothing) {
    // The day file cannot be written: nothing is taken as issued.
    const QString dayFile = Day().DayFilePath;
    Day().DayFilePath = dir.file("2024/missing/20241213.txt");
    DialogScript::answer(plat::vbOK); // the save's error
    EXPECT_FALSE(ClearDocumentsForPaper({invoice(41)}));
    Day().DayFilePath = dayFile;
    EXPECT_TRUE(IssuedDocumentsLinesToWrite() == std::nullopt);

    // A register that cannot be read is said, naming it, and never written
    // over.
    // (a folder in its place here).
    QDir().mkpath(IssuedDocumentsFilePath());
    ForgetIssuedDocumentsRegister();
    DialogScript::clear();
    DialogScript::answer(plat::vbOK);
    EXPECT_FALSE(ClearDocumentsForPaper({invoice(41)}));
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages()[0].contains(IssuedDocumentsFilePath()));
}

// A day save carries the counter whenever a number was given since it was
// written, whatever door saves; a counter file that cannot be read never
// keeps the day's sales from the disk, and numbering is refused naming it.
TEST_F(IssuedDocumentsTest, DaySavesCarryPendingNumbersAndNeverFailForTheCounter) {
    LoadLastNumbers(); // a new file of zeros
    const QByteArray zeros = dir.read("_2020_ncv.txt");
    Data().DayBookTable(DayField::Species, 3) = "SARAGO";
    ASSERT_TRUE(SaveDayBook());
    EXPECT_EQ(dir.read("_2020_ncv.txt"), zeros);
    RaiseLastNumberInMemory(NumberCounter::TransportDoc, 24);
    ASSERT_TRUE(SaveDayBook());
    EXPECT_EQ(dir.read("_2020_ncv.txt").split('\r').value(2).trimmed(), QByteArray("24"));
    EXPECT_FALSE(LastNumbersPending());

    // The counter file becomes unreadable (a folder in its place here).
    QFile::remove(Paths().LastNumbersFilePath);
    QDir().mkpath(Paths().LastNumbersFilePath);
    DialogScript::clear();
    DialogScript::answer(plat::vbOK);
    LoadLastNumbers();
    EXPECT_TRUE(LastNumbersFileUnreadable());
    DialogScript::clear();
    Data().DayBookTable(DayField::Species, 3) = "DENTICE";
    EXPECT_TRUE(SaveDayBookWithLastNumbers());
    EXPECT_TRUE(dir.read("2024/20241213.txt").contains("DENTICE"));
    EXPECT_TRUE(DialogScript::log().isEmpty());
    DialogScript::answer(plat::vbOK);
    EXPECT_FALSE(CheckCounterReadable(NumberCounter::TransportDoc));
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages()[0].contains(Paths().LastNumbersFilePath));
    EXPECT_TRUE(QFileInfo(Paths().LastNumbersFilePath).isDir());
}

// The counters a day save writes follow what the day's documents carry:
// a number typed on rows goes with them; one taken off before the save
// leaves no gap; none is ever written below what the disk holds; a document
// on paper whose rows no longer carry its number still holds its counter.
TEST_F(IssuedDocumentsTest, TheCountersASaveWritesFollowTheDocuments) {
    struct Case {
        const char* what;
        std::function<void(TextTable&)> change; // before the save
        std::array<const char*, 4> written;     // lines 2 to 5 afterwards
    };
    const auto set = [](int field, int row, const char* text) {
        return [=](TextTable& t) { t(field, row) = QString::fromUtf8(text); };
    };
    const Case cases[] = {
        {"nothing typed", [](TextTable&) {}, {"0", "23", "7", "9"}},
        {"an invoice number typed",
         set(DayField::InvoiceNumber, 3, "00999"),
         {"0", "23", "7", "999"}},
        {"typed, then taken off",
         [](TextTable& t) {
             t(DayField::InvoiceNumber, 3) = "00999";
             t(DayField::InvoiceNumber, 3).clear();
         },
         {"0", "23", "7", "9"}},
        {"typed, then the row deleted",
         [](TextTable& t) {
             t(DayField::InvoiceNumber, 3) = "00999";
             t.removeRow(3);
         },
         {"0", "23", "7", "9"}},
        {"a credit note typed",
         [](TextTable& t) {
             t(DayField::Price, 3) = "-9";
             t(DayField::InvoiceNumber, 3) = "NA999";
         },
         {"0", "23", "999", "9"}},
        {"a transport number typed",
         set(DayField::TransportDocNumber, 1, "120"),
         {"0", "120", "7", "9"}},
        // An account is counted when it is printed, not when its number is typed.
        {"an account numbered", set(DayField::AccountNumber, 2, "57"), {"0", "23", "7", "9"}},
        {"an account not numbered yet",
         set(DayField::AccountNumber, 2, "9999"),
         {"0", "23", "7", "9"}},
        {"lower numbers", set(DayField::InvoiceNumber, 1, "00005"), {"0", "23", "7", "9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(plat::WriteLines(Paths().LastNumbersFilePath,
                                     {LastNumbersTitle(), "0", "23", "7", "9"}));
        LoadLastNumbers();
        TextTable t = tableOf({sale("0001", "00123", "ORATA", "12,5", "8,75"),
                               sale("0002", "00123", "SPIGOLA", "3", "14"),
                               sale("0003", "00200", "ORATA", "1", "9")});
        c.change(t);
        Data().DayBookTable = t;
        DialogScript::clear();
        ASSERT_TRUE(SaveDayBook());
        EXPECT_TRUE(DialogScript::log().isEmpty());
        QStringList lines;
        ASSERT_TRUE(plat::ReadLines(Paths().LastNumbersFilePath, &lines));
        EXPECT_EQ(lines.mid(1),
                  (QStringList{c.written[0], c.written[1], c.written[2], c.written[3]}));
        EXPECT_EQ(LastNumberOf(NumberCounter::Invoice), QString(c.written[3]).toInt());
        EXPECT_FALSE(LastNumbersPending());
    }

    // Once on the disk a number stays: taken off after the save, it is never
    // given again.
    Data().DayBookTable(DayField::InvoiceNumber, 1) = "00060";
    ASSERT_TRUE(SaveDayBook());
    Data().DayBookTable(DayField::InvoiceNumber, 1).clear();
    ASSERT_TRUE(SaveDayBook());
    EXPECT_EQ(LastNumberOf(NumberCounter::Invoice), 60);
    QStringList lines;
    ASSERT_TRUE(plat::ReadLines(Paths().LastNumbersFilePath, &lines));
    EXPECT_EQ(lines.value(4), "60");

    // A document on paper holds its counter though no row carries its number.
    ASSERT_TRUE(ClearDocumentsForPaper({invoice(75)}));
    ASSERT_TRUE(plat::ReadLines(Paths().LastNumbersFilePath, &lines));
    EXPECT_EQ(lines.value(4), "75");
}

// A day long enough to be read and written in pieces side by side: the
// numbers its rows carry are counted from every piece, so its save brings
// each counter up to them (the day may come from another machine), and the
// rows of every piece take the system's decimal character.
TEST_F(IssuedDocumentsTest, ALongDayReadInPiecesCarriesTheNumbersOfEveryPiece) {
    ASSERT_TRUE(
        plat::WriteLines(Paths().LastNumbersFilePath, {LastNumbersTitle(), "0", "23", "7", "9"}));
    LoadLastNumbers();
    const int count = 12000;
    const QByteArray weight = "12" + ForeignChar().toLatin1() + "5";
    QStringList lines;
    for (int r = 1; r <= count; ++r) {
        QStringList row = sale(QByteArray::number(r).rightJustified(5, '0').constData(), "00123",
                               "ORATA", weight.constData(), "8");
        // Only the last rows carry numbers, above the counters.
        if (r == count - 2) row[DayField::TransportDocNumber - 1] = "300";
        if (r == count - 1) row[DayField::InvoiceNumber - 1] = "00500";
        if (r == count) {
            row[DayField::Price - 1] = "-8";
            row[DayField::InvoiceNumber - 1] = "NA400";
        }
        lines.append(DayBookLine(row));
    }
    ASSERT_TRUE(plat::WriteLines(Day().DayFilePath, lines));
    ASSERT_GT(QFileInfo(Day().DayFilePath).size(), 1024 * 1024);

    ASSERT_TRUE(LoadDayBook());
    ASSERT_EQ(Data().DayBookTable.rowCount(), count);
    for (int r : {1, count / 2, count})
        EXPECT_EQ(Data().DayBookTable(DayField::Weight, r), "12" + DecimalChar() + "5") << r;
    Data().DayBookChanged = true;
    DialogScript::clear();
    ASSERT_TRUE(SaveDayBook());
    EXPECT_TRUE(DialogScript::log().isEmpty());
    QStringList written;
    ASSERT_TRUE(plat::ReadLines(Paths().LastNumbersFilePath, &written));
    EXPECT_EQ(written.mid(1), (QStringList{"0", "300", "400", "500"}));

    // A number typed above them now is the day's and goes with it.
    Data().DayBookTable(DayField::InvoiceNumber, 1) = "00501";
    ASSERT_TRUE(SaveDayBook());
    ASSERT_TRUE(plat::ReadLines(Paths().LastNumbersFilePath, &written));
    EXPECT_EQ(written.mid(1), (QStringList{"0", "300", "400", "501"}));
}

// A save that fails leaves the counters held as they were: a number the
// documents carried then and no longer carry at the next save leaves no gap.
TEST_F(IssuedDocumentsTest, AFailedSaveRaisesNoCounter) {
    ASSERT_TRUE(
        plat::WriteLines(Paths().LastNumbersFilePath, {LastNumbersTitle(), "0", "23", "7", "9"}));
    LoadLastNumbers();
    Data().DayBookTable(DayField::InvoiceNumber, 3) = "00999";
    // The day file cannot be written (its folder is missing).
    const QString dayFile = Day().DayFilePath;
    Day().DayFilePath = dir.file("2024/missing/20241213.txt");
    DialogScript::answer(plat::vbOK); // the failed save's message
    EXPECT_FALSE(SaveDayBook());
    Day().DayFilePath = dayFile;
    EXPECT_EQ(LastNumberOf(NumberCounter::Invoice), 9);
    Data().DayBookTable(DayField::InvoiceNumber, 3).clear();
    DialogScript::clear();
    ASSERT_TRUE(SaveDayBook());
    QStringList lines;
    ASSERT_TRUE(plat::ReadLines(Paths().LastNumbersFilePath, &lines));
    EXPECT_EQ(lines.value(4), "9");
}

namespace {

// A document composed with one text in every part, as a window composes it.
struct Composed {
    QString window = "FAT";
    std::array<QString, kDocumentPartCount> texts = {"",
                                                     "totale 151,38",
                                                     "provvigione 8",
                                                     "Trattoria al Porto\tVia del Porto 3",
                                                     "13/12/2024\t00041",
                                                     "Orvanta",
                                                     "Pagamento a 30 giorni",
                                                     "Via dei Mille 1",
                                                     "Trasporti Rossi",
                                                     "DDT 20",
                                                     "Ittica Velmo",
                                                     "IVA 10",
                                                     "",
                                                     "Via del Porto 3\t47910 Orvanta",
                                                     "01234567890",
                                                     ""};
    QStringList rows = {"ORATA 12,500 8,75 109,38", "SPIGOLA 3,000 14,00 42,00"};
    QStringList rowExtras; // one for each row, when the window adds to rows

    DocumentComposition composition() const {
        DocumentComposition c(window);
        for (int i = 0; i < kDocumentPartCount; ++i)
            if (DocumentPart(i) != DocumentPart::Rows) c.add(DocumentPart(i), texts[size_t(i)]);
        for (int i = 0; i < rows.size(); ++i)
            c.addRow(rows[i],
                     i < rowExtras.size() ? std::optional<QString>(rowExtras[i]) : std::nullopt);
        return c;
    }
    IssuedDocument document(IssuedKind kind = IssuedKind::Invoice) const {
        const DocumentComposition c = composition();
        return {kind, 41, "00123", c.fingerprint(), c.parts()};
    }
};

} // namespace

// A goods line's piece that a registry gives (a supplier's address on a
// transport document) is its own part: the same lines under another
// address are said as "indirizzo del fornitore", another line as rows; the
// fingerprint still takes the whole line, so the same paper asks nothing.
// A record of the register written before the piece was kept apart names
// no such part.
TEST_F(IssuedDocumentsTest, ARegistryPieceOfTheLinesIsSaidAsSuch) {
    const auto doc = [](const QString& address, const QString& lot) {
        DocumentComposition c(QStringLiteral("DDT"));
        c.add(DocumentPart::Party, QStringLiteral("00123"));
        for (const QString& supplier :
             {QStringLiteral("Pesca Adriatica"), QStringLiteral("Lagunare")}) {
            const QString piece = supplier == QLatin1String("Lagunare") ? QString() : address;
            c.addRowWithPiece(lot + QStringLiteral("\x1fFornitore: ") + supplier + piece +
                                  QStringLiteral("\x1fAllergeni: pesce"),
                              DocumentPart::SupplierAddress, piece);
        }
        const DocumentComposition::Prints p = c.prints();
        EXPECT_EQ(p.fingerprint, c.fingerprint());
        return IssuedDocument{IssuedKind::TransportDoc, 41, "00123", p.fingerprint, p.parts};
    };
    const QString porto = QStringLiteral(", Via Porto 1, 60100 Ancona");
    ASSERT_TRUE(ClearDocumentsForPaper({doc(porto, "L1")}));
    const struct {
        const char* what;
        IssuedDocument now;
        const char* said; // nullptr: nothing asked
    } cases[] = {
        {"the same paper", doc(porto, "L1"), nullptr},
        {"another address", doc(", Via Molo 2, 60100 Ancona", "L1"),
         "DDT 041 (00123): stampato il 13/12/2024; cambiano: indirizzo del fornitore\r"},
        {"another lot", doc(porto, "L2"),
         "DDT 041 (00123): stampato il 13/12/2024 con righe diverse\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DialogScript::clear();
        if (!c.said) {
            EXPECT_TRUE(ClearDocumentsForPaper({c.now}));
            EXPECT_TRUE(DialogScript::log().isEmpty());
            continue;
        }
        DialogScript::answer(plat::vbCancel);
        EXPECT_FALSE(ClearDocumentsForPaper({c.now}));
        ASSERT_EQ(DialogScript::messages().size(), 1);
        EXPECT_TRUE(DialogScript::messages()[0].contains(QString::fromUtf8(c.said)))
            << DialogScript::messages()[0].toStdString();
    }
    // The record as a register kept it before: no part of its own for the
    // addresses, which were in the lines.
    QString text = QString::fromLatin1(registerFile());
    text.remove(QRegularExpression(QStringLiteral(",?FOR=[0-9a-f]+")));
    dir.write("2024/_Documenti_emessi.txt", text.toLatin1());
    ForgetIssuedDocumentsRegister();
    DialogScript::clear();
    DialogScript::answer(plat::vbCancel);
    EXPECT_FALSE(ClearDocumentsForPaper({doc(", Via Molo 2, 60100 Ancona", "L1")}));
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_FALSE(DialogScript::messages()[0].contains(QStringLiteral("indirizzo")))
        << DialogScript::messages()[0].toStdString();
}

// The question names what differs between the paper on record and the
// paper now, part by part: rows only when rows differ, each other part by
// the agent's name for it; a record written before the parts were kept says
// only that the document changed.
TEST_F(IssuedDocumentsTest, TheQuestionNamesEachPartThatChanged) {
    using P = DocumentPart;
    ASSERT_TRUE(ClearDocumentsForPaper({Composed{}.document()}));
    const QByteArray issuedFile = registerFile();
    const QByteArray issued = issuedFile.split('\n').value(1); // after the title
    // The register line keeps the parts in a sixth field after the five it
    // always had.
    EXPECT_EQ(issued.split('\t').size(), 6) << issued.toStdString();
    EXPECT_TRUE(issued.contains("\t20241213\t")) << issued.toStdString();
    const struct {
        const char* what;
        std::function<void(Composed&)> change;
        const char* said;
    } cases[] = {
        {"a corrected price", [](Composed& c) { c.rows[1] = "SPIGOLA 3,000 15,00 45,00"; },
         ": stampata il 13/12/2024 con righe diverse\r"},
        {"the rows in another order", [](Composed& c) { std::swap(c.rows[0], c.rows[1]); },
         nullptr},
        {"the totals", [](Composed& c) { c.texts[size_t(P::Totals)] = "totale 151,40"; },
         ": stampata il 13/12/2024; cambiano: totali\r"},
        {"the commission", [](Composed& c) { c.texts[size_t(P::Charges)] = "provvigione 9"; },
         ": stampata il 13/12/2024; cambiano: provvigione e spese\r"},
        {"the customer's address",
         [](Composed& c) { c.texts[size_t(P::Party)] = "Trattoria al Porto\tVia del Porto 5"; },
         ": stampata il 13/12/2024; cambiano: dati del cliente\r"},
        {"the customer's address in the registry",
         [](Composed& c) { c.texts[size_t(P::PartyAddress)] = "Via del Porto 5\t47910 Orvanta"; },
         ": stampata il 13/12/2024; cambiano: indirizzo del cliente\r"},
        {"the customer's VAT number in the registry",
         [](Composed& c) { c.texts[size_t(P::PartyVat)] = "01234567891"; },
         ": stampata il 13/12/2024; cambiano: partita IVA del cliente\r"},
        {"the printed date", [](Composed& c) { c.texts[size_t(P::Date)] = "14/12/2024\t00041"; },
         ": stampata il 13/12/2024; cambiano: data e numero stampati\r"},
        {"the place", [](Composed& c) { c.texts[size_t(P::Place)] = "Chioggia"; },
         ": stampata il 13/12/2024; cambiano: luogo\r"},
        {"the legal note", [](Composed& c) { c.texts[size_t(P::Notes)] = "Nota DDLL 331/93"; },
         ": stampata il 13/12/2024; cambiano: note a piè di pagina\r"},
        {"the destination",
         [](Composed& c) { c.texts[size_t(P::Destination)] = "Via dei Mille 2"; },
         ": stampata il 13/12/2024; cambiano: destinazione\r"},
        {"the carrier", [](Composed& c) { c.texts[size_t(P::Carrier)] = "Trasporti Bianchi"; },
         ": stampata il 13/12/2024; cambiano: vettore\r"},
        {"the references", [](Composed& c) { c.texts[size_t(P::References)] = "DDT 21"; },
         ": stampata il 13/12/2024; cambiano: riferimenti ai documenti\r"},
        {"the letterhead", [](Composed& c) { c.texts[size_t(P::Firm)] = "Ittica Velmo srl"; },
         ": stampata il 13/12/2024; cambiano: intestazione della ditta\r"},
        {"a print option", [](Composed& c) { c.texts[size_t(P::Settings)] = "IVA 4"; },
         ": stampata il 13/12/2024; cambiano: opzioni di stampa\r"},
        {"the packages the window adds",
         [](Composed& c) { c.texts[size_t(P::Extras)] = "3 colli"; },
         ": stampata il 13/12/2024; cambiano: colli, trasporto e spese\r"},
        {"a row and the place",
         [](Composed& c) {
             c.rows[0] = "ORATA 12,600 8,75 110,25";
             c.texts[size_t(P::Place)] = "Chioggia";
         },
         ": stampata il 13/12/2024 con righe diverse; cambiano anche: luogo\r"},
        {"the operator window after the invoice window, the same lines and totals",
         [](Composed& c) {
             c.window = "OPE";
             c.texts[size_t(P::Extras)] = "Vendita\tCasse\t0,00";
             c.texts[size_t(P::Carrier)] = "Trasporti Rossi\tVia Roma 1";
             c.rowExtras = {"2", "1"};
         },
         ": stampata il 13/12/2024 dalla finestra \"Stampa Fatture\", ora dalla finestra "
         "\"Stampa Fatture\" (Fatture con Vettore), che stampa anche colli, trasporto, vettore "
         "e spese di trasporto; righe, prezzi e totali sono gli stessi\r"},
        // Its page prints none of the invoice window's place, footers and
        // letterhead: that is its layout, not a change the agent made.
        {"the operator window's own page",
         [](Composed& c) {
             c.window = "OPE";
             c.texts[size_t(P::Place)] = "";
             c.texts[size_t(P::Notes)] = "";
             c.texts[size_t(P::Firm)] = "Ittica Velmo";
             c.rowExtras = {"2", "1"};
         },
         ": stampata il 13/12/2024 dalla finestra \"Stampa Fatture\", ora dalla finestra "
         "\"Stampa Fatture\" (Fatture con Vettore), che stampa anche colli, trasporto, vettore "
         "e spese di trasporto; righe, prezzi e totali sono gli stessi\r"},
        {"the operator window and the customer's address",
         [](Composed& c) {
             c.window = "OPE";
             c.texts[size_t(P::Party)] = "Trattoria al Porto\tVia del Porto 5";
             c.rowExtras = {"2", "1"};
         },
         ": stampata il 13/12/2024 dalla finestra \"Stampa Fatture\", ora dalla finestra "
         "\"Stampa Fatture\" (Fatture con Vettore), che stampa anche colli, trasporto, vettore "
         "e spese di trasporto; righe, prezzi e totali sono gli stessi; cambiano anche: dati del "
         "cliente\r"},
        {"the operator window with another price",
         [](Composed& c) {
             c.window = "OPE";
             c.rows[1] = "SPIGOLA 3,000 15,00 45,00";
             c.rowExtras = {"2", "1"};
         },
         ": stampata il 13/12/2024 dalla finestra \"Stampa Fatture\", ora dalla finestra "
         "\"Stampa Fatture\" (Fatture con Vettore), che stampa anche colli, trasporto, vettore "
         "e spese di trasporto con righe diverse\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Composed now;
        c.change(now);
        DialogScript::clear();
        if (!c.said) {
            EXPECT_TRUE(ClearDocumentsForPaper({now.document()}));
            EXPECT_TRUE(DialogScript::log().isEmpty());
            continue;
        }
        DialogScript::answer(plat::vbCancel);
        EXPECT_FALSE(ClearDocumentsForPaper({now.document()}));
        ASSERT_EQ(DialogScript::messages().size(), 1);
        const QString expected =
            QStringLiteral("Trattoria al Porto, fattura 41 (00123)") + QString::fromUtf8(c.said);
        EXPECT_TRUE(DialogScript::messages()[0].contains(expected))
            << DialogScript::messages()[0].toStdString();
        EXPECT_EQ(registerFile(), issuedFile);
    }
    // A sanitary document, which shares the transport documents' numbers, is
    // called by its own name.
    {
        Composed sanitary;
        sanitary.window = "DSA";
        ASSERT_TRUE(ClearDocumentsForPaper({sanitary.document(IssuedKind::TransportDoc)}));
        sanitary.texts[size_t(P::Destination)] = "Via dei Mille 9";
        DialogScript::clear();
        DialogScript::answer(plat::vbCancel);
        EXPECT_FALSE(ClearDocumentsForPaper({sanitary.document(IssuedKind::TransportDoc)}));
        ASSERT_EQ(DialogScript::messages().size(), 1);
        EXPECT_TRUE(DialogScript::messages()[0].contains(
            "Trattoria al Porto, documento sanitario 041 (00123): stampato il 13/12/2024; "
            "cambiano: destinazione\r"))
            << DialogScript::messages()[0].toStdString();
    }
    // A supplier's account names its supplier's details as such.
    EXPECT_EQ(DocumentPartName(P::Party, IssuedKind::ConsignmentAccount), "dati del fornitore");
    EXPECT_EQ(DocumentPartName(P::References, IssuedKind::CreditNote), "fattura di riferimento");

    // Read back after a restart, the parts still say what changed.
    ForgetIssuedDocumentsRegister();
    Composed placed;
    placed.texts[size_t(P::Place)] = "Chioggia";
    DialogScript::clear();
    DialogScript::answer(plat::vbCancel);
    EXPECT_FALSE(ClearDocumentsForPaper({placed.document()}));
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages()[0].contains("; cambiano: luogo"));

    // A line of five fields, as the register was written before it kept
    // the parts, still names its document and its fingerprint still holds;
    // a change is told without parts.
    const QList<QByteArray> fields = issued.trimmed().split('\t');
    dir.write("2024/_Documenti_emessi.txt", fields.mid(0, 5).join('\t') + "\r\n");
    ForgetIssuedDocumentsRegister();
    DialogScript::clear();
    EXPECT_TRUE(ClearDocumentsForPaper({Composed{}.document()}));
    EXPECT_TRUE(DialogScript::log().isEmpty());
    DialogScript::answer(plat::vbCancel);
    EXPECT_FALSE(ClearDocumentsForPaper({placed.document()}));
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages()[0].contains(
        "Trattoria al Porto, fattura 41 (00123): stampata il 13/12/2024 con un contenuto diverso"))
        << DialogScript::messages()[0].toStdString();
    // A sixth field that does not read leaves the line whole, its parts
    // unknown.
    dir.write("2024/_Documenti_emessi.txt", fields.mid(0, 5).join('\t') + "\tRIG=zz\r\n");
    ForgetIssuedDocumentsRegister();
    DialogScript::clear();
    EXPECT_TRUE(ClearDocumentsForPaper({Composed{}.document()}));
    EXPECT_TRUE(DialogScript::log().isEmpty());
}

// The composition's fingerprint is DocumentFingerprint of its heading texts
// in order and its rows with what the window adds to them: keeping parts
// changes no fingerprint on record.
TEST(DocumentComposition, ItsFingerprintIsTheWholeDocuments) {
    DocumentComposition c(QStringLiteral("OPE"));
    c.add(DocumentPart::Party, QStringLiteral("00123"));
    c.addJoined({{DocumentPart::Place, QStringLiteral("Orvanta")},
                 {DocumentPart::Firm, QStringLiteral("Ittica Velmo")}},
                QLatin1Char('\t'));
    c.add(DocumentPart::Extras, QStringList{QStringLiteral("Vendita"), QStringLiteral("Casse")});
    c.addRow(QStringLiteral("ORATA\t12,5"), QStringLiteral("2"));
    c.addRow(QStringLiteral("SPIGOLA\t3"));
    EXPECT_EQ(c.fingerprint(),
              DocumentFingerprint({"00123", "Orvanta\tIttica Velmo", "Vendita", "Casse"},
                                  {"ORATA\t12,5\t2", "SPIGOLA\t3"}));
}

// What the register keeps of a document is the same whether the fingerprint
// and the parts are made apart or at once, with a window's extras on some
// rows or on none (the rows' hashes are then shared).
TEST(DocumentComposition, PrintsAtOnceAreThoseMadeApart) {
    for (const bool extras : {false, true}) {
        SCOPED_TRACE(extras);
        DocumentComposition c(QStringLiteral("FAT"));
        c.add(DocumentPart::Party, QStringLiteral("00123"));
        c.addJoined({{DocumentPart::Place, QStringLiteral("Orvanta")},
                     {DocumentPart::Firm, QStringLiteral("Ittica Velmo")}},
                    QLatin1Char('\t'));
        c.add(DocumentPart::Totals, QStringList{QStringLiteral("1.234,50"), QStringLiteral("22")});
        c.addRow(QStringLiteral("SPIGOLA\t3"));
        c.addRow(QStringLiteral("ORATA\t12,5"),
                 extras ? std::optional<QString>(QStringLiteral("2")) : std::nullopt);
        c.addRow(QStringLiteral(" ACCIUGA\t1 "));
        const DocumentComposition::Prints prints = c.prints();
        EXPECT_EQ(prints.fingerprint, c.fingerprint());
        const DocumentParts apart = c.parts();
        EXPECT_EQ(prints.parts.known, apart.known);
        EXPECT_EQ(prints.parts.window, apart.window);
        for (int i = 0; i < kDocumentPartCount; ++i)
            EXPECT_EQ(prints.parts.prints[size_t(i)], apart.prints[size_t(i)]) << i;
    }
}
