#pragma once
// Shared support of the editor tests: a complete, valid sale line, small
// registries, a day chosen in a temporary program folder, the editor opened
// on it, and keys typed into the window as real key events.

#include "TestSupport.h"

#include "core/Albero2.h"
#include "core/EditorLink.h"
#include "core/Globals.h"
#include "core/Startup.h"
#include "editor/Albero.h"
#include "editor/Edita.h"
#include "editor/EntryRules.h"
#include "platform/Printers.h"
#include "platform/TextFile.h"
#include "store/DayBook.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

// ---- registries and sale lines ---------------------------------------------------------------

// Two suppliers: "Pescheria Rossi" (commission "8,5", lot code "ROS") and
// "Ittica Bianchi" (commission "7.0", lot code "BIA").
inline void FillSuppliers() {
    TextTable& s = Data().Suppliers;
    s.resize(SupplierField::Count, 0);
    s.appendRow({QStringLiteral("0001"), QStringLiteral("Pescheria Rossi"), QString(),
                 QStringLiteral("Via Porto 1"), QStringLiteral("60100 Ancona"),
                 QStringLiteral("01234567890"), QStringLiteral("8,5"), QStringLiteral("ROS"),
                 QString()});
    s.appendRow({QStringLiteral("0002"), QStringLiteral("Ittica Bianchi"), QString(),
                 QStringLiteral("Via Molo 2"), QStringLiteral("60100 Ancona"),
                 QStringLiteral("09876543210"), QStringLiteral("7.0"), QStringLiteral("BIA"),
                 QString()});
}

// Appends a customer: code, name and custom code, the other fields empty.
inline void AddCustomer(const QString& code, const QString& name,
                        const QString& customCode = QString()) {
    TextTable& c = Data().Customers;
    if (c.rowCount() == 0) c.resize(CustomerField::Count, 0);
    QStringList row(CustomerField::Count);
    row[CustomerField::Code - 1] = code;
    row[CustomerField::Name - 1] = name;
    row[CustomerField::CustomCode - 1] = customCode;
    c.appendRow(row);
}

// A sale line that passes every check.
inline EntryBoxes ValidSale() {
    EntryBoxes b;
    using namespace box;
    b[Supplier] = QStringLiteral("Pescheria Rossi");
    b[CustomerName] = QStringLiteral("Ristorante Mare");
    b[CustomerCode] = QStringLiteral("C0012");
    b[Species] = QStringLiteral("Orata");
    b[Zone] = QStringLiteral("A0237 - Mediterraneo");
    b[Weight] = QStringLiteral("20");
    b[Price] = QStringLiteral("12");
    b[Vat] = QStringLiteral("10");
    b[Packages] = QStringLiteral("4");
    b[Origin] = QStringLiteral("IT Italia");
    b[Lot] = QStringLiteral("ROS240101");
    b[LatinName] = QStringLiteral("Sparus aurata");
    b[Family] = QStringLiteral("Sparidae");
    b[CommonName] = QStringLiteral("Orata");
    b[FishingGear] = QStringLiteral("GNS Reti da posta");
    b[Fao] = QStringLiteral("SBG");
    b[Size] = QStringLiteral("002 Media");
    b[PhysicalState] = QStringLiteral("FRE Fresco");
    b[Processing] = QStringLiteral("NON Non lavorato");
    b[Presentation] = QStringLiteral("WHL Intero");
    b[FirstLanding] = QStringLiteral("MARIA");
    return b;
}

// The day-file line of a sale: its 35 fields joined by tabs.
inline QString SaleLine(const EntryBoxes& b) {
    return QStringList(b.begin(), b.end()).join(QLatin1Char('\t'));
}

// The row number text of row r ("0001").
inline QString RowNumberText(int r) {
    return QStringLiteral("%1").arg(r, 4, 10, QLatin1Char('0'));
}

// Writes the open day's file: `rows` sales, each `base` numbered from 0001
// and then changed by `vary(b, row)`.
inline bool WriteDaySales(int rows, const std::function<void(EntryBoxes&, int)>& vary,
                          const EntryBoxes& base = ValidSale()) {
    QStringList lines;
    for (int r = 1; r <= rows; ++r) {
        EntryBoxes b = base;
        b[box::RowNumber] = RowNumberText(r);
        vary(b, r);
        lines.append(SaleLine(b));
    }
    return plat::WriteLines(Day().DayFilePath, lines);
}

// ---- the program folder and the day ----------------------------------------------------------

// The program folder, its settings and last-numbers files in `app`, with the
// program's day-book field titles.
inline void UseProgramFolder(const TempAppFolder& app) {
    Paths().AppFolder = app.path();
    Paths().SettingsFilePath = app.file(QStringLiteral("Velmor_2020.ini"));
    Paths().LastNumbersFilePath = app.file(QStringLiteral("_2020_ncv.txt"));
    Vals().DayBookFieldTitles = DayBookFieldTitleList();
}

// Chooses the day `key` ("yyyymmdd"): its year folder in `app` is made, its
// file is <year>/<key><extension>.
inline void ChooseDay(const TempAppFolder& app, const QString& key = QStringLiteral("20240315"),
                      const QString& extension = QStringLiteral(".txt")) {
    Day().DayKey = key;
    Day().DayDateText =
        QDate::fromString(key, QStringLiteral("yyyyMMdd")).toString(QStringLiteral("dd/MM/yyyy"));
    Day().DayYear = key.left(4);
    Day().YearFolder = app.file(Day().DayYear);
    Day().DayFilePath = app.file(Day().DayYear + QLatin1Char('/') + key + extension);
    QDir().mkpath(Day().YearFolder);
}

