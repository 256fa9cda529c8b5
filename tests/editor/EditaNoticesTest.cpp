// What the agent must act on after a line stays until the agent has read
// it: the notices of the open day are kept (newest first), each naming its
// line, through the lines stored after them and the editor closed and
// opened again, until a click on them or Ctrl+L; they take no key and no
// focus, and are shown whole.

#include "EditorTestSupport.h"
#include "WindowSystemTypist.h"

#include "core/Settings.h"
#include "editor/EditorNotices.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"
#include "store/DocumentKinds.h"
#include "store/DocumentsToPrintAgain.h"
#include "store/IssuedDocuments.h"
#include "store/RecordFields.h"

#include <QCheckBox>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

using namespace box;

class EditaNoticesTest : public EditorTypingTest {
protected:
    // The day of one sale to `code` under DDT 111, which the register holds
    // as printed; the editor opened on it with the keyboard, automatic DDT
    // numbers on.
    Edita& openOnPrintedDdt(const QString& code = QStringLiteral("C0012"),
                            const QString& name = QStringLiteral("Ristorante Mare")) {
        EXPECT_TRUE(WriteDaySales(1, [&](EntryBoxes& b, int) {
            b[CustomerName] = name;
            b[CustomerCode] = code;
            b[TransportDocNumber] = QStringLiteral("111");
            b[AccountNumber] = QStringLiteral("-");
        }));
        Edita& e = open();
        waitForKeyboard(e);
        EXPECT_TRUE(
            ClearDocumentsForPaper({{IssuedKind::TransportDoc, 111, code, QByteArray(20, 'x')}}));
        Numbers().LastTransportDocNumber = 111;
        e.Check12->setChecked(true);
        return e;
    }

    // A whole line in the boxes, ended with F5.
    static void addLine(Edita& e, const QString& name, const QString& code, const char* weight) {
        EntryBoxes b = ValidSale();
        b[CustomerName] = name;
        b[CustomerCode] = code;
        b[Weight] = QString::fromLatin1(weight);
        e.SetBoxes(b);
        e.previewKeyDown(plat::vbKeyF5, 0);
    }

    static QString shown(const Edita& e) {
        return e.Avviso->isVisible() ? e.Avviso->text() : QString();
    }
};

} // namespace

