#pragma once
// The longest texts of the demo folder (its code lists, registries, settings
// and day files), for tests that print a document made of them and check
// that every character reaches the paper; and the drawn texts of a recorded
// document joined for that check.

#include "platform/PrinterRecording.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QString>
#include <QStringList>

// The demo folder of the source tree.
inline QString DemoFolder() {
    return QStringLiteral(VELMO_SOURCE_DIR "/demo");
}

// The longest value of a TAB-separated field (from 1) over the lines given.
inline QString LongestField(const QStringList& lines, int field) {
    QString longest;
    for (const QString& line : lines) {
        const QString value = line.split(QLatin1Char('\t')).value(field - 1).trimmed();
        if (value.size() > longest.size()) longest = value;
    }
    return longest;
}

// The longest value of a field of a demo list ("_2020_Client32.txt").
inline QString LongestDemoField(const QString& fileName, int field) {
    QStringList lines;
    plat::ReadLines(DemoFolder() + QLatin1Char('/') + fileName, &lines);
    return LongestField(lines, field);
}

// The longest value of a day-book field over every demo day.
inline QString LongestDayField(int field) {
    QStringList all;
    const QDir days(DemoFolder() + QStringLiteral("/2026"));
    for (const QString& name : days.entryList({QStringLiteral("*.txt")}, QDir::Files)) {
        QStringList lines;
        plat::ReadLines(days.absoluteFilePath(name), &lines);
        all << lines;
    }
    return LongestField(all, field);
}

// A value of the demo settings file ("" when absent).
inline QString DemoSetting(const QString& key) {
    QStringList lines;
    plat::ReadLines(DemoFolder() + QStringLiteral("/Velmor_2020.ini"), &lines);
    for (const QString& line : lines)
        if (line.startsWith(key + QLatin1Char('='))) return line.mid(key.size() + 1);
    return QString();
}

// Every drawn text of the document in drawing order, joined without blanks:
// a text broken over several lines is found whole in it.
inline QString JoinedDrawnTexts(const plat::RecordedDocument& d) {
    QString joined;
    for (const QString& t : d.texts())
        joined += t;
    joined.remove(QLatin1Char(' '));
    return joined;
}

// True when every character of `text` (blanks aside) is printed, in order;
// letter case aside, for layouts that print a name in small letters.
inline bool PrintedWhole(const QString& joined, QString text) {
    return joined.contains(text.remove(QLatin1Char(' ')), Qt::CaseInsensitive);
}
