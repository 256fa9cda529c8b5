/*
 * Prints privacy letters to customers and suppliers on a recording printer and reads back their
 * documents, texts and positions. A typical test writes the letter's text and a registry file,
 * loads the registry, queues the answers to the coming questions and runs a print command. The
 * commands share state with the rest of the program: the addressee in Current(), the text in
 * PrivacyTextLines() and the selected row in Sinks(). Answers are used up in the order of the
 * questions, so a queue must follow the exact course of a run. Runs that print reset the text,
 * while cancelled ones must leave all of this state as it was.
 */
#include "RegistriesFixture.h"

#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/Printers.h"
#include "platform/System.h"
#include "registries/Privacy.h"
#include "store/Customers.h"
#include "store/Suppliers.h"

namespace {

using plat::DialogScript;

class PrivacyTest : public RegistriesTest {
protected:
    void SetUp() override {
        RegistriesTest::SetUp();
        // The fixture keeps only a pointer to the recording printer, through which the tests read
        // what was printed.
        printer = &plat::UseRecordingPrinter();
        // Size of the address block. The letter's own text is expected at 10 whatever this setting
        // says, as the layout table below shows.
        Settings().DocumentFontSize = 11;
    }
    void writeText(const QStringList& lines) { writeLines("_2020_Privacy.txt", lines); }
    // n customers "Cliente k", street "Via k", town "Citta k", loaded.
    void customers(int n) {
        // The number k ends up in each text field, so a printed line tells which customer it came
        // from: k = 2 gives code 00002, "Cliente 2", "Via 2" and "Citta 2". In the list that
        // customer has index 1.
        QStringList lines;
        for (int k = 1; k <= n; ++k)
            lines.append(QStringLiteral("%1\tCliente %2\tN%2\tVia %2\tCitta %2\t01234567890\t-\t-"
                                        "\t\t\t\t")
                             .arg(k, 5, 10, QLatin1Char('0'))
                             .arg(k));
        writeLines("_2020_Client32.txt", lines);
        LoadCustomers();
    }
    // The addressee (first text) of every letter printed.
    QStringList addressees() const {
        QStringList out;
        // A document without any item yields an empty string, so a blank letter still counts in
        // the comparison instead of vanishing from it.
        for (const plat::RecordedDocument& d : printer->documents())
            out.append(d.items.isEmpty() ? QString() : d.texts().value(0));
        return out;
    }
    // Finds the first text item that equals t exactly, or gives null. The pointer leads into the
    // document's own items, so it is good only as long as that document is kept.
    const plat::DrawnItem* text(const plat::RecordedDocument& d, const QString& t) const {
        for (const plat::DrawnItem& i : d.items)
            if (i.kind == plat::DrawnItem::Text && i.text == t) return &i;
        return nullptr;
    }

    plat::RecordingPrinterDevice* printer = nullptr;
};

} // namespace

