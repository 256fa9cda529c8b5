// The note window offscreen: its opening (options from the settings file,
// the supplier list, the editor hidden), its keys, the print command for
// one supplier, all suppliers and the whole day, the customers it leaves
// out, the export command and the list of excluded customers, and its
// closing (rows renumbered, options stored).

#include "EditorStandIn.h"
#include "NotesTestSupport.h"
#include "TestSupport.h"

#include "core/Settings.h"
#include "core/Startup.h"
#include "notes/NotesState.h"
#include "notes/Znota.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/Profile.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "start/xdisk.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <QApplication>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using plat::DialogScript;

class ZnotaTest : public ::testing::Test {
protected:
    TempAppFolder app;
    EditorStandIn editor;
    plat::RecordingPrinterDevice* rec = nullptr;

    void SetUp() override {
        UseNotesFolder(app);
        Settings().NoteWithoutOrigin = kFalse;
        rec = &plat::UseRecordingPrinter();
        editor.window->setGeometry(40, 50, 500, 520);
        editor.window->show();
        // Rows out of supplier order, with row numbers missing.
        SetDayBook(
            {Sale(QStringLiteral("0003"), QStringLiteral("Rossi"), QStringLiteral("IT Italia")),
             Sale(QStringLiteral("0007"), QStringLiteral("Bianchi"), QStringLiteral("FR Francia")),
             Sale(QStringLiteral("0001"), QStringLiteral("Rossi"), QStringLiteral("FR Francia")),
             Sale(QStringLiteral("0004"), QStringLiteral("Rossi"), QStringLiteral("IT Italia"))});
    }
    void TearDown() override {
        if (FormLoaded<Znota>()) UnloadForm<Znota>();
    }

    Znota& open() {
        Znota& w = TheForm<Znota>();
        w.Form_Load();
        return w;
    }

    void setFlag(const char* key, const char* value) {
        ASSERT_TRUE(plat::WritePrivateProfileString(QStringLiteral("VELMO"), QLatin1String(key),
                                                    QLatin1String(value),
                                                    Paths().SettingsFilePath));
    }
    QString flag(const char* key) const {
        return plat::GetPrivateProfileString(QStringLiteral("VELMO"), QLatin1String(key),
                                             QStringLiteral("mancante"), 128,
                                             Paths().SettingsFilePath);
    }
    static QStringList entries(const Znota& w) {
        QStringList out;
        for (int i = 0; i < w.List2->count(); ++i)
            out.append(w.List2->item(i)->text());
        return out;
    }
    // The supplier line of every note printed, in order.
    // Each printed note as the entry it was printed for ("origin ::: supplier",
    // from its supplier and origin lines), or "TUTTO" for the whole-day note.
    QStringList printedNotes() const {
        QStringList out;
        for (const plat::RecordedDocument& d : rec->documents()) {
            const QStringList texts = d.texts();
            if (texts.contains(QStringLiteral("Fornitori: tutti i fornitori del giorno"))) {
                out.append(QStringLiteral("TUTTO"));
                continue;
            }
            const QString supplier = texts.filter(QRegularExpression("^Fornitore: ")).value(0);
            const QString origin =
                texts.filter(QRegularExpression("^Provenienza del Prodotto ")).value(0);
            if (supplier.isEmpty()) continue;
            out.append(origin.mid(25) + QStringLiteral(" ::: ") + supplier.mid(11));
        }
        return out;
    }
};

