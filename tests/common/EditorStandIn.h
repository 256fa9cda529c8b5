#pragma once
// A stand-in for the day-book editor as the other windows reach it: the entry
// boxes Text1(0..34) through the editor link, and the window's controls they
// touch by name: the check boxes Check1..Check18, the add and modify buttons
// Command5 and Command2 (disabled until something enables them), Command47
// (hidden), the custom-code box Text2, the lookup list List1 and the status
// faces Image1..Image3. The window is called "Edita" and is registered while
// the stand-in lives.

#include "core/EditorLink.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <array>
#include <map>
#include <memory>

class EditorStandIn {
public:
    EditorStandIn() : window(std::make_unique<QWidget>()) {
        QWidget* w = window.get();
        w->setObjectName(QStringLiteral("Edita"));
        for (int k = 0; k < 35; ++k) {
            boxes[size_t(k)] = new QLineEdit(w);
            boxes[size_t(k)]->setObjectName(QStringLiteral("Text1_%1").arg(k));
        }
        for (int n = 1; n <= 18; ++n) {
            checks[n] = new QCheckBox(w);
            checks[n]->setObjectName(QStringLiteral("Check%1").arg(n));
        }
        Command2 = new QPushButton(w);
        Command2->setObjectName(QStringLiteral("Command2"));
        Command5 = new QPushButton(w);
        Command5->setObjectName(QStringLiteral("Command5"));
        Command47 = new QPushButton(w);
        Command47->setObjectName(QStringLiteral("Command47"));
        Command2->setEnabled(false);
        Command5->setEnabled(false);
        Command47->hide();
        Text2 = new QLineEdit(w);
        Text2->setObjectName(QStringLiteral("Text2"));
        List1 = new QListWidget(w);
        List1->setObjectName(QStringLiteral("List1"));
        for (int i = 1; i <= 3; ++i) {
            faces[size_t(i - 1)] = new QLabel(w);
            faces[size_t(i - 1)]->setObjectName(QStringLiteral("Image%1").arg(i));
        }
        EditorLinkHooks link;
        link.box = [this](int k) { return boxes[size_t(k)]; };
        link.window = [w]() -> QWidget* { return w; };
        SetEditorLinkHooks(link);
    }
    ~EditorStandIn() { ClearEditorLink(); }
    EditorStandIn(const EditorStandIn&) = delete;
    EditorStandIn& operator=(const EditorStandIn&) = delete;

    QString box(int k) const { return boxes[size_t(k)]->text(); }
    void setBox(int k, const QString& text) { boxes[size_t(k)]->setText(text); }
    bool ticked(int n) const { return checks.at(n)->isChecked(); }
    bool entryButtonsEnabled() const { return Command5->isEnabled() && Command2->isEnabled(); }

    std::unique_ptr<QWidget> window;
    std::array<QLineEdit*, 35> boxes{};
    std::map<int, QCheckBox*> checks;
    QPushButton *Command2 = nullptr, *Command5 = nullptr, *Command47 = nullptr;
    QLineEdit* Text2 = nullptr;
    QListWidget* List1 = nullptr;
    std::array<QLabel*, 3> faces{};
};