TEST_F(PrivacyTest, LetterLayoutWithTwoNameLines) {
    writeText({"  Informativa privacy  ", "Gentile cliente,", "  riga due  "});
    ASSERT_TRUE(LoadPrivacyText());
    EXPECT_EQ(PrivacyTextLines(),
              (QStringList{"Informativa privacy", "Gentile cliente,", "riga due"}));
    // PrintPrivacyLetter asks nothing. It takes the addressee from these four fields and the text
    // from the lines just loaded, so both must be set before the call.
    CurrentRecords& a = Current();
    a.AddresseeName1 = "Pesca Nord";
    a.AddresseeName2 = "di Rossi";
    a.AddresseeStreet = "Via Po 1";
    a.AddresseeTown = "30015 Chioggia";
    PrintPrivacyLetter();

    ASSERT_EQ(printer->documents().size(), 1);
    const plat::RecordedDocument& d = printer->documents()[0];
    EXPECT_EQ(d.state, plat::RecordedDocument::Ended);
    EXPECT_EQ(d.pages.size(), 1);
    // The address lines start at y 55 and go down in steps of 5. The title, bold, is at 80, the
    // salutation at 90, and the body starts at 98 in steps of 4. The salutation is not in the text
    // file: it is built from the first name line.
    const struct {
        const char* text;
        double x, y, size;
        bool bold;
    } expected[] = {
        {"Pesca Nord", 105, 55, 11, false},        {"di Rossi", 105, 60, 11, false},
        {"Via Po 1", 105, 65, 11, false},          {"30015 Chioggia", 105, 70, 11, false},
        {"Informativa privacy", 10, 80, 10, true}, {"Spett.le Pesca Nord", 10, 90, 10, false},
        {"Gentile cliente,", 10, 98, 10, false},   {"riga due", 10, 102, 10, false},
    };
    // Items are looked up by their text, so this loop checks place and font but not the drawing
    // order, which the next test covers.
    for (const auto& e : expected) {
        const plat::DrawnItem* i = text(d, e.text);
        ASSERT_NE(i, nullptr) << e.text;
        EXPECT_DOUBLE_EQ(i->x, e.x) << e.text;
        EXPECT_DOUBLE_EQ(i->y, e.y) << e.text;
        EXPECT_EQ(i->fontName, "Arial") << e.text;
        EXPECT_DOUBLE_EQ(i->fontSize, e.size) << e.text;
        EXPECT_EQ(i->bold, e.bold) << e.text;
    }
}

TEST_F(PrivacyTest, OneLineTextAndThreeLineAddress) {
    writeText({"Titolo"});
    ASSERT_TRUE(LoadPrivacyText());
    Current().AddresseeName1 = "Ittica";
    // A second name of blanks counts as none: no empty line is printed, and street and town move
    // up by one step, from 65 to 60 and from 70 to 65.
    Current().AddresseeName2 = "   ";
    Current().AddresseeStreet = "Via Roma";
    Current().AddresseeTown = "Rovigo";
    PrintPrivacyLetter();
    const plat::RecordedDocument& d = printer->lastDocument();
    // A text file with only a title still gives a complete letter, as the salutation does not
    // depend on a body.
    EXPECT_EQ(d.texts(),
              (QStringList{"Ittica", "Via Roma", "Rovigo", "Titolo", "Spett.le Ittica"}));
    EXPECT_DOUBLE_EQ(text(d, "Via Roma")->y, 60);
    EXPECT_DOUBLE_EQ(text(d, "Rovigo")->y, 65);
}

TEST_F(PrivacyTest, ALongTextGoesOnOnTheNextPage) {
    QStringList lines{"Titolo"};
    // Eighty lines at the spacing of 4 from 98 would reach 98 + 79 * 4 = 414, more than one page
    // holds, so the letter has to break.
    for (int k = 1; k <= 80; ++k)
        lines.append(QStringLiteral("riga %1").arg(k));
    writeText(lines);
    ASSERT_TRUE(LoadPrivacyText());
    PrintPrivacyLetter();
    const plat::RecordedDocument& d = printer->lastDocument();
    ASSERT_EQ(d.pages.size(), 2);
    const plat::DrawnItem* last = text(d, "riga 80");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->page, 2);
    // The bottom edge of each item is checked, not just its start, so a line cut off at the foot
    // of either page would show up.
    for (const plat::DrawnItem& i : d.items)
        EXPECT_LE(i.yMm + i.heightMm, d.pages[0].printableMm.height()) << i.text.toStdString();
}

