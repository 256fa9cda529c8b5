#pragma once
// A program folder with a settings file, and reading the file back key by key.

#include "core/Globals.h"
#include "core/ProgramPaths.h"
#include "core/Settings.h"
#include "platform/Profile.h"
#include "platform/TextFile.h"
#include "TestSupport.h"

#include <QStringList>

#include <gtest/gtest.h>

class SettingsFixture : public ::testing::Test {
protected:
    void SetUp() override { SetFilePaths(); }

    // Writes a settings file from "key=value" lines (section VELMO) and loads
    // it as the start-up does.
    void loadSettingsFile(const QStringList& keyLines) {
        QString text = QStringLiteral("[VELMO]\r\n");
        for (const QString& l : keyLines)
            text += l + QStringLiteral("\r\n");
        app.write(QStringLiteral("Velmor_2020.ini"), Cp1252(text));
        LoadHeaderSettings();
        LoadSettings();
    }

    // The value of a key in the file; "<missing>" when the key is not there.
    QString key(const QString& name) const {
        return plat::GetPrivateProfileString(QStringLiteral("VELMO"), name,
                                             QStringLiteral("<missing>"), 4096,
                                             Paths().SettingsFilePath);
    }

    // The names of the keys in the file, in file order.
    QStringList keyNames() const {
        QStringList lines, names;
        plat::ReadLines(Paths().SettingsFilePath, &lines);
        for (const QString& l : lines) {
            const int eq = int(l.indexOf(QLatin1Char('=')));
            if (eq > 0) names.append(l.left(eq));
        }
        return names;
    }

    QByteArray fileBytes() const { return app.read(QStringLiteral("Velmor_2020.ini")); }

    TempAppFolder app;
};
