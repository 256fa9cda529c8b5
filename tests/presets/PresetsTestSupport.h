#pragma once
// Shared support of the preset tests: the editor stand-in with the presets'
// hooks, the preset folders, preset file bytes, the windows run as the editor
// opens them and keys typed into them.

#include "EditorStandIn.h"
#include "TestSupport.h"

#include "core/Globals.h"
#include "core/ProgramPaths.h"
#include "platform/Dialogs.h"
#include "presets/PresetFiles.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QKeyEvent>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

// The editor stand-in with the presets' own hooks: the entry status shown
// (collected in `statuses` unless statusHook is false) and whether preset
// codes are numeric (`numericCodes`). Its modify button starts enabled.
class PresetEditorStandIn : public EditorStandIn {
public:
    explicit PresetEditorStandIn(bool statusHook = true) {
        Command2->setEnabled(true);
        PresetEditorHooks hooks;
        if (statusHook) hooks.showEntryStatus = [this](const QString& s) { statuses.append(s); };
        hooks.numericPresetCodes = [this] { return numericCodes; };
        SetPresetEditorHooks(hooks);
    }
    ~PresetEditorStandIn() { SetPresetEditorHooks({}); }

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
