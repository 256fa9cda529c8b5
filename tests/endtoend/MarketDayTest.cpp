// One market day as the agent lives it, on a copy of the demo folder,
// offscreen with scripted boxes and the PDF printer: the day opened on the
// start form, the sales typed into the editor, then every document window
// opened from the editor's own buttons and keys through the program's
// wiring, and at the end the files on disk checked against the amounts
// typed, to the cent. The amounts expected are worked out here from the
// typed lines, never by the code under test.

#include "../editor/EditorTestSupport.h"
#include "../start/StartTestSupport.h"
#include "DemoTraceBoxes.h"
#include "TestSupport.h"

#include "app/ProgramWiring.h"
#include "consignment/Zgemmit.h"
#include "consignment/Zvendita.h"
#include "core/Albero2.h"
#include "core/Globals.h"
#include "core/Startup.h"
#include "editor/Albero.h"
#include "editor/Edita.h"
#include "editor/EntryRules.h"
#include "invoices/ZFatture.h"
#include "invoices/ZFattureQUBEX.h"
#include "notes/Znota.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Printers.h"
#include "platform/Profile.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "presets/NotaAcc.h"
#include "start/B_Inizio.h"
#include "start/ProgramStart.h"
#include "start/xdisk.h"
#include "statistics/RXFor.h"
#include "statistics/Statistica.h"
#include "store/RecordFields.h"
#include "transport/Zsani.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <vector>