TEST_F(ZnotaTest, OpeningTakesTheEditorsPlaceAndListsTheSuppliers) {
    Data().DayBookChanged = false;
    Znota& w = open();

    EXPECT_EQ(w.geometry(), editor.window->geometry());
    EXPECT_TRUE(editor.window->isHidden());
    EXPECT_EQ(entries(w), (QStringList{"FR Francia ::: Bianchi", "FR Francia ::: Rossi",
                                       "IT Italia ::: Rossi"}));
    EXPECT_EQ(w.List2->currentRow(), 0);
    EXPECT_EQ(w.Text1[1]->text(), QStringLiteral("FR Francia ::: Bianchi"));
    EXPECT_EQ(w.Text1[0]->text(), QStringLiteral("15/03/2024"));
    EXPECT_FALSE(w.Text1[0]->isEnabled());
    EXPECT_FALSE(w.Text1[1]->isEnabled());
    EXPECT_TRUE(Data().DayBookChanged);
    EXPECT_EQ(Modes().CustomerPickForNote, kTrue);
    EXPECT_EQ(w.Combo2->count(), 3);
    EXPECT_EQ(w.Combo2->currentText(), QStringLiteral("1 copia"));
    EXPECT_EQ(w.Command3->text(), QStringLiteral("F6 - Esporta Velmorina con codici FAO"));
    EXPECT_EQ(w.Label1[0]->text(), QStringLiteral("Velmorina in stampa : "));
    EXPECT_EQ(w.Label2->text(),
              QStringLiteral("La Velmorina deve essere inviata a chi redige le fatture"));
    EXPECT_TRUE(w.Label3->text().endsWith(QStringLiteral(" - Verticale")));
    EXPECT_EQ(w.windowTitle(),
              QStringLiteral("Stampa Velmorina del 15/03/2024 Ordinata per Immissione"));
    EXPECT_EQ(w.MenuEsclusi->text(), QStringLiteral("Esclusi=0"));
    // No market export of the day, nothing said.
    EXPECT_TRUE(DialogScript::messages().isEmpty());
    // The day book itself is in supplier order while the window is open.
    EXPECT_EQ(Data().DayBookTable(DayField::Supplier, 1), QStringLiteral("Bianchi"));
}

// The note window takes the editor's place and size and keeps them: it
// cannot be resized, so no window manager draws a resize handle along its
// bottom edge (which reads as a scroll bar cut off there), and every
// control stands whole inside it, beside an editor small or large.
TEST_F(ZnotaTest, TheWindowKeepsAFixedSizeWithEveryControlInside) {
    for (const QSize editorSize : {QSize(500, 520), QSize(320, 300), QSize(700, 540)}) {
        SCOPED_TRACE(editorSize.width());
        editor.window->setGeometry(QRect(QPoint(40, 50), editorSize));
        editor.window->show();
        Znota& w = open();
        w.show();
        QApplication::processEvents();
        EXPECT_EQ(w.minimumSize(), w.maximumSize());
        EXPECT_EQ(w.size(), w.minimumSize());
        EXPECT_EQ(w.geometry().topLeft(), QPoint(40, 50));
        EXPECT_GE(w.width(), editorSize.width());
        EXPECT_GE(w.height(), editorSize.height());
        for (const QWidget* c : w.findChildren<QWidget*>()) {
            if (!c->isVisibleTo(&w)) continue;
            const QRect r(c->mapTo(&w, QPoint(0, 0)), c->size());
            EXPECT_TRUE(w.rect().contains(r))
                << c->metaObject()->className() << " " << c->objectName().toStdString();
        }
        w.hide();
        UnloadForm<Znota>();
    }
}

TEST_F(ZnotaTest, OptionsComeFromTheSettingsAndGoBackWhenTheWindowCloses) {
    struct Case {
        const char *c1, *c2, *c4, *z5, *ordina;
        bool check1, check2, check4, check5, check6;
        const char* title;
    } cases[] = {
        {"-1", "-1", "0", "0", "0", false, true, false, false, false, " Ordinata per Immissione"},
        {"-1", "0", "-1", "-1", "-1", true, false, true, true, true, " Ordinata per Specie"},
        {"0", "0", "0", "0", "0", false, false, false, false, false, " Ordinata per Immissione"},
    };
    for (const Case& c : cases) {
        setFlag("FlagC1pn", c.c1);
        setFlag("FlagC2pn", c.c2);
        setFlag("FlagC4pn", c.c4);
        setFlag("FlagZ5", c.z5);
        setFlag("flagordina1", c.ordina);
        Znota& w = open();
        EXPECT_EQ(w.Check1->isChecked(), c.check1) << c.c1 << c.c2;
        EXPECT_EQ(w.Check2->isChecked(), c.check2) << c.c1 << c.c2;
        EXPECT_EQ(w.Check4->isChecked(), c.check4);
        EXPECT_EQ(w.Check5->isChecked(), c.check5);
        EXPECT_EQ(w.Check6->isChecked(), c.check6);
        EXPECT_FALSE(w.Check3->isChecked());
        EXPECT_TRUE(w.windowTitle().endsWith(QString::fromLatin1(c.title)));
        w.close();
        EXPECT_TRUE(w.Unloaded());
        EXPECT_EQ(flag("FlagC1pn"), c.check1 ? QStringLiteral("-1") : QStringLiteral("0"));
        EXPECT_EQ(flag("FlagC2pn"), c.check2 ? QStringLiteral("-1") : QStringLiteral("0"));
        EXPECT_EQ(flag("FlagC4pn"), c.check4 ? QStringLiteral("-1") : QStringLiteral("0"));
        EXPECT_EQ(flag("FlagZ5"), c.check6 ? QStringLiteral("-1") : QStringLiteral("0"));
        EXPECT_EQ(flag("FlagOrdina1"), c.check5 ? QStringLiteral("-1") : QStringLiteral("0"));
        EXPECT_EQ(NoteVals().TrimZoneCodes, c.check6 ? kTrue : kFalse);
        UnloadForm<Znota>();
    }
}

