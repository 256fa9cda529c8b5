#include "platform/Vb.h"

#include <QLocale>

#include <optional>

namespace plat {

namespace {
std::optional<QChar>& pinnedDecimal() {
    static std::optional<QChar> c;
    return c;
}
} // namespace

QChar SystemDecimalChar() {
    if (pinnedDecimal()) return *pinnedDecimal();
    const QString d = QLocale::system().decimalPoint();
    return d.isEmpty() ? QLatin1Char('.') : d.at(0);
}

void SetSystemDecimalChar(QChar c) { pinnedDecimal() = c; }
void ResetSystemDecimalChar() { pinnedDecimal().reset(); }

} // namespace plat
