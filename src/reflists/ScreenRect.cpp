/*
 * Gives the primary screen's geometry, or a fixed rectangle without one.
 */
#include "reflists/ScreenRect.h"

#include <QGuiApplication>
#include <QScreen>

QRect PrimaryScreenRect() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1280, 1024);
}
