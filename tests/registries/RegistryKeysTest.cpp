// The registry windows under the keys a user presses while typing: Tab,
// Space, Enter and Esc on every place the focus can be. No key deletes or
// clears a stored entry without a question naming it and a Yes; Tab goes
// through the boxes in the order they are read; a command leaves the focus
// where typing goes on.

#include "EditorStandIn.h"
#include "RegistriesFixture.h"

#include "registries/AnagraficaVettori.h"
#include "registries/Clienti.h"
#include "registries/Esclusi.h"
#include "registries/ExcludedCodes.h"
#include "registries/Fornitori.h"
#include "registries/ModCLI.h"
#include "registries/ModFOR.h"
#include "registries/ModVETTORI.h"
#include "store/Customers.h"
#include "store/Suppliers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <functional>

namespace {

using plat::DialogScript;

// One key as the tests send it. The text is the character the key carries, which a line edit would
// otherwise type into itself, so both parts are needed for a lifelike event.
struct KeyCase {
    const char* name;
    Qt::Key key;
    QString text;
};
// The order matters: other tests take Tab as kKeys[0] and Space as kKeys[1].
const KeyCase kKeys[] = {{"Tab", Qt::Key_Tab, QStringLiteral("\t")},
                         {"Space", Qt::Key_Space, QStringLiteral(" ")},
                         {"Enter", Qt::Key_Return, QStringLiteral("\r")},
                         {"Esc", Qt::Key_Escape, QStringLiteral("\x1b")}};

// A key pressed and let go on the control with the focus (a button clicks on
// the release of Space).
void press(QWidget* w, const KeyCase& k) {
    QKeyEvent down(QEvent::KeyPress, k.key, Qt::NoModifier, k.text);
    QApplication::sendEvent(w, &down);
    if (w) {
        // The release goes to the same control as the press, even if the press has moved the focus
        // elsewhere, because a button needs both to count as clicked.
        QKeyEvent up(QEvent::KeyRelease, k.key, Qt::NoModifier, k.text);
        QApplication::sendEvent(w, &up);
    }
    // Lets everything the key has queued take effect, such as posted events, before the test looks
    // at the result.
    QApplication::processEvents();
}

// One registry: its file, the window that edits it and the name the
// deletion question must carry for its first record.
struct Registry {
    const char* window;
    QString file;
    QStringList lines;
    // The steps run in the order file written, load, open, and unload at the end. Opening does not
    // show the window; the tests call show() themselves.
    std::function<void()> load;
    std::function<TableEditorForm*()> open;
    std::function<void()> unload;
    QString firstName; // part of the first record's list line
    QString newKey;    // a key no record has, as typed and as stored
    // Pointer to the member of ListSinks that holds this registry's list. It is applied to the
    // shared object as (Sinks().*r.sink)->selected().
    ListSink* ListSinks::*sink;
};

// Describes the three registries so that one test body can run on each of them. Each has two
// records: the first is the one edited or deleted, the second shows that its neighbour stays
// intact. The tests see the editors only through TableEditorForm, that is its boxes, commands and
// step.
std::vector<Registry> registries() {
    return {
        {"ModFOR",
         QStringLiteral("_2020_Fornitori.txt"),
         {"0001\tPesca Nord\t\tVia Po 1\t30015 Chioggia\t01234567890\t5\tPN\t",
          "0003\tLaguna\t\tVia 3\t45100 Rovigo\t01234567892\t7\t\t"},
         [] { LoadSuppliers(); },
         [] {
             // Selecting the first row of the list window comes before the editor is created, so
             // that the editor opens on the first record.
             TheForm<Fornitori>().ListaFornitori->setCurrentRow(0);
             return static_cast<TableEditorForm*>(&TheForm<ModFOR>());
         },
         [] {
             // The editor goes before the list window it was opened from, and the next round
             // starts with neither of them loaded.
             UnloadForm<ModFOR>();
             UnloadForm<Fornitori>();
         },
         QStringLiteral("Pesca Nord"),
         QStringLiteral("0012"),
         &ListSinks::suppliers},
        {"ModVETTORI",
         QStringLiteral("_2020_Vettori.txt"),
         {"Trasporti Rossi\tVia Roma 1\t35100 Padova", "Autolinee Blu\tVia Mare 2\t30015 Chioggia"},
         [] { LoadCarriers(); },
         [] {
             // Carriers have no number: their first field is the name, so the name also serves as
             // the key when a new one is added.
             TheForm<AnagraficaVettori>().ListaVettori->setCurrentRow(0);
             return static_cast<TableEditorForm*>(&TheForm<ModVETTORI>());
         },
         [] {
             UnloadForm<ModVETTORI>();
             UnloadForm<AnagraficaVettori>();
         },
         QStringLiteral("Trasporti Rossi"),
         QStringLiteral("Nuovi Trasporti"),
         &ListSinks::carriers},
        {"ModCLI",
         QStringLiteral("_2020_Client32.txt"),
         {"00100\tAlfa Ittica\t\tVia A 1\t30100 Venezia\t01234567891\t-\t-\t\t\t\t",
          "00200\tBeta Mare\tbeta\tVia B 2\t45100 Rovigo\t01234567892\t-\t-\t\t\t\t"},
         [] { LoadCustomers(); },
         [] {
             // The customer editor finds its record through this index, counted from 0, not
             // through the row of a list window as the other two do.
             Modes().SelectedCustomerIndex = 0;
             return static_cast<TableEditorForm*>(&TheForm<ModCLI>());
         },
         [] {
             UnloadForm<ModCLI>();
             UnloadForm<Clienti>();
         },
         QStringLiteral("Alfa Ittica"),
         QStringLiteral("00300"),
         &ListSinks::customers},
    };
}

class RegistryKeysTest : public RegistriesTest {
protected:
    void SetUp() override {
        RegistriesTest::SetUp();
        // Every box the keys bring up is answered as a user who did not
        // mean it would: No, Cancel, nothing typed.
        DialogScript::setUnscriptedHandler([](const plat::ShownBox&) {});
    }
    void TearDown() override {
        // The handler belongs to DialogScript, not to this fixture, and would outlive the test.
        // Putting back one that reports a failure keeps later tests from passing over an
        // unexpected box in silence.
        DialogScript::setUnscriptedHandler([](const plat::ShownBox& b) {
            ADD_FAILURE() << "box shown with no scripted answer: \"" << b.text.toStdString()
                          << "\"";
        });
    }

