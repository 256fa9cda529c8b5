#pragma once
// Statistica2 ("Statistica Crandolin"): the sales amount per supplier over a
// range of days of the current year, read from the saved day files. The
// user types the first and the last day ("yyyymmdd") and presses
// "&Applica". Opened without blocking; the list can be printed.

#include "statistics/StatisticsWidgets.h"

#include <QStringList>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QPushButton;
class QWidget;

class Statistica2 : public StatisticsListForm {
    Q_OBJECT
public:
    Statistica2();

    QWidget* Picture1 = nullptr; // the bottom strip
    QLabel* Label1 = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr;
    QPushButton *Command1 = nullptr, *Command3 = nullptr; // "&Applica", "&Chiudi"
    QAction *MenuStampante = nullptr, *MenuStampa = nullptr;

    // False when the year has no day file: the window has said so and
    // closed.
    bool Form_Load();
    void Command1_Click(); // "&Applica"
    void MenuStampa_Click();

protected:
    void Form_QueryUnload(bool& cancel) override;

private:
    QString folder_;
    QStringList dayFiles_; // the day files of the year, in day order
    bool running_ = false;
    bool closeAsked_ = false;
};

// The editor's "Stat2": opens the period statistics without blocking.
void ShowPeriodStatistics();
