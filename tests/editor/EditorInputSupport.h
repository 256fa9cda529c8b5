/*
 * Gives keyboard tests a fixture that builds a temporary application folder and in-memory
 * registries, plus helpers that send key events straight to a widget. The paths, the day and the
 * tables are global state, so SetUp fills them again before each test and TearDown unloads the
 * editor. A test calls writeDay first and then open, because open loads the day book before it
 * shows the window. Keys go to the widget passed in, not to the one with the focus, so a test that
 * follows the focus must ask for it between keys.
 */
#pragma once
// The editor window for the keyboard tests: a day of a few sales, small
// registries and reference lists, the window active, keys typed as real key
// events and the other windows replaced by scripted stand-ins.

#include "EditorTestSupport.h"
#include "TestSupport.h"

#include "core/Settings.h"
#include "editor/Edita.h"
#include "editor/EditorCommands.h"
#include "platform/TextFile.h"
#include "store/DayBook.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

// Presses and releases a key in `w` (the event goes through the window's key
// preview and the box's handlers, as a typed key does).
inline void PressKey(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                     const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    // sendEvent runs the handlers before it returns, so a test can check the result at once. The
    // release goes to the same widget even if the press moved the focus, so `w` must outlive the
    // press.
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

// Types the characters of `text` one by one.
inline void TypeText(QWidget* w, const QString& text) {
    for (QChar c : text) {
        // Qt numbers letter keys by their capitals: "a" is sent as Key_A with the text "a". Digits
        // and the comma have their own character code as key.
        const Qt::Key key = c.isLetter() ? Qt::Key(c.toUpper().unicode()) : Qt::Key(c.unicode());
        PressKey(w, key, Qt::NoModifier, QString(c));
    }
}

class EditorInputTest : public ::testing::Test {
protected:
    TempAppFolder app;

    void SetUp() override {
        using namespace box;
        Paths().AppFolder = app.path();
        Paths().SettingsFilePath = app.file(QStringLiteral("Velmor_2020.ini"));
        Vals().DayBookFieldTitles = StandardFieldTitles();
        Vals().LotDateText = QStringLiteral("240314");
        // The key, date text, year, folder and file name below all describe one day and must
        // change together. The lot date above is the day before, 240314, so the two dates can be
        // told apart in a result.
        Day().DayKey = QStringLiteral("20240315");
        Day().DayDateText = QStringLiteral("15/03/2024");
        Day().DayYear = QStringLiteral("2024");
        Day().YearFolder = app.file(QStringLiteral("2024"));
        Day().DayFilePath = app.file(QStringLiteral("2024/20240315.txt"));
        // The folder must exist before writeDay puts a day file in it.
        QDir().mkpath(Day().YearFolder);
        FillSuppliers();
        TextTable& c = Data().Customers;
        // Twelve columns and no rows: rows left by an earlier test go, and each row appended below
        // fills all twelve.
        c.resize(12, 0);
        c.appendRow({QStringLiteral("C0012"),
                     QStringLiteral("Ristorante Mare"),
                     {},
                     {},
                     {},
                     {},
                     {},
                     {},
                     {},
                     {},
                     {},
                     QStringLiteral("RM1")});
        c.appendRow({QStringLiteral("C0020"),
                     QStringLiteral("Trattoria Sole"),
                     {},
                     {},
                     {},
                     {},
                     {},
                     {},
                     {},
                     {},
                     {},
                     QStringLiteral("TS")});
        // Shares the start "Ristorante " with C0012, so a typed name needs one more letter to tell
        // them apart. Its last column is empty, unlike the other two.
        c.appendRow({QStringLiteral("C0031"),
                     QStringLiteral("Ristorante Luna"),
                     {},
                     {},
                     {},
                     {},
                     {},
                     {},
                     {},
                     {},
                     {},
                     {}});
        TextTable& s = Data().Species;
        s.resize(8, 0);
        s.appendRow({QStringLiteral("10"), QStringLiteral("Orata"), QStringLiteral("Sparus aurata"),
                     QStringLiteral("Sparidae"), QStringLiteral("ORA"), QStringLiteral("Orata"),
                     QStringLiteral("123"), QStringLiteral("SBG")});
        s.appendRow({QStringLiteral("4"), QStringLiteral("Ostrica"),
                     QStringLiteral("Ostrea edulis"), QStringLiteral("Ostreidae"),
                     QStringLiteral("OST"), QStringLiteral("Ostrica piatta"), QStringLiteral("456"),
                     QStringLiteral("OYF")});
        TextTable& z = Data().Zones;
        z.resize(2, 0);
        z.appendRow({QStringLiteral("A0237 - Mediterraneo"), {}});
        z.appendRow({QStringLiteral("A0227 - Atlantico"), {}});
        Data().Origins = {QStringLiteral("IT Italia"), QStringLiteral("FR Francia")};
        Data().FishingGears = {QStringLiteral("GNS Reti da posta"),
                               QStringLiteral("AEP Ami e palangari")};
        Data().Sizes = {QStringLiteral("001 Piccola"), QStringLiteral("002 Media")};
        Data().PhysicalStates = {QStringLiteral("FRE Fresco")};
        Data().Processings = {QStringLiteral("NON Non lavorato")};
        Data().Presentations = {QStringLiteral("WHL Intero")};
        Data().Boats = {QStringLiteral("MARIA"), QStringLiteral("MARINA")};
    }

    void TearDown() override {
        // A test may have unloaded the editor itself. This runs before `app` is destroyed, so the
        // folder still exists while the form closes.
        if (FormLoaded<Edita>()) UnloadForm<Edita>();
    }

    // A day file of `rows` sales (suppliers alternate, customer and price vary).
    void writeDay(int rows) {
        using namespace box;
        QStringList lines;
        for (int r = 1; r <= rows; ++r) {
            EntryBoxes b = ValidSale();
            // Row 2 becomes "0002", from Ittica Bianchi, for "Cliente 2" with code C0002, price
            // "12,00" and lot OLD2.
            b[RowNumber] = QStringLiteral("%1").arg(r, 4, 10, QLatin1Char('0'));
            if (r % 2 == 0) b[Supplier] = QStringLiteral("Ittica Bianchi");
            b[CustomerName] = QStringLiteral("Cliente %1").arg(r);
            b[CustomerCode] = QStringLiteral("C%1").arg(r, 4, 10, QLatin1Char('0'));
            b[Price] = QStringLiteral("%1,00").arg(10 + r);
            b[AccountNumber] = QStringLiteral("-");
            b[Lot] = QStringLiteral("OLD%1").arg(r);
            lines.append(QStringList(b.begin(), b.end()).join(QLatin1Char('\t')));
        }
        // A failed write ends only this helper; the test is marked failed but goes on.
        ASSERT_TRUE(plat::WriteLines(Day().DayFilePath, lines));
    }

    // Opens the editor on the day file and makes it the active window.
    Edita& open() {
        LoadDayBook();
        Edita& e = TheEditor();
        e.show();
        // Makes the window active within Qt at once, without waiting for the window system.
        QApplication::setActiveWindow(&e);
        e.activateWindow();
        return e;
    }

    // Null when nothing has the focus or the focused widget is not a line edit.
    static QLineEdit* focused() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    // The box that has the window's focus (the one that takes the keys when
    // the window is active).
    static int focusedBox(const Edita& e) {
        for (int k = 0; k < 35; ++k)
            if (e.focusWidget() == e.Text1[size_t(k)]) return k;
        // The focus is on something other than the 35 boxes, or nowhere.
        return -1;
    }
    static void focusBox(Edita& e, int k) { e.Text1[size_t(k)]->setFocus(Qt::OtherFocusReason); }
};
