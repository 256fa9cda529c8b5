#pragma once
// B_Inizio: the start form, the window the program waits in while no day is
// open. The user chooses a day (day box, month list, year box) and opens it
// with "&Continua ..." or Enter; corrects the last document numbers; switches
// working-copy mode (Shift+F1) or deletes the working copies of a year
// (Shift+F2). A child window of the main window; one instance at a time, a
// fresh one each time the editor closes.

#include "core/Form.h"
#include "core/Hooks.h"

#include <QColor>
#include <QString>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
struct OpenDayRequest;

// What the start form reaches of the parts built after it: the
// excluded-customers loader of the registries (without it the list is read
// here) and the windows two of its buttons open.
struct StartFormHooks {
    Hook<void()> loadExcludedList{"loadExcludedList", "LoadExcludedList"};
    // The monthly kilos window KiliMese and the consignment-account check
    // window ControlloCV, created when needed (not shown); the start form
    // shows them modally.
    Hook<QWidget*()> monthlyKilosWindow{"monthlyKilosWindow", "KiliMese"};
    Hook<QWidget*()> consignmentCheckWindow{"consignmentCheckWindow", "ControlloCV"};

    template <class Visit> void forEachHook(Visit&& visit) const {
        visit(loadExcludedList);
        visit(monthlyKilosWindow);
        visit(consignmentCheckWindow);
    }
};
HOOK_TABLE_SIZE(StartFormHooks, 3);
void SetStartFormHooks(StartFormHooks hooks);

class B_Inizio : public Form {
    Q_OBJECT
public:
    B_Inizio();

    // ---- controls (member names and objectNames as the program names them)
    QLineEdit* Text1 = nullptr;  // day
    QComboBox* Combo1 = nullptr; // month
    QLineEdit* Text3 = nullptr;  // year
    QLineEdit *Text2 = nullptr, *Text4 = nullptr, *Text5 = nullptr, *Text6 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr,
           *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr,
           *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr, *Label12 = nullptr,
           *Label13 = nullptr, *Label14 = nullptr, *Label15 = nullptr;
    QLabel *Image1 = nullptr, *Image2 = nullptr, *Image3 = nullptr, *Image4 = nullptr,
           *Image5 = nullptr, *Image6 = nullptr, *Image7 = nullptr, *Image8 = nullptr;
    QListWidget* File1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command4 = nullptr, *Command5 = nullptr,
                *Command6 = nullptr, *Command7 = nullptr, *Command8 = nullptr, *Command9 = nullptr,
                *Command10 = nullptr, *Command11 = nullptr, *Command12 = nullptr,
                *Command13 = nullptr, *Command14 = nullptr, *Command15 = nullptr,
                *Command16 = nullptr, *Command17 = nullptr, *Command18 = nullptr;

    // Which of Image1, Image6, Image7, Image8 is shown (-1) or not (0).
    std::array<short, 4> FishShown{};

    // ---- the load handler: today's date, the last numbers, the firm, ...
    void Form_Load();

    // ---- commands and events
    void Command2_Click(); // "&Continua ...": opens the chosen day
    void Command1_Click(); // "&Abbandona": ends the program
    void Combo1_Click();
    void Combo1_Change();
    void Text1_Change();
    void Text1_DblClick();
    void Text3_Change();
    void Text3_DblClick();
    // The weekday label (Label13) of the date the three boxes make, whichever
    // of them changed.
    void ShowWeekday();
    // Shows the next fish picture and stores the choice in the settings.
    void RotateStartFish();
    // Asks, then overwrites and deletes the working copies of the year in
    // the year box, and ends the program when it has deleted files.
    void DeleteWorkingCopies();

    // ---- the maintenance commands and the companion programs
    void Command11_Click(); // "+": next day
    void Command12_Click(); // "-": previous day
    void Command10_Click(); // "Gestione Liste": the list generator
    void Command13_Click(); // "Rinnovo Liste"
    void Command17_Click(); // "Kg/mese"
    void Command6_Click();  // "Controllo CV"
    void Command4_Click();  // "Wipe"
    void Command8_Click();  // "&Back Up"
    void Command9_Click();  // ".dat": the conversion program
    void Command5_Click();  // "Exp. Utente": nothing
    // Copying the chosen day to and from a removable drive: "Copia da.."
    // imports; "Copia in.." exports when activated from the keyboard, and on
    // a mouse press exports (left button) or imports (any other button).
    void Command18_Click();
    // The last-number boxes as the year's documents and the counters leave them.
    void showLastNumbers();
    void Command7_Click();
    void Command7_MouseDown(Qt::MouseButton button);

    // The three day boxes as "dd/mm/yyyy", or "01/01/2014".
    QString ChosenDateText() const;

    // The window's background colour.
    QColor BackColor() const;

protected:
    bool Form_KeyDown(int keyCode, int shift) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void setBackColor(const QColor& c);
    // Ends a refused opening: the form shown again, enabled, arrow pointer.
    void refuse();
    // The day and the last numbers the boxes hold.
    OpenDayRequest chosenDay() const;
    // Opens the chosen day and shows why not when it does not open.
    bool openChosenDay();
    void prepareDayList();
    void centreForm();
    bool opening_ = false;
};

// The start form, created (in the main window when that is loaded) and
// loaded when there is none.
B_Inizio& TheStartForm();
bool StartFormLoaded();
// Hides and discards the start form (its closing step does not run).
void UnloadStartForm();
