// The help texts of the editor's "?" menu: the field list and its file byte
// for byte, the texts built from the program's values, and how each ends.

#include "EditorTestSupport.h"
#include "TestSupport.h"

#include "core/Globals.h"
#include "core/Startup.h"
#include "editor/HelpTexts.h"
#include "platform/Dialogs.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Checks the help texts against literal copies, so a change of a single letter, blank or line
// break in a text fails a test. The fixture sets up a program folder, a firm code, a day in use
// and a system date; the tests then read the texts through HelpText or show one through
// ShowEditorHelp, and look at the recorded dialogs and the file left in the folder. The list below
// serves as the expected text for both the dialog and the file. Lines are joined and split with CR
// LF throughout, so a bare LF would not count as a line end.
const QStringList kFieldLines = {
    QStringLiteral("01 : Num. di immissione della riga"),
    QStringLiteral("02 : Fornitore"),
    QStringLiteral("03 : Cliente/Acquirente"),
    QStringLiteral("04 : Codicecquirente"),
    QStringLiteral("05 : Specie"),
    QStringLiteral("06 : ZonaPesca"),
    QStringLiteral("07 : Peso"),
    QStringLiteral("08 : Prezzo"),
    QStringLiteral("09 : Iva"),
    QStringLiteral("10 : Colli"),
    QStringLiteral("11 : NCV Numero conto vendita"),
    QStringLiteral("12 : data CV Data conto vendita"),
    QStringLiteral("13 : DDT_CV Riferimento DDT per il Conto Vendita"),
    QStringLiteral("14 : S.Ant Spese anticipate"),
    QStringLiteral("15 : % Provvigione"),
    QStringLiteral("16 : Controllato"),
    QStringLiteral("17 : Codice specie"),
    QStringLiteral("18 : Provenienza"),
    QStringLiteral("19 : Lotti"),
    QStringLiteral("20 : DDT per la Fattura"),
    QStringLiteral("21 : FAT Numero di Fattura"),
    QStringLiteral("22 : Nome Latino"),
    QStringLiteral("23 : Famiglia"),
    QStringLiteral("24 : Nome Comune Vortane"),
    QStringLiteral("25 : Cod. Num. Vortane"),
    QStringLiteral("26 : Metodo di Pesca"),
    QStringLiteral("27 : Alfa"),
    QStringLiteral("28 : Pezzatura"),
    QStringLiteral("29 : StatoFisico"),
    QStringLiteral("30 : Lavorazione"),
    QStringLiteral("31 : Preparazione"),
    QStringLiteral("32 : per uso interno"),
    QStringLiteral("33 : Commento (solo in fattura)"),
    QStringLiteral("34 : Primo Imb"),
    QStringLiteral("35 : Allegeni"),
};

// GoogleTest builds the fixture anew for each test, so each starts with its own app folder and the
// values set in SetUp. The tests rely on those exact values, such as 0457 and 20261210, so
// changing one here means changing the expected texts too.
class HelpTextTest : public ::testing::Test {
protected:
    TempAppFolder app;

    void SetUp() override {
        UseProgramFolder(app);
        // Differs from the transmission folder below only in the case of its first letter. QString
        // comparison is case sensitive, so a text built from the wrong one of the two fails.
        Paths().BankFolder = app.file(QStringLiteral("XBanca"));
        Firm().AgentCode = QStringLiteral("0457");
        // Three days before the system date set below, so a text that mixes up the day in use and
        // today shows the wrong digits: 20261210 against 20261213.
        ChooseDay(app, QStringLiteral("20261210"), QStringLiteral(".dat"));
        StartVals().TransmissionFolder = app.file(QStringLiteral("xBanca"));
        SetSystemDate(QDate(2026, 12, 13));
    }
};

TEST_F(HelpTextTest, FieldListTextAndFile) {
    EXPECT_EQ(FieldListLines(), kFieldLines);
    const QString text = FieldListText();
    // No CR LF follows field 35 here; the file gets one more after the same text.
    EXPECT_EQ(text,
              QStringLiteral("Questi sono i 35 campi che formano un record (una registrazione)"
                             "\r\n\r\n") +
                  kFieldLines.join(QStringLiteral("\r\n")));

    // Drops what was logged earlier, so the count of 1 below belongs to this call alone.
    plat::DialogScript::clear();
    ShowEditorHelp(HelpTopic::Fields);
    // ASSERT rather than EXPECT: with an empty log the test must stop before log()[0] is read.
    ASSERT_EQ(plat::DialogScript::log().size(), 1);
    EXPECT_EQ(plat::DialogScript::log()[0].text, text);
    EXPECT_EQ(plat::DialogScript::log()[0].buttons, plat::vbOKOnly | plat::vbInformation);
    // Compares bytes in code page 1252, with a title and a blank line before the dialog's text and
    // a CR LF after it.
    EXPECT_EQ(app.read(QStringLiteral("_Lista_Campi.txt")),
              Cp1252(QStringLiteral("Lista dei campi contenuti nella tabella\r\n\r\n") + text +
                     QStringLiteral("\r\n")));

    // Rewritten whole the next time.
    app.write(QStringLiteral("_Lista_Campi.txt"), QByteArray(5000, 'x'));
    // The 5000 bytes put there are longer than the whole list, so a write that did not truncate
    // the old file would leave a tail of x and a wrong size.
    ASSERT_TRUE(WriteFieldListFile());
    EXPECT_EQ(app.read(QStringLiteral("_Lista_Campi.txt")).size(),
              Cp1252(QStringLiteral("Lista dei campi contenuti nella tabella\r\n\r\n") + text +
                     QStringLiteral("\r\n"))
                  .size());
}

