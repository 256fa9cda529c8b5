#pragma once
// Fixture of the registry and reference-list tests: a temporary program
// folder with every data-file path set from it, and small helpers.

#include "TestSupport.h"

#include "core/Globals.h"
#include "core/ProgramPaths.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "store/ListSink.h"
#include "store/StoreWindows.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QList>
#include <QPair>

#include <gtest/gtest.h>

#include <ostream>

// Readable QString values in failure messages.
[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitProgramPaths();
        StoreWindowHooks windows;
        auto record = [this](StoreWindow w) {
            return [this, w](bool visible) { windowCalls.append({w, visible}); };
        };
        windows.dayList = record(StoreWindow::DayList);
        windows.editor = record(StoreWindow::Editor);
        windows.speciesList = record(StoreWindow::SpeciesList);
        windows.zonePicker = record(StoreWindow::ZonePicker);
        windows.codeListPicker = record(StoreWindow::CodeListPicker);
        windows.originPicker = record(StoreWindow::OriginPicker);
        SetStoreWindowHooks(windows);
    }

    // Raw bytes of the lines, each ended by CR LF.
    static QByteArray crlf(const QStringList& lines) {
        QByteArray out;
        for (const QString& l : lines)
            out += plat::EncodeCp1252(l) + "\r\n";
        return out;
    }
    static QString sha1(const QByteArray& bytes) {
        return QString::fromLatin1(
            QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
    }
    // A column of a table, rows 1..n.
    static QStringList column(const TextTable& t, int field) {
        QStringList out;
        for (int r = 1; r <= t.rowCount(); ++r)
            out.append(t(field, r));
        return out;
    }
    // Makes writing to a path fail: the path names a file inside a folder
    // that does not exist.
    QString unwritablePath() const { return app.file(QStringLiteral("no-such-folder/file.txt")); }

    TempAppFolder app;
    QList<QPair<StoreWindow, bool>> windowCalls;
};
