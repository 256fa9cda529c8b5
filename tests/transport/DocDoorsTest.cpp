// Every door of the document windows that gives a number checks it over the
// whole day and the register, before any question; the one-customer windows
// act on the sale as stored; the numbering commands change only the list
// until "Salva"; and every question names the document and its customer.

#include "TransportFixture.h"

#include "core/LastNumbers.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/IssuedDocuments.h"
#include "transport/Zsani.h"
#include "transport/Zsani1R.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>

#include <functional>

namespace {

using plat::DialogScript;

const char* const kRefused = "Un numero di documento non può essere dato a due clienti:";

// Gino (00101) has DDT 111 on two rows and Ristorante Il Faro (00102) DDT
// 112, on disk with the counter at 113: Pesca Viva (00103) had DDT 113 on
// the day before, in the register. With `printed`, Il Faro's DDT 112 is on
// paper too.
class Doors : public TransportTest {
protected:
    void SetUp() override {
        TransportTest::SetUp();
        rec = &plat::UseRecordingPrinter();
        Settings().NewSanitaryDocLayout = -1;
    }

    void startDay(bool printed) {
        ForgetIssuedDocumentsRegister();
        app.write("2026/_Documenti_emessi.txt",
                  "DDT\t113\t00103\t" + QByteArray(40, 'a') + "\t20261210\r\n");
        Data().Customers =
            TableOf({Customer("00101", "Gino"), Customer("00102", "Ristorante Il Faro"),
                     Customer("00103", "Pesca Viva")},
                    CustomerField::Count);
        const auto sale = NumberedSale;
        Data().DayBookTable = TableOf({sale("Gino", "00101", "111", "L1"),
                                       sale("Ristorante Il Faro", "00102", "112", "L2"),
                                       sale("Gino", "00101", "111", "L3")});
        for (int r = 1; r <= Data().DayBookTable.rowCount(); ++r)
            Data().DayBookTable(DayField::RowNumber, r) =
                QStringLiteral("%1").arg(r, 4, 10, QLatin1Char('0'));
        Numbers().LastTransportDocNumber = 113;
        ASSERT_TRUE(SaveDayBookWithLastNumbers());
        Data().DayBookChanged = false;
        Modes().SanitaryDocForCustomer = kFalse;
        Modes().SanitaryDocForRow = kFalse;
        if (printed) {
            Zsani w;
            w.Check4->setChecked(true);
            pick(w, "Ristorante Il Faro");
            w.Command1_Click();
            ASSERT_EQ(rec->documents().size(), 1);
            ASSERT_TRUE(IssuedRecordOf(IssuedKind::TransportDoc, 112).has_value());
        }
        rec->clear();
        DialogScript::clear();
    }

    static void pick(DocWindow& w, const QString& customer) {
        for (int r = 1; r <= w.DocumentTable.rowCount(); ++r)
            if (w.DocumentTable(DocListField::Customer, r) == customer) {
                w.MList2->setCurrentRow(r - 1);
                return;
            }
        ADD_FAILURE() << "not listed: " << customer.toStdString();
    }
    static QStringList ginosRow() { return Data().DayBookTable.row(1).toList(); }
    static QStringList dayNumbers() {
        QStringList out;
        for (int r = 1; r <= Data().DayBookTable.rowCount(); ++r)
            out.append(Data().DayBookTable(DayField::TransportDocNumber, r));
        return out;
    }
    QByteArray disk() const {
        return app.read("2026/20261211.txt") + '|' + app.read("_2020_ncv.txt") + '|' +
               app.read("2026/_Documenti_emessi.txt");
    }