TEST_F(HelpTextTest, AFieldListFileThatCannotBeWrittenIsReported) {
    // A folder in the way of the file.
    QDir().mkpath(app.file(QStringLiteral("_Lista_Campi.txt/x")));
    ShowEditorHelp(HelpTopic::Fields);
    const QStringList shown = plat::DialogScript::messages();
    // One message more than when the write succeeds: the failure is reported as a second dialog.
    ASSERT_EQ(shown.size(), 2);
    // Only the start is compared, which leaves the rest of the message free to change.
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("Errore durante la scrittura di ")));
}

TEST_F(HelpTextTest, TextsShowTheDayAndFoldersInUse) {
    const QString program = HelpText(HelpTopic::Program);
    // Comparing the whole split list also fixes the two blank lines and the end: a closing CR LF
    // would add an empty ninth item.
    EXPECT_EQ(
        program.split(QStringLiteral("\r\n")),
        (QStringList{
            QStringLiteral("Velmor_2020.exe per Windows a 32 da XP a Win 11"),
            QStringLiteral("in uso dal 1 merzo 2020"),
            QString(),
            QStringLiteral("cartella che contiene questo progromma : ") + app.path(),
            QStringLiteral("cartella con i dati  : ") + app.file(QStringLiteral("2026")),
            QStringLiteral("file dati di oggi : ") + app.file(QStringLiteral("2026/20261210.dat")),
            QString(),
            QStringLiteral("cartella trasmissione Velmorina : ") +
                app.file(QStringLiteral("xBanca")),
        }));

    const QStringList invoices2 = HelpText(HelpTopic::Invoices2).split(QStringLiteral("\r\n"));
    EXPECT_EQ(invoices2[0], QStringLiteral("Le fatture del 10/12/2026 si trovano nella cartella:"));
    EXPECT_EQ(invoices2[1], app.file(QStringLiteral("2026_fat/20261210")));
    // The system date, while the heading and the folder above use the day in use.
    EXPECT_EQ(invoices2[8], QStringLiteral("la data a rovescio -> 20261213"));
    EXPECT_EQ(invoices2[9], QStringLiteral("il codice del commissionario -> 0457"));
    EXPECT_EQ(invoices2.size(), 16); // 15 lines and the closing CR LF

    const QStringList transactions =
        HelpText(HelpTopic::Transactions).split(QStringLiteral("\r\n"));
    // Joins three values of the fixture: the bank folder, the agent code with its leading zero and
    // the day in use.
    EXPECT_TRUE(
        transactions.contains(app.file(QStringLiteral("XBanca/Transazioni_0457_20261210.txt"))));
    // An empty last item after the split means that the text ends with CR LF.
    EXPECT_EQ(transactions.last(), QString());
}

TEST_F(HelpTextTest, EachTextEndsAsItShould) {
    const struct {
        HelpTopic topic;
        // nullptr skips the last-line check; the Program text is compared whole in the test above.
        const char* lastLine;
        int closingBreaks;
    } cases[] = {
        {HelpTopic::Program, nullptr, 0},
        {HelpTopic::DocNumbers,
         "Per attribuire manulamente un numero di DDT è necessario disabilitare la numerazione "
         "automatica.",
         0},
        {HelpTopic::Presets,
         "la procedura non richiede l'uso del mouse...quando il predefinito "
         "desiderato appare evidenzio in blu si può dare INVIO...",
         0},
        {HelpTopic::PricePerCase, "il commento appare solo in fattura.", 0},
        {HelpTopic::Labels,
         "se si mette il segno meno ma non si scrive il trattamento non scrive nulla", 0},
        {HelpTopic::Transactions, "i file temporanei vengono automaticamente cancellati", 1},
        {HelpTopic::Invoices1, "si stampa.", 2},
        {HelpTopic::Invoices2, "cliente_numero_data_commissionario_importo_tipo. ", 1},
    };
    for (const auto& c : cases) {
        QString text = HelpText(c.topic);
        const QString breaks = QStringLiteral("\r\n").repeated(c.closingBreaks);
        // With 0 closing breaks this is the empty string, which every text ends with; the check
        // after the chop does the work then.
        EXPECT_TRUE(text.endsWith(breaks));
        text.chop(breaks.size());
        // Makes the count exact. For Invoices1 two breaks, 4 characters, are cut; a third would
        // still be there and fail.
        EXPECT_FALSE(text.endsWith(QStringLiteral("\r\n")));
        if (c.lastLine) {
            // Works only after the chop, since a closing break would make the last item empty. The
            // literals are UTF-8 because some hold accented letters.
            EXPECT_EQ(text.split(QStringLiteral("\r\n")).last(), QString::fromUtf8(c.lastLine));
        }
    }
    const QStringList price = HelpText(HelpTopic::PricePerCase).split(QStringLiteral("\r\n"));
    // This text has no closing break, so all 18 items are real lines, blank ones included.
    EXPECT_EQ(price.size(), 18);
    EXPECT_EQ(price[4], QStringLiteral("Prezzo : 12.5c  oppure 12.5C  (costo della cassa) "));
    const QStringList labels = HelpText(HelpTopic::Labels).split(QStringLiteral("\r\n"));
    EXPECT_EQ(labels.size(), 10);
    EXPECT_EQ(labels[1], QString::fromUtf8("Se il check in corrispondenza del bottone Etichetta è "
                                           "marcato stampa tutte le etichette. Altrimenti spampa "
                                           "solo una etichetta."));
}

} // namespace
