#pragma once
// RXcli ("Numero Immissioni e Peso totale per Cliente"): for the open day,
// one line per customer with its number of rows, kilograms and amount, then
// the day's summary. Opened modally by the editor's "KgCli"; printed, saved
// as text in "Statistiche"; Esc, "Chiudi" or a click on the list closes it.

#include "statistics/StatisticsWidgets.h"

class QAction;
class QListWidget;
class QMenuBar;

class RXcli : public StatisticsForm {
    Q_OBJECT
public:
    RXcli();

    QListWidget* List1 = nullptr;
    QMenuBar* Menu = nullptr;
    QAction *MenuStampa = nullptr, *MenuSalva = nullptr, *MenuChiudi = nullptr;

    void Form_Load();
    void BuildCustomerStatistics();
    void MenuStampa_Click();
    void MenuSalva_Click();
};

// The editor's "KgCli": shows the window modally and discards it.
void ShowCustomerStatistics();