    plat::RecordingPrinterDevice* rec = nullptr;
};

// 112 (Il Faro's) or 113 (Pesca Viva's, on paper the day before) given to
// Gino through every door: refused before any question, naming both
// documents; nothing printed, nothing changed in memory or on disk. Every
// question a door might ask is answered OK, so a door that asked before
// refusing would be seen (and would go on).
TEST_F(Doors, EveryDoorRefusesAnotherCustomersNumberBeforeAnyQuestion) {
    struct Door {
        const char* what;
        std::function<void()> act;
        const char* owner; // whose number it is, as the refusal names it
    };
    const auto inWholeDay = [](const char* typed, bool print) {
        return [typed, print] {
            Zsani w;
            pick(w, "Gino");
            w.Text1[2]->setText(typed);
            print ? w.Command1_Click() : w.Command3_Click();
        };
    };
    const auto inOneRow = [](bool print) {
        return [print] {
            Modes().SelectedRowData = ginosRow();
            Zsani1R w;
            w.Text1[2]->setText("112");
            print ? w.Command1_Click() : w.Command3_Click();
        };
    };
    const auto inDsi = [](bool print) {
        return [print] {
            Modes().SelectedRowData = ginosRow();
            Modes().SanitaryDocForCustomer = kTrue;
            Zsani w;
            w.Text1[2]->setText("112");
            print ? w.Command1_Click() : w.Command3_Click();
            Modes().SanitaryDocForCustomer = kFalse;
        };
    };
    const Door doors[] = {
        {"Doc. Trasporto, Modifica", inWholeDay("112", false), "Ristorante Il Faro (00102)"},
        {"Doc. Trasporto, number typed and F2", inWholeDay("112", true),
         "Ristorante Il Faro (00102)"},
        {"Doc. Trasporto, a number printed the day before", inWholeDay("113", true),
         "stampato il 10/12/2026 per Pesca Viva (00103)"},
        {"1R, Modifica", inOneRow(false), "Ristorante Il Faro (00102)"},
        {"1R, F2", inOneRow(true), "Ristorante Il Faro (00102)"},
        {"DSI, Modifica", inDsi(false), "Ristorante Il Faro (00102)"},
        {"DSI, F2", inDsi(true), "Ristorante Il Faro (00102)"},
        // From 112: Gino 112, Il Faro 113, the number Pesca Viva's paper
        // carries.
        {"Num_Automatica",
         [] {
             Zsani w;
             DialogScript::input("112");
             w.MenuNumAuto_Click();
         },
         "Pesca Viva (00103)"},
        // From 112: Il Faro keeps 112, Gino moves up to 113.
        {"Controlla",
         [] {
             Zsani w;
             w.Text2->setText("112");
             w.Command4_Click();
         },
         "Pesca Viva (00103)"},
    };
    for (bool printed : {false, true})
        for (const Door& door : doors) {
            SCOPED_TRACE(std::string(door.what) + (printed ? ", Il Faro printed" : ""));
            startDay(printed);
            const QByteArray before = disk();
            const QStringList numbers = dayNumbers();
            for (int i = 0; i < 6; ++i)
                DialogScript::answer(plat::vbOK);
            door.act();
            const QStringList asked = DialogScript::messages();
            ASSERT_FALSE(asked.isEmpty());
            EXPECT_TRUE(asked.first().startsWith(kRefused)) << asked.join(" | ").toStdString();
            EXPECT_TRUE(asked.first().contains("Gino (00101)")) << asked.first().toStdString();
            EXPECT_TRUE(asked.first().contains(door.owner)) << asked.first().toStdString();
            // Closing the window has nothing to save, so asks nothing.
            EXPECT_EQ(asked.size(), 1) << asked.join(" | ").toStdString();
            EXPECT_TRUE(rec->documents().isEmpty());
            EXPECT_EQ(dayNumbers(), numbers);
            EXPECT_EQ(disk(), before);
            DialogScript::clear();
        }
}

// The doors give numbers nobody else carries without the refusal: the
// check is of parties, not of numbers. Il Faro's own number typed for Il
// Faro in the one-row window asks only the print question, which names the
// document and its customer, and prints; Gino numbered 114 in "Doc.
// Trasporto" asks the same, and Cancel (the default) prints nothing.
TEST_F(Doors, ANumberOfNoOtherCustomerGoesThrough) {
    startDay(true);
    Modes().SelectedRowData = Data().DayBookTable.row(2).toList();
    {
        Zsani1R w;
        w.Check4->setChecked(true);
        w.Text1[2]->setText("112");
        DialogScript::answer(plat::vbOK);
        w.Command1_Click();
    }
    EXPECT_EQ(rec->documents().size(), 1);
    EXPECT_EQ(DialogScript::messages(),
              QStringList{"OK per stampare questo Documento..." + Vals().NewLine +
                          "DDT 112 del 11/12/2026 per Ristorante Il Faro (00102)"});
    DialogScript::clear();

    Zsani w;
    w.Check4->setChecked(true);
    pick(w, "Gino");
    w.Text1[2]->setText("114");
    DialogScript::answer(plat::vbCancel);
    w.Command1_Click();
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_EQ(DialogScript::messages()[0], "OK per stampare questo Documento..." + Vals().NewLine +
                                               "DDT 114 del 11/12/2026 per Gino (00101)");
    EXPECT_EQ(DialogScript::log().last().buttons & 0x300, plat::vbDefaultButton2);
    EXPECT_EQ(rec->documents().size(), 1);
    EXPECT_EQ(dayNumbers(), (QStringList{"111", "112 (ddt)", "111"}));
}

// "DSI" prints the document of the sale the editor shows as the day book
// stores it: the customer, code and number of the stored row, whatever the
// editor's boxes hold.
TEST_F(Doors, DsiTakesTheStoredSale) {
    startDay(false);
    Modes().SelectedRowData = ginosRow();
    Modes().SanitaryDocForCustomer = kTrue;
    Zsani w;
    ASSERT_EQ(w.DocumentTable.rowCount(), 1);
    EXPECT_EQ(w.DocumentTable(DocListField::Customer, 1), "Gino");
    EXPECT_EQ(w.DocumentTable(DocListField::Code, 1), "00101");
    EXPECT_EQ(w.DocumentTable(DocListField::Number, 1), "111");
    EXPECT_EQ(w.Text1[2]->text(), "111");
    w.Check4->setChecked(true);
    w.Command1_Click();
    ASSERT_EQ(rec->documents().size(), 1);
    const QStringList paper = rec->lastDocument().texts();
    EXPECT_TRUE(paper.contains("Gino"));
    EXPECT_FALSE(paper.contains("Ristorante Il Faro"));
    EXPECT_TRUE(paper.contains("(IT M1Z CE) no. 111 del 11/12/2026"));
    EXPECT_EQ(dayNumbers(), (QStringList{"111 (ddt)", "112", "111 (ddt)"}));
}

// "Annulla_Num" changes the list only, as "Num_Automatica" and "Modifica"
// do: the day book in memory and on disk keep their numbers until "Salva";
// Cancel at "Salva" keeps them too; OK writes one blank into every sale.
TEST_F(Doors, AnnullaNumWaitsForSalva) {
    startDay(false);
    const QByteArray before = disk();
    Zsani w;
    DialogScript::answer(plat::vbOK);
    w.MenuAnnulla_Click();
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages()[0].contains("I 2 documenti del 11/12/2026"));
    EXPECT_EQ(w.DocumentTable(DocListField::Number, 1), "");
    EXPECT_EQ(dayNumbers(), (QStringList{"111", "112", "111"}));
    EXPECT_TRUE(w.NumbersUnsaved());