    // The deletion questions shown so far, and whether each was Yes/No with
    // No the default.
    static QList<plat::ShownBox> deletionQuestions() {
        QList<plat::ShownBox> out;
        // The log reaches back to the last DialogScript::clear(), so a test clears it before
        // pressing the key it wants to judge.
        for (const plat::ShownBox& b : DialogScript::log())
            if (b.kind == plat::ShownBox::Message && b.text.startsWith("Eliminare")) out.append(b);
        return out;
    }

    // Every stored line is still in the file (a line written anew is the
    // same line).
    void expectAllKept(const QString& file, const QStringList& lines, const std::string& where) {
        // Each line is searched for together with its CR LF, wherever it stands. A changed order
        // or an added entry is accepted; a line changed at its end or missing is not.
        const QByteArray now = bytes(file);
        for (const QString& l : lines)
            EXPECT_TRUE(now.contains(crlf({l}))) << where << ": " << l.toStdString();
    }

    EditorStandIn editor;
};

// The boxes a user sees, top to bottom.
std::vector<QWidget*> visibleBoxesInReadingOrder(const TableEditorForm& m) {
    std::vector<QWidget*> boxes;
    // isHidden() is used rather than isVisible() because this also runs on windows not shown yet,
    // where every child is invisible but only the boxes hidden on purpose count as hidden.
    for (QLineEdit* b : m.Text1)
        if (!b->isHidden()) boxes.push_back(b);
    // The stable sort leaves boxes at the same height in their Text1 order, so the result does not
    // vary between two calls.
    std::stable_sort(boxes.begin(), boxes.end(),
                     [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    return boxes;
}

} // namespace

TEST_F(RegistryKeysTest, TabGoesThroughTheBoxesAsTheyAreReadThenTheCommands) {
    for (const Registry& r : registries()) {
        writeLines(r.file, r.lines);
        r.load();
        TableEditorForm& m = *r.open();
        m.show();
        std::vector<QWidget*> expected = visibleBoxesInReadingOrder(m);
        // The commands follow the boxes in this order, with Command1 last although its number is
        // the lowest.
        for (QWidget* b : {m.Command2, m.Command3, m.Command4, m.Command5, m.Command1})
            expected.push_back(b);
        expected.front()->setFocus();
        // The first box already has the focus, so the walk needs one Tab fewer than there are
        // stops: seen[0] is the start, seen[i] the place after i presses.
        std::vector<QWidget*> seen = {m.focusWidget()};
        for (size_t i = 1; i < expected.size(); ++i) {
            // Each Tab goes to the control that has the focus now, so one wrong step shows in the
            // stops after it as well.
            press(m.focusWidget(), kKeys[0]);
            seen.push_back(m.focusWidget());
        }
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(seen[i], expected[i])
                << r.window << " stop " << i << ": " << seen[i]->objectName().toStdString()
                << " instead of " << expected[i]->objectName().toStdString();
        r.unload();
    }
}

TEST_F(RegistryKeysTest, NoKeyDeletesAStoredEntryWithoutAYes) {
    for (const Registry& r : registries()) {
        for (const KeyCase& k : kKeys) {
            // Every place the focus can be: each box and each command.
            writeLines(r.file, r.lines);
            r.load();
            // This first opening only serves to count. The widget pointers die with the window at
            // the unload below, so just the two numbers are kept.
            TableEditorForm* first = r.open();
            std::vector<QWidget*> stops = visibleBoxesInReadingOrder(*first);
            // Stops below this number are boxes and those from it on are commands, which the focus
            // check at the end relies on.
            const int boxCount = int(stops.size());
            for (QWidget* b : {first->Command2, first->Command3, first->Command4, first->Command5,
                               first->Command1})
                stops.push_back(b);
            const int stopCount = int(stops.size());
            r.unload();
            for (int s = 0; s < stopCount; ++s) {
                const std::string where =
                    std::string(r.window) + " " + k.name + " on stop " + std::to_string(s);
                // File, registry and window are set up anew for each stop, because the key before
                // may have changed any of them. The log is cleared as well, so it holds only what
                // this round brings up.
                DialogScript::clear();
                writeLines(r.file, r.lines);
                r.load();
                TableEditorForm& m = *r.open();
                m.show();
                std::vector<QWidget*> order = visibleBoxesInReadingOrder(m);
                for (QWidget* b : {m.Command2, m.Command3, m.Command4, m.Command5, m.Command1})
                    order.push_back(b);
                QWidget* stop = order[size_t(s)];
                stop->setFocus();
                const bool deleteButton = stop == m.Command5;
                press(stop, k);

                expectAllKept(r.file, r.lines, where);
                const QList<plat::ShownBox> asked = deletionQuestions();
                // Only Space on the delete button may lead to the question. Enter on the same
                // button, and any key elsewhere, must not.
                if (deleteButton && k.key == Qt::Key_Space) {
                    ASSERT_EQ(asked.size(), 1) << where;
                    EXPECT_TRUE(asked[0].text.contains(r.firstName)) << where;
                    // The second button, No, is the default, so an Enter pressed without reading
                    // does not delete.
                    EXPECT_EQ(asked[0].buttons,
                              plat::vbYesNo + plat::vbQuestion + plat::vbDefaultButton2)
                        << where;
                } else {
                    EXPECT_TRUE(asked.isEmpty()) << where;
                }
                // Esc closes the editor from whichever stop has the focus, and the lines checked
                // above are still in the file.
                if (k.key == Qt::Key_Escape) {
                    // Command1 is left out of the rule that the focus returns to the first box
                    // after a command.
                    EXPECT_FALSE(m.isVisible()) << where;
                } else if (k.key == Qt::Key_Space && s >= boxCount && stop != m.Command1) {
                    // A command leaves the focus in the first box.
                    EXPECT_EQ(m.focusWidget(), order.front()) << where;
                }
                r.unload();
            }
        }
    }
}

TEST_F(RegistryKeysTest, DeleteAsksNamingTheEntryAndDeletesOnYes) {
    for (const Registry& r : registries()) {
        writeLines(r.file, r.lines);
        r.load();
        TableEditorForm& m = *r.open();
        m.show();
        m.Command5->setFocus();
        DialogScript::clear();
        // The single Yes answers the deletion question. With the empty handler of this fixture, a
        // further box would not fail by itself, hence the count below.
        DialogScript::answer(plat::vbYes);
        press(m.Command5, kKeys[1]);
        ASSERT_EQ(deletionQuestions().size(), 1) << r.window;
        EXPECT_TRUE(deletionQuestions()[0].text.contains(r.firstName)) << r.window;
        // The names used here are plain ASCII, so their UTF-8 bytes are the same as those in the
        // file, which is written in code page 1252.
        EXPECT_FALSE(bytes(r.file).contains(r.firstName.toUtf8())) << r.window;
        // The second record must survive byte for byte, with its line end: deleting one entry does
        // not rewrite its neighbour differently.
        EXPECT_TRUE(bytes(r.file).contains(crlf({r.lines[1]}))) << r.window;
        EXPECT_EQ(m.focusWidget(), visibleBoxesInReadingOrder(m).front()) << r.window;
        r.unload();
    }
}

// "Aggiugi Nuovo" leaves the editor on the entry just added, whichever entry
// it showed before: the boxes, the step and the list's selection are the new
// entry's, so that a "Modifica" right after it changes that entry.
TEST_F(RegistryKeysTest, AddShowsTheEntryJustAdded) {
    for (const Registry& r : registries()) {
        SCOPED_TRACE(r.window);
        writeLines(r.file, r.lines);
        r.load();
        TableEditorForm& m = *r.open();
        m.show();
        // The editor starts on the first entry, so ending on the third further down can only come
        // from the adding.
        ASSERT_EQ(m.hs1->value(), 1);
        // Only the key box is changed. The other boxes still show the first record, whose values
        // are thus on screen when the entry is added.
        m.Text1[0]->setText(r.newKey);
        m.Command2->setFocus();
        DialogScript::clear();
        press(m.Command2, kKeys[1]);
        // Adding asks nothing. This has to be checked here, since the handler of this fixture
        // would let a box pass unnoticed.
        EXPECT_TRUE(DialogScript::messages().isEmpty())
            << DialogScript::messages().join(" / ").toStdString();
        // Appended as the third line.
        const QList<QByteArray> stored = bytes(r.file).split('\n');
        // Three lines, each ended by CR LF, split at the LF into four pieces, the last of them
        // empty.
        ASSERT_EQ(stored.size(), 4);
        ASSERT_TRUE(stored[2].startsWith(r.newKey.toLatin1() + '\t'));
        EXPECT_EQ(m.hs1->maximum(), 3);
        // The step counts entries from 1 and the list's selection from 0, so the third entry is 3
        // here and 2 in the list.
        EXPECT_EQ(m.hs1->value(), 3);
        EXPECT_EQ(m.Text1[0]->text(), r.newKey);
        EXPECT_EQ((Sinks().*r.sink)->selected(), 2);
        EXPECT_EQ(m.focusWidget(), visibleBoxesInReadingOrder(m).front());
        r.unload();
    }
}

// "Modifica" with changed boxes asks first, naming the entry shown: No keeps
// the stored entry byte for byte, Yes writes the change.
TEST_F(RegistryKeysTest, ModifyAsksNamingTheEntryBeforeWritingOverIt) {
    for (const Registry& r : registries()) {
        // Each answer gets its own file and window, so the Yes round does not start from boxes
        // changed in the No round.
        for (int answer : {plat::vbNo, plat::vbYes}) {
            SCOPED_TRACE(std::string(r.window) + (answer == plat::vbYes ? " yes" : " no"));
            writeLines(r.file, r.lines);
            r.load();
            TableEditorForm& m = *r.open();
            m.show();
            const QByteArray before = bytes(r.file);
            // The second visible box is edited because the first holds the key. For suppliers the
            // key is 0001 and for carriers the name itself, so the entry keeps its identity.
            auto* name = qobject_cast<QLineEdit*>(visibleBoxesInReadingOrder(m).at(1));
            ASSERT_NE(name, nullptr);
            name->setText(name->text() + QStringLiteral(" Nuovo"));
            m.Command3->setFocus();
            DialogScript::clear();
            DialogScript::answer(answer);
            press(m.Command3, kKeys[1]);
            ASSERT_EQ(DialogScript::messages().size(), 1);
            EXPECT_TRUE(DialogScript::messages()[0].startsWith(QStringLiteral("Sostituire")));
            // The question must name the entry as the user knows it, so that a change meant for
            // another entry can still be refused.
            EXPECT_TRUE(DialogScript::messages()[0].contains(r.firstName));
            // Both sides are booleans: the file must be unchanged exactly when the answer was No.
            // The next line checks the reverse, that the added word is stored only after a Yes.
            EXPECT_EQ(bytes(r.file) == before, answer == plat::vbNo);
            EXPECT_EQ(bytes(r.file).contains(" Nuovo"), answer == plat::vbYes);
            r.unload();
        }
    }
}

TEST_F(RegistryKeysTest, ListWindowsKeepTheirEntriesUnderEveryKey) {
    const QString suppliers = QStringLiteral("_2020_Fornitori.txt");
    const QString carriers = QStringLiteral("_2020_Vettori.txt");
    const QString customers = QStringLiteral("_2020_Client32.txt");
    const QString excluded = QStringLiteral("_Esclusi.txt");
    // One record is enough for these registries: any loss would empty the file and show at once.
    const QStringList supplierLines = {"0001\tPesca Nord\t\tVia Po 1\t30015 Chioggia\t0\t5\tPN\t"};
    const QStringList carrierLines = {"Trasporti Rossi\tVia Roma 1\t35100 Padova"};
    const QStringList customerLines = {
        "00100\tAlfa Ittica\t\tVia A 1\t30100 Venezia\t0\t-\t-\t\t\t\t"};
    const QStringList excludedLines = {"00456", "00789"};
    // A list window needs only its name and how to open and unload it, as its stops are found by
    // searching its children rather than listed by hand.
    struct ListWindow {
        const char* name;
        std::function<QWidget*()> open;
        std::function<void()> unload;
    };
    const ListWindow windows[] = {
        {"Fornitori", [] { return static_cast<QWidget*>(&TheForm<Fornitori>()); },
         [] { UnloadForm<Fornitori>(); }},
        {"AnagraficaVettori", [] { return static_cast<QWidget*>(&TheForm<AnagraficaVettori>()); },
         [] { UnloadForm<AnagraficaVettori>(); }},
        {"Clienti", [] { return static_cast<QWidget*>(&TheForm<Clienti>()); },
         [] { UnloadForm<Clienti>(); }},
        {"Esclusi", [] { return static_cast<QWidget*>(&TheForm<Esclusi>()); },
         [] { UnloadForm<Esclusi>(); }},
    };
    for (const ListWindow& lw : windows) {
        for (const KeyCase& k : kKeys) {
            // The focus stops of the window, counted on a first opening.
            int stopCount = 0;
            {
                QWidget* w = lw.open();
                // A stop is any child that takes the focus by Tab and is not hidden on purpose.
                // The same test is repeated after the second opening below, and both must agree.
                for (QWidget* c : w->findChildren<QWidget*>())
                    if (c->focusPolicy() & Qt::TabFocus && !c->isHidden()) ++stopCount;
                lw.unload();
            }
            for (int s = 0; s < stopCount; ++s) {
                const std::string where =
                    std::string(lw.name) + " " + k.name + " on stop " + std::to_string(s);
                DialogScript::clear();
                // All four files are written and loaded whichever window is tested, so a key that
                // damages another window's registry is caught too.
                writeLines(suppliers, supplierLines);
                writeLines(carriers, carrierLines);
                writeLines(customers, customerLines);
                writeLines(excluded, excludedLines);
                LoadSuppliers();
                LoadCarriers();
                LoadCustomers();
                LoadExcludedList();
                QWidget* w = lw.open();
                w->show();
                QList<QWidget*> stops;
                for (QWidget* c : w->findChildren<QWidget*>())
                    if (c->focusPolicy() & Qt::TabFocus && !c->isHidden()) stops.append(c);
                // The index s was counted on an earlier window. If the number of stops differed
                // now, it could point past the end or at another control, so the test ends here.
                ASSERT_EQ(stops.size(), stopCount) << where;
                // With a line selected, a delete command has an entry to act on. Otherwise it
                // could keep everything merely for want of a selection. A window without a list
                // widget is left as it is.
                if (auto* list = w->findChild<QListWidget*>()) list->setCurrentRow(0);
                stops[s]->setFocus();
                press(stops[s], k);
                expectAllKept(suppliers, supplierLines, where);
                expectAllKept(carriers, carrierLines, where);
                expectAllKept(customers, customerLines, where);
                expectAllKept(excluded, excludedLines, where);
                // Whether a key brings up a question is left open here. If one does appear, it
                // must be Yes/No with No as the default.
                for (const plat::ShownBox& b : deletionQuestions())
                    EXPECT_EQ(b.buttons, plat::vbYesNo + plat::vbQuestion + plat::vbDefaultButton2)
                        << where;
                if (k.key == Qt::Key_Escape) {
                    EXPECT_FALSE(w->isVisible()) << where;
                }
                lw.unload();
            }
        }
    }
}