TEST_F(ZnotaTest, ClosingRenumbersTheRowsByTheirOrderOfEntry) {
    Znota& w = open();
    w.previewKeyDown(plat::vbKeyEscape, 0);
    EXPECT_TRUE(w.Unloaded());
    const TextTable& t = Data().DayBookTable;
    const QStringList expected[] = {{"0001", "Rossi", "FR Francia"},
                                    {"0002", "Rossi", "IT Italia"},
                                    {"0003", "Rossi", "IT Italia"},
                                    {"0004", "Bianchi", "FR Francia"}};
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(t(DayField::RowNumber, r), expected[r - 1][0]);
        EXPECT_EQ(t(DayField::Supplier, r), expected[r - 1][1]);
        EXPECT_EQ(t(DayField::Origin, r), expected[r - 1][2]);
    }
    EXPECT_EQ(Modes().CustomerPickForNote, kFalse);
}

TEST_F(ZnotaTest, F8AndF9MoveThroughTheListRoundItsEnds) {
    Znota& w = open();
    struct Step {
        int from, key, to;
    } steps[] = {{0, plat::vbKeyF8, 2}, {2, plat::vbKeyF9, 0},  {1, plat::vbKeyF8, 0},
                 {1, plat::vbKeyF9, 2}, {-1, plat::vbKeyF8, 2}, {-1, plat::vbKeyF9, 0}};
    for (const Step& s : steps) {
        w.List2->setCurrentRow(s.from);
        EXPECT_TRUE(w.previewKeyDown(s.key, 0));
        EXPECT_EQ(w.List2->currentRow(), s.to) << s.from << " " << s.key;
        EXPECT_EQ(w.Text1[1]->text(), w.List2->item(s.to)->text());
    }
    w.List2->clear();
    w.previewKeyDown(plat::vbKeyF8, 0);
    w.previewKeyDown(plat::vbKeyF9, 0);
    EXPECT_EQ(w.List2->currentRow(), -1);
}

TEST_F(ZnotaTest, F4AndTheTicksOfTheTwoPrintAllOptionsExcludeEachOther) {
    Znota& w = open();
    w.Check2->setChecked(true);
    w.previewKeyDown(plat::vbKeyF4, 0);
    EXPECT_TRUE(w.Check1->isChecked());
    EXPECT_FALSE(w.Check2->isChecked());
    w.Check2->setChecked(true);
    EXPECT_FALSE(w.Check1->isChecked());
    w.previewKeyDown(plat::vbKeyF4, 0);
    EXPECT_TRUE(w.Check1->isChecked());
    w.previewKeyDown(plat::vbKeyF4, 0);
    EXPECT_FALSE(w.Check1->isChecked());
}