    DialogScript::answer(plat::vbCancel);
    EXPECT_EQ(w.Command6_Click(), DocWindow::SaveResult::Cancelled);
    // The question names every document whose number goes.
    const QString save = DialogScript::messages().last();
    EXPECT_TRUE(save.startsWith("Ok per salvare la attuale numerazione dei documenti...."));
    EXPECT_TRUE(save.contains("Documento sanitario senza numero del 11/12/2026 per Gino (00101)"));
    EXPECT_TRUE(save.contains(
        "Documento sanitario senza numero del 11/12/2026 per Ristorante Il Faro (00102)"));
    EXPECT_EQ(dayNumbers(), (QStringList{"111", "112", "111"}));
    EXPECT_EQ(disk(), before);

    DialogScript::answer(plat::vbOK);
    EXPECT_EQ(w.Command6_Click(), DocWindow::SaveResult::Saved);
    // The day file carries one blank for each (read back as no number).
    EXPECT_EQ(dayNumbers(), (QStringList{"", "", ""}));
    for (const QString& line :
         plat::DecodeCp1252(app.read("2026/20261211.txt")).split("\r\n", Qt::SkipEmptyParts))
        EXPECT_EQ(line.split('\t').value(DayField::TransportDocNumber - 1), " ");
}

// Every question of the numbering and print commands, answered Cancel in
// turn (OK to those before it), leaves the list, the window's print
// choices, the day book in memory and on disk, the counter and the register
// as they were, and prints nothing; OK to all of them goes ahead. The
// questions are counted on the run answered OK.
TEST_F(Doors, CancelAtEveryQuestionChangesNothing) {
    struct Command {
        const char* what;
        std::function<void(Zsani&)> act;
        int questions; // asked on the run answered OK
    };
    const Command commands[] = {
        // Gino 114, Il Faro's printed 112 becomes 115: the check, the
        // printed number changed, the save.
        {"Controlla",
         [](Zsani& w) {
             w.Text2->setText("114");
             w.Command4_Click();
         },
         3},
        // 100 is given anew below the last number, then the print.
        {"F2 with a typed number",
         [](Zsani& w) {
             pick(w, "Gino");
             w.Text1[2]->setText("100");
             w.Command1_Click();
         },
         2},
        // Gino without a number, then Il Faro's DDT 112 again, now with
        // prices.
        {"F2 of the whole day",
         [](Zsani& w) {
             w.Check1->setChecked(true);
             w.Command1_Click();
         },
         2},
    };
    const auto stateOf = [](const Zsani& w) {
        QStringList state = TransportListLines(w.DocumentTable);
        for (int i = 0; i < w.MList2->count(); ++i)
            state << w.MList2->item(i)->text();
        return state << QString::number(w.PricesOnDocument) << QString::number(w.TransportDocMode);
    };
    for (const Command& command : commands)
        for (int cancelAt = -1; cancelAt < command.questions; ++cancelAt) {
            SCOPED_TRACE(std::string(command.what) + ", Cancel at question " +
                         std::to_string(cancelAt + 1));
            rec->clear();
            startDay(true);
            // Gino's document waits for a number.
            Data().DayBookTable(DayField::TransportDocNumber, 1) = QString();
            Data().DayBookTable(DayField::TransportDocNumber, 3) = QString();
            ASSERT_TRUE(SaveDayBookWithLastNumbers());
            Data().DayBookChanged = false;
            const QByteArray before = disk();
            const QStringList numbers = dayNumbers();
            Zsani w;
            w.Check4->setChecked(true);
            w.Check6->setChecked(true);
            const QStringList state = stateOf(w);
            DialogScript::clear();
            for (int i = 0; i < 8; ++i)
                DialogScript::answer(i == cancelAt ? plat::vbCancel : plat::vbOK);
            command.act(w);
            int asked = 0;
            for (const plat::ShownBox& b : DialogScript::log())
                if (b.kind == plat::ShownBox::Message && (b.buttons & 0x7) != plat::vbOKOnly)
                    ++asked;
            const std::string shown = DialogScript::messages().join(" | ").toStdString();
            // The answers a run asking less leaves.
            DialogScript::clear();
            if (cancelAt < 0) {
                EXPECT_EQ(asked, command.questions) << shown;
                EXPECT_NE(dayNumbers(), numbers);
                EXPECT_NE(disk(), before);
                continue;
            }
            EXPECT_EQ(asked, cancelAt + 1) << shown;
            EXPECT_EQ(stateOf(w), state);
            EXPECT_FALSE(w.NumbersUnsaved());
            EXPECT_EQ(dayNumbers(), numbers);
            EXPECT_EQ(disk(), before);
            EXPECT_TRUE(rec->documents().isEmpty());
        }
}

