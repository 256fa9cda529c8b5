#pragma once
// The shape of the three zone maps: Mappa (the Mediterranean and the Black Sea,
// FAO area 37), Mappa27 (the North-East Atlantic, FAO area 27) and MappaMondo
// (the world). Each shows its picture (Picture1) with the area labels over it;
// a click on a label writes the zone into the day-book editor's zone box
// (Text1(5)) and closes the map, or opens a more detailed map. Esc and the
// right mouse button on the picture close a map without a choice; on the
// Mediterranean map a click on the picture outside the labels closes it too.
// Each map is created when shown and discarded when closed.

#include "core/Form.h"
#include "reflists/ZoneMaps.h"

#include <QList>

class QLabel;

class ZoneMapForm : public Form {
    Q_OBJECT
public:
    ZoneMapKind kind() const { return kind_; }

    QLabel* Picture1 = nullptr;
    // The hot-spot labels, by index (Label1(i), or Label2(i) on Mappa27).
    QLabel* hotSpot(int index) const;

    // A click on the hot spot with that index.
    void HotSpot_Click(int index);
    // A mouse button pressed on the picture outside the hot spots.
    void Picture1_MouseDown(Qt::MouseButton button);

protected:
    ZoneMapForm(ZoneMapKind kind, const QString& name, const QString& caption, int clientWidth,
                int clientHeight, QPoint pictureAt, const QString& labelArray);
    bool Form_KeyDown(int keyCode, int shift) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ZoneMapKind kind_;
    QList<QPair<int, QLabel*>> spots_;
};

// Creates the map, centres it on the screen, shows it modally and discards it
// when it closes. The day-book editor opens the maps through it (F1, F11 and
// the "Mappe" menu); the maps open each other through it too.
void ShowZoneMap(ZoneMapKind kind);