TEST_F(ZnotaTest, PrintingOneSupplierAllSuppliersAndTheWholeDay) {
    Znota& w = open();
    // One supplier: the selected entry, one copy whatever the copies say.
    w.List2->setCurrentRow(2);
    w.Combo2->setCurrentIndex(2);
    w.previewKeyDown(plat::vbKeyF2, 0);
    EXPECT_EQ(printedNotes(), QStringList{"IT Italia ::: Rossi"});
    ASSERT_EQ(rec->documents().size(), 1);
    // Rossi's rows of that origin.
    EXPECT_EQ(rec->lastDocument().texts().filter(QStringLiteral("orata")).size(), 2);
    EXPECT_EQ(rec->lastDocument().texts().filter(QStringLiteral("Provenienza")),
              QStringList{"Provenienza del Prodotto IT Italia"});
    EXPECT_EQ(NoteVals().NoteSupplierCode, QStringLiteral("Rossi"));
    EXPECT_EQ(w.NoteOrigin, QStringLiteral("IT Italia"));
    EXPECT_TRUE(w.Command1->isEnabled());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Stampa Velmorina ... "));

    // All suppliers, three copies: the whole set three times over.
    rec->clear();
    w.Check1->setChecked(true);
    w.Command1_Click();
    const QStringList set = {"FR Francia ::: Bianchi", "FR Francia ::: Rossi",
                             "IT Italia ::: Rossi"};
    EXPECT_EQ(printedNotes(), set + set + set);

    // The whole day: one document per copy, for every supplier, never named
    // after the note printed last.
    rec->clear();
    w.Check2->setChecked(true);
    w.Combo2->setCurrentIndex(1);
    w.Command1_Click();
    EXPECT_EQ(printedNotes(), (QStringList{"TUTTO", "TUTTO"}));
    for (const char* supplier : {"Fornitore: Bianchi", "Fornitore: Rossi"})
        EXPECT_TRUE(rec->lastDocument().texts().contains(QString::fromUtf8(supplier))) << supplier;
    EXPECT_EQ(rec->lastDocument().texts().filter(QStringLiteral("orata")).size(), 4);

    // A double click prints that entry alone and clears both options.
    rec->clear();
    w.List2->setCurrentRow(0);
    w.List2_DblClick();
    EXPECT_EQ(printedNotes(), QStringList{"FR Francia ::: Bianchi"});
    EXPECT_FALSE(w.Check1->isChecked());
    EXPECT_FALSE(w.Check2->isChecked());
}

// A note that does not print is said once, naming the note (supplier and
// origin, day), where it went and why, and ends the run: no further note or
// copy is printed after it. On a real printer that fails at the end of the
// document and on the PDF printer with a full disk alike.
TEST_F(ZnotaTest, ANoteThatDoesNotPrintIsSaidOnceAndEndsTheRun) {
    Day().DayKey = QStringLiteral("20240315");
    Znota& w = open();
    w.Check1->setChecked(true); // every supplier in turn
    w.Combo2->setCurrentIndex(2);
    rec->setFailAtEnd(true);
    w.Command1_Click();
    ASSERT_EQ(rec->documents().size(), 1);
    EXPECT_EQ(rec->lastDocument().state, plat::RecordedDocument::Killed);
    ASSERT_EQ(DialogScript::messages().size(), 1);
    QString said = DialogScript::messages().first();
    for (const char* part : {"La nota di Bianchi FR Francia del 15/03/2024", "non è stata stampata",
                             "Stampante di prova", "il documento non è stato completato"})
        EXPECT_TRUE(said.contains(QString::fromUtf8(part))) << part << "\n" << said.toStdString();
    EXPECT_EQ(w.List2->currentRow(), 0);
    EXPECT_TRUE(w.Command1->isEnabled());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Stampa Velmorina ... "));

    // The whole day on the PDF printer with the disk full: no file, and the
    // message names the file and the reason.
    ASSERT_TRUE(plat::SelectPrinter(plat::PdfPrinterName()));
    DialogScript::clear();
    w.Check2->setChecked(true);
    {
        plat::WriteFault full(plat::WriteStage::Write);
        w.Command1_Click();
    }
    EXPECT_TRUE(QDir(plat::PdfFolder()).entryList(QDir::Files).isEmpty());
    ASSERT_EQ(DialogScript::messages().size(), 1);
    said = DialogScript::messages().first();
    for (const char* part : {"La nota di tutti i fornitori del 15/03/2024", "non è stata stampata",
                             "Nota_Giornata_20240315.pdf", "disco pieno"})
        EXPECT_TRUE(said.contains(QString::fromUtf8(part))) << part << "\n" << said.toStdString();

    // Once the disk has room, the same command makes the file.
    DialogScript::clear();
    w.Combo2->setCurrentIndex(0);
    w.Command1_Click();
    EXPECT_TRUE(DialogScript::messages().isEmpty());
    EXPECT_EQ(QDir(plat::PdfFolder()).entryList(QDir::Files),
              QStringList{"Nota_Giornata_20240315.pdf"});
    plat::ResetPrinters();
}

