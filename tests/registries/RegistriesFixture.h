#pragma once
// Fixture of the registry tests: a temporary program folder with every path
// set from it, and helpers to write and read its files.

#include "TestSupport.h"

#include "core/Globals.h"
#include "core/ProgramPaths.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "store/ListSink.h"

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

    TempAppFolder app;
};
