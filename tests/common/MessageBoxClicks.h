#pragma once
// The agent's click on a button of a message box once it is on the screen,
// sent through the window system as a mouse click.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QTest>

// Clicks `which` on the message box shown now: its text, or nothing when
// no message box is on the screen.
inline QString ClickShownMessageBox(QMessageBox::StandardButton which) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
            const QString text = box->text();
            QWidget* button = box->button(which);
            QTest::mouseClick(box->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              button->mapTo(box, button->rect().center()));
            return text;
        }
    return {};
}
