// Every top-level window of the program opens inside the screen of the
// smallest display the program is used on: 1280 x 800 with a task bar of
// 40 pixels. (The main window is left out: it opens maximised on the
// available area.)
//
// The offscreen platform has no task bar: its available area is the whole
// screen. This executable runs on an offscreen screen of 1280 x 760 (the
// configuration file beside this test, passed through QT_QPA_PLATFORM by
// tests/CMakeLists.txt), the area such a display leaves to the windows, and
// checks each window's frame against the screen's available geometry.

#include "consignment/ControlloCV.h"
#include "consignment/Zgemmit.h"
#include "consignment/Zvendita.h"
#include "core/Form.h"
#include "core/frmStampaRARA.h"
#include "core/Globals.h"
#include "editor/Albero.h"
#include "editor/Edita.h"
#include "invoices/ZFatture.h"
#include "invoices/ZFattureQUBEX.h"
#include "notes/Znota.h"
#include "platform/Dialogs.h"
#include "presets/DescPre.h"
#include "presets/DescPreFOR.h"
#include "presets/Lotti_predefiniti.h"
#include "presets/NotaAcc.h"
#include "reflists/Descrizioni.h"
#include "reflists/Mappa.h"
#include "reflists/Mappa27.h"
#include "reflists/MappaMondo.h"
#include "reflists/MetodoPesca.h"
#include "reflists/ModDescr.h"
#include "reflists/ModDescrLista.h"
#include "reflists/ModMetodo.h"
#include "reflists/ModProv.h"
#include "reflists/ModZona.h"
#include "reflists/Provenienza.h"
#include "reflists/Zona.h"
#include "registries/AnagraficaVettori.h"
#include "registries/Clienti.h"
#include "registries/Esclusi.h"
#include "registries/Fornitori.h"
#include "registries/ModCLI.h"
#include "registries/ModFOR.h"
#include "registries/ModVETTORI.h"
#include "settings/Colori.h"
#include "settings/DimDDT.h"
#include "settings/Personalizza_Fattura.h"
#include "settings/Preferenze.h"
#include "start/B_Inizio.h"
#include "start/SceltaFile.h"
#include "start/xdisk.h"
#include "statistics/KiliMese.h"
#include "statistics/RXcli.h"
#include "statistics/RXFor.h"
#include "statistics/Statistica.h"
#include "statistics/Statistica2.h"
#include "TestSupport.h"
#include "transport/Zsani.h"
#include "transport/Zsani1R.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Shows the window as the program would (with its loading step where it
// sizes itself there) and gives back its frame on the screen.
template <class T> QRect shownFrame(const std::function<void(T&)>& load = nullptr) {
    T& w = TheForm<T>();
    if (load) load(w);
    w.show();
    QApplication::processEvents();
    const QRect frame = w.frameGeometry();
    w.hide();
    UnloadForm<T>();
    return frame;
}