TEST_F(ZnotaTest, ANameHoldingTheSeparatorStillPrintsItsSuppliersRows) {
    // The note of each entry: its supplier's heading and its rows, even
    // when an origin or a supplier holds " ::: " itself.
    const struct {
        QString supplier, origin;
    } cases[] = {
        {"Rossi", "Mare ::: Nord"},
        {"Bar ::: Mare", "IT Italia"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.supplier + " / " + c.origin).toStdString());
        SetDayBook({Sale(QStringLiteral("0001"), c.supplier, c.origin),
                    Sale(QStringLiteral("0002"), QStringLiteral("Verdi"), c.origin)});
        Znota& w = open();
        ASSERT_EQ(entries(w),
                  (QStringList{c.origin + " ::: " + c.supplier, c.origin + " ::: Verdi"}));
        rec->clear();
        w.List2->setCurrentRow(0);
        w.previewKeyDown(plat::vbKeyF2, 0);
        ASSERT_EQ(rec->documents().size(), 1);
        const QStringList texts = rec->lastDocument().texts();
        EXPECT_TRUE(texts.contains("Fornitore: " + c.supplier));
        EXPECT_TRUE(texts.contains("Provenienza del Prodotto " + c.origin));
        EXPECT_EQ(texts.filter(QStringLiteral("orata")).size(), 1);
        UnloadForm<Znota>();
    }
}

TEST_F(ZnotaTest, PrintingWithNoEntrySelectedAsksForOne) {
    Settings().NoteWithoutOrigin = kTrue;
    for (int r = 1; r <= 4; ++r)
        Data().DayBookTable.set(DayField::Supplier, r, QString());
    Znota& w = open();
    EXPECT_EQ(w.List2->count(), 0);
    DialogScript::answer(plat::vbOK);
    w.Command1_Click();
    EXPECT_EQ(DialogScript::messages(),
              QStringList{"Scegliere un cliente sulla lista e ridare il comando"});
    EXPECT_TRUE(rec->documents().isEmpty());
    EXPECT_TRUE(w.Command1->isEnabled());
    EXPECT_TRUE(w.Command2->isEnabled());
}

TEST_F(ZnotaTest, ListedExcludedCustomersAreLeftOutOfTheNotes) {
    Data().DayBookTable.set(DayField::CustomerCode, 2,
                            QStringLiteral("00999")); // Bianchi's one row
    TextTable& c = Data().Customers;
    c.resize(CustomerField::Count, 0);
    QStringList excluded(CustomerField::Count);
    excluded[0] = QStringLiteral("00999");
    excluded[1] = QStringLiteral("Bar Escluso");
    excluded[6] = QStringLiteral("ESCLUSO");
    c.appendRow(excluded);
    DialogScript::answer(plat::vbOK); // "numero 1 cliente escluso"
    Znota& w = open();
    EXPECT_EQ(w.MenuEsclusi->text(), QStringLiteral("Esclusi=1"));
    // Bianchi's note has no row left: nothing printed, nothing more said
    // than the row found.
    DialogScript::answer(plat::vbOK);
    w.List2->setCurrentRow(0);
    w.Command1_Click();
    EXPECT_EQ(DialogScript::messages().last(),
              QStringLiteral("trovato 00999 - Bar Escluso\r\ncliente escluso: la sua riga è "
                             "lasciata fuori"));
    EXPECT_TRUE(rec->documents().isEmpty());
    // The names of the excluded customers.
    DialogScript::answer(plat::vbOK);
    w.MenuEsclusi_Click();
    EXPECT_EQ(DialogScript::messages().last(),
              QStringLiteral("Lista Clienti Esclusi\r\n\r\n1 Bar Escluso"));
    EXPECT_TRUE(w.ListaEsclusi->isHidden());
}

TEST_F(ZnotaTest, TheExcludedMenuWithNobodyExcluded) {
    Znota& w = open();
    DialogScript::answer(plat::vbOK);
    w.MenuEsclusi_Click();
    // Listed by a flag that is not "ESCLUSO": still nobody to name.
    w.ExcludedCodes.append(QStringLiteral("00100"));
    DialogScript::answer(plat::vbOK);
    w.MenuEsclusi_Click();
    EXPECT_EQ(DialogScript::messages(),
              (QStringList{"nessun cliente escluso...", "nessun cliente escluso..."}));
}

