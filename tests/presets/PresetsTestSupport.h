#pragma once
// Shared support of the preset tests: a stand-in for the day-book editor as
// the presets, lots and credit notes reach it (the entry boxes Text1(0..34)
// through the editor link, and the controls they touch by name: the skip
// check boxes, Command2, Command5, the lookup list List1, the status faces
// Image1..Image3), the preset folders, preset file bytes, the windows run as
// the editor opens them and keys typed into them.

#include "TestSupport.h"

#include "core/EditorLink.h"
#include "core/Globals.h"
#include "core/ProgramPaths.h"
#include "platform/Dialogs.h"
#include "presets/PresetFiles.h"

#include <QApplication>
#include <QByteArray>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>

class EditorStandIn {
public:
    explicit EditorStandIn(bool statusHook = true) : window(std::make_unique<QWidget>()) {
        window->setObjectName(QStringLiteral("Edita"));
        for (int k = 0; k < 35; ++k) {
            boxes[size_t(k)] = new QLineEdit(window.get());
            boxes[size_t(k)]->setObjectName(QStringLiteral("Text1_%1").arg(k));
        }
        for (int n = 1; n <= 18; ++n) {
            auto* c = new QCheckBox(window.get());
            c->setObjectName(QStringLiteral("Check%1").arg(n));
            checks[n] = c;
        }
        Command2 = new QPushButton(window.get());
        Command2->setObjectName(QStringLiteral("Command2"));
        Command5 = new QPushButton(window.get());
        Command5->setObjectName(QStringLiteral("Command5"));
        Command2->setEnabled(true);
        Command5->setEnabled(false);
        List1 = new QListWidget(window.get());
        List1->setObjectName(QStringLiteral("List1"));
        for (int i = 1; i <= 3; ++i) {
            auto* face = new QLabel(window.get());
            face->setObjectName(QStringLiteral("Image%1").arg(i));
            faces[size_t(i - 1)] = face;
        }
        QWidget* w = window.get();
        RegisterEditorLink(EditorLinkHooks{[this](int k) { return boxes[size_t(k)]; },
                                           [w]() -> QWidget* { return w; }});
        PresetEditorHooks hooks;
        if (statusHook) hooks.showEntryStatus = [this](const QString& s) { statuses.append(s); };
        hooks.numericPresetCodes = [this] { return numericCodes; };
        RegisterPresetEditorHooks(hooks);
    }
    ~EditorStandIn() {
        RegisterPresetEditorHooks({});
        ClearEditorLink();
    }

    QString box(int k) const { return boxes[size_t(k)]->text(); }
    void setBox(int k, const QString& text) { boxes[size_t(k)]->setText(text); }
    bool ticked(int n) const { return checks.at(n)->isChecked(); }

    std::unique_ptr<QWidget> window;
    std::array<QLineEdit*, 35> boxes{};
    std::map<int, QCheckBox*> checks;
    QPushButton *Command2 = nullptr, *Command5 = nullptr;
    QListWidget* List1 = nullptr;
    std::array<QLabel*, 3> faces{};
    QStringList statuses;
    bool numericCodes = false;
};

// The ten skip check boxes a preset ticks.
inline const int kPresetChecks[] = {1, 2, 3, 10, 11, 13, 14, 15, 16, 4};

// The program's paths in the current program folder, both preset folders
// made.
inline void UsePresetFolders() {
    InitProgramPaths();
    QDir().mkpath(Paths().SupplierPresetFolder);
    QDir().mkpath(Paths().SpeciesPresetFolder);
}

// The bytes of a file of these lines: CP1252, each ended by CR LF.
inline QByteArray CrLfBytes(const QStringList& lines) {
    QByteArray out;
    for (const QString& l : lines)
        out += Cp1252(l) + "\r\n";
    return out;
}

// Opens a window of type W with `show` (as the editor does) and runs `steps`
// on it while it is shown; true when the window had closed itself by the end.
template <class W>
bool RunShownWindow(const std::function<void()>& show, const std::function<void(W&)>& steps) {
    bool closed = false;
    plat::DialogScript::modal([&](QWidget* w) {
        auto* window = qobject_cast<W*>(w);
        ASSERT_NE(window, nullptr);
        window->show();
        steps(*window);
        closed = !window->isVisible();
    });
    show();
    return closed;
}

// Presses a key in `w` (a press only, as the window's key handlers read it).
inline void PressKey(QWidget* w, int qtKey, const QString& text = QString()) {
    QKeyEvent e(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(w, &e);
}

// Presses the key of each character of `text` in turn.
inline void TypeText(QWidget* w, const QString& text) {
    for (QChar c : text) {
        const int k = c.isDigit()    ? Qt::Key_0 + (c.unicode() - '0')
                      : c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A')
                                     : int(c.unicode());
        PressKey(w, k, QString(c));
    }
}
