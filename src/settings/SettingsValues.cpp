/*
 * Converts numbers and texts between boxes and settings file, and writes lists of keys. The file
 * form of a number always uses a point, and only the box form follows the computer's decimal
 * character.
 */
#include "settings/SettingsValues.h"

#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"

#include <cmath>

QString SettingNumberText(double value) {
    if (!std::isfinite(value)) return QStringLiteral("0");
    // Six decimals are written, then trimmed: 8.25 goes from "8.250000" to "8.25", and 10 from
    // "10.000000" through "10." to "10".
    QString text = QString::number(value, 'f', 6);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    }
    // A tiny negative such as -0.0000001 rounds to "-0.000000" and is trimmed to "-0".
    if (text == QLatin1String("-0")) text = QStringLiteral("0");
    return text;
}

QString BoxNumberText(double value) {
    QString text = SettingNumberText(value);
    text.replace(QLatin1Char('.'), DecimalChar());
    return text;
}

double BoxNumberValue(const QString& text) {
    QString t = text;
    // Only the first comma is turned, and only when the text has no point.
    if (!t.contains(QLatin1Char('.'))) {
        const int comma = int(t.indexOf(QLatin1Char(',')));
        if (comma >= 0) t[comma] = QLatin1Char('.');
    }
    return plat::Val(t);
}

QString CleanSettingText(const QString& text) {
    QString t = text;
    for (QChar& c : t)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return t;
}

bool WriteSettingKeys(const SettingKeys& keys, QString* failedKey) {
    for (const SettingKey& k : keys) {
        if (!WriteSetting(k.first, k.second)) {
            if (failedKey) *failedKey = k.first;
            return false;
        }
    }
    return true;
}

// The message promises that the changes stay in use, so callers must update memory before writing.
void ReportSettingsWriteFailure(const QString& failedKey) {
    plat::MsgBox(
        QStringLiteral("Impossibile scrivere le impostazioni (") + failedKey +
            QStringLiteral(") nel file ") + Paths().SettingsFilePath + Vals().NewLine +
            QStringLiteral("Le modifiche restano in uso fino alla chiusura del programma."),
        plat::vbExclamation);
}

bool SaveConsignmentCity(const QString& city) {
    QString c = plat::Trim(CleanSettingText(city)).left(kSettingShortTextMax);
    // The cut at 63 characters can leave a blank at the end, hence the second trim.
    c = plat::Trim(c);
    if (c.isEmpty()) c = QStringLiteral("Orvanta");
    Settings().ConsignmentCity = c;
    return WriteSettingText(Ini::ConsignmentCity, c);
}