TEST_F(EditaNoticesTest, ANoticeStaysUntilTheAgentHasReadIt) {
    Edita* e = &openOnPrintedDdt();
    addLine(*e, QStringLiteral("Ristorante Mare"), QStringLiteral("C0012"), "3");
    ASSERT_EQ(Data().DayBookTable.rowCount(), 2);
    const QString printed = QStringLiteral("DDT 111 di Ristorante Mare (C0012)");
    const QString line = QStringLiteral("riga 0002: fornitore Pescheria Rossi, cliente Ristorante "
                                        "Mare (C0012), specie Orata, peso 3");
    EXPECT_TRUE(shown(*e).contains(printed)) << shown(*e).toStdString();
    EXPECT_TRUE(shown(*e).contains(line)) << shown(*e).toStdString();

    // The next line typed on at 10 ms a key and stored: the notice stays.
    skipAllButTheLineBoxes(*e);
    e->SetBoxes(ValidSale());
    e->FocusFirstEntryBox();
    Typing typed =
        TypeThroughWindowSystem(e, Keys("Itt\rTra\r\rOra\r7\r11\r1") + Key(Qt::Key_F5), 10);
    EXPECT_TRUE(typed.finished);
    ASSERT_EQ(Data().DayBookTable.rowCount(), 3);
    EXPECT_EQ(Data().DayBookTable(DayField::CustomerCode, 3), QStringLiteral("C0020"));
    EXPECT_TRUE(shown(*e).contains(printed)) << shown(*e).toStdString();
    EXPECT_TRUE(shown(*e).contains(line));

    // A click on the notices, and the line after typed on: the click takes
    // neither a key nor the focus.
    typed = TypeThroughWindowSystem(
        e, Click(e->Avviso) + Keys("Pes\rRistorante L\r\rOst\r2\r9\r1") + Key(Qt::Key_F5), 10);
    EXPECT_TRUE(typed.finished);
    ASSERT_EQ(Data().DayBookTable.rowCount(), 4);
    EXPECT_EQ(Data().DayBookTable(DayField::CustomerCode, 4), QStringLiteral("C0031"));
    EXPECT_EQ(Data().DayBookTable(DayField::Weight, 4), QStringLiteral("2"));
    EXPECT_FALSE(e->Avviso->isVisible()) << shown(*e).toStdString();
    EXPECT_TRUE(KeptDayNotices().isEmpty());

    // Told again, then the editor closed and opened again on the day: the
    // notice is still there, until Ctrl+L.
    addLine(*e, QStringLiteral("Ristorante Mare"), QStringLiteral("C0012"), "5");
    EXPECT_TRUE(shown(*e).contains(printed));
    UnloadForm<Edita>();
    e = &open();
    waitForKeyboard(*e);
    EXPECT_TRUE(shown(*e).contains(printed)) << shown(*e).toStdString();
    EXPECT_TRUE(shown(*e).contains(QStringLiteral("peso 5")));
    QTest::keyClick(e->windowHandle(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_FALSE(e->Avviso->isVisible());
    EXPECT_TRUE(KeptDayNotices().isEmpty());
}

// Two notices on one line and one of another line: every word of each is
// on the screen at once (nothing to scroll to), newest first; the board
// covers no part of the editor, and the editor keeps the keyboard.
TEST_F(EditaNoticesTest, NoticesAreShownWhole) {
    // A customer the registry lacks, on a printed DDT: two notices; then a
    // supplier the registry lacks.
    Edita& e = openOnPrintedDdt(QStringLiteral("C0099"), QStringLiteral("Bar Nuovo"));
    // The editor at the top of the screen: there is room below it.
    e.move(e.screen()->availableGeometry().topLeft());
    addLine(e, QStringLiteral("Bar Nuovo"), QStringLiteral("C0099"), "3");
    EntryBoxes b = ValidSale();
    b[Supplier] = QStringLiteral("Pesca Nuova");
    b[Weight] = QStringLiteral("6,5");
    e.SetBoxes(b);
    e.previewKeyDown(plat::vbKeyF5, 0);
    ASSERT_EQ(Data().DayBookTable.rowCount(), 3);
    const QString text = shown(e);
    const QStringList expected = {
        QStringLiteral("riga 0003: fornitore Pesca Nuova, cliente Ristorante Mare (C0012), specie "
                       "Orata, peso 6,5"),
        QStringLiteral("Pesca Nuova\nnon è nell'anagrafica fornitori"),
        QStringLiteral("riga 0002: fornitore Pescheria Rossi, cliente Bar Nuovo (C0099), specie "
                       "Orata, peso 3"),
        QStringLiteral("DDT 111 di Bar Nuovo (C0099)\nStamparli di nuovo perché la comprendano."),
        QStringLiteral("codice C0099: non è nell'anagrafica clienti"),
    };
    qsizetype at = 0;
    for (const QString& part : expected) {
        const qsizetype found = text.indexOf(part, at);
        EXPECT_GE(found, at) << part.toStdString() << "\n in \n" << text.toStdString();
        at = std::max(at, found);
    }
    // Whole: the label needs no more than the room it is shown in.
    auto* area = qobject_cast<QScrollArea*>(e.Avviso->parentWidget()->parentWidget());
    ASSERT_NE(area, nullptr);
    const int width = area->viewport()->width();
    EXPECT_EQ(e.Avviso->width(), width);
    EXPECT_LE(e.Avviso->heightForWidth(width), area->viewport()->height());
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 0);
    // Beside the editor, whose every part is a box or a command.
    const QWidget* board = area->parentWidget();
    EXPECT_TRUE(board->isWindow());
    const QRect onScreen(board->mapToGlobal(QPoint(0, 0)), board->size());
    EXPECT_FALSE(onScreen.intersects(e.frameGeometry()));
    EXPECT_FALSE(board->isActiveWindow());
    EXPECT_TRUE(e.isActiveWindow());
}

// A line refused while the agent types on is named on the notices by its
// supplier, customer, species and weight, whichever box refused it.
TEST_F(EditaNoticesTest, ARefusedLineIsNamed) {
    const struct {
        const char* keys;
        const char* named;
    } lines[] = {
        {"Pes\rTra\r\rOra\r12\r0\r2",
         "Riga non registrata: fornitore Pescheria Rossi, cliente Trattoria Sole (C0020), specie "
         "Orata, peso 12"},
        {"Itt\rRistorante L\r\rOst\r0\r11\r1",
         "Riga non registrata: fornitore Ittica Bianchi, cliente Ristorante Luna (C0031), specie "
         "Ostrica, peso 0"},
    };
    Edita& e = openDayWithKeyboard(1);
    skipAllButTheLineBoxes(e);
    for (const auto& l : lines) {
        SCOPED_TRACE(l.keys);
        e.SetBoxes(ValidSale());
        e.FocusFirstEntryBox();
        // Refused, and the agent types the next line on at once.
        const Typing typed =
            TypeThroughWindowSystem(&e,
                                    Keys(l.keys) + Key(Qt::Key_F5) +
                                        Keys("Itt\rRistorante M\r\rOra\r4\r9\r3") + Key(Qt::Key_F5),
                                    10);
        EXPECT_TRUE(typed.finished);
        ASSERT_FALSE(KeptDayNotices().isEmpty());
        EXPECT_EQ(KeptDayNotices().first().line, QString::fromUtf8(l.named));
        EXPECT_TRUE(shown(e).startsWith(QString::fromUtf8(l.named) + u'\n'))
            << shown(e).toStdString();
        // Read: the next refusal is the only one.
        QTest::mouseClick(e.Avviso, Qt::LeftButton);
    }
    EXPECT_EQ(Data().DayBookTable.rowCount(), 3);
}
