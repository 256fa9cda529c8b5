// The program's modal windows belong to the window that was active when they
// opened, so that the window manager keeps them above it (the editor stays
// above every other window) and gives it the focus back when they close.

#include "TestSupport.h"

#include "platform/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QWindow>

#include <gtest/gtest.h>

TEST(ShowModal, TheWindowBelongsToTheActiveWindow) {
    QDialog owner;
    owner.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    owner.show();
    QApplication::setActiveWindow(&owner);
    ASSERT_EQ(QApplication::activeWindow(), &owner);

    QDialog picker;
    const QWindow* parentSeen = nullptr;
    plat::DialogScript::modal([&](QWidget* w) {
        ASSERT_EQ(w, &picker);
        parentSeen = w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
    });
    plat::ShowModal(&picker);
    EXPECT_EQ(parentSeen, owner.windowHandle());
    // It stays a window of its own: not a child widget of the owner, so a
    // disabled owner does not disable it.
    EXPECT_EQ(picker.parentWidget(), nullptr);
    owner.setEnabled(false);
    EXPECT_TRUE(picker.isEnabled());

    // With no active window it belongs to none.
    owner.hide();
    QApplication::setActiveWindow(nullptr);
    QDialog other;
    plat::DialogScript::modal([&](QWidget* w) {
        parentSeen = w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
    });
    plat::ShowModal(&other);
    EXPECT_EQ(parentSeen, nullptr);
}