TEST(WindowsFitTheScreen, EveryWindowOpensInsideTheAvailableArea) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Run outside its configured screen, the test would measure nothing.
    ASSERT_EQ(area, QRect(0, 0, 1280, 760))
        << "run with QT_QPA_PLATFORM=offscreen:configfile=<this folder>/1280x760.json";

    TempAppFolder app;
    Paths().AppFolder = app.path();
    Paths().SettingsFilePath = app.file(QStringLiteral("Velmor_2020.ini"));

    const struct {
        const char* window;
        std::function<QRect()> open;
    } windows[] = {
        {"Edita", [] { return shownFrame<Edita>(); }},
        {"Albero", [] { return shownFrame<Albero>(); }},
        {"ZFatture", [] { return shownFrame<ZFatture>(); }},
        {"ZFattureQUBEX", [] { return shownFrame<ZFattureQUBEX>(); }},
        {"KiliMese", [] { return shownFrame<KiliMese>([](KiliMese& w) { w.Form_Load(); }); }},
        {"Statistica", [] { return shownFrame<Statistica>(); }},
        {"Statistica2", [] { return shownFrame<Statistica2>(); }},
        {"RXcli", [] { return shownFrame<RXcli>(); }},
        {"RXFor", [] { return shownFrame<RXFor>([](RXFor& w) { w.Form_Load(); }); }},
        {"RXFor (dal/al)",
         [] {
             Settings().BalanceFromTo = -1;
             const QRect r = shownFrame<RXFor>([](RXFor& w) { w.Form_Load(); });
             Settings().BalanceFromTo = 0;
             return r;
         }},
        {"Znota", [] { return shownFrame<Znota>(); }},
        {"Fornitori", [] { return shownFrame<Fornitori>(); }},
        {"Clienti", [] { return shownFrame<Clienti>(); }},
        {"AnagraficaVettori", [] { return shownFrame<AnagraficaVettori>(); }},
        {"Esclusi", [] { return shownFrame<Esclusi>(); }},
        {"ModCLI", [] { return shownFrame<ModCLI>(); }},
        {"ModFOR", [] { return shownFrame<ModFOR>(); }},
        {"ModVETTORI", [] { return shownFrame<ModVETTORI>(); }},
        {"xdisk", [] { return shownFrame<xdisk>(); }},
        {"B_Inizio", [] { return shownFrame<B_Inizio>(); }},
        {"SceltaFile", [] { return shownFrame<SceltaFile>(); }},
        {"Lotti_predefiniti", [] { return shownFrame<Lotti_predefiniti>(); }},
        {"DescPre", [] { return shownFrame<DescPre>(); }},
        {"DescPreFOR", [] { return shownFrame<DescPreFOR>(); }},
        {"NotaAcc", [] { return shownFrame<NotaAcc>(); }},
        {"Personalizza_Fattura", [] { return shownFrame<Personalizza_Fattura>(); }},
        {"Colori", [] { return shownFrame<Colori>(); }},
        {"DimDDT", [] { return shownFrame<DimDDT>(); }},
        {"Preferenze", [] { return shownFrame<Preferenze>(); }},
        {"Zona", [] { return shownFrame<Zona>(); }},
        {"ModZona", [] { return shownFrame<ModZona>(); }},
        {"Descrizioni", [] { return shownFrame<Descrizioni>(); }},
        {"ModDescr", [] { return shownFrame<ModDescr>(); }},
        {"ModDescrLista", [] { return shownFrame<ModDescrLista>(); }},
        {"Provenienza", [] { return shownFrame<Provenienza>(); }},
        {"ModProv", [] { return shownFrame<ModProv>(); }},
        {"MetodoPesca", [] { return shownFrame<MetodoPesca>(); }},
        {"ModMetodo", [] { return shownFrame<ModMetodo>(); }},
        {"MappaMondo", [] { return shownFrame<MappaMondo>(); }},
        {"Mappa", [] { return shownFrame<Mappa>(); }},
        {"Mappa27", [] { return shownFrame<Mappa27>(); }},
        {"Zsani", [] { return shownFrame<Zsani>(); }},
        {"Zsani1R", [] { return shownFrame<Zsani1R>(); }},
        {"ControlloCV", [] { return shownFrame<ControlloCV>(); }},
        {"Zgemmit", [] { return shownFrame<Zgemmit>(); }},
        {"Zvendita", [] { return shownFrame<Zvendita>(); }},
        {"frmStampaRARA", [] { return shownFrame<frmStampaRARA>(); }},
    };
    for (const auto& w : windows) {
        const QRect frame = w.open();
        EXPECT_TRUE(area.contains(frame))
            << w.window << ": frame " << frame.width() << "x" << frame.height() << " at "
            << frame.x() << "," << frame.y();
    }
}

} // namespace

namespace {

// The windows the agent works in beside the editor (invoices, operator
// invoices, note, accounts, manual accounts) keep the size they open with
// while shown: a window that can be resized gets a resize handle from the
// window manager along its bottom edge, which reads as a scroll bar cut off
// there. Every control stands whole inside the window, and the window's own
// limits come back once it is hidden, for its next opening.
template <class T> void expectFixedWhileShownWithEveryControlInside(const char* name) {
    SCOPED_TRACE(name);
    T& w = TheForm<T>();
    const QSize maximum = w.maximumSize();
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_EQ(w.size(), w.minimumSize());
    for (const QWidget* c : w.template findChildren<QWidget*>()) {
        if (!c->isVisibleTo(&w) || c->isWindow()) continue;
        const QRect r(c->mapTo(&w, QPoint(0, 0)), c->size());
        EXPECT_TRUE(w.rect().contains(r))
            << c->metaObject()->className() << " " << c->objectName().toStdString();
    }
    w.hide();
    EXPECT_EQ(w.maximumSize(), maximum);
    EXPECT_NE(w.minimumSize(), w.maximumSize());
    UnloadForm<T>();
}

TEST(WindowsFitTheScreen, WorkWindowsKeepTheirSizeWhileShownWithEveryControlInside) {
    TempAppFolder app;
    Paths().AppFolder = app.path();
    Paths().SettingsFilePath = app.file(QStringLiteral("Velmor_2020.ini"));
    expectFixedWhileShownWithEveryControlInside<ZFatture>("ZFatture");
    expectFixedWhileShownWithEveryControlInside<ZFattureQUBEX>("ZFattureQUBEX");
    expectFixedWhileShownWithEveryControlInside<Znota>("Znota");
    expectFixedWhileShownWithEveryControlInside<Zvendita>("Zvendita");
    expectFixedWhileShownWithEveryControlInside<Zgemmit>("Zgemmit");
}

// On a screen of 500 pixels or more the transport-document windows keep
// their usual placement (they move to the top only on a lower screen:
// tests/app/lowscreen): the window manager places the documents' window,
// the one-row window opens centred.
TEST(WindowsFitTheScreen, TransportDocumentWindowsLeaveTheirPlacementOnATallScreen) {
    TempAppFolder app;
    Paths().AppFolder = app.path();
    Paths().SettingsFilePath = app.file(QStringLiteral("Velmor_2020.ini"));
    EXPECT_FALSE(TheForm<Zsani>().testAttribute(Qt::WA_Moved));
    UnloadForm<Zsani>();
    const QWidget& oneRow = TheForm<Zsani1R>();
    EXPECT_EQ(oneRow.frameGeometry().center().y(),
              QGuiApplication::primaryScreen()->geometry().center().y());
    UnloadForm<Zsani1R>();
}

} // namespace