TEST_F(PrivacyTest, MissingTextFileIsCreatedAndOpenedAndNothingPrints) {
    plat::LaunchRecorder launches;
    EXPECT_FALSE(LoadPrivacyText());
    // The new file holds only a placeholder line, and the load still returns false, so a caller
    // does not go on to print that placeholder.
    EXPECT_EQ(bytes("_2020_Privacy.txt"), QByteArray("Testo privacy....\r\n"));
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_EQ(DialogScript::messages()[0],
              "Completare il file  \r\n" + Paths().PrivacyTextFilePath);
    EXPECT_EQ(launches.launches().size(), 1);

    writeLines("_2020_Privacy.txt", {});
    EXPECT_FALSE(LoadPrivacyText()); // an empty text: nothing, silently
    // The count is still 1: an existing but empty file does not bring up the request to complete
    // it again.
    EXPECT_EQ(DialogScript::messages().size(), 1);
}

TEST_F(PrivacyTest, SelectedCustomerLetter) {
    writeText({"T", "corpo"});
    customers(3);
    // The command has to clear this field itself, because a customer has no second name line.
    // Otherwise the supplier's line would be printed between name and street.
    Current().AddresseeName2 = "left over from a supplier";
    Sinks().customers->select(1);
    DialogScript::answer(plat::vbOK);
    PrintPrivacyForSelectedCustomer();
    EXPECT_EQ(addressees(), (QStringList{"Cliente 2"}));
    EXPECT_EQ(printer->lastDocument().texts().value(1), "Via 2"); // no second name line
    const plat::ShownBox& q = DialogScript::log().last();
    EXPECT_EQ(q.title, "Stampa Documenti Privacy");
    // The question quotes the first 40 characters of the customer's list line, so the user can
    // check who is meant.
    EXPECT_TRUE(q.text.startsWith("OK stampare il documento per la privacy da inviare a: \r\n\r\n" +
                                  Sinks().customers->item(1).left(40) + " ...\r\n"));
    // After a printed letter the first line is selected and the text is back to a single empty
    // string. The next command loads the text anew.
    EXPECT_EQ(Sinks().customers->selected(), 0);
    EXPECT_EQ(PrivacyTextLines(), QStringList{QString()});

    // Cancel prints nothing and keeps the selection; no selection asks for one.
    Sinks().customers->select(2);
    DialogScript::answer(plat::vbCancel);
    PrintPrivacyForSelectedCustomer();
    EXPECT_EQ(Sinks().customers->selected(), 2);
    Sinks().customers->select(-1);
    DialogScript::answer(plat::vbOK);
    PrintPrivacyForSelectedCustomer();
    EXPECT_EQ(DialogScript::messages().last(), "selezionare un Cliente....");
    // Still the one letter from the first run: neither the cancelled call nor the one without a
    // selection added a document.
    EXPECT_EQ(printer->documents().size(), 1);
}

TEST_F(PrivacyTest, CustomersFromTheSelectedOneSecondQuestion) {
    writeText({"T", "corpo"});
    customers(7);
    // No: the selected customer's letter alone.
    Sinks().customers->select(4);
    DialogScript::answer(plat::vbOK);
    // The second question has three ways out: Yes goes on to confirm the letters one by one, No
    // prints the selected customer's alone, and Cancel prints nothing.
    DialogScript::answer(plat::vbNo);
    PrintPrivacyForCustomers();
    EXPECT_EQ(addressees(), (QStringList{"Cliente 5"}));
    EXPECT_TRUE(DialogScript::log()[0].text.endsWith("clienti presenti in lista:7"));
    EXPECT_TRUE(DialogScript::log()[1].text.contains("(3 documenti)"));
    EXPECT_EQ(Sinks().customers->selected(), 0);

    // Cancel at the second question (as closing the box) prints nothing.
    printer->clear();
    Sinks().customers->select(4);
    DialogScript::answer(plat::vbOK);
    DialogScript::answer(plat::vbCancel);
    PrintPrivacyForCustomers();
    EXPECT_TRUE(printer->documents().isEmpty());

    // Cancel at the first question as well.
    DialogScript::answer(plat::vbCancel);
    PrintPrivacyForCustomers();
    EXPECT_TRUE(printer->documents().isEmpty());
}

