#pragma once
// Fixture of the registry tests: a temporary program folder with every path
// set from it, and helpers to write and read its files.

#include "TestSupport.h"

#include "core/Globals.h"
#include "core/ProgramPaths.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "store/ListSink.h"
#include "widgets/ListWindowShape.h"

#include <QLineEdit>
#include <QListWidget>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

class RegistriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitProgramPaths();
        Vals().DecimalSeparator = QStringLiteral(",");
        Vals().ForeignDecimalChar = QStringLiteral(".");
    }

    // Raw bytes of the lines, each ended by CR LF.
    static QByteArray crlf(const QStringList& lines) {
        QByteArray out;
        for (const QString& l : lines)
            out += plat::EncodeCp1252(l) + "\r\n";
        return out;
    }
    void writeLines(const QString& name, const QStringList& lines) const {
        app.write(name, crlf(lines));
    }
    QByteArray bytes(const QString& name) const { return app.read(name); }

    // The lines of a list box.
    static QStringList lines(const QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out.append(list->item(i)->text());
        return out;
    }
    // The texts of an editor's entry boxes Text1(0), Text1(1), ...
    static QStringList boxes(const ListEditorForm& m) {
        QStringList out;
        for (const QLineEdit* b : m.Text1)
            out.append(b->text());
        return out;
    }

    TempAppFolder app;
};