// The market exports already made are kept, every day's: the opening says
// the open day's one may be out of date, naming it, and the export makes
// that one anew.
TEST_F(ZnotaTest, TheMarketExportsAreKeptAndTheDaysOneIsSaidToBeOutOfDate) {
    Day().DayKey = QStringLiteral("20240315");
    app.write(QStringLiteral("xBanca/20240314.txt"), "giorno prima");
    app.write(QStringLiteral("xBanca/20240315.txt"), "esportazione di prima");
    Znota& w = open();
    ASSERT_EQ(DialogScript::messages().size(), 1);
    const QString said = DialogScript::messages().first();
    EXPECT_TRUE(said.contains(app.file(QStringLiteral("xBanca/20240315.txt"))))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("rifare l'esportazione per il mercato")));
    EXPECT_EQ(app.read(QStringLiteral("xBanca/20240314.txt")), "giorno prima");
    EXPECT_EQ(app.read(QStringLiteral("xBanca/20240315.txt")), "esportazione di prima");
    w.close();
    // Another day with no export of its own: nothing is said.
    DialogScript::clear();
    Day().DayKey = QStringLiteral("20240316");
    UnloadForm<Znota>();
    open();
    EXPECT_TRUE(DialogScript::messages().isEmpty());
}

TEST_F(ZnotaTest, TheExportCommandKeepsEarlierFilesAndFollowsTheZoneOption) {
    Znota& w = open();
    app.write(QStringLiteral("xBanca/20240314.txt"), "x");
    Data().DayBookTable.set(DayField::CatchZone, 1, QStringLiteral("A083711 - Baleari"));
    w.Check6->setChecked(true);
    DialogScript::modal([](QWidget* chooser) {
        auto* x = qobject_cast<xdisk*>(chooser);
        ASSERT_NE(x, nullptr);
        x->Check1->setChecked(false);
        x->List1->setCurrentRow(0);
        x->Command1_Click();
    });
    DialogScript::answer(plat::vbOK);
    w.previewKeyDown(plat::vbKeyF3, 0);
    EXPECT_EQ(app.read(QStringLiteral("xBanca/20240314.txt")), "x");
    const QByteArray file = app.read(QStringLiteral("xBanca/20240315.txt"));
    EXPECT_TRUE(file.contains(";A08371;")) << file.toStdString();
    EXPECT_EQ(NoteVals().TrimZoneCodes, kTrue);
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(ZnotaTest, TheHelpOfTheExport) {
    Znota& w = open();
    DialogScript::answer(plat::vbOK);
    w.MenuAiuto->trigger();
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages().at(0).contains(QStringLiteral("20240315.txt")));
    EXPECT_EQ(DialogScript::log().last().buttons, plat::vbInformation);
}

TEST_F(ZnotaTest, TheOpenerShowsTheNoteWindowModallyAndDiscardsIt) {
    QString opened;
    DialogScript::modal([&opened](QWidget* w) { opened = w->objectName(); });
    ShowDayBookNote();
    EXPECT_EQ(opened, QStringLiteral("Znota"));
    EXPECT_FALSE(FormLoaded<Znota>());
}

TEST_F(ZnotaTest, TheEditorsCommandOpensTheWindowModallyAndDiscardsIt) {
    QString title;
    DialogScript::modal([&title](QWidget* w) {
        auto* note = qobject_cast<Znota*>(w);
        ASSERT_NE(note, nullptr);
        title = note->windowTitle();
        note->previewKeyDown(plat::vbKeyF2, 0);
    });
    ShowDayBookNote();
    EXPECT_TRUE(title.startsWith(QStringLiteral("Stampa Velmorina del 15/03/2024")));
    EXPECT_EQ(printedNotes(), QStringList{"FR Francia ::: Bianchi"});
    // Its closing ran although the handler did not close it.
    EXPECT_FALSE(FormLoaded<Znota>());
    EXPECT_EQ(Data().DayBookTable(DayField::Supplier, 4), QStringLiteral("Bianchi"));
    EXPECT_EQ(flag("FlagC1pn"), QStringLiteral("0"));
}

} // namespace