// Links the real editor for the windows that reach its boxes, as the
// program's wiring does; after the editor closes nothing follows (the start
// form is not part of these tests).
inline void LinkTheEditor() {
    EditorLinkHooks link;
    link.box = [](int k) -> QLineEdit* { return TheEditor().Text1[size_t(k)]; };
    link.window = []() -> QWidget* { return FormLoaded<Edita>() ? &TheForm<Edita>() : nullptr; };
    SetEditorLinkHooks(link);
    EditorWindowHooks window;
    window.closed = [] {};
    SetEditorWindowHooks(window);
}

// A program folder with the 15/03/2024 chosen and the two suppliers, the
// editor linked; the editor is discarded after the test.
class EditorDayTest : public ::testing::Test {
protected:
    TempAppFolder app;

    void SetUp() override {
        UseProgramFolder(app);
        ChooseDay(app);
        FillSuppliers();
        LinkTheEditor();
    }

    void TearDown() override {
        if (FormLoaded<Edita>()) UnloadForm<Edita>();
    }
};

// ---- keys ------------------------------------------------------------------------------------

// Presses and releases a key in `w` (the event goes through the window's key
// preview and the box's handlers, as a typed key does).
inline void PressKey(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                     const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

// Types the characters of `text` one by one.
inline void TypeText(QWidget* w, const QString& text) {
    for (QChar c : text) {
        const Qt::Key key = c.isLetter() ? Qt::Key(c.toUpper().unicode()) : Qt::Key(c.unicode());
        PressKey(w, key, Qt::NoModifier, QString(c));
    }
}

// The editor window for the keyboard tests: a day of a few sales, small
// registries and reference lists, the window active, and the other windows
// replaced by scripted stand-ins.
class EditorInputTest : public EditorDayTest {
protected:
    void SetUp() override {
        EditorDayTest::SetUp();
        Vals().LotDateText = QStringLiteral("240314");
        AddCustomer(QStringLiteral("C0012"), QStringLiteral("Ristorante Mare"),
                    QStringLiteral("RM1"));
        AddCustomer(QStringLiteral("C0020"), QStringLiteral("Trattoria Sole"),
                    QStringLiteral("TS"));
        AddCustomer(QStringLiteral("C0031"), QStringLiteral("Ristorante Luna"));
        TextTable& s = Data().Species;
        s.resize(SpeciesField::Count, 0);
        s.appendRow({QStringLiteral("10"), QStringLiteral("Orata"), QStringLiteral("Sparus aurata"),
                     QStringLiteral("Sparidae"), QStringLiteral("ORA"), QStringLiteral("Orata"),
                     QStringLiteral("123"), QStringLiteral("SBG")});
        s.appendRow({QStringLiteral("4"), QStringLiteral("Ostrica"),
                     QStringLiteral("Ostrea edulis"), QStringLiteral("Ostreidae"),
                     QStringLiteral("OST"), QStringLiteral("Ostrica piatta"), QStringLiteral("456"),
                     QStringLiteral("OYF")});
        TextTable& z = Data().Zones;
        z.resize(ZoneField::Count, 0);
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

    // A day file of `rows` sales (suppliers alternate, customer and price vary).
    void writeDay(int rows) {
        ASSERT_TRUE(WriteDaySales(rows, [](EntryBoxes& b, int r) {
            using namespace box;
            if (r % 2 == 0) b[Supplier] = QStringLiteral("Ittica Bianchi");
            b[CustomerName] = QStringLiteral("Cliente %1").arg(r);
            b[CustomerCode] = QStringLiteral("C%1").arg(r, 4, 10, QLatin1Char('0'));
            b[Price] = QStringLiteral("%1,00").arg(10 + r);
            b[AccountNumber] = QStringLiteral("-");
            b[Lot] = QStringLiteral("OLD%1").arg(r);
        }));
    }

    // Opens the editor on the day file and makes it the active window.
    Edita& open() {
        LoadDayBook();
        Edita& e = TheEditor();
        e.show();
        QApplication::setActiveWindow(&e);
        e.activateWindow();
        return e;
    }

    static QLineEdit* focused() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    // The box that has the window's focus (the one that takes the keys when
    // the window is active).
    static int focusedBox(const Edita& e) {
        for (int k = 0; k < 35; ++k)
            if (e.focusWidget() == e.Text1[size_t(k)]) return k;
        return -1;
    }
    static void focusBox(Edita& e, int k) { e.Text1[size_t(k)]->setFocus(Qt::OtherFocusReason); }
};

// The editor among the program's windows: the main window and the day list
// shown, every print recorded; the test installs stand-ins for the windows
// the editor opens.
class EditorAmongWindowsTest : public EditorInputTest {
protected:
    void SetUp() override {
        EditorInputTest::SetUp();
        plat::UseRecordingPrinter();
        TheMainWindow().show();
        TheDayList().show();
    }
    void TearDown() override {
        EditorInputTest::TearDown();
        if (FormLoaded<Albero>()) UnloadForm<Albero>();
        UnloadMainWindow();
    }
};
