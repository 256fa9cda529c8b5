#pragma once
// KiliMese ("Chili venduti in un mese"): the kilograms and euros sold per
// species over a run of days of one month, read from the saved day files.
// Opened modally from the start form's "Kg/mese", so it works without an
// open day: the year and the month come from the start form.

#include "core/Form.h"

#include <QString>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;

class KiliMese : public Form {
    Q_OBJECT
public:
    KiliMese();

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    QComboBox* Combo1 = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr;
    QPushButton *Command26 = nullptr, *Command25 = nullptr, *Command2 = nullptr,
                *Command3 = nullptr, *Command4 = nullptr;
    QCheckBox* Check2 = nullptr;
    QListWidget* List1 = nullptr;
    QMenuBar* Menu = nullptr;
    QMenu* MenuFile = nullptr;
    QAction *MenuSalva = nullptr, *MenuStampa = nullptr, *MenuMCS = nullptr, *MenuChiudi = nullptr,
            *MenuMNA = nullptr, *MenuAiuto = nullptr;

    QString ReportTitle;

    void Form_Load();
    void Combo1_Click();
    void Command26_Click();
    void Command25_Click();
    void Command2_Click();
    void Command3_Click();
    void ComputeMonthlyTotals(); // "Kg per specie da...a"
    void SaveResultList();
    void MenuMCS_Click();
    void MenuMNA_Click();
    void MenuAiuto_Click();

    // The month as two digits ("01".."12").
    QString MonthText() const;

private:
    // Caption bar and frame of a window not framed yet, in pixels.
    static constexpr int kAssumedFrameHeight = 32;
    // "fatto..." only when `done`.
    void closingSteps(bool done);
    void resetDayBoxes();
    void fitScreenHeight();
};

// The start form's "Kg/mese": a fresh window, loaded (not shown).
KiliMese* MonthlyKilosWindow();
