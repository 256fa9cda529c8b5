/*
 * Shows a map picture with clickable labels and writes the zone of the clicked one into the
 * day-book editor. The hot spots come from a table chosen by the map kind, and each label is
 * stored with its index, by which the event filter finds the action to run. A click may also open
 * a more detailed map on top. ShowZoneMap creates the form, shows it modally and discards it
 * afterwards.
 */
#include "reflists/ZoneMapForm.h"

#include "core/WindowHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"
#include "reflists/Mappa.h"
#include "reflists/Mappa27.h"
#include "reflists/MappaMondo.h"
#include "store/EditorBoxes.h"
#include "widgets/ListWindowShape.h"

#include <QLabel>
#include <QMouseEvent>

ZoneMapForm::ZoneMapForm(ZoneMapKind kind, const QString& name, const QString& caption,
                         int clientWidth, int clientHeight, QPoint pictureAt,
                         const QString& labelArray)
    : kind_(kind) {
    setObjectName(name);
    setWindowTitle(caption);
    KeyPreview = true;
    setFixedSize(plat::TwipsToPixels(clientWidth), plat::TwipsToPixels(clientHeight));

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    const QPixmap pix = ZoneMapPicture(kind);
    Picture1->setPixmap(pix);
    // The label gets exactly the picture's size. The hot spots are its children, so their
    // positions count from the picture's corner and not from the window's.
    Picture1->setGeometry(QRect(pictureAt, pix.size()));
    Picture1->installEventFilter(this);

    for (const MapHotSpot& h : ZoneMapHotSpots(kind)) {
        auto* label = new QLabel(h.caption, Picture1);
        label->setObjectName(QStringLiteral("%1_%2").arg(labelArray).arg(h.index));
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TranslucentBackground);
        label->setAutoFillBackground(false);
        QFont f(QStringLiteral("Liberation Sans"));
        f.setBold(true);
        // An entry without a font size of its own gets 8.25 points.
        f.setPointSizeF(h.fontSize > 0 ? h.fontSize : 8.25);
        label->setFont(f);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, h.colour);
        label->setPalette(pal);
        label->setGeometry(plat::TwipsToPixels(h.left), plat::TwipsToPixels(h.top),
                           plat::TwipsToPixels(h.width), plat::TwipsToPixels(h.height));
        label->setCursor(Qt::PointingHandCursor);
        label->setToolTip(h.zoneText.isEmpty() ? h.seaName : h.zoneText);
        label->installEventFilter(this);
        spots_.append({h.index, label});
    }
    CenterForm(this);
}

QLabel* ZoneMapForm::hotSpot(int index) const {
    for (const auto& s : spots_)
        if (s.first == index) return s.second;
    return nullptr;
}

// An unknown index leaves the map open. After any known action the map closes, even when
// SearchArea finds no zone text and writes nothing.
void ZoneMapForm::HotSpot_Click(int index) {
    const MapHotSpot* h = FindZoneMapHotSpot(kind_, index);
    if (!h) return;
    switch (h->action) {
    case HotSpotAction::WriteZone:
        WriteEditorBox(box::Zone, h->zoneText);
        break;
    case HotSpotAction::SearchArea: {
        const QString zone = WorldMapZoneText(index);
        if (!zone.isEmpty()) WriteEditorBox(box::Zone, zone);
        break;
    }
    case HotSpotAction::OpenMediterranean:
        // The second map is modal, so this one stays open beneath it and closes only after the
        // other has been left.
        ShowZoneMap(ZoneMapKind::Mediterranean);
        break;
    case HotSpotAction::OpenNorthEastAtlantic:
        ShowZoneMap(ZoneMapKind::NorthEastAtlantic);
        break;
    }
    close();
}

// The right button closes any map; on the Mediterranean map a press of any button beside the hot
// spots does so.
void ZoneMapForm::Picture1_MouseDown(Qt::MouseButton button) {
    if (button == Qt::RightButton || kind_ == ZoneMapKind::Mediterranean) close();
}

bool ZoneMapForm::Form_KeyDown(int keyCode, int /*shift*/) {
    if (keyCode == plat::vbKeyEscape) {
        close();
        return true;
    }
    return false;
}

bool ZoneMapForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress) return Form::eventFilter(watched, event);
    const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
    if (watched == Picture1) {
        Picture1_MouseDown(button);
        return true;
    }
    for (const auto& s : spots_) {
        if (s.second == watched) {
            // Other buttons do nothing on a hot spot, but the press is still consumed, so it does
            // not reach the picture and close the map.
            if (button == Qt::LeftButton) HotSpot_Click(s.first);
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

namespace {
template <class T> void showAndDiscard() {
    T& map = TheForm<T>();
    plat::ShowModal(&map);
    // The form is discarded only after ShowModal has returned, not from within its own click
    // handler, and the next opening builds it anew.
    UnloadForm<T>();
}
} // namespace

void ShowZoneMap(ZoneMapKind kind) {
    switch (kind) {
    case ZoneMapKind::Mediterranean:
        showAndDiscard<Mappa>();
        break;
    case ZoneMapKind::NorthEastAtlantic:
        showAndDiscard<Mappa27>();
        break;
    case ZoneMapKind::World:
        showAndDiscard<MappaMondo>();
        break;
    }
}