TEST_F(PrivacyTest, CustomersConfirmedOneByOne) {
    writeText({"T"});
    customers(6);
    Sinks().customers->select(-1); // none selected: from the first
    DialogScript::answer(plat::vbOK);
    DialogScript::answer(plat::vbYes);
    // One answer for each of the six customers in list order. The OKs stand at places 1, 3 and 6,
    // which are the letters expected below.
    for (int answer :
         {plat::vbOK, plat::vbCancel, plat::vbOK, plat::vbCancel, plat::vbCancel, plat::vbOK})
        DialogScript::answer(answer);
    PrintPrivacyForCustomers();
    EXPECT_EQ(addressees(), (QStringList{"Cliente 1", "Cliente 3", "Cliente 6"}));
    // Entries 0 and 1 of the log are the two opening questions, so entry 2 is the first customer's
    // own.
    EXPECT_EQ(DialogScript::log()[2].text,
              "OK per stampare:\r\n\r\nCliente 1\r\nVia 1\r\nCitta 1\r\n\r\n"
              "(dopo 10 rifiuti chiede se continuare)");
}

TEST_F(PrivacyTest, TenRefusalsInARowAskWhetherToStop) {
    writeText({"T"});
    customers(30);
    Sinks().customers->select(0);
    DialogScript::answer(plat::vbOK);
    DialogScript::answer(plat::vbYes);
    // Nine refusals, a letter, ten refusals: the stop question; go on; ten
    // more refusals do not ask again; a letter; nothing else.
    for (int i = 0; i < 9; ++i)
        DialogScript::answer(plat::vbCancel);
    // This letter starts the count of refusals again. Without that, the refusal of customer 11
    // would be the tenth and bring the stop question too early.
    DialogScript::answer(plat::vbOK); // customer 10 printed
    // Customers 11 to 20 are refused, and the tenth refusal in a row brings the question whether
    // to stop.
    for (int i = 0; i < 10; ++i)
        DialogScript::answer(plat::vbCancel);
    DialogScript::answer(plat::vbCancel); // "OK per interrompere": go on
    // Customers 21 to 29 are refused, which leaves customer 30 for the last answer.
    for (int i = 0; i < 9; ++i)
        DialogScript::answer(plat::vbCancel);
    DialogScript::answer(plat::vbOK); // customer 30
    PrintPrivacyForCustomers();
    EXPECT_EQ(addressees(), (QStringList{"Cliente 10", "Cliente 30"}));
    // Counting the question shows that the nine refusals before customer 10 did not bring it up.
    EXPECT_EQ(DialogScript::messages().count("OK per interrompere la stampa..."), 1);

    // OK at the stop question ends the run, and the first line is selected.
    printer->clear();
    // The second run starts at customer 6, so its ten refusals are customers 6 to 15, and the rest
    // are not asked about.
    Sinks().customers->select(5);
    DialogScript::answer(plat::vbOK);
    DialogScript::answer(plat::vbYes);
    for (int i = 0; i < 10; ++i)
        DialogScript::answer(plat::vbCancel);
    // Here OK means stop and Cancel means go on, while at a customer's question OK prints the
    // letter.
    DialogScript::answer(plat::vbOK);
    PrintPrivacyForCustomers();
    EXPECT_TRUE(printer->documents().isEmpty());
    EXPECT_EQ(Sinks().customers->selected(), 0);
}

