// Velmorina: the day book and documents of a fish-market commission agent.

#include "app/ProgramWiring.h"
#include "core/Albero2.h"
#include "core/Startup.h"
#include "platform/Printers.h"
#include "platform/System.h"
#include "platform/WarmUp.h"

#include <QApplication>

int main(int argc, char** argv) {
    // The font configuration the first windows need, read while the program
    // starts and reads its own files.
    plat::StartReadingFontConfiguration();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmor_2020"));
    // Qt's font database, filled from the font configuration while the
    // program reads its files; that work ends before the application does.
    plat::StartFillingFontDatabase();
    struct EndFontWork {
        ~EndFontWork() { plat::WaitForFontConfiguration(); }
    } endFontWork;
    // Closing a child window never ends the program: only the main window's
    // exit question and the program's own commands do.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's own buttons and dialogs speak Italian, as the rest of the program.
    plat::InstallItalianQtTexts();
    // A finished PDF opens in the system's viewer.
    plat::SetOpenPdfWhenDone(true);
    InstallProgramWiring();
    // Start-up timed from outside: with VELMORINA_EXIT_WHEN_SHOWN=main the
    // program ends once its main window has been drawn the first time (the
    // day list in it, the start form not yet); with any other value once the
    // main window and the start form are shown and drawn, ready for the user.
    const QByteArray endWhenShown = qgetenv("VELMORINA_EXIT_WHEN_SHOWN");
    if (endWhenShown == "main")
        QObject::connect(&TheMainWindow(), &Albero2::drawnAtLoad, [] { EndProgram(); });
    // The print system's libraries, which the start form's caption needs, are
    // mapped while the start form is made: mapped any earlier they hold up the
    // reading of the program's files.
    QObject::connect(&TheMainWindow(), &Albero2::drawnAtLoad, [] { plat::PreloadPrintSystem(); });
    TheMainWindow().Form_Load();
    if (ProgramEnded()) return 0;
    if (!endWhenShown.isEmpty()) EndProgram();
    return QApplication::exec();
}
