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