TEST_F(PrivacyTest, SupplierLettersOneAfterAnother) {
    writeText({"T", "b"});
    writeLines("_2020_Fornitori.txt",
               {"0001\tPesca Nord\tdi Rossi\tVia Po 1\tChioggia\t01234567890\t6\tPN\t",
                "0002\tMare Blu\t\tRiva 2\tVenezia\t01234567891\t6\tMB\t",
                "0003\tTerzo\t\tVia 3\tRovigo\t01234567892\t6\tTE\t"});
    LoadSuppliers();
    // One answer for each supplier: Yes prints the letter, No skips to the next supplier, Cancel
    // ends the run.
    DialogScript::answer(plat::vbYes);
    DialogScript::answer(plat::vbNo);
    DialogScript::answer(plat::vbCancel);
    PrintPrivacyForSuppliers();
    EXPECT_EQ(addressees(), (QStringList{"Pesca Nord"}));
    EXPECT_EQ(printer->lastDocument().texts().mid(0, 4),
              (QStringList{"Pesca Nord", "di Rossi", "Via Po 1", "Chioggia"}));
    EXPECT_EQ(DialogScript::messages()[1], "OK per stampare:\r\nMare Blu");
    // The selection stays on row 2, the supplier whose question was cancelled, unlike a customer
    // run, which goes back to the first line.
    EXPECT_EQ(Sinks().suppliers->selected(), 2);
    EXPECT_EQ(PrivacyTextLines(), QStringList{QString()});

    // A customer letter right after has three address lines.
    customers(1);
    // The supplier run dealt with a second name line, "di Rossi". The customer letter must not
    // pick it up, so the street comes directly after the name.
    Sinks().customers->select(0);
    DialogScript::answer(plat::vbOK);
    PrintPrivacyForSelectedCustomer();
    EXPECT_EQ(printer->lastDocument().texts().mid(0, 3),
              (QStringList{"Cliente 1", "Via 1", "Citta 1"}));
}

// Cancel at a letter command's questions prints nothing and leaves what the
// other windows read as it was: the addressee (which the consignment
// accounts print with), the letter's text, the printer and the selection.
TEST_F(PrivacyTest, CancelLeavesTheAddresseeTheTextAndThePrinter) {
    writeText({"T", "corpo"});
    customers(3);
    writeLines("_2020_Fornitori.txt",
               {"0001\tPesca Nord\tdi Rossi\tVia Po 1\tChioggia\t01234567890\t6\tPN\t"});
    LoadSuppliers();
    const struct {
        const char* what;
        QList<int> answers;
        // The commands take no arguments and return nothing, so a plain function pointer lets one
        // loop run them all.
        void (*command)();
    } cases[] = {
        {"the selected customer", {plat::vbCancel}, PrintPrivacyForSelectedCustomer},
        {"every customer, first question", {plat::vbCancel}, PrintPrivacyForCustomers},
        {"every customer, second question", {plat::vbOK, plat::vbCancel}, PrintPrivacyForCustomers},
        {"the suppliers", {plat::vbCancel}, PrintPrivacyForSuppliers},
        {"the suppliers, refused", {plat::vbNo}, PrintPrivacyForSuppliers},
    };
    // Collects addressee, text lines and printer orientation in one list, so a single comparison
    // before and after the command covers them all.
    const auto state = [] {
        const CurrentRecords& a = Current();
        return QStringList{a.AddresseeName1, a.AddresseeName2, a.AddresseeStreet, a.AddresseeTown}
               << PrivacyTextLines() << QString::number(plat::CurrentPrinter().Orientation());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CurrentRecords& a = Current();
        a.AddresseeName1 = "Conto di";
        a.AddresseeName2 = "Pesca Sud";
        a.AddresseeStreet = "Via Mare";
        a.AddresseeTown = "Orvanta";
        PrivacyTextLines() = QStringList{"testo di prima"};
        // Landscape is set beforehand so that a command which turns the page before its questions
        // are answered would be noticed.
        plat::CurrentPrinter().setOrientation(plat::vbPRORLandscape);
        Sinks().customers->select(1);
        const QStringList before = state();
        DialogScript::clear();
        for (int answer : c.answers)
            DialogScript::answer(answer);
        c.command();
        // An empty queue proves that the command really asked as many questions as the case has
        // answers, and did not return early for some other reason.
        EXPECT_EQ(DialogScript::pending(), 0);
        EXPECT_TRUE(printer->documents().isEmpty());
        EXPECT_EQ(state(), before);
        EXPECT_EQ(Sinks().customers->selected(), 1);
    }
}