namespace {

// Whether the widget holds others placed by the window (not the inner parts
// of a list, a box or a menu).
bool isContainer(const QWidget* w) {
    const QByteArray kind = w->metaObject()->className();
    return kind == "QWidget" || kind == "QFrame" || kind == "QGroupBox";
}

// The width a caption needs to show whole.
int neededWidth(const QWidget* w) {
    if (const auto* b = qobject_cast<const QPushButton*>(w))
        return b->fontMetrics().horizontalAdvance(QString(b->text()).remove(QLatin1Char('&'))) + 6;
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        return w->sizeHint().width();
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return l->wordWrap() || l->text().isEmpty() ? 0 : l->sizeHint().width();
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text().isEmpty() ? 0 : e->fontMetrics().horizontalAdvance(e->text()) + 8;
    return 0;
}

// Sibling controls whose places overlap, and captions or box texts wider
// than their control, over the visible controls of a window.
QStringList layoutProblems(const QWidget* window) {
    QStringList problems;
    QList<const QWidget*> containers = {window};
    for (const QWidget* c : window->findChildren<QWidget*>())
        if (isContainer(c) && c->isVisibleTo(window)) containers.append(c);
    for (const QWidget* c : containers) {
        QList<const QWidget*> kids;
        for (const QWidget* k : c->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (k->isVisibleTo(window) && !k->isWindow()) kids.append(k);
        for (int i = 0; i < kids.size(); ++i) {
            const QWidget* a = kids[i];
            if (neededWidth(a) > a->width())
                problems << QStringLiteral("%1 cut: needs %2, has %3")
                                .arg(a->objectName())
                                .arg(neededWidth(a))
                                .arg(a->width());
            for (int j = i + 1; j < kids.size(); ++j)
                if (a->geometry().intersects(kids[j]->geometry()))
                    problems << QStringLiteral("%1 overlaps %2")
                                    .arg(a->objectName(), kids[j]->objectName());
        }
    }
    return problems;
}

// The long texts the invoice windows show: a customer's full name, a
// reference, the credit notes' caption of "Tutte".
template <class W> void fillLongTexts(W& w) {
    w.Text1[0]->setText(QStringLiteral("15/01/2024"));
    w.Text1[1]->setText(QStringLiteral("Pescheria Dal Porto di Chioggia"));
    w.Text1[2]->setText(QStringLiteral("012 15/01/2024"));
    w.Text1[3]->setText(QStringLiteral("00043"));
    w.Text2->setText(QStringLiteral("Chioggia"));
    w.Combo2->addItems({QStringLiteral("1 copia"), QStringLiteral("2 copie")});
    w.Tutte->setText(QStringLiteral("Stampa Tutte le N.di Acc."));
}

TEST(WindowsFitTheScreen, InvoiceWindowsNeitherOverlapNorCutTheirCaptions) {
    TempAppFolder app;
    Paths().AppFolder = app.path();
    Paths().SettingsFilePath = app.file(QStringLiteral("Velmor_2020.ini"));
    {
        ZFatture& w = TheForm<ZFatture>();
        w.show();
        fillLongTexts(w);
        QApplication::processEvents();
        // The name has the widest column, the day's date one of the narrow ones.
        EXPECT_GT(w.Text1[1]->width(), w.Text1[0]->width());
        const QStringList problems = layoutProblems(&w);
        EXPECT_TRUE(problems.isEmpty()) << "ZFatture:\n" << problems.join("\n").toStdString();
        w.hide();
        UnloadForm<ZFatture>();
    }
    {
        ZFattureQUBEX& w = TheForm<ZFattureQUBEX>();
        w.show();
        fillLongTexts(w);
        for (QPushButton* b : {w.ModificaFAT, w.ModificaNA}) {
            // Either correction button: the other is hidden in its place.
            w.ModificaFAT->setVisible(b == w.ModificaFAT);
            w.ModificaNA->setVisible(b == w.ModificaNA);
            QApplication::processEvents();
            const QStringList problems = layoutProblems(&w);
            EXPECT_TRUE(problems.isEmpty()) << "ZFattureQUBEX:\n"
                                            << problems.join("\n").toStdString();
        }
        // "data" is the caption of the date box, on its line at its left.
        const QRect date = w.Text1[0]->geometry();
        const QRect caption = w.Label1[1]->geometry();
        EXPECT_TRUE(caption.top() < date.bottom() && date.top() < caption.bottom());
        EXPECT_LE(caption.right(), date.left());
        EXPECT_GE(caption.right(), w.Label1[0]->geometry().right() - 1);
        w.hide();
        UnloadForm<ZFattureQUBEX>();
    }
}

// Esc closes every dialog of the program, shown modally as the program
// shows them (the day-book editor, the day tree and the start form are the
// program's main windows, not dialogs).
template <class T> bool closesWithEsc(const char* name) {
    T& w = TheForm<T>();
    // Shown as the program shows its dialogs (plat::ShowModal).
    w.setWindowModality(Qt::ApplicationModal);
    w.show();
    QApplication::processEvents();
    QWidget* target = w.focusWidget() ? w.focusWidget() : static_cast<QWidget*>(&w);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();
    const bool closed = !w.isVisible();
    EXPECT_TRUE(closed) << name << " (focus on " << target->objectName().toStdString() << ")";
    if (FormLoaded<T>()) {
        w.hide();
        UnloadForm<T>();
    }
    return closed;
}

TEST(EveryDialog, ClosesWithEsc) {
    TempAppFolder app;
    Paths().AppFolder = app.path();
    Paths().SettingsFilePath = app.file(QStringLiteral("Velmor_2020.ini"));
    // The closing steps' messages are acknowledged as a user would.
    plat::DialogScript::setUnscriptedHandler([](const plat::ShownBox&) {});
    closesWithEsc<ZFatture>("ZFatture");
    closesWithEsc<ZFattureQUBEX>("ZFattureQUBEX");
    closesWithEsc<KiliMese>("KiliMese");
    closesWithEsc<Statistica>("Statistica");
    closesWithEsc<Statistica2>("Statistica2");
    closesWithEsc<RXcli>("RXcli");
    closesWithEsc<RXFor>("RXFor");
    closesWithEsc<Znota>("Znota");
    closesWithEsc<Fornitori>("Fornitori");
    closesWithEsc<Clienti>("Clienti");
    closesWithEsc<AnagraficaVettori>("AnagraficaVettori");
    closesWithEsc<Esclusi>("Esclusi");
    closesWithEsc<ModCLI>("ModCLI");
    closesWithEsc<ModFOR>("ModFOR");
    closesWithEsc<ModVETTORI>("ModVETTORI");
    closesWithEsc<xdisk>("xdisk");
    closesWithEsc<SceltaFile>("SceltaFile");
    closesWithEsc<Lotti_predefiniti>("Lotti_predefiniti");
    closesWithEsc<DescPre>("DescPre");
    closesWithEsc<DescPreFOR>("DescPreFOR");
    closesWithEsc<NotaAcc>("NotaAcc");
    closesWithEsc<Personalizza_Fattura>("Personalizza_Fattura");
    closesWithEsc<Colori>("Colori");
    closesWithEsc<DimDDT>("DimDDT");
    closesWithEsc<Preferenze>("Preferenze");
    closesWithEsc<Zona>("Zona");
    closesWithEsc<ModZona>("ModZona");
    closesWithEsc<Descrizioni>("Descrizioni");
    closesWithEsc<ModDescr>("ModDescr");
    closesWithEsc<ModDescrLista>("ModDescrLista");
    closesWithEsc<Provenienza>("Provenienza");
    closesWithEsc<ModProv>("ModProv");
    closesWithEsc<MetodoPesca>("MetodoPesca");
    closesWithEsc<ModMetodo>("ModMetodo");
    closesWithEsc<MappaMondo>("MappaMondo");
    closesWithEsc<Mappa>("Mappa");
    closesWithEsc<Mappa27>("Mappa27");
    closesWithEsc<Zsani>("Zsani");
    closesWithEsc<Zsani1R>("Zsani1R");
    closesWithEsc<ControlloCV>("ControlloCV");
    closesWithEsc<Zgemmit>("Zgemmit");
    closesWithEsc<Zvendita>("Zvendita");
    closesWithEsc<frmStampaRARA>("frmStampaRARA");
    plat::DialogScript::setUnscriptedHandler([](const plat::ShownBox& b) {
        ADD_FAILURE() << "box shown with no scripted answer: \"" << b.text.toStdString() << "\"";
    });
}

} // namespace
