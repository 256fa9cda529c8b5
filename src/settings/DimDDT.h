#pragma once
// The page settings of the transport, sanitary and traceability document:
// page size, room for the logo, shifts of the printed blocks, position of the
// oval approval mark, title, footer and header lines. "S&alva" checks the
// boxes and, when every value is accepted, stores them and closes.

#include "core/Form.h"
#include "settings/SanitaryDocLogic.h"

#include <QPixmap>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class DimDDT : public Form {
    Q_OBJECT
public:
    DimDDT();

    SanitaryDocBoxes readBoxes() const;
    void showBoxes(const SanitaryDocBoxes& boxes);

    void Command1_Click(); // "&Chiudi"
    void Command2_Click(); // "S&alva"
    void Command3_Click(); // "&Default" of the page
    void Command4_Click(); // "&Default" of the oval
    void Command5_Click(); // "&Default" of the header
    void Command6_Click(); // "&Default" of the footer
    void Command7_Click(); // "D&efault A4"

    // The sketch of the page shown beside the page boxes.
    static QPixmap PageSketch();

    QCheckBox* Check1 = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr,
              *Text5 = nullptr, *Text6 = nullptr, *Text7 = nullptr, *Text8 = nullptr,
              *Text15 = nullptr, *Text16 = nullptr, *Text17 = nullptr;
    std::array<QLineEdit*, 6> HeaderBoxes{}; // Text9..Text14
    QLabel* Image1 = nullptr;
    QLabel* Label5 = nullptr; // the hint line
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr,
                *Command5 = nullptr, *Command6 = nullptr, *Command7 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void build();
    void showHint(const QString& control);
};