namespace {

using plat::DialogScript;

// ---- the day's sales, as typed -------------------------------------------------------------

struct Sale {
    const char* supplierTyped; // what is typed in the supplier box before Enter
    const char* supplier;      // the registry's name the lookup takes
    const char* customerCode;  // typed in the code box
    const char* customer;      // the name the code brings
    const char* species;       // typed in the species box
    const char* weight;        // kg, as typed
    const char* price;         // per kg, as typed ("-" first: a credit note)
    const char* packages;
    const char* invoiceRef; // credit notes: the invoice they correct
};

// The account numbers typed by hand when the accounts are numbered by hand.
QString ManualAccountOf(const QString& supplier) {
    static const std::map<QString, QString> numbers = {
        {QString::fromLatin1("Pesca Adriatica S.n.c."), "57"},
        {QString::fromLatin1("Cooperativa Pescatori Orvanta"), "58"},
        {QString::fromLatin1("Motopeschereccio Stella Marina"), "59"}};
    return numbers.at(supplier);
}

// The decimal text, without trailing zeros, of an amount given in
// hundred-thousandths of a euro (1572740 -> "15,7274"): the manual summary
// files write their amounts unrounded.
QString Unrounded(qint64 hundredThousandths) {
    const bool negative = hundredThousandths < 0;
    const qint64 v = negative ? -hundredThousandths : hundredThousandths;
    QString frac = QStringLiteral("%1").arg(v % 100000, 5, 10, QLatin1Char('0'));
    while (frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    QString text = QString::number(v / 100000);
    if (!frac.isEmpty()) text += QLatin1Char(',') + frac;
    return (negative ? QStringLiteral("-") : QString()) + text;
}

constexpr const char* kGino = "Pescheria Da Gino di Bertoni Gino";
constexpr const char* kFaro = "Ristorante Il Faro S.r.l.";
constexpr const char* kMareNostrum = "Mare Nostrum Distribuzione S.p.A.";
// Flagged "ESCLUSO" in the registry: sold to, but left out of the market file.
constexpr const char* kMensa = "Mensa Aziendale Cantieri Navali Orvanta";
constexpr const char* kAdriatica = "Pesca Adriatica S.n.c.";
constexpr const char* kCooperativa = "Cooperativa Pescatori Orvanta";
constexpr const char* kStella = "Motopeschereccio Stella Marina";

const std::vector<Sale>& DaySales() {
    static const std::vector<Sale> sales = {
        {"pesca a", kAdriatica, "00101", kGino, "orata", "12,40", "11,50", "3", nullptr},
        {"pesca a", kAdriatica, "00102", kFaro, "spigola", "8,20", "14,80", "2", nullptr},
        {"cooper", kCooperativa, "00101", kGino, "sardina", "45", "2,20", "9", nullptr},
        {"cooper", kCooperativa, "00103", kMareNostrum, "orata", "20", "11", "4", nullptr},
        {"motop", kStella, "00102", kFaro, "spigola", "5,50", "15,20", "1", nullptr},
        {"motop", kStella, "00111", kMensa, "sardina", "10", "2", "2", nullptr},
        {"pesca a", kAdriatica, "00103", kMareNostrum, "orata", "2", "11", "1", "9"},
    };
    return sales;
}

// Cents of a typed amount ("12,40" -> 1240, "45" -> 4500).
qint64 Cents(const char* text) {
    const QString t = QString::fromLatin1(text);
    const int comma = t.indexOf(QLatin1Char(','));
    const QString whole = comma < 0 ? t : t.left(comma);
    QString frac = comma < 0 ? QString() : t.mid(comma + 1);
    frac = (frac + QStringLiteral("00")).left(2);
    return whole.toLongLong() * 100 + frac.toLongLong();
}

// The amount of a sale in cents (weight times price, rounded half up to the
// cent; negative for a credit note).
qint64 SaleCents(const Sale& s) {
    const qint64 tenThousandths = Cents(s.weight) * Cents(s.price);
    const qint64 cents = (tenThousandths + 50) / 100;
    return s.invoiceRef ? -cents : cents;
}

// "1.234,56" style text of cents, as the documents write amounts.
QString Euro(qint64 cents) {
    const bool negative = cents < 0;
    const qint64 c = negative ? -cents : cents;
    QString whole = QString::number(c / 100);
    for (int i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char('.'));
    return (negative ? QStringLiteral("-") : QString()) + whole + QLatin1Char(',') +
           QStringLiteral("%1").arg(c % 100, 2, 10, QLatin1Char('0'));
}

// ---- keys (PressKey and TypeText are the editor tests' own) ---------------------------------

void Enter(QWidget* w) {
    PressKey(w, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
}

// ---- the program folder --------------------------------------------------------------------

QStringList FileLines(const QString& path) {
    QStringList lines;
    EXPECT_TRUE(plat::ReadLines(path, &lines)) << path.toStdString();
    return lines;
}

// ---- what the files must say ---------------------------------------------------------------

// "#.00" text of cents, as the summary files write amounts ("241,96", ",50").
QString Plain(qint64 cents) {
    const bool negative = cents < 0;
    const qint64 c = negative ? -cents : cents;
    const QString whole = c >= 100 ? QString::number(c / 100) : QString();
    return (negative ? QStringLiteral("-") : QString()) + whole + QLatin1Char(',') +
           QStringLiteral("%1").arg(c % 100, 2, 10, QLatin1Char('0'));
}

// num / den rounded half away from zero (den > 0).
qint64 RoundDiv(qint64 num, qint64 den) {
    return num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den);
}

// The commission percentage of a supplier, in tenths ("6.5" -> 65).
int CommissionTenths(const QString& supplier) {
    static const std::map<QString, int> rates = {{QString::fromLatin1(kAdriatica), 65},
                                                 {QString::fromLatin1(kCooperativa), 50},
                                                 {QString::fromLatin1(kStella), 70}};
    return rates.at(supplier);
}

QString LotCodeOf(const QString& supplier) {
    static const std::map<QString, QString> codes = {
        {QString::fromLatin1(kAdriatica), QStringLiteral("PAD")},
        {QString::fromLatin1(kCooperativa), QStringLiteral("CPO")},
        {QString::fromLatin1(kStella), QStringLiteral("STM")}};
    return codes.at(supplier);
}

bool IsExcluded(const Sale& s) {
    return QString::fromLatin1(s.customer) == QString::fromLatin1(kMensa);
}

QStringList ShownLines(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

class MarketDay : public StartFixture {
protected:
    const QString dayKey = QStringLiteral("20261214");
    // The second run: account numbers typed in the editor.
    bool manualAccounts = false;
    bool toldExcluded = false;

    void SetUp() override {
        StartFixture::SetUp();
        CopyFolder(QStringLiteral(VELMO_DEMO_DIR), app.path());
        // The Monday after the demo's days.
        SetSystemDate(QDate(2026, 12, 14));
        // The editor's "Saldo" over a range of days.
        setting("FlagSaldoDaA", QStringLiteral("-1"));
        // No system printer: every job goes to the PDF printer.
        plat::UseTestPrinters({}, QStringLiteral("nessuna"));
    }

    void TearDown() override {
        // VELMO_SHOW_BOXES=1 lists the boxes the run met, to write a new step.
        if (qEnvironmentVariableIsSet("VELMO_SHOW_BOXES"))
            for (const plat::ShownBox& b : DialogScript::log())
                fprintf(stderr, "BOX %s\n",
                        qPrintable(b.text.left(80).replace(QStringLiteral("\r\n"),
                                                           QStringLiteral(" / "))));
        StartFixture::TearDown();
        plat::ResetPrinters();
    }

    // Either invoice window: invoices numbered from 10, credit notes from 2,
    // and every document ticked for the run.
    template <class InvoiceWindow> static void NumberAllDocuments(InvoiceWindow& f) {
        DialogScript::input(QStringLiteral("10"));
        f.MenuNumAuto->trigger();
        DialogScript::input(QStringLiteral("2"));
        f.MenuAutoNA->trigger();
        f.Tutte->setChecked(true);
    }

    // The message boxes the user met, in order, by their beginnings.
    static void CheckBoxesShown(const QStringList& expected) {
        const QStringList shown = DialogScript::messages();
        ASSERT_EQ(shown.size(), expected.size()) << shown.join(QStringLiteral(" | ")).toStdString();
        for (int i = 0; i < shown.size(); ++i)
            EXPECT_TRUE(shown[i].startsWith(expected[i])) << shown[i].toStdString();
    }

    void setting(const char* key, const QString& value) const {
        ASSERT_TRUE(plat::WritePrivateProfileString(QStringLiteral("VELMO"),
                                                    QString::fromLatin1(key), value,
                                                    app.file(QStringLiteral("Velmor_2020.ini"))));
    }

    QString dayFile() const { return app.file(QStringLiteral("2026/") + dayKey + ".txt"); }

    // The program as main() starts it.
    void startProgram() {
        InstallProgramWiring();
        TheMainWindow().Form_Load();
        ASSERT_FALSE(ProgramEnded());
    }

    // The start form's day boxes, then "&Continua ...".
    Edita& openDay(int day) {
        B_Inizio& f = TheStartForm();
        f.Text3->setText(QStringLiteral("2026"));
        f.Combo1->setCurrentIndex(11);
        f.Text1->setText(QString::number(day));
        f.Command2->click();
        flushDeletes();
        Edita& e = TheEditor();
        QApplication::setActiveWindow(&e);
        e.activateWindow();
        return e;
    }

    static QLineEdit* box(Edita& e, int k) { return e.Text1[size_t(k)]; }

    // The program started, the day opened, its sales typed and saved (F7).
    Edita& typeTheDay() {
        startProgram();
        Edita& e = openDay(14);
        for (const Sale& s : DaySales())
            typeSale(e, s);
        ok(1); // save
        PressKey(keyTarget(e), Qt::Key_F7);
        return e;
    }
    // Scripts `n` OK answers for the next boxes.
    static void ok(int n) {
        for (int i = 0; i < n; ++i)
            DialogScript::answer(plat::vbOK);
    }
    // Where a key pressed in the editor goes: its focused control.
    static QWidget* keyTarget(Edita& e) { return e.focusWidget() ? e.focusWidget() : &e; }

    // Types a box's text from empty, as a user does after selecting it.
    static void typeInto(Edita& e, int k, const QString& text) {
        QLineEdit* b = box(e, k);
        b->setFocus(Qt::OtherFocusReason);
        b->clear();
        TypeText(b, text);
    }

    // One sale line typed box by box, the lookups chosen with Enter, then F5.
    void typeSale(Edita& e, const Sale& s) {
        using namespace box;
        typeInto(e, Supplier, QString::fromLatin1(s.supplierTyped));
        Enter(box(e, Supplier));
        ASSERT_EQ(box(e, Supplier)->text(), QString::fromLatin1(s.supplier));
        typeInto(e, CustomerCode, QString::fromLatin1(s.customerCode));
        Enter(box(e, CustomerCode));
        ASSERT_EQ(box(e, CustomerName)->text(), QString::fromLatin1(s.customer));
        typeInto(e, Species, QString::fromLatin1(s.species));
        PressKey(box(e, Species), Qt::Key_Down);
        Enter(QApplication::focusWidget());
        ASSERT_EQ(box(e, Species)->text(), QString::fromLatin1(s.species).toUpper());
        FillDemoTraceBoxes(e);
        typeInto(e, Weight, QString::fromLatin1(s.weight));
        if (s.invoiceRef) {
            // "-" in the price box asks for the credit note's amount and invoice.
            const QString amount = QString::fromLatin1(s.price);
            const QString ref = QString::fromLatin1(s.invoiceRef);
            DialogScript::modal([amount, ref, &e](QWidget* w) {
                auto* n = qobject_cast<NotaAcc*>(w);
                ASSERT_NE(n, nullptr);
                n->Text1[0]->setText(amount);
                n->Text1[1]->setText(ref);
                n->Text1[2]->setText(QStringLiteral("11/12/2026"));
                // An invoice of before the program's documents: kept when
                // asked about.
                if (!InvoiceGivenToCustomer(ref, n->Text1[2]->text(), e.Text1[CustomerCode]->text(),
                                            e.Text1[CustomerName]->text()))
                    DialogScript::answer(plat::vbOK);
                n->Command2->click();
            });
            typeInto(e, Price, QStringLiteral("-"));
        } else {
            typeInto(e, Price, QString::fromLatin1(s.price));
        }
        typeInto(e, Packages, QString::fromLatin1(s.packages));
        if (manualAccounts)
            typeInto(e, AccountNumber, ManualAccountOf(QString::fromLatin1(s.supplier)));
        // The customer flagged excluded in the registry is sold to; the
        // agent is told at its first line, on the notice line (a message
        // would take the next line's keys).
        const bool flagged = QByteArray(s.customerCode) == "00111";
        PressKey(keyTarget(e), Qt::Key_F5);
        if (flagged && !toldExcluded) {
            EXPECT_TRUE(e.Avviso->isVisible());
            EXPECT_TRUE(e.Avviso->text().contains(
                QStringLiteral("va fatturata a parte con \"Solo gli Esclusi\"")));
            toldExcluded = true;
        }
    }

    // ---- the checks on disk ---------------------------------------------------------------

    QList<QStringList> dayRows() const {
        QList<QStringList> rows;
        for (const QString& line : FileLines(dayFile()))
            rows.append(line.split(QLatin1Char('\t')));
        return rows;
    }
    static QString field(const QStringList& row, int f) { return row.value(f - 1); }

    // Every typed line is in the day file, in the order typed, with its
    // account, invoice and document numbers: one of each per supplier or
    // customer, none shared between two of them.
    void CheckDayFile() {
        const QList<QStringList> rows = dayRows();
        ASSERT_EQ(rows.size(), int(DaySales().size()));
        std::map<QString, QString> accountOf, invoiceOf, documentOf;
        for (int i = 0; i < rows.size(); ++i) {
            const Sale& s = DaySales()[size_t(i)];
            const QStringList& r = rows[i];
            SCOPED_TRACE(QStringLiteral("row %1").arg(i + 1).toStdString());
            EXPECT_EQ(field(r, DayField::Supplier), QString::fromLatin1(s.supplier));
            EXPECT_EQ(field(r, DayField::CustomerCode), QString::fromLatin1(s.customerCode));
            EXPECT_EQ(field(r, DayField::CustomerName), QString::fromLatin1(s.customer));
            // The automatic lot: the supplier's lot code and the day before.
            EXPECT_EQ(field(r, DayField::Lot),
                      LotCodeOf(QString::fromLatin1(s.supplier)) + QStringLiteral("261213"));
            EXPECT_EQ(Cents(field(r, DayField::Weight).toLatin1().constData()), Cents(s.weight));
            const QString price = field(r, DayField::Price);
            EXPECT_EQ(price.startsWith(QLatin1Char('-')), s.invoiceRef != nullptr)
                << price.toStdString();
            EXPECT_EQ(
                Cents(price.mid(price.startsWith(QLatin1Char('-')) ? 1 : 0).toLatin1().constData()),
                Cents(s.price));

            const QString account = field(r, DayField::AccountNumber).trimmed();
            EXPECT_GT(account.toInt(), 56) << account.toStdString();
            auto [a, newAccount] = accountOf.emplace(QString::fromLatin1(s.supplier), account);
            EXPECT_EQ(a->second, account);

            const QString invoice = field(r, DayField::InvoiceNumber).trimmed();
            if (IsExcluded(s)) {
                EXPECT_EQ(invoice, QString());
            } else if (s.invoiceRef) {
                EXPECT_EQ(invoice, QStringLiteral("NA002"));
            } else {
                EXPECT_TRUE(invoice.startsWith(QStringLiteral("000"))) << invoice.toStdString();
                auto [v, newInvoice] =
                    invoiceOf.emplace(QString::fromLatin1(s.customerCode), invoice);
                EXPECT_EQ(v->second, invoice);
            }

            if (!s.invoiceRef) {
                const QString doc = field(r, DayField::TransportDocNumber).trimmed();
                // On from the demo's last transport number (110); printed
                // documents carry " (ddt)" after the number.
                EXPECT_GE(doc.left(3).toInt(), 111) << doc.toStdString();
                auto [d, newDoc] =
                    documentOf.emplace(QString::fromLatin1(s.customerCode), doc.left(3));
                EXPECT_EQ(d->second, doc.left(3));
            }
        }
        for (auto* numbers : {&accountOf, &invoiceOf, &documentOf}) {
            QSet<QString> distinct;
            for (const auto& [who, number] : *numbers)
                distinct.insert(number);
            EXPECT_EQ(distinct.size(), qsizetype(numbers->size()));
        }
    }

    // The summary file of every account: the supplier, the gross amount of
    // its lines and the commission on it.
    void CheckSummaryFiles() {
        std::map<QString, qint64> gross;
        for (const Sale& s : DaySales())
            gross[QString::fromLatin1(s.supplier)] += SaleCents(s);
        const QList<QStringList> rows = dayRows();
        ASSERT_FALSE(rows.isEmpty());
        for (const auto& [supplier, cents] : gross) {
            SCOPED_TRACE(supplier.toStdString());
            QString account;
            for (const QStringList& r : rows)
                if (field(r, DayField::Supplier) == supplier)
                    account = field(r, DayField::AccountNumber);
            const QString name = QStringLiteral("2026/CV_NO/1214%1.txt")
                                     .arg(account.toInt(), 4, 10, QLatin1Char('0'));
            ASSERT_TRUE(app.exists(name)) << name.toStdString();
            const QStringList lines = FileLines(app.file(name));
            ASSERT_GE(lines.size(), 11);
            EXPECT_EQ(lines[0], supplier);
            EXPECT_EQ(lines[1], Plain(cents));
            // The printed figures, each rounded once to the cent: the
            // commission on the gross, the taxable amount (gross less
            // commission), its VAT at 10% and the total that adds them up.
            const int tenths = CommissionTenths(supplier);
            const qint64 commission = RoundDiv(cents * tenths, 1000);
            EXPECT_EQ(lines[2], Plain(commission));
            const qint64 taxable = cents - commission;
            const qint64 vat = RoundDiv(taxable * 10, 100);
            EXPECT_EQ(lines[5], Plain(taxable));
            EXPECT_EQ(lines[6], Plain(vat));
            EXPECT_EQ(lines[7], Plain(taxable + vat));
        }
    }

    // One document per customer and sign in the day's invoice folder,
    // named with its total (VAT at 10% included) in hundredths, its pages
    // naming the customer.
    void CheckPageFiles() {
        struct Expected {
            qint64 net = 0;
            QString name;
        };
        std::map<QString, Expected> invoices, credits;
        for (const Sale& s : DaySales()) {
            if (IsExcluded(s)) continue;
            Expected& x = (s.invoiceRef ? credits : invoices)[QString::fromLatin1(s.customerCode)];
            x.net += SaleCents(s);
            x.name = QString::fromLatin1(s.customer);
        }
        const QString folder = app.file(QStringLiteral("2026_fat/20261214"));
        const QStringList files =
            QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
        std::map<QString, QString> found; // "code_kind" -> amount
        for (const QString& f : files) {
            const QStringList parts = f.split(QLatin1Char('_'));
            ASSERT_EQ(parts.size(), 7) << f.toStdString();
            EXPECT_EQ(parts[3], dayKey);
            found[parts[0] + QLatin1Char('_') + parts[1]] = parts[5];
            const QString text =
                plat::DecodeCp1252(app.read(QStringLiteral("2026_fat/20261214/") + f));
            const Expected& x = (parts[1] == QStringLiteral("NAC") ? credits : invoices)[parts[0]];
            EXPECT_TRUE(text.contains(x.name)) << f.toStdString();
        }
        for (const auto* docs : {&invoices, &credits}) {
            for (const auto& [code, x] : *docs) {
                const QString kind =
                    docs == &invoices ? QStringLiteral("FAT") : QStringLiteral("NAC");
                const qint64 vat = RoundDiv(x.net * 10, 100);
                const auto it = found.find(code + QLatin1Char('_') + kind);
                ASSERT_NE(it, found.end()) << (code + QLatin1Char(' ') + kind).toStdString();
                EXPECT_EQ(it->second, QString::number(x.net + vat))
                    << code.toStdString() << " net " << x.net;
            }
        }
        EXPECT_EQ(found.size(), invoices.size() + credits.size());
    }

    // The market file: one line per row of the customers not excluded, with
    // its weight, price and amount, credit notes as record type 4.
    void CheckMarketFile() {
        // The folder is "xBanca" or "XBanca", one folder to the program.
        const QString market =
            plat::ResolvePath(app.file(QStringLiteral("xBanca/") + dayKey + ".txt"));
        ASSERT_TRUE(QFileInfo::exists(market)) << market.toStdString();
        const QStringList lines = FileLines(market);
        QStringList expected, got;
        for (const Sale& s : DaySales()) {
            if (IsExcluded(s)) continue;
            const qint64 amount = SaleCents(s);
            expected.append(QStringList{s.invoiceRef ? QStringLiteral("4") : QStringLiteral("2"),
                                        QStringLiteral("000") + QString::fromLatin1(s.customerCode),
                                        Euro(Cents(s.price)).remove(QLatin1Char('.')),
                                        // The weight with two decimals.
                                        (s.invoiceRef ? QStringLiteral("-") : QString()) +
                                            Euro(Cents(s.weight)).remove(QLatin1Char('.')),
                                        Euro(amount).remove(QLatin1Char('.'))}
                                .join(QLatin1Char(';')));
        }
        for (const QString& l : lines) {
            const QStringList f = l.split(QLatin1Char(';'));
            ASSERT_EQ(f.size(), 18) << l.toStdString();
            EXPECT_EQ(f[1], QStringLiteral("14122026"));
            got.append(QStringList{f[0], f[4], f[8], f[9], f[10]}.join(QLatin1Char(';')));
        }
        expected.sort();
        got.sort();
        EXPECT_EQ(got, expected);
    }

    // The day statistics end with the day's amount and weight.
    void CheckDayStatistics(const QStringList& lines) {
        qint64 amount = 0, weight = 0;
        for (const Sale& s : DaySales()) {
            amount += SaleCents(s);
            weight += Cents(s.weight);
        }
        const QString all = lines.join(QLatin1Char('\n'));
        EXPECT_TRUE(all.contains(Euro(amount))) << all.toStdString();
        EXPECT_TRUE(
            all.contains(QStringLiteral(" totale        kg ") + Plain(weight) + QLatin1Char('0')))
            << all.toStdString();
    }

    // The range statistics: every sale of the saved days from the first of
    // September to this day; credit notes are counted apart.
    void CheckRangeStatistics(const QStringList& lines) {
        qint64 amount = 0, weight = 0;
        int credits = 0;
        for (const QString& f : QDir(app.file(QStringLiteral("2026")))
                                    .entryList({QStringLiteral("2026*.txt")}, QDir::Files)) {
            if (f.left(8) < QStringLiteral("20260901") || f.left(8) > dayKey) continue;
            for (const QString& line : FileLines(app.file(QStringLiteral("2026/") + f))) {
                const QStringList r = line.split(QLatin1Char('\t'));
                const QString price = field(r, DayField::Price);
                if (price.startsWith(QLatin1Char('-'))) {
                    ++credits;
                    continue;
                }
                const qint64 w = Cents(field(r, DayField::Weight).toLatin1().constData());
                amount += w * Cents(price.toLatin1().constData());
                weight += w;
            }
        }
        EXPECT_TRUE(lines.contains(QStringLiteral("totale € = ") + Plain(RoundDiv(amount, 100))))
            << lines.join(QLatin1Char('\n')).toStdString();
        // Weights are shown to the gram; the day files' weights hold hundredths.
        EXPECT_TRUE(
            lines.contains(QStringLiteral("totale kg = ") + Plain(weight) + QLatin1Char('0')))
            << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(lines.contains(
            QStringLiteral("Numero di Note di Accredito (non conteggiate) = %1").arg(credits)));
    }

    // Every PDF the printer wrote can be read, and between them they name
    // every supplier and every customer invoiced.
    void CheckPdfs(const QStringList& documentTitles) {
        QStringList pdfs;
        for (const QString& f : QDir(app.file(QStringLiteral("PDF")))
                                    .entryList({QStringLiteral("*.pdf")}, QDir::Files))
            pdfs.append(app.file(QStringLiteral("PDF/") + f));
        ASSERT_FALSE(pdfs.isEmpty());
        // Kept for a look at the pages when asked for.
        const QString keep = qEnvironmentVariable("VELMO_KEEP_PDF");
        for (const QString& pdf : pdfs)
            if (!keep.isEmpty())
                QFile::copy(pdf, keep + QLatin1Char('/') + QFileInfo(pdf).fileName());
        QString all;
        for (const QString& pdf : pdfs) {
            ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString();
            all += poppler(QStringLiteral("pdftotext"),
                           {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        }
        for (const Sale& s : DaySales()) {
            EXPECT_TRUE(all.contains(QString::fromLatin1(s.supplier))) << s.supplier;
            if (!IsExcluded(s)) {
                EXPECT_TRUE(all.contains(QString::fromLatin1(s.customer))) << s.customer;
            }
        }
        for (const QString& title : documentTitles)
            EXPECT_TRUE(all.contains(title)) << title.toStdString();
    }

    // The documents as the operator window must have printed them: one
    // invoice per customer not excluded, its goods at 10 % VAT plus the
    // transport costs and their VAT; one credit note without costs. Keyed
    // "FAT 00101" / "NAC 00103", in cents.
    static std::map<QString, qint64> ExpectedOperatorTotals(qint64 costs, int costsVat) {
        std::map<QString, qint64> net;
        for (const Sale& s : DaySales()) {
            if (IsExcluded(s)) continue;
            net[(s.invoiceRef ? QStringLiteral("NAC ") : QStringLiteral("FAT ")) +
                QString::fromLatin1(s.customerCode)] += SaleCents(s);
        }
        std::map<QString, qint64> totals;
        for (const auto& [key, cents] : net) {
            qint64 total = RoundDiv(cents * 110, 100);
            if (key.startsWith(QStringLiteral("FAT")))
                total += costs + RoundDiv(costs * costsVat, 100);
            totals[key] = total;
        }
        return totals;
    }

    // The bank file as the agent's bank reads it, against the documents the
    // operator window printed (read from the PDFs as their receivers read
    // them) and against the amounts worked out from the typed sales: one
    // record per document, cent for cent, costs included; the excluded
    // customer nowhere.
    void CheckOperatorBankFile(qint64 costs, int costsVat) {
        const std::map<QString, qint64> expected = ExpectedOperatorTotals(costs, costsVat);
        std::map<QString, QString> nameOf;
        for (const Sale& s : DaySales())
            nameOf[QString::fromLatin1(s.customerCode)] = QString::fromLatin1(s.customer);

        // The bank: "10"/"20", code in 3-12, signed cents in 13-27, the
        // description "FAT n. <number>/<year> per <code>" in 38-177.
        const QString bankFile =
            app.file(QStringLiteral("XBanca/Transazioni_%1_%2.txt").arg(Firm().AgentCode, dayKey));
        const QStringList bank = FileLines(bankFile);
        ASSERT_GE(bank.size(), 2);
        std::map<QString, qint64> banked;        // "FAT 00101" -> cents
        std::map<QString, QString> bankedNumber; // "FAT 00101" -> number
        qint64 sum = 0;
        for (int i = 0; i < bank.size(); ++i) {
            const QString& r = bank[i];
            EXPECT_EQ(r.size(), 300) << i;
            if (i == 0 || i == bank.size() - 1) continue;
            const QString code = r.mid(2, 10).mid(5);
            const QString kind =
                r.left(2) == QStringLiteral("10") ? QStringLiteral("FAT") : QStringLiteral("NAC");
            const QString key = kind + QLatin1Char(' ') + code;
            EXPECT_EQ(banked.count(key), 0u) << "listed twice: " << key.toStdString();
            banked[key] = r.mid(12, 15).toLongLong();
            sum += banked[key];
            const QStringList description = r.mid(37, 140).trimmed().split(QLatin1Char(' '));
            ASSERT_EQ(description.size(), 5) << r.toStdString();
            EXPECT_EQ(description[4], code);
            bankedNumber[key] = description[2].section(QLatin1Char('/'), 0, 0);
        }
        EXPECT_EQ(banked, expected);
        EXPECT_EQ(bank.last().mid(10, 18).toLongLong(), qint64(banked.size()));
        EXPECT_EQ(bank.last().mid(28, 15).toLongLong(), sum);

        // The printed documents, one PDF each, read as their receivers do:
        // the heading's number, the addressee and "Totale Fattura".
        std::map<QString, qint64> printed;
        for (const QString& f : QDir(app.file(QStringLiteral("PDF")))
                                    .entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
            const QString text =
                poppler(QStringLiteral("pdftotext"),
                        {QStringLiteral("-layout"), app.file(QStringLiteral("PDF/") + f),
                         QStringLiteral("-")});
            static const QRegularExpression heading(
                QStringLiteral("(Fattura|Nota di Credito) n\\. (\\S+(?: \\d+)?)"));
            const QRegularExpressionMatch h = heading.match(text);
            if (!h.hasMatch()) continue;
            EXPECT_FALSE(text.contains(QString::fromLatin1(kMensa))) << f.toStdString();
            static const QRegularExpression total(
                QStringLiteral("Totale (?:Fattura|Nota di Credito)\\s+(-?[0-9.]+,\\d\\d)"));
            const QRegularExpressionMatch t = total.match(text);
            ASSERT_TRUE(t.hasMatch()) << text.toStdString();
            const QString kind = h.captured(1) == QStringLiteral("Fattura") ? QStringLiteral("FAT")
                                                                            : QStringLiteral("NAC");
            QString code;
            for (const auto& [c, name] : nameOf)
                if (text.contains(name)) code = c;
            ASSERT_FALSE(code.isEmpty()) << text.toStdString();
            const QString key = kind + QLatin1Char(' ') + code;
            EXPECT_EQ(printed.count(key), 0u) << key.toStdString();
            const QString figure = t.captured(1);
            const bool negative = figure.startsWith(QLatin1Char('-'));
            const qint64 magnitude =
                Cents(figure.mid(negative ? 1 : 0).remove(QLatin1Char('.')).toLatin1().constData());
            printed[key] = negative ? -magnitude : magnitude;
            EXPECT_EQ(bankedNumber[key], h.captured(2)) << key.toStdString();
        }
        EXPECT_EQ(printed, banked);

        // The report and the window's record list the same documents.
        for (const QString& file :
             {app.file(
                  QStringLiteral("2026_fat/Report/%1_%2_RepFat.txt").arg(dayKey, Firm().AgentCode)),
              app.file(QStringLiteral("2026_fat/%1/Operatore/%1_%2_Documenti.txt")
                           .arg(dayKey, Firm().AgentCode))}) {
            const QString all = FileLines(file).join(QLatin1Char('\n'));
            EXPECT_FALSE(all.contains(QStringLiteral("00111"))) << file.toStdString();
            for (const auto& [key, cents] : expected)
                EXPECT_TRUE(all.contains(key.mid(4))) << file.toStdString() << key.toStdString();
        }
    }
};

TEST_F(MarketDay, FromTheFirstSaleToTheLastDocument) {
    Edita& e = typeTheDay();
    ASSERT_FALSE(Data().DayBookChanged);
    ASSERT_EQ(FileLines(dayFile()).size(), int(DaySales().size()));

    // The consignment accounts: F2 opens them numbered; F4 then print.
    DialogScript::modal([this](QWidget* w) {
        auto* z = qobject_cast<Zvendita*>(w);
        ASSERT_NE(z, nullptr);
        z->previewKeyDown(plat::vbKeyF4, 0);
        ASSERT_TRUE(z->Check1->isChecked());
        ok(2); // print all, "fatto..."
        z->Command1->click();
        z->Command2->click();
    });
    PressKey(keyTarget(e), Qt::Key_F2);

    // The invoices and credit notes: numbered, then printed one to a page
    // and written as page files.
    ok(1); // the excluded customer is named as the window opens
    DialogScript::modal([this](QWidget* w) {
        auto* f = qobject_cast<ZFatture*>(w);
        ASSERT_NE(f, nullptr);
        NumberAllDocuments(*f);
        f->Stampale->setChecked(true);
        ok(2); // confirmation, done
        f->Command3->click();
        // The batch prints the invoices' pages; the credit note is printed
        // by a double click on it.
        f->ListNA->setCurrentRow(0);
        ok(2); // confirmation, ready
        f->ListNA_DblClick();
        // The prints saved every number: closing has nothing to remind of.
        f->close();
    });
    e.Command22->click();

    // The transport documents: the editor gave them their numbers as the
    // sales were typed, on from the stored last one (110); printed with the
    // carrier, which records them in the day: "Salva" has nothing left to
    // save and asks nothing.
    DialogScript::modal([this](QWidget* w) {
        auto* z = qobject_cast<Zsani*>(w);
        ASSERT_NE(z, nullptr);
        z->Check4->setChecked(true);
        z->Check2->click();
        z->Combo1->setCurrentIndex(1);
        z->Text7[0]->setText(QStringLiteral("Autotrasporti Gualtieri S.r.l."));
        z->Text7[1]->setText(QStringLiteral("Via dell'Artigianato 12"));
        z->Text7[2]->setText(QStringLiteral("47910 Orvanta (OV)"));
        z->Check1->setChecked(true);
        z->Command1->click();
        EXPECT_FALSE(z->NumbersUnsaved());
        z->Command6->click();
        z->close();
    });
    e.Command12->click();

    // The day-book note of every supplier, then the market export.
    ok(1); // the excluded customer is named as the window opens
    DialogScript::modal([this](QWidget* w) {
        auto* n = qobject_cast<Znota*>(w);
        ASSERT_NE(n, nullptr);
        n->Check1->setChecked(true);
        ok(2); // the excluded customer's rows are left out of both notes
        n->Command1->click();
        DialogScript::modal([](QWidget* chooser) {
            auto* x = qobject_cast<xdisk*>(chooser);
            ASSERT_NE(x, nullptr);
            x->Check1->setChecked(false);
            x->List1->setCurrentRow(0);
            x->Command1->click();
        });
        ok(1); // what was saved where
        n->Command3->click();
        n->close();
    });
    e.Command21->click();

    // The day's statistics.
    e.Command42->click();
    ASSERT_TRUE(FormLoaded<Statistica>());
    Statistica& st = TheForm<Statistica>();
    const QStringList dayStatistics = ShownLines(st.MList2);
    st.close();
    flushDeletes();

    // The range statistics read the saved days: the day is saved first.
    ok(1);
    QStringList rangeLines;
    DialogScript::modal([this, &rangeLines](QWidget* w) {
        auto* r = qobject_cast<RXFor*>(w);
        ASSERT_NE(r, nullptr);
        r->Text1->setText(QStringLiteral("20260901"));
        r->Text2->setText(QStringLiteral("20261214"));
        r->Check1->setChecked(true);
        r->Check2->setChecked(true);
        ok(2); // the days included, "fatto..."
        r->Command4->click();
        rangeLines = ShownLines(r->List1);
        r->close();
    });
    e.Command19->click();

    // Close the day and open it again.
    e.close();
    flushDeletes();
    Edita& again = openDay(14);
    EXPECT_EQ(Data().DayBookTable.rowCount(), int(DaySales().size()));
    again.close();
    flushDeletes();

    // The boxes the user met, in order.
    const QStringList expected = {
        // The credit note's invoice is of before the program's documents.
        "La fattura 9 non risulta data a Mare Nostrum Distribuzione S.p.A. (00103)",
        "OK per salvare 7 dati immessi...",
        "OK per stampare tutti i Conti Vendita...",
        "fatto...",
        "numero 1 cliente escluso",
        // The print's question says how the printer stands before it; the
        // print turns it after the OK.
        "Stampante VERTICALE",
        "quanto richiesto è stato fatto....",
        "Stampante ORIZZONTALE",
        "Pronto per nuova operazione...",
        "numero 1 cliente escluso",
        // The printed notes, then the market export: each says once that the
        // excluded customer's line is left out.
        "trovato 00111 - Mensa Aziendale Cantieri Navali Orvanta\r\ncliente escluso: la sua riga "
        "è lasciata fuori",
        "trovato 00111 - Mensa Aziendale Cantieri Navali Orvanta\r\ncliente escluso: la sua riga "
        "è lasciata fuori",
        "Salvati 6 su 7",
        "OK per salvare 7 dati immessi...",
        "Il calcolo include il:",
        "fatto...",
    };
    CheckBoxesShown(expected);

    CheckDayFile();
    CheckSummaryFiles();
    CheckPageFiles();
    CheckMarketFile();
    CheckDayStatistics(dayStatistics);
    CheckRangeStatistics(rangeLines);
    CheckPdfs({QStringLiteral("FATTURA N.00010"), QStringLiteral("FATTURA N.00012"),
               QStringLiteral("NA002"), QStringLiteral("DOCUMENTO di TRASPORTO"),
               QStringLiteral("Velmorina del 14/12/2026")});
}

TEST_F(MarketDay, TheSameDayWithAccountsNumberedByHandAndOperatorInvoices) {
    setting("FlagCVManuale", QStringLiteral("-1"));
    setting("FlagModificaCV", QStringLiteral("-1"));
    setting("FlagFatQubex", QStringLiteral("-1"));
    manualAccounts = true;
    startProgram();
    Edita& e = openDay(14);
    for (const Sale& s : DaySales())
        typeSale(e, s);
    DialogScript::answer(plat::vbOK);
    PressKey(keyTarget(e), Qt::Key_F7);
    ASSERT_FALSE(Data().DayBookChanged);

    // The accounts by their typed numbers: F4 then F2 prints them all.
    DialogScript::modal([](QWidget* w) {
        auto* z = qobject_cast<Zgemmit*>(w);
        ASSERT_NE(z, nullptr);
        z->previewKeyDown(plat::vbKeyF4, 0);
        DialogScript::answer(plat::vbOK);
        z->previewKeyDown(plat::vbKeyF2, 0);
        z->Command2->click();
    });
    PressKey(keyTarget(e), Qt::Key_F2);

    // The operator's invoices and credit notes, numbered and printed with
    // 5 euro of transport costs at 22 %; the excluded customer is not listed.
    DialogScript::modal([](QWidget* w) {
        auto* f = qobject_cast<ZFattureQUBEX*>(w);
        ASSERT_NE(f, nullptr);
        for (const QString& line : ShownLines(f->MList2) + ShownLines(f->ListNA))
            EXPECT_FALSE(line.startsWith(QStringLiteral("00111"))) << line.toStdString();
        f->Text4->setText(QStringLiteral("5"));
        f->Text5->setText(QStringLiteral("22%"));
        NumberAllDocuments(*f);
        DialogScript::answer(plat::vbOK);
        DialogScript::answer(plat::vbOK);
        f->Command3->click();
        // The batch saved every number: closing has nothing to remind of.
        f->close();
    });
    e.Command22->click();

    // The invoice run saved every row, in the customers' order, and the
    // window put them back in the order typed: the file holds the day, and
    // closing asks nothing. The day opens again whole.
    e.close();
    flushDeletes();
    Edita& again = openDay(14);
    EXPECT_EQ(Data().DayBookTable.rowCount(), int(DaySales().size()));
    again.close();
    flushDeletes();

    // Each row keeps the number it was typed under.
    QList<QStringList> rows = dayRows();
    ASSERT_EQ(rows.size(), int(DaySales().size()));
    std::stable_sort(rows.begin(), rows.end(), [](const QStringList& a, const QStringList& b) {
        return field(a, DayField::RowNumber) < field(b, DayField::RowNumber);
    });
    std::map<QString, qint64> gross;
    for (int i = 0; i < rows.size(); ++i) {
        const Sale& s = DaySales()[size_t(i)];
        SCOPED_TRACE(QStringLiteral("row %1").arg(i + 1).toStdString());
        EXPECT_EQ(field(rows[i], DayField::AccountNumber),
                  ManualAccountOf(QString::fromLatin1(s.supplier)));
        const QString invoice = field(rows[i], DayField::InvoiceNumber).trimmed();
        if (s.invoiceRef) {
            EXPECT_EQ(invoice, QStringLiteral("NA002"));
        } else if (!IsExcluded(s)) {
            EXPECT_TRUE(invoice.startsWith(QStringLiteral("000"))) << invoice.toStdString();
        }
        gross[QString::fromLatin1(s.supplier)] += SaleCents(s);
    }
    // The manual summaries: 11 lines, amounts as plain numbers of the
    // printed cents.
    for (const auto& [supplier, cents] : gross) {
        SCOPED_TRACE(supplier.toStdString());
        const QString name = QStringLiteral("2026/CV_NO/1214%1.txt")
                                 .arg(ManualAccountOf(supplier).toInt(), 4, 10, QLatin1Char('0'));
        ASSERT_TRUE(app.exists(name)) << name.toStdString();
        const QStringList lines = FileLines(app.file(name));
        ASSERT_EQ(lines.size(), 11);
        EXPECT_EQ(lines[0], supplier);
        EXPECT_EQ(lines[1], Unrounded(cents * 1000));
        EXPECT_EQ(lines[2], Unrounded(RoundDiv(cents * CommissionTenths(supplier), 1000) * 1000));
    }
    // The outside accounting record of the credit note carries its total,
    // VAT included, in hundredths.
    qint64 credit = 0;
    for (const Sale& s : DaySales())
        if (s.invoiceRef) credit += SaleCents(s);
    const qint64 creditTotal = credit + RoundDiv(credit * 10, 100);
    const QString record =
        plat::DecodeCp1252(app.read(QStringLiteral("_ReportQuor/20261214_NA002_Quor.txt")));
    EXPECT_TRUE(record.contains(QStringLiteral("-%1").arg(-creditTotal, 12, 10, QLatin1Char('0'))))
        << record.toStdString();

    const QStringList expected = {
        "La fattura 9 non risulta data a Mare Nostrum Distribuzione S.p.A. (00103)",
        "OK per salvare 7 dati immessi...",
        "OK per stampare tutti i Conti Vendita",
        "Stampante VERTICALE",
        "quanto richiesto è stato fatto....",
    };
    CheckBoxesShown(expected);
    CheckPdfs({QStringLiteral("Fattura n. 00010"), QStringLiteral("Nota di Credito n. NA002")});
    CheckOperatorBankFile(500, 22);
}

} // namespace

// A line of a printed account corrected in the editor (F4) stays in its
// account: the account keeps its number, the list gives no new one, and
// printing it again with the new amounts asks first, naming it. Cancel
// leaves its summary as printed; OK replaces it, and the day keeps one
// summary per account.
TEST_F(MarketDay, ACorrectedLineKeepsItsPrintedAccount) {
    Edita& e = typeTheDay();
    const QString cvNo = app.file(QStringLiteral("2026/CV_NO"));
    const auto summaries = [&] { return plat::ListFolder(cvNo, QStringLiteral("1214*.txt")); };
    // Every account printed, answering the boxes in turn.
    const auto printAll = [](QList<int> answers) {
        DialogScript::modal([answers](QWidget* w) {
            auto* z = qobject_cast<Zvendita*>(w);
            ASSERT_NE(z, nullptr);
            z->Check1->setChecked(true);
            for (int a : answers)
                DialogScript::answer(a);
            z->Command1->click();
            z->Command2->click();
        });
    };
    // The day file's row of the first sale typed.
    const auto firstSale = [this] {
        for (const QStringList& row : dayRows())
            if (field(row, DayField::RowNumber) == QStringLiteral("0001")) return row;
        return QStringList();
    };
    printAll({plat::vbOK, plat::vbOK}); // print all, "fatto..."
    PressKey(keyTarget(e), Qt::Key_F2);
    const QStringList printed = summaries();
    ASSERT_EQ(printed.size(), 3);
    const QString account = field(firstSale(), DayField::AccountNumber);
    const QString summaryName = QStringLiteral("1214") + account.rightJustified(4, '0') + ".txt";
    ASSERT_TRUE(printed.contains(summaryName));
    const QStringList summaryBefore = FileLines(cvNo + "/" + summaryName);
    const qint32 counter = Numbers().LastConsignmentNumber;

    // The first sale's price corrected, F4, saved.
    e.hd->setValue(1);
    ASSERT_EQ(box(e, box::RowNumber)->text(), QStringLiteral("0001"));
    typeInto(e, box::Price, QStringLiteral("12,50"));
    PressKey(keyTarget(e), Qt::Key_F4);
    ok(1);
    PressKey(keyTarget(e), Qt::Key_F7);
    EXPECT_EQ(field(firstSale(), DayField::Price), QStringLiteral("12,50"));
    EXPECT_EQ(field(firstSale(), DayField::AccountNumber), account);

    // Printed again: one question naming the changed account, answered
    // Cancel; the other accounts print as they were.
    DialogScript::clear();
    printAll({plat::vbOK, plat::vbCancel, plat::vbOK});
    PressKey(keyTarget(e), Qt::Key_F2);
    QStringList asked;
    for (const QString& m : DialogScript::messages())
        if (m.contains(QStringLiteral("già su documenti stampati"))) asked << m;
    ASSERT_EQ(asked.size(), 1) << DialogScript::messages().join(" | ").toStdString();
    EXPECT_TRUE(asked[0].contains(QStringLiteral("conto vendita ") + account + " (" + kAdriatica +
                                  "): stampato il 14/12/2026 con righe diverse"))
        << asked[0].toStdString();
    EXPECT_EQ(summaries(), printed);
    EXPECT_EQ(FileLines(cvNo + "/" + summaryName), summaryBefore);
    EXPECT_EQ(field(firstSale(), DayField::AccountNumber), account);

    // OK: the account is printed with the corrected amount under its number.
    DialogScript::clear();
    printAll({plat::vbOK, plat::vbOK, plat::vbOK});
    PressKey(keyTarget(e), Qt::Key_F2);
    EXPECT_EQ(summaries(), printed);
    const QStringList summaryAfter = FileLines(cvNo + "/" + summaryName);
    ASSERT_EQ(summaryAfter.size(), summaryBefore.size());
    // The gross grows by 12,40 kg x 1,00.
    const auto cents = [](QString text) {
        return qRound64(text.replace(QLatin1Char(','), QLatin1Char('.')).toDouble() * 100);
    };
    EXPECT_EQ(cents(summaryAfter[1]) - cents(summaryBefore[1]), 1240);
    // No number was given on the way.
    EXPECT_EQ(Numbers().LastConsignmentNumber, counter);
}
