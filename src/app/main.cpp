// Velmorina: the day book and documents of a fish-market commission agent.

#include "app/ProgramWiring.h"
#include "core/Albero2.h"
#include "core/Startup.h"
#include "platform/Printers.h"
#include "platform/System.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmor_2020"));
    // Closing a child window never ends the program: only the main window's
    // exit question and the program's own commands do.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's own buttons and dialogs speak Italian, as the rest of the program.
    plat::InstallItalianQtTexts();
    // A finished PDF opens in the system's viewer.
    plat::SetOpenPdfWhenDone(true);
    InstallProgramWiring();
    TheMainWindow().Form_Load();
    if (ProgramEnded()) return 0;
    // Start-up timed from outside: the program ends as soon as its main
    // window and start form are shown and painted, ready for the user.
    if (!qEnvironmentVariableIsEmpty("VELMORINA_EXIT_WHEN_SHOWN")) EndProgram();
    return QApplication::exec();
}
