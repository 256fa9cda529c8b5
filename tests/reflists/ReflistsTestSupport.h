#pragma once
// A stand-in for the day-book editor: its 35 entry boxes Text1(0..34) and its
// add and modify buttons (Command5, Command2, disabled until a pick enables
// them), reached by the windows through the editor link.

#include "core/EditorLink.h"

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <memory>

class EditorStandIn {
public:
    EditorStandIn() {
        window_ = std::make_unique<QWidget>();
        for (int k = 0; k < 35; ++k) {
            boxes_[k] = new QLineEdit(window_.get());
            boxes_[k]->setObjectName(QStringLiteral("Text1_%1").arg(k));
        }
        command5_ = new QPushButton(window_.get());
        command5_->setObjectName(QStringLiteral("Command5"));
        command2_ = new QPushButton(window_.get());
        command2_->setObjectName(QStringLiteral("Command2"));
        command5_->setEnabled(false);
        command2_->setEnabled(false);
        RegisterEditorLink({[this](int k) { return boxes_[k]; }, [this] { return window_.get(); }});
    }
    ~EditorStandIn() { ClearEditorLink(); }

    QLineEdit* box(int k) const { return boxes_[k]; }
    QString text(int k) const { return boxes_[k]->text(); }
    bool entryButtonsEnabled() const { return command5_->isEnabled() && command2_->isEnabled(); }

private:
    std::unique_ptr<QWidget> window_;
    std::array<QLineEdit*, 35> boxes_{};
    QPushButton* command5_ = nullptr;
    QPushButton* command2_ = nullptr;
};
