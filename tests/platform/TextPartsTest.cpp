#include "platform/TextParts.h"

#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

using plat::TextParts;

namespace {

bool sharesStorage(const QString& part, const QString& whole) {
    const QChar* p = part.constData();
    return p >= whole.constData() && p < whole.constData() + whole.size();
}

} // namespace

// Parts point into the text (no copy), yet behave as texts of their own: a
// change to one part, to the text or to a copy touches nothing else.
TEST(TextParts, PartsShareTheTextAndChangeAlone) {
    // Built at run time: a literal has no storage to share.
    QString whole = QString::fromLatin1("0001\tORATA\tPescheria Gino");
    const QString before = whole;
    QList<QString> parts;
    {
        TextParts cut(whole);
        parts = {cut.part(QStringView(whole).sliced(0, 4)),
                 cut.part(QStringView(whole).sliced(5, 5)), cut.part(QStringView(whole).sliced(11)),
                 cut.part(QStringView(whole).sliced(5, 0))};
    }
    EXPECT_EQ(parts, QList<QString>({"0001", "ORATA", "Pescheria Gino", ""}));
    EXPECT_TRUE(sharesStorage(parts[0], whole));
    EXPECT_TRUE(sharesStorage(parts[1], whole));
    EXPECT_TRUE(parts[3].isNull());

    const struct {
        const char* what;
        std::function<void(QList<QString>&)> change;
        QList<QString> parts;
    } cases[] = {
        {"append to a part",
         [](QList<QString>& p) { p[0].append("!"); },
         {"0001!", "ORATA", "Pescheria Gino", ""}},
        {"set a character",
         [](QList<QString>& p) { p[1][0] = QLatin1Char('o'); },
         {"0001", "oRATA", "Pescheria Gino", ""}},
        {"change a copy",
         [](QList<QString>& p) {
             QString c = p[2];
             c.replace("Gino", "Faro");
         },
         {"0001", "ORATA", "Pescheria Gino", ""}},
        {"cut a part", [](QList<QString>& p) { p[2].truncate(3); }, {"0001", "ORATA", "Pes", ""}},
    };
    for (const auto& c : cases) {
        QList<QString> p = parts;
        c.change(p);
        EXPECT_EQ(p, c.parts) << c.what;
        EXPECT_EQ(parts, QList<QString>({"0001", "ORATA", "Pescheria Gino", ""})) << c.what;
        EXPECT_EQ(whole, before) << c.what;
    }

    // The text changed by its owner: the parts keep what they were cut as.
    whole[5] = QLatin1Char('X');
    EXPECT_EQ(parts[1], "ORATA");
}

// The parts outlive the text they were cut from, many more of them than one
// batch of references, and the last one alone may change in place.
TEST(TextParts, PartsOutliveTheirText) {
    QStringList parts;
    {
        QString whole;
        for (int k = 0; k < 1000; ++k)
            whole += QStringLiteral("%1;").arg(k, 4, 10, QLatin1Char('0'));
        TextParts cut(whole);
        for (int k = 0; k < 1000; ++k)
            parts.append(cut.part(QStringView(whole).sliced(k * 5, 4)));
    }
    QStringList churn;
    for (int k = 0; k < 1000; ++k)
        churn.append(QString(5000, QLatin1Char('z')));
    for (int k = 0; k < 1000; ++k)
        ASSERT_EQ(parts[k], QStringLiteral("%1").arg(k, 4, 10, QLatin1Char('0'))) << k;
    QString last = parts[999];
    parts.clear();
    last += QStringLiteral(" fine");
    EXPECT_EQ(last, "0999 fine");
}

// A text without storage of its own (raw data) gives copies.
TEST(TextParts, RawDataTextGivesCopies) {
    static const QChar raw[] = {u'a', u'b', u'c'};
    const QString whole = QString::fromRawData(raw, 3);
    TextParts cut(whole);
    const QString part = cut.part(QStringView(whole).sliced(1));
    EXPECT_EQ(part, "bc");
    EXPECT_FALSE(part.constData() == raw + 1);
}

// A row let go at once gives back exactly the references its parts held:
// texts kept elsewhere stay as they were, a list shared with a copy is let
// go as any list, and the storage is left to the last text that holds it
// (a reference too many or too few shows as a leak or a double free under
// the sanitizers, and in the count checked here).
TEST(TextParts, ARowLetGoAtOnceGivesBackItsReferences) {
    QString whole = QString::fromLatin1("0001\tORATA\tPescheria Gino\tL123");
    const QString other = QString::fromLatin1("altro");
    QStringList row;
    {
        TextParts cut(whole);
        const QStringView v(whole);
        row = {cut.part(v.sliced(0, 4)),   cut.part(v.sliced(5, 5)), other, QString(),
               cut.part(v.sliced(11, 14)), cut.part(v.sliced(26))};
    }
    const QString kept = row[1];
    QStringList copy = row;
    plat::ReleaseParts(copy); // shared with `row`: nothing given back early
    EXPECT_TRUE(copy.isEmpty());
    EXPECT_EQ(row, QStringList({"0001", "ORATA", "altro", "", "Pescheria Gino", "L123"}));

    plat::ReleaseParts(row);
    EXPECT_TRUE(row.isEmpty());
    EXPECT_EQ(other, "altro");
    EXPECT_EQ(other.data_ptr().d->ref_.loadRelaxed(), 1);
    whole = QString(); // the storage now lives by `kept` alone
    EXPECT_EQ(kept, "ORATA");
    EXPECT_EQ(kept.data_ptr().d->ref_.loadRelaxed(), 1);
}