// A print run's question about documents without a number names them.
TEST_F(Doors, PrintAllNamesTheDocumentsWithoutANumber) {
    startDay(false);
    Data().DayBookTable(DayField::TransportDocNumber, 2) = QStringLiteral(" ");
    Zsani w;
    w.Check1->setChecked(true);
    DialogScript::answer(plat::vbCancel);
    w.Command1_Click();
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_EQ(DialogScript::messages()[0],
              "Non tutti i Documenti sono numerati... OK per continuare ugualmente" +
                  Vals().NewLine +
                  "Senza numero, del 11/12/2026: Ristorante Il Faro (codice 00102)");
    EXPECT_TRUE(rec->documents().isEmpty());
}

} // namespace

// A day of credit notes only lists no document (the list keeps one blank
// line): "Modifica", F2, "Num_Automatica", "Controlla" and "Annulla_Num" on
// that line do nothing, and a save raises no counter.
TEST_F(Doors, TheBlankLineOfADayOfCreditNotesTakesNoNumber) {
    startDay(false);
    for (int r = 1; r <= Data().DayBookTable.rowCount(); ++r)
        Data().DayBookTable(DayField::Price, r) = QStringLiteral("-5,00");
    Data().DayBookTable(DayField::TransportDocNumber, 2).clear();
    ASSERT_TRUE(SaveDayBookWithLastNumbers());
    Zsani w;
    ASSERT_EQ(w.DocumentTable.rowCount(), 1);
    ASSERT_EQ(w.DocumentTable(DocListField::Customer, 1), "");
    w.MList2->setCurrentRow(0);
    w.Text1[2]->setText("114");
    w.Command3_Click();
    w.Command1_Click();
    EXPECT_TRUE(DialogScript::log().isEmpty());
    EXPECT_EQ(w.DocumentTable(DocListField::Number, 1), "");
    EXPECT_TRUE(rec->documents().isEmpty());

    EXPECT_FALSE(w.HasDocuments());
    w.Text2->setText("114");
    w.MenuNumAuto_Click();
    w.Command4_Click();
    w.MenuAnnulla_Click();
    EXPECT_TRUE(DialogScript::log().isEmpty());
    EXPECT_EQ(w.DocumentTable(DocListField::Number, 1), "");
    w.Command6_Click();
    EXPECT_EQ(Numbers().LastTransportDocNumber, 113);
    QStringList counter;
    ASSERT_TRUE(plat::ReadLines(app.file("_2020_ncv.txt"), &counter));
    EXPECT_EQ(counter.value(2), "113");
    EXPECT_TRUE(rec->documents().isEmpty());
}
