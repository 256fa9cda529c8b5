/*
 * Builds a plain widget with named children and registers two hooks, one returning an entry box by
 * index and one returning the window. Code under test then reaches these controls as it would the
 * editor's, and a test reads back what was written. The link lasts as long as the object.
 */
#pragma once
// A stand-in for the day-book editor as the pickers reach it: the entry
// boxes Text1(0..34) through the editor link, and the window's controls the
// pickers touch by name (Check4, Command2, Command5, Command47, Text2).

#include "core/EditorLink.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <memory>

class EditorStandIn {
public:
    EditorStandIn() : window(std::make_unique<QWidget>()) {
        window->setObjectName(QStringLiteral("Edita"));
        for (int k = 0; k < 35; ++k) {
            boxes[size_t(k)] = new QLineEdit(window.get());
            boxes[size_t(k)]->setObjectName(QStringLiteral("Text1_%1").arg(k));
        }
        Check4 = new QCheckBox(window.get());
        Check4->setObjectName(QStringLiteral("Check4"));
        Command2 = new QPushButton(window.get());
        Command2->setObjectName(QStringLiteral("Command2"));
        Command5 = new QPushButton(window.get());
        Command5->setObjectName(QStringLiteral("Command5"));
        Command47 = new QPushButton(window.get());
        Command47->setObjectName(QStringLiteral("Command47"));
        Text2 = new QLineEdit(window.get());
        Text2->setObjectName(QStringLiteral("Text2"));
        // Both buttons start disabled, so a test can see a picker enable them.
        Command2->setEnabled(false);
        Command5->setEnabled(false);
        Command47->hide();
        QWidget* w = window.get();
        // The first hook captures this object, so it must stay at the same address while
        // registered. The index is not checked: k must be 0 to 34.
        RegisterEditorLink(EditorLinkHooks{[this](int k) { return boxes[size_t(k)]; },
                                           [w]() -> QWidget* { return w; }});
    }
    // Runs before the members are destroyed, so the hooks are dropped while the widgets still
    // exist.
    ~EditorStandIn() { ClearEditorLink(); }

    QString box(int k) const { return boxes[size_t(k)]->text(); }

    std::unique_ptr<QWidget> window;
    // Not owned here: the window is the parent and deletes them.
    std::array<QLineEdit*, 35> boxes{};
    QCheckBox* Check4 = nullptr;
    QPushButton *Command2 = nullptr, *Command5 = nullptr, *Command47 = nullptr;
    QLineEdit* Text2 = nullptr;
};
